/*
 * Edits two settings in the init profile: the amount to spend (Edit1) and the points it earns
 * (Edit2). A SettingsBinder ties the boxes to SettingKeys::perMoney and perFen. The binder fills
 * the boxes when the program shows the dialog, and on save it checks them, shows its own warning
 * and writes them. The dialog itself only reports success and closes.
 */
#include "members/TfrmSetjf.h"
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

TfrmSetjf::TfrmSetjf(InitSettings &init, QWidget *parent) : QDialog(parent), m_binder(this, init.profile())
{
    setObjectName(QStringLiteral("frmSetjf"));
    setWindowTitle(QStringLiteral("会员积分点数设置"));

    auto *group = new QGroupBox(QStringLiteral("积分点数设置"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = ui::lineEdit(group, "Edit1");
    Edit2 = ui::lineEdit(group, "Edit2");
    auto *row = new QHBoxLayout(group);
    row->addWidget(ui::caption(QStringLiteral("每消费"), Edit1));
    row->addWidget(Edit1);
    row->addWidget(new QLabel(QStringLiteral("元"), group));
    row->addWidget(ui::caption(QStringLiteral("积"), Edit2));
    row->addWidget(Edit2);
    row->addWidget(new QLabel(QStringLiteral("分"), group));

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSetjf::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Both fields are required: a blank gives 信息填写不完整！ and a bad value gives the non-negative
    // integer message, both in a warning box. A failed write shows the text prefixed with
    // 无法写入配置文件：.
    m_binder.blankMessage(QStringLiteral("信息填写不完整！"))
        .invalidMessage(QStringLiteral("积分点数必须是不小于0的整数！"))
        .messageBox(Refusal::Box::Warning)
        .writeFailureText(QStringLiteral("无法写入配置文件："))
        .field("Edit1", SettingKeys::perMoney, ui::SettingsBinder::Required)
        .field("Edit2", SettingKeys::perFen, ui::SettingsBinder::Required);
}

void TfrmSetjf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows skip the refill so typed values are not overwritten.
    if (!event->spontaneous())
        m_binder.fill();
}

void TfrmSetjf::BitBtn1Click()
{
    // save shows its own message when it refuses or fails, and the dialog stays open.
    if (!m_binder.save())
        return;
    ui::Prompts::information(this, QStringLiteral("保存成功！"));
    accept();
}

} // namespace lanxi::members
