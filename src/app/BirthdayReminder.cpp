/*
 * Finds members whose birthday falls a typed number of days after today by moving each birth date
 * back that many days and comparing its month and day with today's.
 */
#include "app/BirthdayReminder.h"
#include "data/Clock.h"
#include "data/Dialect.h"

namespace BirthdayReminder {

std::optional<int> parseDays(const QString &typed)
{
    bool ok = false;
    const int days = typed.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return days;
}

QString query(const Dialect &d, int days, QVariantList *params)
{
    const QDate today = Clock::today();
    const QString shifted = d.addDays(QStringLiteral("\"出生日期\""), QStringLiteral("?"));
    *params = {-days, today.month(), -days, today.day()};
    return QStringLiteral(R"(select * from "会员管理" where %1 = ? and %2 = ? order by "会员卡号")")
        .arg(d.monthOf(shifted), d.dayOf(shifted));
}

} // namespace BirthdayReminder
