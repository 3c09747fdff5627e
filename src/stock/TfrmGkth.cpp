/*
 * Report window built on ui::ReportWindow that lists customer returns, using the setup from
 * gkthSetup. Its conditions are goods number, name, operator and an optional return date range.
 * The query lambda reads them each time the list runs and hands them to
 * CustomerReturns::listQuery. A separate day query lists one day's returns for showToday.
 */
#include "stock/TfrmGkth.h"
#include "core/AppContext.h"
#include "stock/CustomerReturns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace lanxi::stock {

namespace {

ui::ReportSetup gkthSetup()
{
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmGkth");
    s.caption = QStringLiteral("顾客退货查询");
    // The 商品编号 footer shows the text 合计, and the quantity and amount columns are summed below.
    s.columns = {{QStringLiteral("商品编号"), {}, FooterKind::Text, QStringLiteral("合计")},
                 {QStringLiteral("商品名称")},
                 {QStringLiteral("退货数量"), {}, FooterKind::Sum},
                 {QStringLiteral("退货单价"), {}, FooterKind::None, {}, 2},
                 {QStringLiteral("折扣")},
                 {QStringLiteral("退货金额"), {}, FooterKind::Sum, {}, 2},
                 {QStringLiteral("退货日期")},
                 {QStringLiteral("会员卡号")},
                 {QStringLiteral("会员姓名")},
                 {QStringLiteral("操作员")}};
    s.onShow = ui::ReportSetup::OnShow::Clear;
    s.exportTitle = QStringLiteral("顾客退货查询结果");
    s.print.title = QStringLiteral("顾客退货查询");
    s.modal = true;
    s.size = QSize(1000, 600);
    return s;
}

} // namespace

TfrmGkth::TfrmGkth(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, gkthSetup(), parent)
{
    addReportTools();
    Edit1 = addTextCondition("Edit1", QStringLiteral("商品编号："));
    Edit2 = addTextCondition("Edit2", QStringLiteral("商品名称："));
    ComboBox1 = addOperatorCondition("ComboBox1", QStringLiteral("操作员："));
    const ui::DateRange dates = addDateRange(QStringLiteral("退货日期："), "CheckBox1", "DateTimePicker1", "DateTimePicker2");
    CheckBox1 = dates.check;
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    // The lambda reads the widgets when it runs, not when it is set, so each search uses the
    // conditions as they stand. from and to are passed even when the date box is unchecked; dated
    // tells listQuery whether to use them.
    setQuery([this] {
        stock::ReturnConditions c;
        c.goodsNumber = Edit1->text();
        c.goodsName = Edit2->text();
        c.operatorName = ComboBox1->currentText();
        c.dated = CheckBox1->isChecked();
        c.from = DateTimePicker1->date();
        c.to = DateTimePicker2->date();
        return stock::CustomerReturns::listQuery(context().db().dialect(), c);
    });
    // Given a day, this builds that day's return list with the same database dialect as the main
    // query.
    setTodayQuery([this](const QDate &day) { return stock::CustomerReturns::ofDay(context().db().dialect(), day); });
    setWindowState(windowState() | Qt::WindowMaximized);
}

} // namespace lanxi::stock
