/*
 * Turns rental terms into money and day counts. rate picks a fixed amount or a percentage of the
 * copy's price. RestDays counts rest days either from its own sorted list or, when made by read,
 * with one query per count. The two rent-mode functions read radio settings, and upgradeTarget
 * looks up the first upgrade rule for a member type.
 */
#include "rental/RentRules.h"
#include "core/InitSettings.h"
#include "core/Db.h"

#include <algorithm>

namespace lanxi::rental {

namespace RentRules {

Money rate(Money fixedAmount, Money percentage, bool fixed, Money price)
{
    if (fixed)
        return fixedAmount;
    // percentage / 100 with two decimals is the percentage rounded to a whole number, in hundredths
    const Money factor = Money::fromUnits(percentage.rounded(0).units() / 100);
    // Example: a percentage of 12.5 rounds half up to 13, giving a factor of 0.13, so a price of
    // 20 gives 2.60.
    return price.times(factor);
}

RestDays::RestDays(QList<QDate> days) : m_days(std::move(days))
{
    // count's binary searches depend on this ascending order.
    std::sort(m_days.begin(), m_days.end());
}

RestDays RestDays::read(Db &db)
{
    RestDays days;
    days.m_db = &db;
    return days;
}

int RestDays::count(const QDate &from, const QDate &to) const
{
    if (to < from)
        return 0;
    // A RestDays made by read has an empty list, so the table is its only source.
    if (m_db)
        return m_db
            ->scalar(QStringLiteral(R"(select count(*) from "公休日" where "日期" >= ? and "日期" <= ?)"), {from, to})
            .toInt();
    const auto lo = std::lower_bound(m_days.begin(), m_days.end(), from);
    const auto hi = std::upper_bound(m_days.begin(), m_days.end(), to);
    return int(hi - lo);
}

int restDays(Db &db, const QDate &from, const QDate &to)
{
    return RestDays::read(db).count(from, to);
}

bool memberRentOncePerPeriod(const InitSettings &init)
{
    return !init.radioChecked(4);
}

bool walkInRentOncePerPeriod(const InitSettings &init)
{
    return !init.radioChecked(2);
}

std::optional<QString> upgradeTarget(Db &db, const QString &currentType, Money saleTotal)
{
    const auto rule = db.row(QStringLiteral(R"(select "金额标准", "升级后类型" from "会员升级" where "升级前类型" = ?
                                               order by "金额标准", "升级后类型")"),
                             {currentType});
    // Only the first row of the ordered result is used, so a type with several rules is judged by
    // its smallest amount.
    if (!rule)
        return std::nullopt;
    const Money threshold = Money::fromVariant(rule->value(QStringLiteral("金额标准")));
    // Example: with an amount of 500, a total of 500 gives nullopt and 500.01 gives the new type;
    // a zero total never upgrades, even against a lower amount.
    if (saleTotal > Money() && saleTotal > threshold)
        return rule->value(QStringLiteral("升级后类型")).toString();
    return std::nullopt;
}

} // namespace RentRules

} // namespace lanxi::rental
