/*
 * Charges an amount straight to a member's card, built on the shared MemberAccountWindow, which
 * holds the card box Edit1 and the loaded member; this window adds only the amount box Edit5. find
 * loads the member through findForCharge and then asks for the password until it matches or the
 * operator gives up. confirm checks the amount and re-reads the member. It asks again when the
 * charge exceeds the balance, then books the charge and builds its receipt inside a single book
 * call.
 */
#include "members/TfrmKf.h"
#include "core/AppContext.h"
#include "members/MemberAccounts.h"
#include "members/MemberReceipts.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace lanxi::members {

TfrmKf::TfrmKf(AppContext &ctx, QWidget *parent)
    : members::MemberAccountWindow(ctx, "frmKf", QStringLiteral("会员扣费"), parent)
{
    auto *group = new QGroupBox(QStringLiteral("扣费信息"), this);
    group->setObjectName(QStringLiteral("GroupBox2"));
    Edit5 = ui::lineEdit(group, "Edit5");
    auto *form = new QFormLayout(group);
    ui::addRow(form, QStringLiteral("扣费金额:"), Edit5);
    // Hands the group and its one field to the base window as this window's own part.
    addOwnGroup(group, {Edit5});
}

void TfrmKf::clearOwnFields()
{
    Edit5->clear();
}

std::optional<members::Member> TfrmKf::find(const QString &card)
{
    std::optional<Refusal> refusal;
    auto member = members::MemberAccounts(m_ctx.db(), m_ctx.session).findForCharge(card, &refusal);
    // findForCharge fills refusal whenever it returns no member; the dereference below depends on
    // that.
    if (!member) {
        ui::showRefusal(this, *refusal);
        // Only the not-found refusal clears and refocuses the card box; other refusals keep the
        // typed card.
        if (refusal->message() == members::MemberAccounts::chargeNotFoundMessage()) {
            Edit1->clear();
            Edit1->setFocus();
        }
        return std::nullopt;
    }
    for (;;) {
        const std::optional<QString> typed =
            m_passwordInput ? m_passwordInput(this)
                            : ui::Prompts::textInput(this, QStringLiteral("输入密码"), QStringLiteral("请输入会员密码"), {}, true);
        // A cancelled prompt is compared as an empty entry.
        if (members::MemberAccounts::passwordMatches(*member, typed.value_or(QString())))
            return member;
        if (!ui::Prompts::question(this, QStringLiteral("会员密码输入错误！是否重新输入？(Y/N)"))) {
            // Declining to retry closes the whole window, not just the lookup.
            reject();
            return std::nullopt;
        }
    }
}

void TfrmKf::confirm()
{
    if (!requireCard())
        return;
    Money amount;
    // parseCharge fills amount on success or returns the refusal; the text is selected so it can
    // be retyped.
    if (const auto refusal = members::MemberAccounts::parseCharge(Edit5->text(), amount)) {
        ui::showRefusal(this, *refusal);
        Edit5->setFocus();
        Edit5->selectAll();
        return;
    }
    if (!ensureMember())
        return;
    if (!ui::Prompts::question(this, QStringLiteral("是否确定扣费？")))
        return;
    members::MemberAccounts accounts(m_ctx.db(), m_ctx.session);
    // The balance and state as they are now; the password was checked at the lookup.
    std::optional<Refusal> refusal;
    std::optional<members::Member> current;
    // The member is read again because the balance or state may have changed since the lookup; the
    // password is not asked again.
    if (!ui::guarded(this, [&] { current = accounts.findForCharge(member()->card, &refusal); }))
        return;
    if (!current) {
        ui::showRefusal(this, *refusal);
        forgetMember();
        return;
    }
    // Overdrawing is allowed after a second question. With a balance of 30, charging 50 asks,
    // while charging exactly 30 does not, since the test is strictly greater.
    if (amount > current->balance
        && !ui::Prompts::question(this, QStringLiteral("卡内余额小于扣费金额！是否继续扣费？")))
        return;
    const members::Member member = *current;
    devices::Receipt receipt;
    // The receipt shows after.balance, the balance left after the charge; when book returns false
    // no success message is shown and the window stays open.
    const bool booked = book(ReceiptOperation::会员扣费, receipt, [&] {
        const members::Booked after = accounts.charge(member, amount);
        receipt = members::chargeReceipt(m_ctx.session.PrintTitle, {member.card, member.name, member.type}, amount,
                                         after.balance, m_ctx.operatorName());
    });
    if (!booked)
        return;
    ui::Prompts::information(this, QStringLiteral("会员扣费成功！"));
    accept();
}

} // namespace lanxi::members
