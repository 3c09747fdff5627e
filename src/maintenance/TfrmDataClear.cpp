/*
 * Builds a dialog with one row per table from DataClearing::clearTables(), each row holding a
 * checkbox and a from/to date pair, plus a checkbox for backing up first. Each show started by the
 * program resets every row to unchecked with today's dates and reloads the backup choice from the
 * settings. okClick gathers the checked rows into ranges and lets DataClearing::checkRanges refuse
 * them. It then asks for confirmation, stores the backup choice and runs the deletion through
 * BackupJobs::changeAfterBackup, whose outcome says whether the change was done and where any
 * backup went.
 */
#include "maintenance/TfrmDataClear.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/InitSettings.h"
#include "core/SettingKeys.h"
#include "maintenance/BackupJobs.h"
#include "maintenance/DataClearing.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::maintenance {

TfrmDataClear::TfrmDataClear(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmDataClear"));
    setWindowTitle(QStringLiteral("数据清理"));

    auto *group = new QGroupBox(QStringLiteral("请选择要清理的表"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(group);
    // Picker numbers are 1-based and paired: row i gets pickers 2i+1 and 2i+2, so row 0 gets
    // DateTimePicker1 and DateTimePicker2, and row 2 gets DateTimePicker5 and DateTimePicker6.
    const auto picker = [group](int number) {
        auto *d = new QDateEdit(group);
        d->setObjectName(QStringLiteral("DateTimePicker%1").arg(number));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    const auto &tables = DataClearing::clearTables();
    for (int i = 0; i < int(tables.size()); ++i) {
        auto *box = new QCheckBox(QString::fromUtf8(tables[i].box), group);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        QDateEdit *from = picker(2 * i + 1);
        QDateEdit *to = picker(2 * i + 2);
        grid->addWidget(box, i, 0);
        grid->addWidget(ui::caption(QString::fromUtf8(tables[i].dateCaption), from), i, 1);
        grid->addWidget(from, i, 2);
        grid->addWidget(ui::caption(QStringLiteral("到"), to), i, 3);
        grid->addWidget(to, i, 4);
        // The three vectors are appended together, so one index reaches the box and both dates of
        // the same table; showEvent and okClick rely on this.
        boxes << box;
        fromDates << from;
        toDates << to;
    }

    CheckBoxBackup = new QCheckBox(QStringLiteral("清理前先备份数据库（备份文件保存在Backup文件夹里）"), this);
    CheckBoxBackup->setObjectName(QStringLiteral("CheckBoxBackup"));

    Button1 = ui::button(this, "Button1", QStringLiteral("确定"), ui::ButtonRole::Default);
    Button2 = ui::button(this, "Button2", QStringLiteral("关闭"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(CheckBoxBackup);
    layout->addLayout(ui::buttonRow({Button1, Button2}));
    connect(Button1, &QPushButton::clicked, this, &TfrmDataClear::okClick);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDataClear::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window, and must not wipe the user's choices.
    if (event->spontaneous())
        return;
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i]->setChecked(false);
        fromDates[i]->setDate(Clock::today());
        toDates[i]->setDate(Clock::today());
    }
    CheckBoxBackup->setChecked(m_ctx.initIni().flag(SettingKeys::backupBeforeClear));
}

void TfrmDataClear::okClick()
{
    // Each range carries the row index, which is the table's position in clearTables(), together
    // with that row's two dates.
    std::vector<DataClearing::ClearRange> ranges;
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked())
            ranges.push_back({i, fromDates[i]->date(), toDates[i]->date()});
    // With no box checked, nothing is checked, asked or deleted, yet the dialog still reports
    // success and closes.
    if (!ranges.empty()) {
        // guarded returns false when the check fails, so a refused range ends the click here,
        // before any question, with the dialog still open.
        if (!ui::guarded(this, [&] { DataClearing::checkRanges(ranges); }))
            return;
        if (!ui::Prompts::question(this, QStringLiteral("确定要删除所选表中该日期范围内的数据吗？删除后将无法恢复！")))
            return;
        const bool backupFirst = CheckBoxBackup->isChecked();
        // Stored after the confirmation but before the job runs, so a cancelled or failed clearing
        // still keeps the new choice.
        m_ctx.initIni().set(SettingKeys::backupBeforeClear, backupFirst); // the box's choice stays for next time
        BackupJobs::Outcome outcome;
        // The operator name is read once, outside the job's lambda.
        const QString operatorName = m_ctx.operatorName();
        if (!ui::guarded(this, [&] {
                outcome = BackupJobs::changeAfterBackup(
                    this, m_ctx, windowTitle(), backupFirst, QStringLiteral("before-clear"),
                    QStringLiteral("清理前备份数据库失败，未清理任何数据：\n"),
                    [&](Db &db, JobControl &job) { DataClearing::clear(db, operatorName, ranges, &job); });
            }))
            return;
        // When done is false, the job did not complete, and the message tells the user nothing was
        // deleted.
        if (!outcome.done) {
            ui::Prompts::information(this, QStringLiteral("已取消数据清理，未删除任何数据。"));
            return;
        }
        // An empty backupPath means no backup was made, for example with the box unchecked, so
        // this falls through to the plain success message below.
        if (!outcome.backupPath.isEmpty()) {
            ui::Prompts::information(this, QStringLiteral("数据清理成功！\n清理前的数据已备份到：%1").arg(outcome.backupPath));
            accept();
            return;
        }
    }
    ui::Prompts::information(this, QStringLiteral("数据清理成功！"));
    accept();
}

} // namespace lanxi::maintenance
