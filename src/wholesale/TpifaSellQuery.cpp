/*
 * Defines the wholesale sales report: querySetup describes the grid columns and footers, and the
 * constructor adds the condition widgets. The dealer names for the dealer condition are loaded
 * once, while the window is being built. The query lambda reads every condition into a
 * SaleConditions and lets wholesale::salesQuery build the SQL for the connection's dialect, so
 * each run uses the widgets' current values.
 */
#include "wholesale/TpifaSellQuery.h"
#include "core/AppContext.h"
#include "ui/ShowError.h"
#include "wholesale/Dealers.h"
#include "wholesale/WholesaleQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace lanxi::wholesale {

namespace {

ui::ReportSetup querySetup()
{
    ui::ReportSetup s;
    s.objectName = QStringLiteral("pifaSellQuery");
    s.caption = QStringLiteral("批发销售查询");
    // The time column is built separately because it needs a time format on top of what the brace
    // list sets.
    GridColumn time(QStringLiteral("时间"));
    time.timeFormat = QStringLiteral("hh:mm:ss");
    // The footers count the goods names and total the quantity and 合计; 定价 is shown per row only.
    s.columns = {{QStringLiteral("批发商")},
                 {QStringLiteral("商品编号"), QStringLiteral("商品编号")},
                 {QStringLiteral("商品名称"), {}, FooterKind::Count},
                 {QStringLiteral("定价"), {}, FooterKind::None, {}, 2},
                 {QStringLiteral("数量"), {}, FooterKind::Sum},
                 {QStringLiteral("折扣")},
                 {QStringLiteral("合计"), {}, FooterKind::Sum, {}, 2},
                 {QStringLiteral("销售日期")},
                 time,
                 {QStringLiteral("是否付款")},
                 {QStringLiteral("操作员"), QStringLiteral("操作员")}};
    s.conditionColumns = 3;
    s.onShow = ui::ReportSetup::OnShow::Clear;
    s.clearEmptiesGrid = true;
    s.exportTitle = QStringLiteral("批发商销售对帐结果");
    s.modal = true;
    return s;
}

} // namespace

TpifaSellQuery::TpifaSellQuery(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, querySetup(), parent)
{
    addReportTools();

    Edit2 = addTextCondition("Edit2", QStringLiteral("商品编号："));
    Edit3 = addTextCondition("Edit3", QStringLiteral("商品名称："));
    Edit4 = addTextCondition("Edit4", QStringLiteral("商品数量："));
    ComboBox1 = addOperatorCondition("ComboBox1", QStringLiteral("操作员："));
    QStringList dealers;
    // dealers is assigned only if names() returns, so after a failure handled by ui::guarded the
    // dealer choice list is empty.
    ui::guarded(this, [&] { dealers = wholesale::Dealers(ctx.db(), ctx.session).names(); });
    ComboBox2 = addChoiceCondition("ComboBox2", QStringLiteral("批发商："), dealers);
    // 是 and 否 are the same texts that booking writes into 是否付款.
    ComboBox3 = addChoiceCondition("ComboBox3", QStringLiteral("是否付款："), {QStringLiteral("是"), QStringLiteral("否")});
    const ui::DateRange dates = addDateRange(QStringLiteral("销售日期："), "CheckBox1", "DateTimePicker1", "DateTimePicker2");
    CheckBox1 = dates.check;
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    DBGrid1 = grid();
    setWindowState(Qt::WindowMaximized);

    // The lambda reads the widgets each time the query runs, never at construction.
    setQuery([this] {
        wholesale::SaleConditions c;
        c.goodsNumber = Edit2->text();
        c.goodsName = Edit3->text();
        c.quantity = Edit4->text();
        c.operatorName = ComboBox1->currentText();
        c.dealer = ComboBox2->currentText();
        c.paid = ComboBox3->currentText();
        c.dated = CheckBox1->isChecked();
        c.from = DateTimePicker1->date();
        c.to = DateTimePicker2->date();
        // The dialect comes from the context's connection at run time.
        return wholesale::salesQuery(context().db().dialect(), c);
    });
}

} // namespace lanxi::wholesale
