/*
 * Shows the operation log as a ReportWindow over OperationLog::listQuery, with the action, result,
 * date, time as hh:mm:ss and operator. The hidden key 编号 is what single deletion passes to
 * OperationLog::remove. Both delete commands change the database through OperationLog and then
 * call refreshResult so the grid reruns its query.
 */
#include "maintenance/Tfrmkaoqin.h"
#include "core/AppContext.h"
#include "core/OperationLog.h"
#include "ui/DataGrid.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QPushButton>

namespace lanxi::maintenance {

namespace {

ui::ReportSetup windowSetup()
{
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmkaoqin");
    s.caption = QStringLiteral("考勤日志");
    GridColumn time(QStringLiteral("时间"));
    time.timeFormat = QStringLiteral("hh:mm:ss");
    s.columns = {{QStringLiteral("操作内容")}, {QStringLiteral("结果")}, {QStringLiteral("日期")}, time,
                 {QStringLiteral("操作员")}}; // the key 编号 stays hidden
    // OnShow::Query runs the query every time the window opens.
    s.onShow = ui::ReportSetup::OnShow::Query;
    s.print.title = QStringLiteral("考勤日志");
    s.size = {720, 480};
    return s;
}

} // namespace

Tfrmkaoqin::Tfrmkaoqin(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, windowSetup(), parent)
{
    DBGrid1 = grid();
    setQuery(&OperationLog::listQuery);
    BitBtn4 = addButtonCommand("BitBtn4", QStringLiteral("删除单个"), [this] { deleteOneClick(); });
    BitBtn2 = addButtonCommand("BitBtn2", QStringLiteral("删除全部"), [this] { deleteAllClick(); });
    BitBtn3 = addButtonCommand("BitBtn3", QStringLiteral("打印记录"), ui::ReportCommand::Print);
    BitBtn1 = addButtonCommand("BitBtn1", QStringLiteral("关闭"), ui::ReportCommand::Close);
}

void Tfrmkaoqin::deleteAllClick()
{
    if (!ui::Prompts::question(this, QStringLiteral("是否确定清空考勤记录？")))
        return;
    ui::guarded(this, [&] { OperationLog::clear(context().db()); });
    // Refreshes even when the clearing failed, so the grid shows whatever the log now holds.
    refreshResult();
}

void Tfrmkaoqin::deleteOneClick()
{
    // With no current row, nothing happens; unlike deleting everything, a single deletion asks no
    // question.
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return;
    ui::guarded(this, [&] { OperationLog::remove(context().db(), DBGrid1->currentValue(QStringLiteral("编号"))); });
    refreshResult();
}

} // namespace lanxi::maintenance
