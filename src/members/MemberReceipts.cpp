/*
 * Builds the receipts for member opening, top-up, card return and charge from three shared pieces.
 * header gives the title and the operation line. who gives the card, name and type. closing gives
 * the date line, the operator and three line feeds. Each public function puts its own amount lines
 * between who and closing. The charge receipt builds its own head instead of calling header.
 */
#include "members/MemberReceipts.h"
#include "devices/ReceiptFrame.h"
#include "members/MemberAccounts.h"

namespace lanxi::members {

namespace {

using devices::Receipt;

// Title, the rule, the operation line and the second rule.
Receipt header(const QString &title, const QString &operation)
{
    Receipt r;
    // The title is indented five spaces, followed by an "=" rule, the operation line and a "-"
    // rule.
    r.text(QStringLiteral("     ") + title).rule('=').text(QStringLiteral("操作类型: ") + operation).rule('-');
    return r;
}

Receipt &who(Receipt &r, const ReceiptMember &m)
{
    // Returns the same receipt, so callers can chain their amount lines straight after the type
    // line.
    return r.text(QStringLiteral("会员卡号: ") + m.card)
        .text(QStringLiteral("会员姓名: ") + m.name)
        .text(QStringLiteral("会员类型: ") + m.type);
}

Receipt &closing(Receipt &r, const QString &dateLabel, const QString &operatorName)
{
    // The date label is followed by ReceiptFrame::stamp(), taken when the receipt is built.
    return r.text(dateLabel + devices::ReceiptFrame::stamp())
        .text(QStringLiteral("操作员:   ") + operatorName)
        .feed(3);
}

} // namespace

Receipt openingReceipt(const QString &title, const ReceiptMember &m, const Money &balance, const QString &operatorName)
{
    Receipt r = header(title, QStringLiteral("会员开户"));
    who(r, m).text(QStringLiteral("开户金额: ") + balance.plainText());
    return closing(r, QStringLiteral("办卡日期: "), operatorName);
}

Receipt topUpReceipt(const QString &title, const ReceiptMember &m, const Money &amount, const Money &bonus, int points,
                     const Money &newBalance, const QString &operatorName)
{
    Receipt r = header(title, QStringLiteral("会员充值"));
    who(r, m)
        .text(QStringLiteral("充值金额: ") + amount.plainText())
        .text(QStringLiteral("奖励金额: ") + bonus.plainText())
        .text(QStringLiteral("奖励积分: ") + QString::number(points))
        .text(QStringLiteral("卡内金额: ") + newBalance.plainText());
    return closing(r, QStringLiteral("充值日期: "), operatorName);
}

Receipt returnCardReceipt(const QString &title, const ReceiptMember &m, const Money &paid, const QString &operatorName)
{
    Receipt r = header(title, QStringLiteral("会员退卡"));
    who(r, m).text(QStringLiteral("退卡金额: ") + paid.plainText());
    return closing(r, QStringLiteral("退卡日期: "), operatorName);
}

Receipt chargeReceipt(const QString &title, const ReceiptMember &m, const Money &amount, const Money &remaining,
                      const QString &operatorName)
{
    // This receipt has a line feed under the title and only the "=" rule.
    Receipt r;
    // Unlike header, this has a blank feed after the title, puts the "=" rule after the operation
    // line, and has no "-" rule.
    r.text(QStringLiteral("     ") + title).feed().text(QStringLiteral("操作类型: 会员扣费")).rule('=');
    who(r, m)
        .text(QStringLiteral("扣费金额: ") + amount.plainText())
        .text(QStringLiteral("剩余金额: ") + remaining.plainText());
    return closing(r, QStringLiteral("扣费日期: "), operatorName);
}

} // namespace lanxi::members
