#include "reports/CombinedSales.h"
#include "core/Utf8.h"
#include "reports/ProfitTable.h"

namespace reports {

RowSet combinedSales(Db &db, const QDate &from, const QDate &to)
{
    GridQuery shown;
    shown.sql = S(R"(select "id", "商品编号", "商品名称", "定价", "数量", "折扣", "合计" from "利润分析")");
    shown.tieBreak = S(R"("id")");
    return WorkTable::run(
        db, {S("利润分析")}, [&](Db &d) { ProfitTable::fill(d, from, to); }, shown);
}

} // namespace reports
