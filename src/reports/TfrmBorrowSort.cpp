/*
 * Sets up the rental ranking. Four grid columns and a chart of 租出次数 against 商品名称 go to
 * GoodsRankingWindow, together with the rental heading and ranking functions. The constructor
 * recolours the grid rows and styles the cells. spanShown retitles the window for whichever span
 * the base reports.
 */
#include "reports/TfrmBorrowSort.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QPalette>
#include <QTableView>

namespace lanxi::reports {

namespace {

ui::ReportSetup windowSetup()
{
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmBorrowSort");
    s.caption = QStringLiteral("全部排行榜");
    s.columns = {{QStringLiteral("商品编号")}, {QStringLiteral("商品名称")}, {QStringLiteral("商品类型")},
                 {QStringLiteral("租出次数")}};
    s.chart = ui::ReportChart{QStringLiteral("租赁排名"), QStringLiteral("商品名称"), QStringLiteral("租出次数")};
    s.chart->wholeNumbers = true; // counts
    s.modal = true;
    s.size = {1000, 600};
    return s;
}

} // namespace

TfrmBorrowSort::TfrmBorrowSort(AppContext &ctx, QWidget *parent)
    : GoodsRankingWindow(ctx, windowSetup(),
                         {QStringLiteral("租出次数"), QStringLiteral("租赁排名"), &rankings::rentalHeading,
                          &rankings::rentalRanking},
                         parent)
{
    // The two row colours are a fixed pale green and the application palette's tooltip base
    // colour. The second follows the platform theme.
    grid()->model()->setRowColors(QColor(191, 255, 223), QApplication::palette().color(QPalette::ToolTipBase));
    // Each cell gets a blue bottom border, and selected cells show white text on blue.
    grid()->view()->setStyleSheet(QStringLiteral("QTableView::item { border-bottom: 1px solid blue; }"
                                                 "QTableView::item:selected { color: white; background: blue; }"));
}

// Called by the base with the span it has just shown. The title tracks it, and Span::All gives
// back the caption set in windowSetup.
void TfrmBorrowSort::spanShown(rankings::Span span)
{
    switch (span) {
    case rankings::Span::Week: setWindowTitle(QStringLiteral("本周排行榜")); break;
    case rankings::Span::Month: setWindowTitle(QStringLiteral("本月排行榜")); break;
    case rankings::Span::All: setWindowTitle(QStringLiteral("全部排行榜")); break;
    }
}

} // namespace lanxi::reports
