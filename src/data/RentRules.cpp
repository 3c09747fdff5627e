/*
 * Turns the rental terms and settings into the numbers the counters use: a rate from a fixed
 * amount or a share of the price, the count of rest days in a span read from 公休日, the rent mode
 * read from the profile's radio button keys, and the upgrade target read from 会员升级. The functions
 * keep no state; the caller passes in the database and the settings.
 */
#include "data/RentRules.h"
#include "app/InitSettings.h"
#include "data/Db.h"

namespace RentRules {

Money rate(Money fixedAmount, Money percentage, bool fixed, Money price)
{
    if (fixed)
        return fixedAmount;
    // percentage / 100 with two decimals is the percentage rounded to a whole number, in hundredths
    const Money factor = Money::fromUnits(percentage.rounded(0).units() / 100);
    return price.times(factor);
}

int restDays(Db &db, const QDate &from, const QDate &to)
{
    // A reversed span returns before the query runs. Both bounds are inclusive, so from equal to
    // to counts that one day when it is a rest day.
    if (to < from)
        return 0;
    return db.scalar(QStringLiteral(R"(select count(*) from "公休日" where "日期" >= ? and "日期" <= ?)"), {from, to})
        .toInt();
}

bool memberRentOncePerPeriod(const InitSettings &init)
{
    // A profile without either key defaults to once per period. Otherwise only RadioButton4 being
    // checked selects rent for every day.
    if (!init.profile().hasKey(QStringLiteral("RadioButton3"), QStringLiteral("Checked"))
        && !init.profile().hasKey(QStringLiteral("RadioButton4"), QStringLiteral("Checked")))
        return true;
    return !init.radioChecked(4);
}

bool walkInRentOncePerPeriod(const InitSettings &init)
{
    if (!init.profile().hasKey(QStringLiteral("RadioButton1"), QStringLiteral("Checked"))
        && !init.profile().hasKey(QStringLiteral("RadioButton2"), QStringLiteral("Checked")))
        return true;
    return !init.radioChecked(2);
}

std::optional<QString> upgradeTarget(Db &db, const QString &currentType, Money saleTotal)
{
    const auto rule = db.row(QStringLiteral(R"(select "金额标准", "升级后类型" from "会员升级" where "升级前类型" = ?
                                               order by "金额标准", "升级后类型")"),
                             {currentType});
    if (!rule)
        return std::nullopt;
    const Money threshold = Money::fromVariant(rule->value(QStringLiteral("金额标准")));
    // Both tests must pass, so a zero or negative sale total never upgrades, even against a rule
    // whose amount is zero.
    if (saleTotal > Money() && saleTotal > threshold)
        return rule->value(QStringLiteral("升级后类型")).toString();
    return std::nullopt;
}

} // namespace RentRules
