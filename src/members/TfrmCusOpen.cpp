/*
 * Report window listing card openings from MemberOpenings::listQuery, queried as soon as it is
 * shown. Its commands delete the current row, clear all rows, export to Excel, print and close.
 * Both delete commands ask first, run through guarded, and rerun the query only when the delete
 * completed.
 */
#include "members/TfrmCusOpen.h"
#include "core/AppContext.h"
#include "members/MemberBooks.h"
#include "ui/DataGrid.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QPushButton>

namespace lanxi::members {

namespace {

ui::ReportSetup windowSetup()
{
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmCusOpen");
    s.caption = QStringLiteral("会员开户明细");
    // The first column's footer shows 合计, and 开户金额 is summed.
    s.columns = {{QStringLiteral("编号"), {}, FooterKind::Text, QStringLiteral("合计")},
                 {QStringLiteral("会员卡号")},
                 {QStringLiteral("会员姓名")},
                 {QStringLiteral("会员类型")},
                 {QStringLiteral("开户金额"), {}, FooterKind::Sum},
                 {QStringLiteral("办卡日期")},
                 {QStringLiteral("操作员")}};
    s.onShow = ui::ReportSetup::OnShow::Query;
    s.exportTitle = QStringLiteral("会员开户明细");
    s.modal = true;
    s.size = {760, 520};
    return s;
}

} // namespace

TfrmCusOpen::TfrmCusOpen(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, windowSetup(), parent)
{
    DBGrid1 = grid();
    setQuery(&members::MemberOpenings::listQuery);
    BitBtn1 = addButtonCommand("BitBtn1", QStringLiteral("单个删除"), [this] { BitBtn1Click(); });
    BitBtn2 = addButtonCommand("BitBtn2", QStringLiteral("清空全部"), [this] { BitBtn2Click(); });
    BitBtn3 = addButtonCommand("BitBtn3", QStringLiteral("Excel"), ui::ReportCommand::Excel);
    BitBtn4 = addButtonCommand("BitBtn4", QStringLiteral("报表打印"), ui::ReportCommand::Print);
    BitBtn5 = addButtonCommand("BitBtn5", QStringLiteral("退出"), ui::ReportCommand::Close);
}

void TfrmCusOpen::BitBtn1Click()
{
    // With an empty grid or no current row there is nothing to delete, so no question is asked.
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return;
    if (!ui::Prompts::question(this, QStringLiteral("是否确定删除当前记录？")))
        return;
    if (ui::guarded(this, [&] {
            // The row is removed by its 编号 value, not by its grid position.
            members::MemberOpenings(context().db(), context().session).remove(DBGrid1->currentValue(QStringLiteral("编号")));
        }))
        refreshResult();
}

void TfrmCusOpen::BitBtn2Click()
{
    if (!ui::Prompts::question(this, QStringLiteral("是否确定清空全部记录？")))
        return;
    // Clearing needs no selection, only the confirmation.
    if (ui::guarded(this, [&] { members::MemberOpenings(context().db(), context().session).clearAll(); }))
        refreshResult();
}

} // namespace lanxi::members
