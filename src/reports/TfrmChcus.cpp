/*
 * Lists member rentals that have fallen due. Ten columns, with footers on card, name and deposit,
 * go to ReportWindow. OnShow::Query makes the base run the query each time the window opens, so no
 * query tool is added. The query is memberOverdue for the current date.
 */
#include "reports/TfrmChcus.h"
#include "core/Clock.h"
#include "reports/StockQueries.h"

namespace lanxi::reports {

namespace {

ui::ReportSetup windowSetup()
{
    const auto col = [](const char *field) { return GridColumn{QString::fromUtf8(field)}; };
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmChcus");
    s.caption = QStringLiteral("会员催还查询");
    s.columns = {col("应还日期"),
                 {QStringLiteral("会员卡号"), {}, FooterKind::Text, QStringLiteral("合计")},
                 {QStringLiteral("会员姓名"), {}, FooterKind::Count},
                 col("商品编号"),
                 col("商品名称"),
                 col("租出日期"),
                 {QStringLiteral("押金"), {}, FooterKind::Sum},
                 col("租金"),
                 col("付款方式"),
                 col("操作员")};
    s.onShow = ui::ReportSetup::OnShow::Query;
    s.exportTitle = QStringLiteral("会员催还查询");
    s.modal = true;
    s.size = {1000, 620};
    return s;
}

} // namespace

TfrmChcus::TfrmChcus(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, windowSetup(), parent)
{
    // query is false because opening the window already queries. The print tool is labelled 打印.
    addReportTools({.query = false, .clear = false, .printText = QStringLiteral("打印")});
    ToolBar1 = toolBar();
    DBGrid1 = grid();
    // Clock::today() is read inside the lambda, on each run. A window kept across days therefore
    // uses the new date on its next opening.
    setQuery([] { return reports::memberOverdue(Clock::today()); });
    setWindowState(windowState() | Qt::WindowMaximized);
}

} // namespace lanxi::reports
