/*
 * Shows combined sales over a period. The window opens maximised with both dates on today, and
 * because onShow is Query it runs reports::combinedSales when shown. The four buttons map to
 * ReportWindow's query, print, export and close commands.
 */
#include "reports/TfrmZhsell.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "reports/CombinedSales.h"

#include <QDateEdit>

namespace lanxi::reports {

namespace {

ui::ReportSetup zhsellSetup()
{
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmZhsell");
    s.caption = QStringLiteral("综合销售查询");
    s.columns = {{QStringLiteral("id"), QStringLiteral("序号")},
                 {QStringLiteral("商品编号"), {}, FooterKind::Text, QStringLiteral("合计")},
                 {QStringLiteral("商品名称")},
                 {QStringLiteral("定价"), {}, FooterKind::None, {}, 2},
                 {QStringLiteral("数量"), {}, FooterKind::Sum},
                 {QStringLiteral("折扣")},
                 {QStringLiteral("合计"), {}, FooterKind::Sum, {}, 2}};
    s.onShow = ui::ReportSetup::OnShow::Query;
    s.exportTitle = QStringLiteral("综合销售报表");
    s.exportNeedsRows = true;
    s.modal = true;
    return s;
}

} // namespace

TfrmZhsell::TfrmZhsell(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, zhsellSetup(), parent)
{
    const ui::DateRange period = addDateRange(QStringLiteral("时间段："), nullptr, "DateTimePicker1", "DateTimePicker2");
    DateTimePicker1 = period.from;
    DateTimePicker2 = period.to;
    // The dates are set before the window is shown, so the automatic first run covers today only.
    period.set(Clock::today(), Clock::today());
    Button1 = addButtonCommand("Button1", QStringLiteral("统计"), ui::ReportCommand::Query);
    Button2 = addButtonCommand("Button2", QStringLiteral("报表打印"), ui::ReportCommand::Print);
    Button3 = addButtonCommand("Button3", QStringLiteral("导出Excel"), ui::ReportCommand::Excel);
    Button4 = addButtonCommand("Button4", QStringLiteral("关闭"), ui::ReportCommand::Close);
    // DBGrid1 is the window's own grid under a field name, not a second grid.
    DBGrid1 = grid();
    setWindowState(Qt::WindowMaximized);

    // The dates are read each time the query runs, so 统计 uses whatever the pickers hold at that
    // moment.
    setRowsQuery([this] { return reports::combinedSales(context().db(), DateTimePicker1->date(), DateTimePicker2->date()); });
}

} // namespace lanxi::reports
