/*
 * Warns that initialisation empties all data, lists the tables from DataClearing::initTables()
 * joined with "、", and offers a backup first. It reads and writes the same backupBeforeClear
 * setting as the data clearing dialog, so a choice made in either dialog preselects the box in the
 * other. okClick confirms, stores the choice and runs DataClearing::initialise inside
 * BackupJobs::changeAfterBackup. It then reports a cancellation, a plain success, or a success
 * with the backup path.
 */
#include "maintenance/TfrmInitTable.h"
#include "core/AppContext.h"
#include "core/InitSettings.h"
#include "core/SettingKeys.h"
#include "maintenance/BackupJobs.h"
#include "maintenance/DataClearing.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::maintenance {

TfrmInitTable::TfrmInitTable(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmInitTable"));
    setWindowTitle(QStringLiteral("数据初始化"));
    auto *group = new QGroupBox(QStringLiteral("警告：数据初始化后将清空所有数据"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *inner = new QVBoxLayout(group);
    auto *list = new QLabel(DataClearing::initTables().join(QStringLiteral("、")), group);
    list->setWordWrap(true);
    inner->addWidget(list);
    CheckBoxBackup = new QCheckBox(QStringLiteral("初始化前先备份数据库（备份文件保存在Backup文件夹里）"), this);
    CheckBoxBackup->setObjectName(QStringLiteral("CheckBoxBackup"));
    Button1 = ui::button(this, "Button1", QStringLiteral("确定"));
    Button2 = ui::button(this, "Button2", QStringLiteral("关闭"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(CheckBoxBackup);
    layout->addLayout(ui::buttonRow({Button1, Button2}));
    connect(Button1, &QPushButton::clicked, this, &TfrmInitTable::okClick);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmInitTable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show started by the program reloads the box; a spontaneous show keeps what the user
    // ticked.
    if (!event->spontaneous())
        CheckBoxBackup->setChecked(m_ctx.initIni().flag(SettingKeys::backupBeforeClear));
}

void TfrmInitTable::okClick()
{
    if (!ui::Prompts::question(this, QStringLiteral("是否确定进行数据初始化,数据初始化将会清空所有数据，建议数据初始化之前先做好数据备份，否则无法恢复数据？(Y/N)")))
        return;
    const bool backupFirst = CheckBoxBackup->isChecked();
    // Declining the question above keeps the old setting, while a job that is later cancelled or
    // fails keeps the new one.
    m_ctx.initIni().set(SettingKeys::backupBeforeClear, backupFirst); // the box's choice stays for next time
    BackupJobs::Outcome outcome;
    const QString operatorName = m_ctx.operatorName();
    // When guarded returns false, the dialog stays open and shows no result message of its own.
    if (!ui::guarded(this, [&] {
            outcome = BackupJobs::changeAfterBackup(
                this, m_ctx, windowTitle(), backupFirst, QStringLiteral("before-init"),
                QStringLiteral("初始化前备份数据库失败，未清空任何数据：\n"),
                [&](Db &db, JobControl &job) { DataClearing::initialise(db, operatorName, &job); });
        }))
        return;
    if (!outcome.done) {
        ui::Prompts::information(this, QStringLiteral("已取消数据初始化，未删除任何数据。"));
        return;
    }
    // An empty path means the initialisation ran without a backup.
    if (outcome.backupPath.isEmpty())
        ui::Prompts::information(this, QStringLiteral("数据初始化完毕！"));
    else
        ui::Prompts::information(this, QStringLiteral("数据初始化完毕！\n初始化前的数据已备份到：%1").arg(outcome.backupPath));
    accept();
}

} // namespace lanxi::maintenance
