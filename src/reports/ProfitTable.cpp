#include "reports/ProfitTable.h"
#include "core/Db.h"
#include "core/Dialect.h"

namespace lanxi::reports {

namespace ProfitTable {

namespace {

const QString workTable = QStringLiteral("利润分析");

// The joined lines of one kind over a period: `from` part and `where` part, two date values.
QString linesFrom(Sale sale)
{
    const QString t = Dialect::quote(tableOf(sale));
    return QStringLiteral(" from \"销售商品\" g join %1 s on g.\"id\"=s.\"mainid\""
                          " where s.\"销售日期\" between ? and ?")
        .arg(t);
}

const QString lineColumns = QStringLiteral(
    "s.\"商品编号\" as \"商品编号\",g.\"商品名称\" as \"商品名称\",s.\"定价\" as \"定价\",s.\"数量\" as \"数量\","
    "s.\"折扣\" as \"折扣\",s.\"合计\" as \"合计\",s.\"数量\"*g.\"采购价格\" as \"成本\","
    "s.\"合计\"-s.\"数量\"*g.\"采购价格\" as \"利润\"");

} // namespace

QString tableOf(Sale sale)
{
    switch (sale) {
    case Sale::Retail:
        return QStringLiteral("顾客零售");
    case Sale::Member:
        return QStringLiteral("会员销售");
    case Sale::Wholesale:
        break;
    }
    return QStringLiteral("批发销售");
}

Figures &Figures::operator+=(const Figures &other)
{
    takings += other.takings;
    cost += other.cost;
    profit += other.profit;
    return *this;
}

Figures figures(Db &db, Sale sale, const QDate &from, const QDate &to)
{
    const auto row = db.row(QStringLiteral("select sum(s.\"合计\") as t,sum(s.\"数量\"*g.\"采购价格\") as c,"
                                           "sum(s.\"合计\"-s.\"数量\"*g.\"采购价格\") as p")
                                + linesFrom(sale),
                            {from, to});
    Figures f;
    if (row) {
        f.takings = Money::fromVariant(row->value(QStringLiteral("t")));
        f.cost = Money::fromVariant(row->value(QStringLiteral("c")));
        f.profit = Money::fromVariant(row->value(QStringLiteral("p")));
    }
    return f;
}

GridQuery lines(Sale sale, const QDate &from, const QDate &to)
{
    GridQuery q;
    q.sql = QStringLiteral("select ") + lineColumns + linesFrom(sale);
    q.params = {from, to};
    q.orderBy = QStringLiteral("s.\"id\"");
    return q;
}

void fill(Db &db, const QDate &from, const QDate &to)
{
    for (Sale sale : allSales)
        db.exec(QStringLiteral("insert into \"利润分析\"(\"商品编号\",\"商品名称\",\"定价\",\"数量\",\"折扣\",\"合计\","
                               "\"成本\",\"利润\") select ")
                    + lineColumns + linesFrom(sale) + QStringLiteral(" order by s.\"id\""),
                {from, to});
}

RowSet run(Db &db, const QDate &from, const QDate &to, Order order)
{
    GridQuery result;
    result.sql = QStringLiteral("select * from \"利润分析\"");
    result.orderBy = order == Order::ByGoods ? QStringLiteral("\"商品编号\"") : QString();
    result.tieBreak = QStringLiteral("\"id\"");
    return WorkTable::run(
        db, {workTable}, [&](Db &d) { fill(d, from, to); }, result);
}

} // namespace ProfitTable

} // namespace lanxi::reports
