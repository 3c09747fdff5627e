/*
 * Lists the booked purchases or purchase returns in a report window, one direction per window.
 * listSetup builds the columns, titles and condition window from the direction's names. Every
 * query the window runs comes from Purchasing's static book helpers: the condition window's fields
 * and where clause, all rows for 显示全部, and the rows of one day for the today query.
 */
#include "stock/PurchaseListWindow.h"

namespace lanxi::stock {

namespace {

ui::ReportSetup listSetup(Direction direction)
{
    const DirectionNames &n = names(direction);
    const bool purchase = direction == Direction::Purchase;
    ui::ReportSetup s;
    s.objectName = purchase ? QStringLiteral("frmseljhfind") : QStringLiteral("frmselthfind");
    s.caption = purchase ? QStringLiteral("采购进货查询") : QStringLiteral("采购退货查询");
    const GridColumn price{n.price, {}, FooterKind::None, {}, 2};
    const GridColumn discount{QStringLiteral("进货折扣")};
    // Price and discount swap places by direction: a purchase list shows 进货折扣 before n.price, and
    // a return list shows n.price first.
    s.columns = {{n.date},
                 {QStringLiteral("商品编号"), {}, FooterKind::Text, QStringLiteral("合计")},
                 {QStringLiteral("商品名称")},
                 {QStringLiteral("商品类型")},
                 {n.quantity, {}, FooterKind::Sum},
                 purchase ? discount : price,
                 purchase ? price : discount,
                 {n.amount, {}, FooterKind::Sum, {}, 2},
                 {QStringLiteral("定价"), {}, FooterKind::None, {}, 2},
                 {QStringLiteral("供货商")},
                 {QStringLiteral("操作员")},
                 {QStringLiteral("会员售价"), {}, FooterKind::None, {}, 2},
                 {QStringLiteral("销售折扣")},
                 {QStringLiteral("批发折扣")}};
    s.exportTitle = n.listTitle;
    s.print.title = n.listTitle;
    s.modal = true;
    s.size = QSize(1000, 600);
    ui::ReportConditionWindow w;
    w.table = n.bookTable;
    w.textFields = Purchasing::bookTextFields();
    w.numberFields = Purchasing::bookNumberFields(direction);
    w.dateFields = {n.date};
    w.sortFields = Purchasing::bookSortFields(direction);
    // The condition window's query is built by bookWhere for this window's direction, so it
    // searches n.bookTable and no other table.
    w.query = [direction](const query::Condition &c) { return Purchasing::bookWhere(direction, c); };
    s.conditionWindow = w;
    return s;
}

} // namespace

PurchaseListWindow::PurchaseListWindow(AppContext &ctx, Direction direction, QWidget *parent)
    : ui::ReportWindow(ctx, listSetup(direction), parent), m_direction(direction)
{
    addReportTools({.queryRun = [this] { conditionSearch(); }, .clear = false});
    actAll = insertToolCommand(actExcel, "actAll", QStringLiteral("显示全部"), [this] { showAll(); });
    // The rows of a given day come from bookOfDay, which matches n.date exactly against that day.
    setTodayQuery([direction](const QDate &day) { return Purchasing::bookOfDay(direction, day); });
    setWindowState(windowState() | Qt::WindowMaximized);
}

bool PurchaseListWindow::showAll()
{
    // All rows of the direction's book table, newest date first, then by goods number, with id
    // breaking ties.
    return showQuery(Purchasing::bookAll(m_direction));
}

} // namespace lanxi::stock
