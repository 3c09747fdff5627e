#include "counter/MemberCheck.h"
#include "core/Db.h"
#include "core/Dialect.h"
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

members::Member find(Db &db, const QString &card)
{
    const QString key = members::normalizedCard(card);
    if (db.row(QStringLiteral(R"(select 1 from "包月会员" where "会员卡号" = ?)"), {key}))
        throw Refusal(monthlyMessage(), Refusal::Box::Error, cardField());
    const std::optional<members::Member> member = members::findByCard(db, key);
    if (!member || !member->typeFound)
        throw Refusal(notFoundMessage(), Refusal::Box::Error, cardField());
    if (member->isLost())
        throw Refusal(key + lostMessage(), Refusal::Box::Error, {}, Refusal::Then::Reset);
    return *member;
}

QString belowMinimumMessage()
{
    return QStringLiteral("会员卡内金额低于最低限额，请充值！");
}

void recheck(Db &db, const QString &card, bool balanceRule)
{
    // One statement reads what is checked and holds the member's row as an update would, so a
    // top-up, charge, loss report or card return on another counter waits for this booking or
    // is seen by it. The type's minimum comes as a sub-select: a type name could repeat in an
    // older shop.
    static const auto statement = [](const Dialect &d) {
        return QStringLiteral(R"(select m."状态", m."卡内金额",
                                 exists (select 1 from "包月会员" b where b."会员卡号" = m."会员卡号") as "包月卡",
                                 exists (select 1 from "会员类型" t where t."类型名称" = m."会员类型") as "有类型",
                                 (select t."最低金额" from "会员类型" t where t."类型名称" = m."会员类型" limit 1) as "最低金额"
                                 from "会员管理" m where m."会员卡号" = ?%1)")
            .arg(d.lockRows(QStringLiteral("m")));
    };
    static const QString embedded = statement(Dialect(Dialect::Engine::Sqlite));
    static const QString server = statement(Dialect(Dialect::Engine::Postgres));
    const QString key = members::normalizedCard(card);
    const QVector<QVariantMap> rows = db.rows(db.isEmbedded() ? embedded : server, {key});
    if (rows.size() != 1) // a card on two rows is no member
        throw Refusal(notFoundMessage(), Refusal::Box::Error, cardField());
    const QVariantMap &row = rows.front();
    // The lookup's refusals, in its order.
    if (row.value(QStringLiteral("包月卡")).toBool())
        throw Refusal(monthlyMessage(), Refusal::Box::Error, cardField());
    if (!row.value(QStringLiteral("有类型")).toBool())
        throw Refusal(notFoundMessage(), Refusal::Box::Error, cardField());
    if (row.value(QStringLiteral("状态")).toString() == QStringLiteral("挂失"))
        throw Refusal(key + lostMessage(), Refusal::Box::Error, {}, Refusal::Then::Reset);
    if (balanceRule
        && Money::fromVariant(row.value(QStringLiteral("卡内金额"))) < Money::fromVariant(row.value(QStringLiteral("最低金额"))))
        throw Refusal(belowMinimumMessage(), Refusal::Box::Warning, {}, Refusal::Then::Close);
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
