/*
 * Builds the SQL condition and query for birthdays a number of days ahead. 出生日期 is moved back by a
 * bound number of days through the Dialect, and its month and day are compared with today's, so
 * the year of birth never matters.
 */
#include "members/BirthdayReminder.h"
#include "core/Clock.h"
#include "core/Dialect.h"

namespace lanxi::members {

namespace BirthdayReminder {

std::optional<int> parseDays(const QString &typed)
{
    bool ok = false;
    // Surrounding spaces are trimmed, so " 3 " gives 3; toInt also accepts a sign, so "-2" gives
    // -2.
    const int days = typed.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return days;
}

QString condition(const Dialect &d, int days, QVariantList *params)
{
    const QDate today = Clock::today();
    const QString shifted = d.addDays(QStringLiteral("\"出生日期\""), QStringLiteral("?"));
    *params = {-days, today.month(), -days, today.day()};
    return QStringLiteral("%1 = ? and %2 = ?").arg(d.monthOf(shifted), d.dayOf(shifted));
}

QString query(const Dialect &d, int days, QVariantList *params)
{
    return QStringLiteral(R"(select * from "会员管理" where %1 order by "会员卡号")").arg(condition(d, days, params));
}

} // namespace BirthdayReminder

} // namespace lanxi::members
