/*
 * Dialog that edits the daily backup settings: whether the backup runs, its time and how many
 * copies are kept. m_binder ties each control, by object name, to its settings key, loads the
 * values with fill and writes them with save; the caller re-arms the backup timer only when the
 * dialog is accepted.
 */
#include "maintenance/TfrmAutoBackup.h"
#include "core/InitSettings.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace lanxi::maintenance {

TfrmAutoBackup::TfrmAutoBackup(InitSettings &settings, QWidget *parent) : QDialog(parent), m_binder(this, settings.profile())
{
    setObjectName(QStringLiteral("frmAutoBackup"));
    setWindowTitle(QStringLiteral("定时备份设置"));

    auto *group = new QGroupBox(QStringLiteral("定时备份"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    CheckBox1 = new QCheckBox(QStringLiteral("每天定时备份数据库"), group);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    TimeEdit1 = new QTimeEdit(group);
    TimeEdit1->setObjectName(QStringLiteral("TimeEdit1"));
    TimeEdit1->setDisplayFormat(QStringLiteral("HH:mm"));
    SpinEdit1 = new QSpinBox(group);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    auto *note = new QLabel(QStringLiteral("备份文件保存在本软件的Backup文件夹里，超过保留份数时自动删除最早的备份。"), group);
    note->setWordWrap(true);
    auto *grid = new QGridLayout(group);
    grid->addWidget(CheckBox1, 0, 0, 1, 3);
    ui::addRow(grid, 1, QStringLiteral("备份时间："), TimeEdit1);
    ui::addRow(grid, 2, QStringLiteral("保留份数："), SpinEdit1, QStringLiteral("份"));
    grid->addWidget(note, 3, 0, 1, 3);

    Button1 = ui::button(this, "Button1", QStringLiteral("保存"), ui::ButtonRole::Default);
    Button2 = ui::button(this, "Button2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({Button1, Button2}));

    // These names are the object names set above; the two must change together.
    m_binder.field("CheckBox1", SettingKeys::backupOn)
        .field("TimeEdit1", SettingKeys::backupTime)
        .field("SpinEdit1", SettingKeys::backupKeep)
        .fill();
    // This call is made by hand because toggled is connected only after fill has set the checkbox,
    // so the loaded state would otherwise not enable or disable the fields.
    enableFields();

    connect(CheckBox1, &QCheckBox::toggled, this, &TfrmAutoBackup::enableFields);
    connect(Button1, &QPushButton::clicked, this, &TfrmAutoBackup::saveClick);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAutoBackup::enableFields()
{
    TimeEdit1->setEnabled(CheckBox1->isChecked());
    SpinEdit1->setEnabled(CheckBox1->isChecked());
}

void TfrmAutoBackup::saveClick()
{
    // A failed save keeps the dialog open, so no accept and no re-arm follow.
    if (!m_binder.save())
        return;
    ui::Prompts::information(this, QStringLiteral("设置成功！"));
    accept();
}

} // namespace lanxi::maintenance
