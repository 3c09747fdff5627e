#include "counter/MemberCheck.h"
#include "core/Db.h"
#include "core/Refusal.h"
#include "members/MemberSettings.h"

namespace counter::MemberCheck {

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

namespace {

// The lookup's refusals, in its order.
void check(const std::optional<members::Member> &member, bool packageCard, const QString &key)
{
    if (packageCard)
        throw Refusal(monthlyMessage(), Refusal::Box::Error, cardField());
    if (!member || !member->typeFound)
        throw Refusal(notFoundMessage(), Refusal::Box::Error, cardField());
    if (member->isLost())
        throw Refusal(key + lostMessage(), Refusal::Box::Error, {}, Refusal::Then::Reset);
}

} // namespace

members::Member find(Db &db, const QString &card)
{
    const QString key = members::normalizedCard(card);
    const bool packageCard = db.row(QStringLiteral(R"(select 1 from "包月会员" where "会员卡号" = ?)"), {key}).has_value();
    const std::optional<members::Member> member = packageCard ? std::nullopt : members::findByCard(db, key);
    check(member, packageCard, key);
    return *member;
}

QString belowMinimumMessage()
{
    return QStringLiteral("会员卡内金额低于最低限额，请充值！");
}

members::Member recheck(Db &db, const QString &card, bool balanceRule)
{
    // The member's row is held as an update would hold it, so a top-up, charge, loss report or
    // card return on another counter waits for this booking or is seen by it.
    const auto locked = members::lockByCard(db, card);
    if (!locked)
        throw Refusal(notFoundMessage(), Refusal::Box::Error, cardField());
    check(locked->member, locked->packageCard, members::normalizedCard(card));
    if (balanceRule && belowMinimum(locked->member))
        throw Refusal(belowMinimumMessage(), Refusal::Box::Warning, {}, Refusal::Then::Close);
    return locked->member;
}

bool passwordRequired(Db &db, PasswordFunction function)
{
    const MemberSettings::PasswordFlags flags = MemberSettings::passwordFlags(db);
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
    return member.hasExpiry == QStringLiteral("有") && member.expiry.isValid() && member.expiry < today;
}

bool belowMinimum(const members::Member &member)
{
    return member.balance < member.minimumBalance;
}

int pointsDivisor(Db &db, const QString &memberType)
{
    const auto type = db.row(QStringLiteral(R"(select "消费金额", "积分数" from "会员类型" where "类型名称" = ?)"),
                             {memberType});
    if (!type)
        return 0;
    const qint64 amount = Money::fromVariant(type->value(QStringLiteral("消费金额"))).units() / Money::scale;
    const QVariant per = type->value(QStringLiteral("积分数"));
    bool ok = false;
    qint64 count = per.toLongLong(&ok);
    if (per.isNull() || !ok)
        count = 1;
    if (count <= 0 || amount <= 0)
        return 0;
    return int(amount / count);
}

} // namespace counter::MemberCheck
