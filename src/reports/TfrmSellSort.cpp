/*
 * Sets up the sales ranking window. GoodsRankingWindow does the work, given the ranking column,
 * the chart title, and the rankings::saleHeading and saleRanking functions.
 */
#include "reports/TfrmSellSort.h"

namespace lanxi::reports {

namespace {

ui::ReportSetup windowSetup()
{
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmSellSort");
    s.caption = QStringLiteral("销售排行");
    s.columns = {{QStringLiteral("商品编号")}, {QStringLiteral("商品名称")}, {QStringLiteral("商品类型")},
                 {QStringLiteral("销售数量")}};
    // The chart labels its bars by 商品名称 and sizes them by 销售数量.
    s.chart = ui::ReportChart{QStringLiteral("销售排名"), QStringLiteral("商品名称"), QStringLiteral("销售数量")};
    s.chart->wholeNumbers = true; // counts
    s.size = {1000, 600};
    return s;
}

} // namespace

TfrmSellSort::TfrmSellSort(AppContext &ctx, QWidget *parent)
    : GoodsRankingWindow(ctx, windowSetup(),
                         {QStringLiteral("销售数量"), QStringLiteral("销售排名"), &rankings::saleHeading,
                          &rankings::saleRanking},
                         parent)
{
}

} // namespace lanxi::reports
