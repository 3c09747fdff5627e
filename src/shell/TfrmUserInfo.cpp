/*
 * Builds the shop-information dialog: line edits for the shop name and the manager, a hidden group
 * of two check boxes, and Save/Cancel buttons. A SettingsBinder over init.profile() ties each
 * widget to a settings key, and each widget is named in field() by the same string set as its
 * object name here, so renaming one means renaming the other. A show that the program itself
 * triggers fills the widgets from the binder. Save writes them back through the binder and closes
 * the dialog only when that succeeds. Cancel rejects without writing anything.
 */
#include "shell/TfrmUserInfo.h"
#include "ui/FormKit.h"
#include "core/InitSettings.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::shell {

TfrmUserInfo::TfrmUserInfo(InitSettings &init, QWidget *parent) : QDialog(parent), m_binder(this, init.profile())
{
    setObjectName(QStringLiteral("frmUserInfo"));
    setWindowTitle(QStringLiteral("店铺信息"));

    auto *basic = new QGroupBox(QStringLiteral("基本信息"), this);
    basic->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = new QLineEdit(basic);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(basic);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    auto *nameLabel = new QLabel(QStringLiteral("店铺名称："), basic);
    nameLabel->setBuddy(Edit1);
    auto *managerLabel = new QLabel(QStringLiteral("负责人："), basic);
    managerLabel->setBuddy(Edit2);
    auto *form = new QFormLayout(basic);
    form->addRow(nameLabel, Edit1);
    form->addRow(managerLabel, Edit2);

    GroupBox2 = new QGroupBox(QStringLiteral("操作信息"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    CheckBox1 = new QCheckBox(QStringLiteral("可销售"), GroupBox2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("可租赁"), GroupBox2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto *checks = new QHBoxLayout(GroupBox2);
    checks->addWidget(CheckBox1);
    checks->addWidget(CheckBox2);
    // The group stays hidden, but CheckBox1 and CheckBox2 are still registered with the binder
    // below, so they are filled and saved together with the visible fields.
    GroupBox2->hide();

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存(&S)"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *buttons = ui::buttonRow({BitBtn1, BitBtn2});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(GroupBox2);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmUserInfo::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The texts are written as typed; a missing key leaves its box as it is.
    constexpr int text = ui::SettingsBinder::Required | ui::SettingsBinder::KeepWhenMissing;
    m_binder.blankMessage(QStringLiteral("店铺名称和负责人不能为空！"))
        .writeFailureText(QStringLiteral("无法写入配置文件："))
        .field("Edit1", SettingKeys::userName, text)
        .field("Edit2", SettingKeys::manager, text)
        .field("CheckBox1", SettingKeys::sell)
        .field("CheckBox2", SettingKeys::lend);
}

void TfrmUserInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example when the window is restored after
    // being minimized. Skipping them keeps unsaved typing from being overwritten by a fresh fill.
    if (!event->spontaneous())
        FormShow();
}

void TfrmUserInfo::FormShow()
{
    m_binder.fill();
}

void TfrmUserInfo::BitBtn1Click()
{
    // When save() reports false, the dialog stays open with the typed values, so the user can
    // correct them and save again.
    if (!m_binder.save())
        return;
    ui::Prompts::warning(this, QStringLiteral("修改成功，请重新运行本软件！"));
    accept();
}

} // namespace lanxi::shell
