/*
 * Holds the member counters' refusal texts and builds a members::MemberAdmission from them on each
 * call: an unknown or package card is refused with the card field selected, a lost card resets the
 * window, and under the balance rule a low balance warns and closes. find never applies the
 * balance rule; recheck applies it only when asked. The remaining functions read the password
 * flags and the points divisor from the database or pass to the members functions.
 */
#include "counter/MemberCheck.h"
#include "core/Db.h"
#include "core/Refusal.h"
#include "members/MemberAdmission.h"
#include "members/MemberSettings.h"

namespace lanxi::counter::MemberCheck {

QString monthlyMessage()
{
    return QStringLiteral("该会员是包月用户，请在|包月租还|里进行操作！");
}

QString notFoundMessage()
{
    return QStringLiteral("没有找到该会员，请检查会员卡号输入是否正确！");
}

QString lostMessage()
{
    return QStringLiteral("卡号已经挂失，不能操作！");
}

QString cardField()
{
    return QStringLiteral("Edit1");
}

QString belowMinimumMessage()
{
    return QStringLiteral("会员卡内金额低于最低限额，请充值！");
}

namespace {

// The member counters' rules, with their texts.
members::MemberAdmission admission(bool balanceRule)
{
    // Without the balance rule, belowMinimum is empty, so the admission skips that check.
    return {.notFound = Refusal(notFoundMessage(), Refusal::Box::Error, cardField()),
            .packageCard = Refusal(monthlyMessage(), Refusal::Box::Error, cardField()),
            .lost = Refusal(lostMessage(), Refusal::Box::Error, {}, Refusal::Then::Reset),
            .belowMinimum = balanceRule ? std::optional(Refusal(belowMinimumMessage(), Refusal::Box::Warning, {},
                                                                Refusal::Then::Close))
                                        : std::nullopt};
}

} // namespace

members::Member find(Db &db, const QString &card)
{
    return admission(false).find(db, card);
}

void recheck(Db &db, const QString &card, bool balanceRule)
{
    admission(balanceRule).recheck(db, card);
}

bool passwordRequired(Db &db, PasswordFunction function)
{
    const members::MemberSettings::PasswordFlags flags = members::MemberSettings::passwordFlags(db);
    // Any value other than Sale or Rental, which here is Return, reads the giveBack flag.
    return function == PasswordFunction::Sale     ? flags.sale
           : function == PasswordFunction::Rental ? flags.rental
                                                  : flags.giveBack;
}

bool passwordMatches(const members::Member &member, const QString &typed)
{
    return member.passwordMatches(typed);
}

bool isExpired(const members::Member &member, const QDate &today)
{
    return members::isExpired(member, today);
}

bool belowMinimum(const members::Member &member)
{
    return members::balanceBelowMinimum(member);
}

int pointsDivisor(Db &db, const QString &memberType)
{
    const auto type = db.row(QStringLiteral(R"(select "消费金额", "积分数" from "会员类型" where "类型名称" = ?)"),
                             {memberType});
    if (!type)
        return 0;
    // Dividing the units by Money::scale drops the fraction, so only whole yuan count.
    const qint64 amount = Money::fromVariant(type->value(QStringLiteral("消费金额"))).units() / Money::scale;
    const QVariant per = type->value(QStringLiteral("积分数"));
    bool ok = false;
    qint64 count = per.toLongLong(&ok);
    // A null or non-numeric 积分数 counts as 1.
    if (per.isNull() || !ok)
        count = 1;
    // A zero or negative value on either side means no points, and this also keeps the division
    // below from dividing by zero.
    if (count <= 0 || amount <= 0)
        return 0;
    // 消费金额 10 with 积分数 2 gives 5; with 积分数 3 it gives 3, since the division is on integers.
    return int(amount / count);
}

} // namespace lanxi::counter::MemberCheck
