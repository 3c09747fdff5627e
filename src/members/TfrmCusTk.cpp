/*
 * Card-return window on MemberAccountWindow. After the card and member are checked, it refuses a
 * member with open loans and asks for confirmation, quoting the card and Edit4's amount. Inside
 * book it then returns the card and builds the receipt from the amount paid out.
 */
#include "members/TfrmCusTk.h"
#include "core/AppContext.h"
#include "members/MemberAccounts.h"
#include "members/MemberReceipts.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QLineEdit>

namespace lanxi::members {

TfrmCusTk::TfrmCusTk(AppContext &ctx, QWidget *parent)
    : members::MemberAccountWindow(ctx, "frmCusTk", QStringLiteral("会员退卡"), parent)
{
}

void TfrmCusTk::confirm()
{
    // The checks short-circuit, so the member is ensured only after a card is present.
    if (!requireCard() || !ensureMember())
        return;
    const members::Member member = *this->member();
    members::MemberAccounts accounts(m_ctx.db(), m_ctx.session);
    bool openLoans = false;
    // If the loan check fails, guarded has reported it and the return stops.
    if (!ui::guarded(this, [&] { openLoans = accounts.hasOpenLoans(member.card); }))
        return;
    if (openLoans) {
        ui::Prompts::error(this, members::MemberAccounts::openLoansMessage());
        return;
    }
    // The question quotes Edit4's text, while the receipt shows the amount returnCard gives back.
    if (!ui::Prompts::question(this, QStringLiteral("是否确定办理退卡，一经退卡，会员资料将被删除？退卡卡号：") + member.card
                                         + QStringLiteral("，退卡金额：") + Edit4->text() + QStringLiteral("，（Y/N）")))
        return;
    devices::Receipt receipt;
    const bool booked = book(ReceiptOperation::会员退卡, receipt, [&] {
        // The card is returned first, and its paid amount then goes on the receipt within the same
        // booking.
        const Money paid = accounts.returnCard(member);
        receipt = members::returnCardReceipt(m_ctx.session.PrintTitle, {member.card, member.name, member.type}, paid,
                                             m_ctx.operatorName());
    });
    if (!booked)
        return;
    ui::Prompts::information(this, QStringLiteral("会员退卡成功！"));
    accept();
}

} // namespace lanxi::members
