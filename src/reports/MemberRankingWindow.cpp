/*
 * Builds the two member ranking windows on one base: memberSetup gives the shared columns and
 * window behaviour, and the base adds a date range and four buttons. Its query runs the given
 * ranking over the two picker dates.
 */
#include "reports/MemberRankingWindow.h"
#include "core/AppContext.h"

#include <QDateEdit>
#include <QPushButton>

namespace lanxi::reports {

namespace {

ui::ReportSetup memberSetup(const char *objectName, const QString &caption, const QString &countField,
                            const QString &amountField)
{
    ui::ReportSetup s;
    s.objectName = QString::fromLatin1(objectName);
    s.caption = caption;
    // The footer shows "合计" under the card number, counts the names and sums the count and amount
    // columns.
    s.columns = {{QStringLiteral("会员卡号"), {}, FooterKind::Text, QStringLiteral("合计")},
                 {QStringLiteral("会员姓名"), {}, FooterKind::Count},
                 {countField, {}, FooterKind::Sum},
                 {amountField, {}, FooterKind::Sum, {}, 2}};
    // On show the grid is cleared and left empty, and export refuses an empty grid.
    s.onShow = ui::ReportSetup::OnShow::Clear;
    s.clearEmptiesGrid = true;
    s.exportTitle = caption;
    s.exportNeedsRows = true;
    s.modal = true;
    s.size = {760, 520};
    return s;
}

} // namespace

MemberRankingWindow::MemberRankingWindow(AppContext &ctx, ui::ReportSetup setup, const QString &dateCaption, Run run,
                                         QWidget *parent)
    : ui::ReportWindow(ctx, std::move(setup), parent)
{
    // No buddy widget is passed for the date caption.
    const ui::DateRange range = addDateRange(dateCaption, nullptr, "DateTimePicker1", "DateTimePicker2");
    DateTimePicker1 = range.from;
    DateTimePicker2 = range.to;
    Button1 = addButtonCommand("Button1", QStringLiteral("开始查询"), ui::ReportCommand::Query);
    Button2 = addButtonCommand("Button2", QStringLiteral("报表打印"), ui::ReportCommand::Print);
    Button3 = addButtonCommand("Button3", QStringLiteral("导出Excel"), ui::ReportCommand::Excel);
    Button4 = addButtonCommand("Button4", QStringLiteral("关闭"), ui::ReportCommand::Close);
    // The dates are read when the query runs, not when the window is built.
    setRowsQuery([this, run = std::move(run)] {
        return run(context().db(), {DateTimePicker1->date(), DateTimePicker2->date()});
    });
}

// The sales ranking: 销售数量 and 销售金额 per member, by sale date.
Tfrmcussellsort::Tfrmcussellsort(AppContext &ctx, QWidget *parent)
    : MemberRankingWindow(ctx,
                          memberSetup("frmcussellsort", QStringLiteral("会员销售排行榜"), QStringLiteral("销售数量"),
                                      QStringLiteral("销售金额")),
                          QStringLiteral("销售日期从："), &rankings::memberSales, parent)
{
}

// The rental ranking: 租借次数 and 租金金额 per member, by return date.
TfrmCusBorrowSort::TfrmCusBorrowSort(AppContext &ctx, QWidget *parent)
    : MemberRankingWindow(ctx,
                          memberSetup("frmCusBorrowSort", QStringLiteral("会员租赁排行榜"), QStringLiteral("租借次数"),
                                      QStringLiteral("租金金额")),
                          QStringLiteral("归还日期从："), &rankings::memberRentals, parent)
{
}

} // namespace lanxi::reports
