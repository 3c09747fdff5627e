/*
 * Fills the profit work table for the period in sale-line order and keeps only the seven columns
 * the combined sales listing shows.
 */
#include "reports/CombinedSales.h"
#include "reports/ProfitTable.h"

namespace lanxi::reports {

RowSet combinedSales(Db &db, const QDate &from, const QDate &to)
{
    return ProfitTable::run(db, from, to, ProfitTable::Order::ByRow,
                            {QStringLiteral("id"), QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                             QStringLiteral("定价"), QStringLiteral("数量"), QStringLiteral("折扣"), QStringLiteral("合计")});
}

} // namespace lanxi::reports
