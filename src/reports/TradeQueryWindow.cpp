/*
 * Builds the condition query window of one Trade kind from a per-kind table. queryDef holds the
 * object name, caption, conditions in screen order, export title, print button text and print
 * fields; querySetup turns that into the ReportSetup given to the ReportWindow base. The
 * constructor adds one input per condition and records, by member pointer, which TradeConditions
 * field each text box fills. conditions() reads the inputs back, and the query closure passes them
 * to tradeQuery. tradeColumns gives the grid columns and footers, which the today window also
 * uses.
 */
#include "reports/TradeQueryWindow.h"
#include "core/AppContext.h"
#include "core/Utf8.h"
#include "ui/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace lanxi::reports {

namespace {

// The input kind decides which widget the constructor adds and which public pointer it stores.
enum class Input { Text, Payment, Operator, Date };

struct ConditionDef {
    Input input;
    const char *caption;
    // For text inputs, conditions() writes the box text through this member pointer. It stays null
    // for payment, operator and date, whose values come from their fixed widgets.
    QString TradeConditions::*field = nullptr; // for text inputs
};

struct QueryDef {
    const char *objectName;
    const char *caption;
    QVector<ConditionDef> conditions;
    const char *exportTitle;
    const char *printText;
    QVector<const char *> printFields; // a page report of these fields; empty: the grid
};

using C = TradeConditions;

const QueryDef &queryDef(Trade trade)
{
    static const ConditionDef card{Input::Text, "会员卡号：", &C::card};
    static const ConditionDef goods{Input::Text, "商品编号：", &C::goodsNumber};
    static const ConditionDef member{Input::Text, "会员姓名：", &C::memberName};
    static const ConditionDef goodsName{Input::Text, "商品名称：", &C::goodsName};
    static const ConditionDef payment{Input::Payment, "付款方式："};
    static const ConditionDef op{Input::Operator, "操作员："};
    // No kind has more than four Text conditions, the number of Edit boxes the constructor can
    // fill. Every kind has one Operator and one Date condition, which conditions() relies on. Only
    // member sale and member return have a payment choice.
    static const QueryDef memberSale{"frmCusSellQuery", "会员销售查询",
                                     {card, goods, member, goodsName, payment, op, {Input::Date, "销售日期："}},
                                     "会员销售查询结果", "打印",
                                     {"会员卡号", "商品编号", "商品名称", "数量", "折扣", "合计", "销售日期", "操作员"}};
    static const QueryDef memberRental{"frmCusBorrowQuery", "会员租赁查询",
                                       {card, goods, member, goodsName, op, {Input::Date, "租借日期："}},
                                       "会员租赁查询结果", "打印",
                                       {"会员卡号", "商品编号", "租出日期", "应还日期", "押金", "租金", "付款方式", "操作员"}};
    static const QueryDef memberReturn{"frmCusReturnQuery", "会员归还查询",
                                       {card, goods, member, goodsName, payment, op, {Input::Date, "归还日期："}},
                                       "会员归还查询结果", "打印",
                                       {"会员卡号", "会员姓名", "商品编号", "商品名称", "租出日期", "归还日期", "应收租金", "操作员"}};
    static const QueryDef walkInSale{"frmLingSellQuery", "商品零售查询",
                                     {goods, goodsName, {Input::Text, "商品数量：", &C::quantity}, op, {Input::Date, "销售日期："}},
                                     "商品零售查询结果", "报表打印",
                                     {"商品编号", "商品名称", "定价", "数量", "折扣", "合计", "销售日期", "操作员"}};
    static const QueryDef walkInRental{"frmLingBorrowQuery", "商品零租查询",
                                       {{Input::Text, "顾客姓名：", &C::customerName}, goods, goodsName, op, {Input::Date, "租借日期："}},
                                       "商品零租查询结果", "报表打印",
                                       {"商品编号", "商品名称", "租出日期", "顾客姓名", "押金", "证件", "操作员"}};
    // An empty printFields list means the print uses the grid itself.
    static const QueryDef walkInReturn{"frmLingQuery", "零租归还查询",
                                       {goods, goodsName, op, {Input::Date, "归还日期："}},
                                       "零租归还查询结果", "报表打印", {}};
    // In the order of Trade.
    static const QueryDef *const all[] = {&memberSale, &memberRental, &memberReturn, &walkInSale, &walkInRental, &walkInReturn};
    return *all[int(trade)];
}

// The time of day goes in its own "时间" column, shown as hours, minutes and seconds.
GridColumn timeColumn()
{
    GridColumn time(QStringLiteral("时间"));
    time.timeFormat = QStringLiteral("hh:mm:ss");
    return time;
}

GridColumn money(const char *field, FooterKind footer = FooterKind::None)
{
    return {S(field), {}, footer, {}, 2};
}

ui::ReportSetup querySetup(Trade trade)
{
    const QueryDef &d = queryDef(trade);
    ui::ReportSetup s;
    s.objectName = S(d.objectName);
    s.caption = S(d.caption);
    s.columns = tradeColumns(trade);
    s.conditionColumns = 3;
    s.onShow = ui::ReportSetup::OnShow::Clear;
    s.clearEmptiesGrid = true;
    s.exportTitle = S(d.exportTitle);
    // Each print field serves as both the field and its title.
    for (const char *field : d.printFields)
        s.print.columns.append({S(field), S(field)});
    s.modal = true;
    return s;
}

} // namespace

// In every kind, the first column's footer shows the text "合计" and the second column's footer
// counts rows. Quantities and money columns with F::Sum show their totals. For example, member
// sale shows "合计" under 会员卡号, a count under 会员姓名, and sums under 数量 and 合计. Where a pair of
// strings is given, the second is the title shown for the field.
QVector<GridColumn> tradeColumns(Trade trade)
{
    using F = FooterKind;
    switch (trade) {
    case Trade::MemberSale:
        return {{QStringLiteral("id"), QStringLiteral("销售序号")}, {QStringLiteral("会员卡号"), QStringLiteral("会员卡号"), F::Text, QStringLiteral("合计")},
                {QStringLiteral("会员姓名"), {}, F::Count}, {QStringLiteral("商品编号"), QStringLiteral("商品编号")}, {QStringLiteral("商品名称")},
                money("定价"), {QStringLiteral("会员折扣")}, {QStringLiteral("折扣"), QStringLiteral("零售折扣")}, money("会员价"),
                {QStringLiteral("数量"), {}, F::Sum}, money("合计", F::Sum), {QStringLiteral("付款方式")}, {QStringLiteral("销售日期")}, timeColumn(),
                {QStringLiteral("操作员"), QStringLiteral("操作员")}};
    case Trade::MemberRental:
        return {{QStringLiteral("会员卡号"), QStringLiteral("会员卡号"), F::Text, QStringLiteral("合计")}, {QStringLiteral("会员姓名"), {}, F::Count},
                {QStringLiteral("商品编号"), QStringLiteral("商品编号")}, {QStringLiteral("商品名称")}, {QStringLiteral("租出日期")}, timeColumn(), {QStringLiteral("应还日期")},
                money("押金", F::Sum), money("租金"), {QStringLiteral("付款方式")}, {QStringLiteral("操作员"), QStringLiteral("操作员")}};
    case Trade::MemberReturn:
        return {{QStringLiteral("会员卡号"), QStringLiteral("会员卡号"), F::Text, QStringLiteral("合计")}, {QStringLiteral("会员姓名"), {}, F::Count},
                {QStringLiteral("商品编号"), QStringLiteral("商品编号")}, {QStringLiteral("商品名称")}, money("应收租金", F::Sum), money("退还押金", F::Sum),
                {QStringLiteral("租出日期")}, {QStringLiteral("归还日期")}, timeColumn(), {QStringLiteral("付款方式")}, {QStringLiteral("操作员"), QStringLiteral("操作员")}};
    case Trade::WalkInSale:
        return {{QStringLiteral("id"), QStringLiteral("销售序号")}, {QStringLiteral("商品编号"), QStringLiteral("商品编号"), F::Text, QStringLiteral("合计")},
                {QStringLiteral("商品名称"), {}, F::Count}, money("定价"), {QStringLiteral("数量"), {}, F::Sum}, {QStringLiteral("折扣")},
                money("合计", F::Sum), {QStringLiteral("销售日期")}, timeColumn(), {QStringLiteral("操作员"), QStringLiteral("操作员")}};
    case Trade::WalkInRental:
        return {{QStringLiteral("商品编号"), QStringLiteral("商品编号"), F::Text, QStringLiteral("合计 ")}, {QStringLiteral("商品名称"), {}, F::Count},
                {QStringLiteral("顾客姓名"), QStringLiteral("顾客信息")}, {QStringLiteral("租出日期")}, timeColumn(), money("押金", F::Sum), {QStringLiteral("证件")},
                {QStringLiteral("操作员"), QStringLiteral("操作员")}};
    case Trade::WalkInReturn:
        return {{QStringLiteral("商品编号"), QStringLiteral("商品编号"), F::Text, QStringLiteral("合计")}, {QStringLiteral("商品名称"), {}, F::Count}, {QStringLiteral("租出日期")},
                {QStringLiteral("归还日期")}, timeColumn(), {QStringLiteral("租借天数")}, money("应收租金", F::Sum), money("退还押金", F::Sum),
                {QStringLiteral("操作员"), QStringLiteral("操作员")}};
    }
    // This is reached only for a value outside the Trade enumerators, and it yields a grid with no
    // columns.
    return {};
}

TradeQueryWindow::TradeQueryWindow(AppContext &ctx, Trade trade, QWidget *parent)
    : ui::ReportWindow(ctx, querySetup(trade), parent), m_trade(trade)
{
    const QueryDef &d = queryDef(trade);
    // The print button's text differs by kind ("打印" or "报表打印"), so it comes from the table.
    addReportTools({.printText = S(d.printText)});

    QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3, &Edit4};
    for (const ConditionDef &c : d.conditions) {
        switch (c.input) {
        case Input::Text: {
            // i is the count of text conditions added so far, so the nth text condition becomes
            // EditN, and m_textFields grows in the same order for conditions() to pair them. For
            // walk-in sale: goods number goes to Edit1, goods name to Edit2 and quantity to Edit3,
            // while Edit4 stays null.
            const int i = int(m_textFields.size());
            const QByteArray name = "Edit" + QByteArray::number(i + 1);
            *edits[i] = addTextCondition(name.constData(), S(c.caption));
            m_textFields << c.field;
            break;
        }
        case Input::Payment:
            ComboBox2 = addChoiceCondition("ComboBox2", S(c.caption), {QStringLiteral("现金支付"), QStringLiteral("卡内扣除")});
            break;
        case Input::Operator: ComboBox1 = addOperatorCondition("ComboBox1", S(c.caption)); break;
        case Input::Date: {
            const ui::DateRange dates = addDateRange(S(c.caption), "CheckBox1", "DateTimePicker1", "DateTimePicker2");
            CheckBox1 = dates.check;
            DateTimePicker1 = dates.from;
            DateTimePicker2 = dates.to;
            break;
        }
        }
    }
    DBGrid1 = grid();
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowState(Qt::WindowMaximized);

    // The closure reads the conditions each time the query runs, not when the window is built.
    setQuery([this] {
        // A refused condition leaves the grid empty, as a failed query does.
        try {
            // tradeQuery throws a Refusal for a quantity that is no whole number. The grid is
            // cleared first, then the exception is rethrown so the caller still handles it.
            return tradeQuery(context().db().dialect(), m_trade, conditions());
        } catch (...) {
            DBGrid1->clear();
            throw;
        }
    });
}

TradeConditions TradeQueryWindow::conditions() const
{
    TradeConditions c;
    const QLineEdit *edits[] = {Edit1, Edit2, Edit3, Edit4};
    // The loop runs only over the boxes this kind created. Fields with no box stay empty and do
    // not narrow the query.
    for (int i = 0; i < m_textFields.size(); ++i)
        c.*m_textFields[i] = edits[i]->text();
    // ComboBox2 is null for kinds without a payment condition, which leaves payment empty.
    if (ComboBox2)
        c.payment = ComboBox2->currentText();
    // ComboBox1, CheckBox1 and both date pickers are used without a null check, because queryDef
    // gives every kind an Operator and a Date condition.
    c.operatorName = ComboBox1->currentText();
    c.dated = CheckBox1->isChecked();
    // The dates are read even when the box is unchecked; dated alone decides whether they narrow
    // the query.
    c.from = DateTimePicker1->date();
    c.to = DateTimePicker2->date();
    return c;
}

} // namespace lanxi::reports
