/*
 * Turns a way to pay into the word the rows and receipts carry, and checks a typed cash payment
 * against a total. A typed payment is blank, parses to zero, parses to another amount, or is not a
 * number. Checking and change both treat the first two cases as "nothing typed".
 */
#include "counter/Payment.h"
#include "core/Refusal.h"

namespace lanxi::counter {

QString payWord(PayChoice pay)
{
    switch (pay) {
    case PayChoice::Card: return QStringLiteral("卡内扣除");
    case PayChoice::Cash: return QStringLiteral("现金支付");
    case PayChoice::Debt: return QStringLiteral("欠帐");
    case PayChoice::OnReturn: break;
    }
    // OnReturn breaks out of the switch to reach this line, and so does any value the switch does
    // not list.
    return QStringLiteral("归还时付款");
}

namespace {

// True for blank text or text that parses to zero. Text that is not a number counts as typed, so
// the checks below see it.
bool untyped(const QString &paid)
{
    const QString t = paid.trimmed();
    if (t.isEmpty())
        return true;
    const std::optional<Money> m = Money::parse(t);
    return m && m->isZero();
}

} // namespace

QString paidShortMessage()
{
    return QStringLiteral("顾客支付金额不足，请重新输入！");
}

void checkCashPaid(const QString &paid, Money total, const QString &field)
{
    if (untyped(paid))
        return;
    const std::optional<Money> m = Money::parse(paid.trimmed());
    // A negative amount gets the same refusal as text that is not a number.
    if (!m || m->isNegative())
        throw Refusal::notANumber(paid, field);
    if (*m < total)
        throw Refusal(paidShortMessage(), Refusal::Box::Warning, field);
}

// For example, "50" against 32 gives 18. "20" against 32, "abc" and "" each give a zero Money.
Money changeFor(const QString &paid, Money total)
{
    if (untyped(paid))
        return {};
    const std::optional<Money> m = Money::parse(paid.trimmed());
    if (!m || *m < total)
        return {};
    return *m - total;
}

} // namespace lanxi::counter
