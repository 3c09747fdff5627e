/*
 * Produces the ranking and category-statistics row sets from the sale, rental and member tables.
 * Plain aggregates are read with WorkTable::read and sorted by their text key. Goods rankings and
 * the all-channel statistics first fill work tables inside WorkTable::run. They take their rows
 * either from the insert itself (rankedInsert, then ranked) or from a final grouping over the work
 * table. Periods come from periodOf; its fixed all-time range is what spanRange recognises to drop
 * the date filter.
 */
#include "reports/Rankings.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"

#include <QSqlField>

#include <algorithm>
#include <vector>

namespace lanxi::reports {

namespace rankings {

namespace {

// The all-time bounds. spanRange compares a period against them to decide whether to filter at
// all.
const QDate allFrom(1900, 1, 1);
const QDate allTo(2099, 12, 31);

// Week and Month get their own prefix. All, and any value outside the switch, falls through to the
// 全部 prefix.
QString heading(Span span, const QString &what)
{
    switch (span) {
    case Span::Week: return QStringLiteral("本周") + what + QStringLiteral("排行榜");
    case Span::Month: return QStringLiteral("本月") + what + QStringLiteral("排行榜");
    case Span::All: break;
    }
    return QStringLiteral("全部") + what + QStringLiteral("排行榜");
}

// `where <column> between ? and ?` and its two bound days.
struct DayRange {
    QString where;
    QVariantList params;
};

// The column goes into the SQL text as written, so callers pass quoted identifiers. The two bounds
// are bound as parameters, and between includes both days.
DayRange dayRange(const Period &period, const QString &column)
{
    return {QStringLiteral(" where %1 between ? and ?").arg(column), {period.from, period.to}};
}

// The same, except that all time has no bounds: a date index is then not walked for every row
// of a history.
DayRange spanRange(Span span, const Period &period, const QString &column)
{
    // The filter is dropped only when the span is All and the period equals the fixed all-time
    // bounds. An All span with any other period still filters.
    if (span == Span::All && period == periodOf(Span::All, {}))
        return {};
    return dayRange(period, column);
}

RowSet sorted(RowSet rows, const QString &field)
{
    sortByText(rows, field);
    return rows;
}

// Sales of one channel grouped by goods type, for the statistics and for its work table.
QString channelSalesSelect(const QString &table)
{
    // Cost uses the current 采购价格 in 销售商品. The inner join drops lines whose goods no longer exist.
    // Callers append the where clause, which must use s."销售日期", and the group by.
    return QStringLiteral(R"(select g."商品类型", sum(s."数量") as "销售数量", sum(s."合计") as "销售合计",
        sum(s."数量" * g."采购价格") as "销售成本", sum(s."合计" - s."数量" * g."采购价格") as "销售利润"
        from "销售商品" g join "%1" s on g."id" = s."mainid")")
        .arg(table);
}

// All has no single table and yields an empty name. saleHistory deals with All before calling
// this.
QString channelTable(SaleChannel channel)
{
    switch (channel) {
    case SaleChannel::Retail: return QStringLiteral("顾客零售");
    case SaleChannel::Member: return QStringLiteral("会员销售");
    case SaleChannel::Wholesale: return QStringLiteral("批发销售");
    case SaleChannel::All: break;
    }
    return {};
}

const QString salesGroup = QStringLiteral(R"( group by g."商品类型")");

// Returned rentals of one channel grouped by goods type.
RowSet rentalsByType(Db &db, const QString &table, const Period &period)
{
    // Rentals are dated by 归还日期, the return day, so only returned rentals within the period count.
    const DayRange range = dayRange(period, QStringLiteral(R"(r."归还日期")"));
    return sorted(WorkTable::read(db,
                                  QStringLiteral(R"(select g."商品类型", count(*) as "借阅次数", sum(r."应收租金") as "租金总额"
                                     from "租赁商品" g join "%1" r on g."id" = r."mainid")")
                                          .arg(table) +
                                      range.where + QStringLiteral(R"( group by g."商品类型")"),
                                  range.params),
                  QStringLiteral("商品类型"));
}

void appendRentals(Db &db, const RowSet &rows)
{
    // One insert per grouped row. A null count becomes 0 through toLongLong, and the amount passes
    // through Money before it is stored.
    for (int r = 0; r < rows.rows.size(); ++r)
        db.exec(R"(insert into "租赁分类统计" ("商品类型", "借阅次数", "租金总额") values (?, ?, ?))",
                {rows.value(r, QStringLiteral("商品类型")), rows.value(r, QStringLiteral("借阅次数")).toLongLong(),
                 Money::fromVariant(rows.value(r, QStringLiteral("租金总额"))).toVariant()});
}

// An insert into a ranking table with what it returns: its own columns and, from the goods
// item its mainid names, 商品编号, 商品名称 and 商品类型 and its id as gid (null when the item
// was deleted).
RowSet rankedInsert(Db &db, const QString &insert, const QVariantList &params, const QString &goods,
                    const QString &count)
{
    // Each pair maps a goods-table column to its result name. The item's id comes back as gid, and
    // the three descriptive fields keep their names.
    QList<QPair<QString, QString>> lookups{{QStringLiteral("id"), QStringLiteral("gid")}};
    for (const char *field : {"商品编号", "商品名称", "商品类型"})
        lookups.append({QString::fromUtf8(field), QString::fromUtf8(field)});
    return WorkTable::insertJoined(db, insert, params, {QStringLiteral("mainid"), count}, QStringLiteral("mainid"), goods,
                                   lookups);
}

// The ranking shown from the rows an insert returned: 商品编号, 商品名称, 商品类型 and the count,
// most first, ties by the catalogue's order; rows of deleted goods left out.
RowSet ranked(const RowSet &returned, const QString &count)
{
    // The output has these four columns in this order, each copied by index from the returned
    // rows.
    const QStringList fields{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类型"), count};
    RowSet out;
    QVector<int> from;
    for (const QString &f : fields) {
        from << returned.fieldIndex(f);
        out.record.append(returned.record.field(f));
    }
    const int gid = returned.fieldIndex(QStringLiteral("gid"));
    const int n = returned.fieldIndex(count);
    struct Key {
        qint64 count;
        qint64 id;
        int row;
    };
    std::vector<Key> keys;
    keys.reserve(returned.rows.size());
    // A null gid means the item's mainid no longer matches any goods row, so that row is dropped.
    for (int r = 0; r < returned.rows.size(); ++r)
        if (!returned.rows[r][gid].isNull())
            keys.push_back({returned.rows[r][n].toLongLong(), returned.rows[r][gid].toLongLong(), r});
    // Rows run most first, with ties by ascending goods id. For example, (count 5, id 9), (5, 3)
    // and (7, 4) come out as 7/4, 5/3, 5/9.
    std::sort(keys.begin(), keys.end(),
              [](const Key &a, const Key &b) { return a.count != b.count ? a.count > b.count : a.id < b.id; });
    out.rows.reserve(qsizetype(keys.size()));
    for (const Key &k : keys) {
        QVector<QVariant> row;
        row.reserve(from.size());
        for (int c : from)
            row << returned.rows[k.row][c];
        out.rows.append(std::move(row));
    }
    return out;
}

} // namespace

Period periodOf(Span span, const QDate &today)
{
    switch (span) {
    // With inclusive bounds, Week covers today and the seven days before it, eight days in all.
    // Month starts on the first of today's month. All ignores today.
    case Span::Week: return {today.addDays(-7), today};
    case Span::Month: return {QDate(today.year(), today.month(), 1), today};
    case Span::All: break;
    }
    return {allFrom, allTo};
}

QString saleHeading(Span span)
{
    return heading(span, QStringLiteral("销售"));
}

QString rentalHeading(Span span)
{
    return heading(span, QStringLiteral("租赁"));
}

RowSet saleRanking(Db &db, Span span, const Period &period)
{
    // One grouping over the three histories together: grouping each on its own walks its mainid
    // index row by row, which on a large history costs more than sorting all of them once.
    // 销售排名 (per history) is emptied with the run; nothing reads it. The list shown comes from
    // the insert into 销售排名表 itself.
    const DayRange range = spanRange(span, period, QStringLiteral(R"("销售日期")"));
    // Every branch carries the same where clause, so the day parameters are appended once per
    // branch. That gives six parameters when filtered and none for an unbounded All.
    QStringList branches;
    QVariantList params;
    for (const char *table : {"会员销售", "顾客零售", "批发销售"}) {
        branches << QStringLiteral(R"(select "mainid", "数量" from "%1")").arg(QString::fromUtf8(table)) + range.where;
        params += range.params;
    }
    RowSet returned;
    // The run empties both named tables. The rows come straight from rankedInsert inside it rather
    // than from a later read.
    WorkTable::run(db, {QStringLiteral("销售排名"), QStringLiteral("销售排名表")}, [&](Db &d) {
        returned = rankedInsert(d,
                                QStringLiteral(R"(insert into "销售排名表" ("销售数量", "mainid") select sum("数量"), "mainid"
                                                  from (%1) u group by "mainid")")
                                    .arg(branches.join(QStringLiteral(" union all "))),
                                params, QStringLiteral("销售商品"), QStringLiteral("销售数量"));
    });
    return ranked(returned, QStringLiteral("销售数量"));
}

RowSet rentalRanking(Db &db, Span span, const Period &period)
{
    // All time reads each item's running 租出次数 directly, ordered by 租出次数 descending then id,
    // including items never rented. Other spans count rentals by 租出日期 in the two return histories.
    if (span == Span::All)
        return WorkTable::read(db, {R"(select "商品编号", "商品名称", "商品类型", "租出次数" from "租赁商品")",
                                    {},
                                    R"("租出次数" desc)",
                                    R"("id")"});
    RowSet returned;
    WorkTable::run(db, {QStringLiteral("租赁排名"), QStringLiteral("租赁排名表")}, [&](Db &d) {
        // 租赁排名: one row per history and item.
        d.exec(QStringLiteral(R"(insert into "租赁排名" ("mainid", "租出次数")
                                 select "mainid", count(*) from "会员归还" where "租出日期" between ? and ? group by "mainid"
                                 union all
                                 select "mainid", count(*) from "零租归还" where "租出日期" between ? and ? group by "mainid")"),
               {period.from, period.to, period.from, period.to});
        // Summing the per-history counts gives one row per item, even when it was rented in both
        // histories.
        returned = rankedInsert(
            d, QStringLiteral(R"(insert into "租赁排名表" ("mainid", "租出次数") select "mainid", sum("租出次数") from "租赁排名" group by "mainid")"),
            {}, QStringLiteral("租赁商品"), QStringLiteral("租出次数"));
    });
    return ranked(returned, QStringLiteral("租出次数"));
}

RowSet memberSales(Db &db, const Period &period)
{
    // The inner join leaves out sales whose card number is not in 会员管理. The same holds for
    // memberRentals and the member-type statistics.
    return sorted(WorkTable::read(db, R"(select s."会员卡号", m."会员姓名", sum(s."数量") as "销售数量", sum(s."合计") as "销售金额"
                                         from "会员销售" s join "会员管理" m on s."会员卡号" = m."会员卡号"
                                         where s."销售日期" between ? and ? group by s."会员卡号", m."会员姓名")",
                                  {period.from, period.to}),
                  QStringLiteral("会员卡号"));
}

RowSet memberRentals(Db &db, const Period &period)
{
    return sorted(WorkTable::read(db, R"(select r."会员卡号", m."会员姓名", count(*) as "租借次数", sum(r."应收租金") as "租金金额"
                                         from "会员归还" r join "会员管理" m on r."会员卡号" = m."会员卡号"
                                         where r."归还日期" between ? and ? group by r."会员卡号", m."会员姓名")",
                                  {period.from, period.to}),
                  QStringLiteral("会员卡号"));
}

RowSet saleStock(Db &db)
{
    return sorted(WorkTable::read(db, R"(select "商品类型", sum("库存总量") as "库存量", sum("采购价格" * "库存总量") as "库存金额"
                                         from "销售商品" group by "商品类型")"),
                  QStringLiteral("商品类型"));
}

RowSet rentalStock(Db &db)
{
    return sorted(WorkTable::read(db, R"(select "商品类型", count(*) as "数量", sum("商品价格") as "价格总额", sum("租出次数") as "借阅次数"
                                         from "租赁商品" group by "商品类型")"),
                  QStringLiteral("商品类型"));
}

RowSet memberTypes(Db &db)
{
    return sorted(WorkTable::read(db, R"(select "会员类型", count(*) as "数量", sum("卡内金额") as "卡内余额", sum("会员积分") as "积分总数"
                                         from "会员管理" group by "会员类型")"),
                  QStringLiteral("会员类型"));
}

RowSet saleHistory(Db &db, SaleChannel channel, const Period &period)
{
    const DayRange range = dayRange(period, QStringLiteral(R"(s."销售日期")"));
    // A single channel is grouped straight from its sale table, with no work table involved.
    if (channel != SaleChannel::All)
        return sorted(WorkTable::read(db, channelSalesSelect(channelTable(channel)) + range.where + salesGroup,
                                      range.params),
                      QStringLiteral("商品类型"));
    // The sums are on the four-decimal grid already (Db's exact sum on SQLite).
    const auto fill = [&](Db &d) {
        // Each channel inserts its own grouped rows, so a goods type can appear up to three times.
        // The final select adds those rows into one row per type.
        for (SaleChannel c : {SaleChannel::Retail, SaleChannel::Member, SaleChannel::Wholesale})
            d.exec(QStringLiteral(R"(insert into "销售分类统计" ("商品类型", "销售数量", "销售合计", "销售成本", "销售利润") )") +
                       channelSalesSelect(channelTable(c)) + range.where + salesGroup,
                   range.params);
    };
    return sorted(WorkTable::run(db, {QStringLiteral("销售分类统计")}, fill,
                                 {R"(select "商品类型", sum("销售数量") as "销售数量", sum("销售合计") as "销售合计",
                                     sum("销售成本") as "销售成本", sum("销售利润") as "销售利润"
                                     from "销售分类统计" group by "商品类型")",
                                  {},
                                  {},
                                  {}}),
                  QStringLiteral("商品类型"));
}

RentalHistory rentalHistory(Db &db, const Period &period)
{
    RentalHistory history;
    // The per-history row sets are kept in walkIn and member as they are inserted. all is then
    // their sum by type, read back from the work table.
    const auto fill = [&](Db &d) {
        history.walkIn = rentalsByType(d, QStringLiteral("零租归还"), period);
        appendRentals(d, history.walkIn);
        history.member = rentalsByType(d, QStringLiteral("会员归还"), period);
        appendRentals(d, history.member);
    };
    history.all = sorted(WorkTable::run(db, {QStringLiteral("租赁分类统计")}, fill,
                                        {R"(select "商品类型", sum("借阅次数") as "借阅次数", sum("租金总额") as "租金总额"
                                            from "租赁分类统计" group by "商品类型")",
                                         {},
                                         {},
                                         {}}),
                         QStringLiteral("商品类型"));
    return history;
}

RowSet memberTypeSales(Db &db, const Period &period)
{
    return sorted(WorkTable::read(db, R"(select m."会员类型", sum(s."数量") as "销售数量", sum(s."合计") as "销售合计"
                                         from "会员管理" m join "会员销售" s on s."会员卡号" = m."会员卡号"
                                         where s."销售日期" between ? and ? group by m."会员类型")",
                                  {period.from, period.to}),
                  QStringLiteral("会员类型"));
}

RowSet memberTypeRentals(Db &db, const Period &period)
{
    return sorted(WorkTable::read(db, R"(select m."会员类型", count(*) as "借阅次数", sum(r."应收租金") as "租金总额"
                                         from "会员管理" m join "会员归还" r on r."会员卡号" = m."会员卡号"
                                         where r."归还日期" between ? and ? group by m."会员类型")",
                                  {period.from, period.to}),
                  QStringLiteral("会员类型"));
}

void sortByText(RowSet &rows, const QString &field)
{
    // Returns the rows unchanged when the field is absent.
    const int c = rows.fieldIndex(field);
    if (c < 0)
        return;
    // Nulls come first, and other values compare as strings. For example, null, "10", "9" sort in
    // that order, since "10" < "9" as text. The sort is stable, so equal keys keep the query's
    // order.
    std::stable_sort(rows.rows.begin(), rows.rows.end(), [c](const QVector<QVariant> &a, const QVector<QVariant> &b) {
        if (a[c].isNull() || b[c].isNull())
            return a[c].isNull() && !b[c].isNull();
        return a[c].toString() < b[c].toString();
    });
}

} // namespace rankings

} // namespace lanxi::reports
