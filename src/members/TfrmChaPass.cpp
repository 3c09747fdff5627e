/*
 * Looks up a member by the typed card number and shows the name and stored password in two
 * read-only boxes. Each time the program shows the dialog, all three boxes are cleared and focus
 * returns to the card box, so no earlier member stays on screen.
 */
#include "members/TfrmChaPass.h"
#include "core/AppContext.h"
#include "members/MemberLookup.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::members {

TfrmChaPass::TfrmChaPass(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmChaPass"));
    setWindowTitle(QStringLiteral("查看会员密码"));
    setModal(true);

    Edit1 = ui::lineEdit(this, "Edit1");
    Button1 = ui::button(this, "Button1", QStringLiteral("查看密码"));
    Edit2 = ui::displayEdit(this, "Edit2");
    Edit3 = ui::displayEdit(this, "Edit3");

    auto *form = new QFormLayout;
    ui::addRow(form, QStringLiteral("会员卡号："), Edit1);
    ui::addRow(form, QStringLiteral("会员姓名："), Edit2);
    ui::addRow(form, QStringLiteral("会员密码："), Edit3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::buttonRow({Button1}));

    connect(Button1, &QPushButton::clicked, this, &TfrmChaPass::Button1Click);
    ui::enterMovesOn(this, {Edit1}, Button1);
}

void TfrmChaPass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show leaves the boxes as they were.
    if (event->spontaneous())
        return;
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit1->setFocus();
}

void TfrmChaPass::Button1Click()
{
    std::optional<members::Member> member;
    // When guarded returns false the lookup did not complete, and the boxes keep their previous
    // contents.
    if (!ui::guarded(this, [&] { member = members::findByCard(m_ctx.db(), Edit1->text()); }))
        return;
    // An unknown card clears the result boxes before the warning, so a previous member's name and
    // password are not left beside it.
    if (!member) {
        Edit2->clear();
        Edit3->clear();
        ui::Prompts::warning(this, QStringLiteral("没有找到该会员！"));
        return;
    }
    Edit2->setText(member->name);
    Edit3->setText(member->password);
}

} // namespace lanxi::members
