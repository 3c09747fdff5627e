#include "members/MemberAdmission.h"
#include "core/Db.h"
#include "core/Dialect.h"

namespace lanxi::members {

namespace {

Refusal lostRefusal(const Refusal &lost, const QString &card)
{
    return Refusal(card + lost.message(), lost.box(), lost.field(), lost.then(), lost.caption());
}

} // namespace

Member MemberAdmission::find(Db &db, const QString &card) const
{
    const QString key = normalizedCard(card);
    if (packageCard || packageRequired) {
        const bool package = db.row(QStringLiteral(R"(select 1 from "包月会员" where "会员卡号" = ?)"), {key}).has_value();
        if (package && packageCard)
            throw *packageCard;
        if (!package && packageRequired)
            throw notFound;
    }
    const std::optional<Member> member = findByCard(db, key);
    if (!member || (typeRequired && !member->typeFound))
        throw notFound;
    if (lost && member->isLost())
        throw lostRefusal(*lost, key);
    return *member;
}

HeldMember MemberAdmission::recheck(Db &db, const QString &card) const
{
    const QString key = normalizedCard(card);
    // Holds the row as an update would; a card on two rows is no member.
    const QString lock = QStringLiteral(R"(select 1 from "会员管理" m where m."会员卡号" = ?)")
                         + db.dialect().lockRows(QStringLiteral("m"));
    if (db.rows(lock, {key}).size() != 1)
        throw notFound;
    // Read in a statement of its own after the lock: on PostgreSQL a statement sees other
    // tables as they were when it began, and a package opened by the counter that held the
    // row is committed only now. The type's minimum comes as a sub-select: a type name could
    // repeat in an older shop.
    const auto row = db.row(QStringLiteral(R"(select m."状态", m."会员类型", m."卡内金额",
                                              exists (select 1 from "包月会员" b where b."会员卡号" = m."会员卡号") as "包月卡",
                                              exists (select 1 from "会员类型" t where t."类型名称" = m."会员类型") as "有类型",
                                              (select t."最低金额" from "会员类型" t where t."类型名称" = m."会员类型" limit 1) as "最低金额"
                                              from "会员管理" m where m."会员卡号" = ?)"),
                            {key});
    if (!row)
        throw notFound;
    const bool package = row->value(QStringLiteral("包月卡")).toBool();
    if (package && packageCard)
        throw *packageCard;
    if (!package && packageRequired)
        throw notFound;
    if (typeRequired && !row->value(QStringLiteral("有类型")).toBool())
        throw notFound;
    if (lost && row->value(QStringLiteral("状态")).toString() == QStringLiteral("挂失"))
        throw lostRefusal(*lost, key);
    const HeldMember held{row->value(QStringLiteral("会员类型")).toString(),
                          Money::fromVariant(row->value(QStringLiteral("卡内金额")))};
    if (belowMinimum && held.balance < Money::fromVariant(row->value(QStringLiteral("最低金额"))))
        throw *belowMinimum;
    return held;
}

bool isExpired(const Member &member, const QDate &today)
{
    return member.hasExpiry == QStringLiteral("有") && member.expiry.isValid() && member.expiry < today;
}

bool balanceBelowMinimum(const Member &member)
{
    return member.balance < member.minimumBalance;
}

} // namespace lanxi::members
