/*
 * Parses a typed episode range and names each of its episodes as "<number>-<episode>".
 */
#include "counter/SeriesRange.h"
#include "core/Refusal.h"
#include "counter/Amounts.h"

namespace lanxi::counter {

SeriesRange SeriesRange::parse(const QString &goodsNumber, const QString &first, const QString &last)
{
    if (first.trimmed().isEmpty() || last.trimmed().isEmpty())
        throw Refusal(QStringLiteral("请输入集数或套数！"));
    SeriesRange range;
    range.m_number = goodsNumber.trimmed();
    range.m_first = Amounts::whole(first);
    range.m_last = Amounts::whole(last);
    return range;
}

qint64 SeriesRange::size() const
{
    // For example, first 3 and last 5 give size 3, and at(0) through at(2) give "X-3", "X-4" and
    // "X-5". A default range (0, -1) has size 0.
    return m_last < m_first ? 0 : m_last - m_first + 1;
}

QString SeriesRange::at(qint64 i) const
{
    return m_number + QLatin1Char('-') + QString::number(m_first + i);
}

} // namespace lanxi::counter
