#include "reports/CombinedSales.h"
#include "reports/ProfitTable.h"

namespace lanxi::reports {

RowSet combinedSales(Db &db, const QDate &from, const QDate &to)
{
    GridQuery shown;
    shown.sql = QStringLiteral(R"(select "id", "商品编号", "商品名称", "定价", "数量", "折扣", "合计" from "利润分析")");
    shown.tieBreak = QStringLiteral(R"("id")");
    return WorkTable::run(
        db, {QStringLiteral("利润分析")}, [&](Db &d) { ProfitTable::fill(d, from, to); }, shown);
}

} // namespace lanxi::reports
