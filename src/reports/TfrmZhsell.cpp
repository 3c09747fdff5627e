#include "reports/TfrmZhsell.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Utf8.h"
#include "reports/CombinedSales.h"

#include <QDateEdit>

namespace {

ui::ReportSetup zhsellSetup()
{
    ui::ReportSetup s;
    s.objectName = S("frmZhsell");
    s.caption = S("综合销售查询");
    s.columns = {{S("id"), S("序号")},
                 {S("商品编号"), {}, FooterKind::Text, S("合计")},
                 {S("商品名称")},
                 {S("定价"), {}, FooterKind::None, {}, 2},
                 {S("数量"), {}, FooterKind::Sum},
                 {S("折扣")},
                 {S("合计"), {}, FooterKind::Sum, {}, 2}};
    s.onShow = ui::ReportSetup::OnShow::Query;
    s.exportTitle = S("综合销售报表");
    s.exportNeedsRows = true;
    s.modal = true;
    return s;
}

} // namespace

TfrmZhsell::TfrmZhsell(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, zhsellSetup(), parent)
{
    const ui::DateRange period = addDateRange(S("时间段："), nullptr, "DateTimePicker1", "DateTimePicker2");
    DateTimePicker1 = period.from;
    DateTimePicker2 = period.to;
    period.set(Clock::today(), Clock::today());
    Button1 = addButtonCommand("Button1", S("统计"), ui::ReportCommand::Query);
    Button2 = addButtonCommand("Button2", S("报表打印"), ui::ReportCommand::Print);
    Button3 = addButtonCommand("Button3", S("导出Excel"), ui::ReportCommand::Excel);
    Button4 = addButtonCommand("Button4", S("关闭"), ui::ReportCommand::Close);
    DBGrid1 = grid();
    setWindowState(Qt::WindowMaximized);

    setRowsQuery([this] { return reports::combinedSales(context().db(), DateTimePicker1->date(), DateTimePicker2->date()); });
}
