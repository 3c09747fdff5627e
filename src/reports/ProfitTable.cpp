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

// Fills the work table with the lines of one kind and returns the rows written, in the order
// written: by goods number (code point order, empty ones first) for Order::ByGoods, else by sale
// line. Cost and profit go in rounded to the four decimals the table keeps, so the rows returned
// are the rows stored.
RowSet fillReturning(Db &db, Sale sale, const QDate &from, const QDate &to, const QStringList &columns, Order order)
{
    QStringList returned;
    for (const QString &c : columns)
        returned << Dialect::quote(c);
    const QString orderBy = order == Order::ByGoods
                                ? db.dialect().byCodePoint(QStringLiteral("s.\"商品编号\"")) + QStringLiteral(" nulls first, s.\"id\"")
                                : QStringLiteral("s.\"id\"");
    return WorkTable::read(
        db,
        QStringLiteral("insert into \"利润分析\"(\"商品编号\",\"商品名称\",\"定价\",\"数量\",\"折扣\",\"合计\",\"成本\",\"利润\") "
                       "select s.\"商品编号\",g.\"商品名称\",s.\"定价\",s.\"数量\",s.\"折扣\",s.\"合计\","
                       "round(s.\"数量\"*g.\"采购价格\",4),round(s.\"合计\"-s.\"数量\"*g.\"采购价格\",4)")
            + linesFrom(sale) + QStringLiteral(" order by ") + orderBy + QStringLiteral(" returning ")
            + returned.join(QLatin1Char(',')),
        {from, to});
}

// Takings, cost and profit of the rows, added as the database adds them; their quantity is
// added to `quantity`.
Figures sumOf(const RowSet &rows, Money &quantity)
{
    const int t = rows.fieldIndex(QStringLiteral("合计"));
    const int c = rows.fieldIndex(QStringLiteral("成本"));
    const int p = rows.fieldIndex(QStringLiteral("利润"));
    const int q = rows.fieldIndex(QStringLiteral("数量"));
    Figures f;
    for (const auto &row : rows.rows) {
        f.takings += Money::fromVariant(row[t]);
        f.cost += Money::fromVariant(row[c]);
        f.profit += Money::fromVariant(row[p]);
        quantity += Money::fromVariant(row[q]);
    }
    return f;
}

// Texts in code point order (as the databases compare them byte by byte in UTF-8): UTF-16
// code units compared with the surrogates moved above the rest of the basic plane.
int compareCodePoints(QStringView a, QStringView b)
{
    const auto fixed = [](char16_t u) -> int {
        if (u >= 0xD800)
            return u >= 0xE000 ? u - 0x800 : u + 0x2000;
        return u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return fixed(x) - fixed(y);
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The listing's order of the work table's rows: by 商品编号 (empty ones first), then by id.
struct ListingKey {
    int goods = -1;
    int id = -1;
    bool operator()(const QVector<QVariant> &a, const QVector<QVariant> &b) const
    {
        const bool ag = !a[goods].isNull();
        const bool bg = !b[goods].isNull();
        if (ag != bg)
            return !ag;
        if (ag) {
            const QVariant &x = a[goods];
            const QVariant &y = b[goods];
            const int c = x.metaType() == QMetaType::fromType<QString>() && y.metaType() == x.metaType()
                              ? compareCodePoints(*static_cast<const QString *>(x.constData()),
                                                  *static_cast<const QString *>(y.constData()))
                              : compareCodePoints(x.toString(), y.toString());
            if (c != 0)
                return c < 0;
        }
        return a[id].toLongLong() < b[id].toLongLong();
    }
};

// The parts (each kind's rows, in the order written) as one listing: for Order::ByGoods the
// parts come sorted and are merged; a part that is not (a database that returned the rows in
// another order) is sorted first.
RowSet listing(std::vector<RowSet> &parts, Order order)
{
    RowSet all;
    for (const RowSet &p : parts)
        if (!p.record.isEmpty()) {
            all.record = p.record;
            break;
        }
    qsizetype total = 0;
    for (const RowSet &p : parts)
        total += p.rows.size();
    all.rows.reserve(total);
    const ListingKey key{all.fieldIndex(QStringLiteral("商品编号")), all.fieldIndex(QStringLiteral("id"))};
    if (order != Order::ByGoods || key.goods < 0 || key.id < 0) {
        for (RowSet &p : parts)
            for (auto &row : p.rows)
                all.rows.append(std::move(row));
        return all;
    }
    for (RowSet &p : parts)
        if (!std::is_sorted(p.rows.begin(), p.rows.end(), key))
            std::stable_sort(p.rows.begin(), p.rows.end(), key);
    std::vector<qsizetype> next(parts.size(), 0);
    for (qsizetype n = 0; n < total; ++n) {
        int best = -1;
        for (int i = 0; i < int(parts.size()); ++i) {
            if (next[i] >= parts[i].rows.size())
                continue;
            if (best < 0 || key(parts[i].rows[next[i]], parts[best].rows[next[best]]))
                best = i;
        }
        all.rows.append(std::move(parts[best].rows[next[best]++]));
    }
    return all;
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
            a.perSale[i] = sumOf(a.lines, a.quantity);
    return a;
}

} // namespace

RowSet run(Db &db, const QDate &from, const QDate &to, Order order, const QStringList &columns)
{
    std::vector<RowSet> parts;
    WorkTable::run(db, {workTable}, [&](Db &d) {
        for (Sale sale : allSales)
            parts.push_back(fillReturning(d, sale, from, to, columns.isEmpty() ? workColumns : columns, order));
    });
    return listing(parts, order);
}

Analysis analyse(Db &db, const QDate &from, const QDate &to, std::optional<Sale> shown)
{
    Analysis a;
    if (shown) {
        a = analyseOne(db, from, to, *shown);
    } else {
        std::vector<RowSet> parts;
        WorkTable::run(db, {workTable}, [&](Db &d) {
            for (int i = 0; i < int(allSales.size()); ++i) {
                parts.push_back(fillReturning(d, allSales[i], from, to, workColumns, Order::ByGoods));
                a.perSale[i] = sumOf(parts.back(), a.quantity);
            }
        });
        a.lines = listing(parts, Order::ByGoods);
    }
    for (const Figures &f : a.perSale)
        a.all += f;
    return a;
}

} // namespace ProfitTable

} // namespace lanxi::reports
