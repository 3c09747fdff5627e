/*
 * Dialog for one profile setting, the lowest card balance, handled through a SettingsBinder. The
 * binder fills Edit1 from the profile whenever the program shows the dialog. On 保存 it checks and
 * writes the value back, showing its own refusals. The dialog itself only confirms success and
 * closes.
 */
#include "members/TfrmCardmoney.h"
#include "core/InitSettings.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::members {

TfrmCardmoney::TfrmCardmoney(InitSettings &init, QWidget *parent) : QDialog(parent), m_binder(this, init.profile())
{
    setObjectName(QStringLiteral("frmCardmoney"));
    setWindowTitle(QStringLiteral("会员卡内最低金额设置"));

    auto *group = new QGroupBox(QStringLiteral("请输入会员卡内最低金额"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = ui::lineEdit(group, "Edit1");
    Edit1->setAccessibleName(QStringLiteral("请输入会员卡内最低金额"));
    auto *row = new QHBoxLayout(group);
    row->addWidget(Edit1, 1);
    row->addWidget(new QLabel(QStringLiteral("元"), group));

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmCardmoney::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Edit1 is bound to SettingKeys::cardmoney as a required field. A blank or non-numeric entry
    // is refused with the given messages in a warning box. A failed profile write is reported
    // after the given prefix.
    m_binder.blankMessage(QStringLiteral("请输入金额!"))
        .invalidMessage(QStringLiteral("金额必须是数字！"))
        .messageBox(Refusal::Box::Warning)
        .writeFailureText(QStringLiteral("无法写入配置文件："))
        .field("Edit1", SettingKeys::cardmoney, ui::SettingsBinder::Required);
}

void TfrmCardmoney::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show made by the program refills the box. A spontaneous show, such as restoring from
    // minimised, keeps what was typed.
    if (!event->spontaneous())
        m_binder.fill();
}

void TfrmCardmoney::BitBtn1Click()
{
    // A false result means the binder has already shown why. The dialog stays open for another
    // try.
    if (!m_binder.save())
        return;
    ui::Prompts::information(this, QStringLiteral("保存成功！"));
    accept();
}

} // namespace lanxi::members
