#include "core/GridQuery.h"

namespace lanxi { inline namespace core {

QString GridQuery::orderClause(const QString &order) const
{
    QString clause = order.isEmpty() ? orderBy : order;
    if (!tieBreak.isEmpty() && clause.trimmed() != tieBreak.trimmed())
        clause = clause.isEmpty() ? tieBreak : clause + QStringLiteral(", ") + tieBreak;
    return clause;
}

QString GridQuery::orderedSql(const QString &order) const
{
    const QString clause = orderClause(order);
    return clause.isEmpty() ? sql : sql + QStringLiteral(" order by ") + clause;
}

} } // namespace lanxi::core
