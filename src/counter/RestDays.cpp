/*
 * Holds the rest-day dates in ascending order and counts those inside a closed date interval with
 * two binary searches.
 */
#include "counter/RestDays.h"
#include "data/Db.h"

#include <algorithm>

namespace counter {

RestDays::RestDays(QList<QDate> days) : m_days(std::move(days))
{
    // lower_bound and upper_bound in count() need this order, even when the caller's list is
    // unsorted.
    std::sort(m_days.begin(), m_days.end());
}

RestDays RestDays::read(Db &db)
{
    QList<QDate> days;
    for (const QVariantMap &row : db.rows(QStringLiteral(R"(select "日期" from "公休日" order by "日期")")))
        if (const QDate d = row.value(QStringLiteral("日期")).toDate(); d.isValid())
            days << d;
    return RestDays(std::move(days));
}

int RestDays::count(const QDate &from, const QDate &to) const
{
    if (to < from)
        return 0;
    // For example, days {1, 3, 3, 5} counted from 3 to 5 give lo at index 1 and hi at index 4, so
    // the count is 3.
    const auto lo = std::lower_bound(m_days.begin(), m_days.end(), from);
    const auto hi = std::upper_bound(m_days.begin(), m_days.end(), to);
    return int(hi - lo);
}

} // namespace counter
