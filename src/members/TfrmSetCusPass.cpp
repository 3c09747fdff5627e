/*
 * Shows three ticks for which member operations (sale, rental, return) must ask for the member's
 * password. The ticks are reloaded from MemberSettings each time the program shows the dialog, and
 * all three are written back together on save after a yes/no question. ui::guarded reports read
 * and write failures; a failed save leaves the dialog open.
 */
#include "members/TfrmSetCusPass.h"
#include "core/AppContext.h"
#include "members/MemberSettings.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::members {

TfrmSetCusPass::TfrmSetCusPass(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmSetCusPass"));
    setWindowTitle(QStringLiteral("会员密码功能设置"));

    auto *group = new QGroupBox(QStringLiteral("选择要求输入会员密码的功能"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    CheckBox1 = new QCheckBox(QStringLiteral("会员销售"), group);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("会员租赁"), group);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3 = new QCheckBox(QStringLiteral("会员归还"), group);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    auto *checks = new QHBoxLayout(group);
    checks->addWidget(CheckBox1);
    checks->addWidget(CheckBox2);
    checks->addWidget(CheckBox3);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存(&S)"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSetCusPass::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSetCusPass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as restoring the window, skips the reload so ticks changed but not
    // yet saved survive.
    if (event->spontaneous())
        return;
    // If reading the flags fails, the boxes keep whatever state they had.
    ui::guarded(this, [this] {
        const MemberSettings::PasswordFlags flags = MemberSettings::passwordFlags(m_ctx.db());
        CheckBox1->setChecked(flags.sale);
        CheckBox2->setChecked(flags.rental);
        CheckBox3->setChecked(flags.giveBack);
    });
}

void TfrmSetCusPass::BitBtn1Click()
{
    if (!ui::Prompts::question(this, QStringLiteral("确定要进行操作吗？(Y/N)")))
        return;
    if (!ui::guarded(this, [this] {
            // The brace order must follow PasswordFlags: sale, rental, giveBack, the same fields
            // showEvent reads into these boxes.
            MemberSettings::savePasswordFlags(m_ctx.db(), {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked()});
        }))
        return;
    // Reached only when the write returned without error.
    ui::Prompts::information(this, QStringLiteral("操作成功！"));
    accept();
}

} // namespace lanxi::members
