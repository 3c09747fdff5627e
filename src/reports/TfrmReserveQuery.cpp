/*
 * Builds the member reservation search. The condition widgets are read into ReserveConditions, and
 * the static query turns them into one parameterised select on 会员预约, ordered by reservation date
 * and time. setup describes the grid, its footers, the export title and the printed columns. The
 * constructor adds the conditions and gives ReportWindow a lambda that rebuilds the query from the
 * widgets on every run.
 */
#include "reports/TfrmReserveQuery.h"
#include "core/AppContext.h"
#include "core/Dialect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace lanxi::reports {

namespace {

ui::ReportSetup setup()
{
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmReserveQuery");
    s.caption = QStringLiteral("会员预约查询");
    // The time column is the only one with its own display format, so it is built before the list
    // and placed in its slot there.
    GridColumn time(QStringLiteral("时间"));
    time.timeFormat = QStringLiteral("hh:mm:ss");
    s.columns = {{QStringLiteral("id"), QStringLiteral("预约序号")},
                 {QStringLiteral("会员卡号"), {}, FooterKind::Text, QStringLiteral("合计")},
                 {QStringLiteral("会员姓名"), {}, FooterKind::Count},
                 {QStringLiteral("商品名称")},
                 {QStringLiteral("预约日期")},
                 time,
                 {QStringLiteral("状态")},
                 {QStringLiteral("商品编号")},
                 {QStringLiteral("保留到")},
                 {QStringLiteral("操作员")}};
    s.conditionColumns = 3;
    s.onShow = ui::ReportSetup::OnShow::Clear;
    s.clearEmptiesGrid = true;
    s.exportTitle = QStringLiteral("会员预约查询结果");
    // The printed statement leaves out id and 时间, and each of the eight fields is paired with
    // itself.
    for (const char *field : {"会员卡号", "会员姓名", "商品名称", "预约日期", "状态", "商品编号", "保留到", "操作员"})
        s.print.columns.append({QString::fromUtf8(field), QString::fromUtf8(field)});
    s.modal = true;
    return s;
}

} // namespace

GridQuery TfrmReserveQuery::query(const Dialect &dialect, const ReserveConditions &c)
{
    QStringList terms;
    QVariantList params;
    // Adds a term only for text that is not blank. For example, typed " 12 " becomes the parameter
    // "%12%", compared with the dialect's own like operator.
    const auto like = [&](const char *column, const QString &typed) {
        const QString t = typed.trimmed();
        if (t.isEmpty())
            return;
        terms << QStringLiteral("%1 %2 ?").arg(Dialect::quote(QString::fromUtf8(column)), dialect.likeOperator());
        params << QStringLiteral("%") + t + QStringLiteral("%");
    };
    // The state is matched exactly, not by contains. Terms and params are appended in step so each
    // ? lines up with its value. For example, state 等待 with card 12 gives "状态" = ? and then the
    // card term, with the params 等待 and %12%.
    if (!c.state.trimmed().isEmpty()) {
        terms << QStringLiteral(R"("状态" = ?)");
        params << c.state.trimmed();
    }
    like("会员卡号", c.card);
    like("会员姓名", c.name);
    like("商品名称", c.title);
    // Both ends of the range are included. With the box unchecked, the dates are ignored.
    if (c.dated) {
        terms << QStringLiteral(R"("预约日期" >= ? and "预约日期" <= ?)");
        params << c.from << c.to;
    }
    GridQuery q;
    q.sql = QStringLiteral(R"(select "id", "会员卡号", "会员姓名", "商品名称", "预约日期", "时间", "状态", "商品编号", "保留到", "操作员"
                              from "会员预约")");
    // With no condition at all, the select reads the whole table.
    if (!terms.isEmpty())
        q.sql += QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
    q.params = params;
    q.orderBy = QStringLiteral(R"("预约日期", "时间")");
    // id breaks ties between reservations with the same date and time, so the order is unique.
    q.tieBreak = QStringLiteral(R"("id")");
    return q;
}

TfrmReserveQuery::TfrmReserveQuery(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, setup(), parent)
{
    addReportTools({.printText = QStringLiteral("打印")});
    ComboBox1 = addChoiceCondition("ComboBox1", QStringLiteral("状态："),
                                   {QStringLiteral("等待"), QStringLiteral("预留"), QStringLiteral("已取"), QStringLiteral("取消"),
                                    QStringLiteral("过期")});
    Edit1 = addTextCondition("Edit1", QStringLiteral("会员卡号："));
    Edit2 = addTextCondition("Edit2", QStringLiteral("会员姓名："));
    Edit3 = addTextCondition("Edit3", QStringLiteral("商品名称："));
    const ui::DateRange dates = addDateRange(QStringLiteral("预约日期："), "CheckBox1", "DateTimePicker1", "DateTimePicker2");
    CheckBox1 = dates.check;
    DateTimePicker1 = dates.from;
    DateTimePicker2 = dates.to;
    setWindowState(Qt::WindowMaximized);
    setQuery([this] { return query(context().db().dialect(), conditions()); });
}

ReserveConditions TfrmReserveQuery::conditions() const
{
    ReserveConditions c;
    c.state = ComboBox1->currentText();
    c.card = Edit1->text();
    c.name = Edit2->text();
    c.title = Edit3->text();
    c.dated = CheckBox1->isChecked();
    c.from = DateTimePicker1->date();
    c.to = DateTimePicker2->date();
    return c;
}

} // namespace lanxi::reports
