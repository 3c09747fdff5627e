#include "reports/ProfitTable.h"
#include "core/Db.h"
#include "core/Dialect.h"

#include <algorithm>
#include <vector>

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

namespace {

const QStringList workColumns{QStringLiteral("id"),   QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                              QStringLiteral("定价"), QStringLiteral("数量"),     QStringLiteral("折扣"),
                              QStringLiteral("合计"), QStringLiteral("成本"),     QStringLiteral("利润")};

// Fills the work table with the lines of one kind and returns the rows written. Cost and profit
// go in rounded to the four decimals the table keeps, so the rows returned are the rows stored.
RowSet fillReturning(Db &db, Sale sale, const QDate &from, const QDate &to, const QStringList &columns)
{
    QStringList returned;
    for (const QString &c : columns)
        returned << Dialect::quote(c);
    return WorkTable::read(
        db,
        QStringLiteral("insert into \"利润分析\"(\"商品编号\",\"商品名称\",\"定价\",\"数量\",\"折扣\",\"合计\",\"成本\",\"利润\") "
                       "select s.\"商品编号\",g.\"商品名称\",s.\"定价\",s.\"数量\",s.\"折扣\",s.\"合计\","
                       "round(s.\"数量\"*g.\"采购价格\",4),round(s.\"合计\"-s.\"数量\"*g.\"采购价格\",4)")
            + linesFrom(sale) + QStringLiteral(" order by s.\"id\" returning ") + returned.join(QLatin1Char(',')),
        {from, to});
}

void append(RowSet &into, RowSet &&part)
{
    if (into.record.isEmpty())
        into.record = part.record;
    into.rows.reserve(into.rows.size() + part.rows.size());
    for (auto &row : part.rows)
        into.rows.append(std::move(row));
}

// Takings, cost and profit of the rows, added as the database adds them.
Figures sumOf(const RowSet &rows)
{
    const int t = rows.fieldIndex(QStringLiteral("合计"));
    const int c = rows.fieldIndex(QStringLiteral("成本"));
    const int p = rows.fieldIndex(QStringLiteral("利润"));
    Figures f;
    for (const auto &row : rows.rows) {
        f.takings += Money::fromVariant(row[t]);
        f.cost += Money::fromVariant(row[c]);
        f.profit += Money::fromVariant(row[p]);
    }
    return f;
}

// Puts the rows in the order of the work table's listing: by 商品编号 (text in code point order,
// empty ones first) or not at all, then by id.
void sortRows(RowSet &rows, Order order)
{
    const int idField = rows.fieldIndex(QStringLiteral("id"));
    const int goodsField = order == Order::ByGoods ? rows.fieldIndex(QStringLiteral("商品编号")) : -1;
    struct Key {
        bool hasGoods;
        QString goods;
        qint64 id;
        int row;
    };
    std::vector<Key> keys;
    keys.reserve(rows.rows.size());
    for (int r = 0; r < rows.rows.size(); ++r) {
        const auto &row = rows.rows[r];
        const bool hasGoods = goodsField >= 0 && !row[goodsField].isNull();
        keys.push_back({hasGoods, hasGoods ? row[goodsField].toString() : QString(),
                        idField >= 0 ? row[idField].toLongLong() : r, r});
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.hasGoods != b.hasGoods)
            return !a.hasGoods;
        if (const int c = QString::compare(a.goods, b.goods); c != 0)
            return c < 0;
        return a.id < b.id;
    });
    QVector<QVector<QVariant>> sorted;
    sorted.reserve(rows.rows.size());
    for (const Key &k : keys)
        sorted.append(std::move(rows.rows[k.row]));
    rows.rows = std::move(sorted);
}

// The lines of one kind, in the order of its sale lines, and the figures of the other kinds, in
// one statement: the lines carry the marker 0 and their id, each other kind one row of sums
// with its marker (1 + its place in allSales).
Analysis analyseOne(Db &db, const QDate &from, const QDate &to, Sale shown)
{
    // The lines come first: the result's names are those of the first branch.
    QStringList branches{QStringLiteral("select 0 as \"k\",s.\"id\" as \"n\",") + lineColumns + linesFrom(shown)};
    QVariantList params{from, to};
    for (int i = 0; i < int(allSales.size()); ++i) {
        if (allSales[i] == shown)
            continue;
        branches << QStringLiteral("select %1,null,null,null,null,null,null,sum(s.\"合计\"),sum(s.\"数量\"*g.\"采购价格\"),"
                                   "sum(s.\"合计\"-s.\"数量\"*g.\"采购价格\")")
                            .arg(i + 1)
                        + linesFrom(allSales[i]);
        params << from << to;
    }
    RowSet all = WorkTable::read(db, branches.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1,2"), params);
    Analysis a;
    a.lines.record = all.record;
    a.lines.record.remove(0);
    a.lines.record.remove(0);
    const int t = all.fieldIndex(QStringLiteral("合计"));
    for (auto &row : all.rows) {
        const int marker = row[0].toInt();
        if (marker > 0) {
            Figures &f = a.perSale[marker - 1];
            f.takings = Money::fromVariant(row[t]);
            f.cost = Money::fromVariant(row[t + 1]);
            f.profit = Money::fromVariant(row[t + 2]);
        } else {
            row.remove(0, 2);
            a.lines.rows.append(std::move(row));
        }
    }
    for (int i = 0; i < int(allSales.size()); ++i)
        if (allSales[i] == shown)
            a.perSale[i] = sumOf(a.lines);
    return a;
}

} // namespace

RowSet run(Db &db, const QDate &from, const QDate &to, Order order, const QStringList &columns)
{
    RowSet set;
    WorkTable::run(db, {workTable}, [&](Db &d) {
        for (Sale sale : allSales)
            append(set, fillReturning(d, sale, from, to, columns.isEmpty() ? workColumns : columns));
    });
    sortRows(set, order);
    return set;
}

Analysis analyse(Db &db, const QDate &from, const QDate &to, std::optional<Sale> shown)
{
    Analysis a;
    if (shown) {
        a = analyseOne(db, from, to, *shown);
    } else {
        WorkTable::run(db, {workTable}, [&](Db &d) {
            for (int i = 0; i < int(allSales.size()); ++i) {
                RowSet part = fillReturning(d, allSales[i], from, to, workColumns);
                a.perSale[i] = sumOf(part);
                append(a.lines, std::move(part));
            }
        });
        sortRows(a.lines, Order::ByGoods);
    }
    for (const Figures &f : a.perSale)
        a.all += f;
    return a;
}

} // namespace ProfitTable

} // namespace lanxi::reports
