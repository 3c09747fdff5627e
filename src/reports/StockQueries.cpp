/*
 * Turns condition-window terms into one parameterised select on a fixed table, after checking each
 * column against the schema. It also builds the stock and overdue queries as GridQuery values,
 * whose order and tie-break columns the grid applies. Values travel as bound parameters; only the
 * checked, quoted column names and the fixed table names enter the SQL text. saleStockTotals wraps
 * any such query as a subquery to total it.
 */
#include "reports/StockQueries.h"
#include "core/Db.h"
#include "core/Refusal.h"
#include "core/Schema.h"
#include "core/Utf8.h"
#include "members/MemberLookup.h"

#include <QStringList>

namespace lanxi::reports {

namespace {

QString q(const char *name)
{
    return Dialect::quote(S(name));
}

QString tableName(QueryTable table)
{
    switch (table) {
    case QueryTable::SaleGoods: return QStringLiteral("销售商品");
    case QueryTable::RentalGoods: return QStringLiteral("租赁商品");
    case QueryTable::Members: return QStringLiteral("会员管理");
    }
    return {};
}

// A column is accepted only if the schema lists it for that table. "密码" is refused even where it
// exists, so no condition can filter on the password.
bool isColumnOf(const QString &table, const QString &column)
{
    if (column == QStringLiteral("密码"))
        return false;
    for (const TableDef &t : schemaTables()) {
        if (S(t.name) != table)
            continue;
        for (const ColumnDef &c : t.columns)
            if (S(c.name) == column)
                return true;
    }
    return false;
}

} // namespace

int wholeNumber(const QString &text, const QString &field)
{
    bool ok = false;
    // Blanks around the text are trimmed before parsing, so " 12 " gives 12. "12a" fails toInt and
    // is refused with the trimmed text and the field to focus.
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw Refusal::notANumber(text.trimmed(), field);
    return n;
}

GridQuery conditionQuery(const Dialect &dialect, QueryTable table, const QList<QueryTerm> &terms)
{
    const QString name = tableName(table);
    QStringList where;
    QVariantList params;
    for (const QueryTerm &t : terms) {
        // Every term's column is checked first, even one with blank text, so a bad column is
        // refused before anything is skipped.
        if (!isColumnOf(name, t.column))
            throw Refusal(QStringLiteral("查询字段无效：") + t.column);
        const QString column = Dialect::quote(t.column);
        const QString text = t.text.trimmed();
        // Date terms are handled before the blank-text test because they carry no text. The quoted
        // column appears twice, bound to from and then to.
        if (t.match == QueryTerm::Match::Dates) {
            if (!t.on)
                continue;
            where << QStringLiteral("%1 >= ? and %1 <= ?").arg(column);
            params << t.from << t.to;
            continue;
        }
        // Blank text adds no condition; with no conditions at all, the whole table is selected.
        if (text.isEmpty())
            continue;
        switch (t.match) {
        case QueryTerm::Match::Contains: {
            // The dialect gets the table, rowid and raw column name to build its own contains
            // test; its SQL and parameters are appended together, so placeholder order matches.
            const SqlCondition c = dialect.contains(name, QStringLiteral("rowid"), t.column, column, text);
            where << c.sql;
            params << c.params;
            break;
        }
        case QueryTerm::Match::Equals:
            where << column + QStringLiteral(" = ?");
            params << text;
            break;
        case QueryTerm::Match::WholeNumber:
            where << column + QStringLiteral(" = ?");
            params << wholeNumber(text, t.field);
            break;
        // Date terms never reach here, since they continue above; the case keeps the switch
        // covering every Match.
        case QueryTerm::Match::Dates: break;
        }
    }
    GridQuery query;
    // Members are read through the shown column list, so the password column is not selected;
    // goods tables select every column.
    const QString columns = table == QueryTable::Members ? members::shownColumns() : QStringLiteral("*");
    query.sql = QStringLiteral("select %1 from %2").arg(columns, Dialect::quote(name));
    if (!where.isEmpty())
        query.sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    query.params = params;
    // Members order by card number, which also serves as tie-break; goods order by goods number
    // with id breaking ties.
    if (table == QueryTable::Members) {
        query.orderBy = q("会员卡号");
        query.tieBreak = q("会员卡号");
    } else {
        query.orderBy = q("商品编号");
        query.tieBreak = q("id");
    }
    return query;
}

QString allTypes()
{
    return QStringLiteral("全部");
}

GridQuery saleStockOfType(const QString &goodsType)
{
    GridQuery query;
    query.sql = QStringLiteral(R"(select * from "销售商品")");
    // Only the exact "全部" text skips the filter; any other text must equal the goods type.
    if (goodsType != allTypes()) {
        query.sql += QStringLiteral(R"( where "商品类型" = ?)");
        query.params << goodsType;
    }
    query.orderBy = q("商品编号");
    query.tieBreak = q("id");
    return query;
}

StockTotals saleStockTotals(Db &db, const GridQuery &query)
{
    // Totals are taken over the caller's query as a subquery with the same parameters, so they
    // match the filtered grid. The value sums purchase price times pieces, row by row.
    const auto row = db.row(QStringLiteral(R"(select count(*) as "记录数", sum("库存总量") as "库存量", sum("采购价格" * "库存总量") as "金额" )"
                              "from (") + query.sql + QStringLiteral(R"() as "库存")"),
                            query.params);
    StockTotals totals;
    // With no row returned, the totals stay at zero.
    if (!row)
        return totals;
    totals.rows = row->value(QStringLiteral("记录数")).toLongLong();
    totals.pieces = row->value(QStringLiteral("库存量")).toLongLong();
    totals.value = Money::fromVariant(row->value(QStringLiteral("金额")));
    return totals;
}

GridQuery walkInOverdue(int days, const QDate &today)
{
    GridQuery query;
    query.sql = QStringLiteral(R"(select * from (select l."商品编号" as "商品编号", c."商品名称" as "商品名称", l."顾客姓名" as "顾客姓名",
                       l."租出日期" as "租出日期", l."押金" as "押金", l."证件" as "证件", l."操作员" as "操作员",
                       l."随机号" as "随机号", l."mainid" as "mainid", c."商品类型" as "商品类型", c."商品价格" as "商品价格"
                     from "顾客零租" l join "租赁商品" c on c."id" = l."mainid"
                     where l."租出日期" < ?) as "零租催还")");
    // Rented strictly before today minus days: with days 3 on the 10th, an item rented on the 6th
    // is listed and one rented on the 7th is not.
    query.params << today.addDays(-qint64(days));
    query.orderBy = QStringLiteral(R"("租出日期", "商品编号")");
    query.tieBreak = q("mainid");
    return query;
}

GridQuery memberOverdue(const QDate &today)
{
    GridQuery query;
    // The inner joins drop rentals whose member or goods row cannot be found.
    query.sql = QStringLiteral(R"(select * from (select r."应还日期" as "应还日期", r."会员卡号" as "会员卡号", m."会员姓名" as "会员姓名",
                       r."商品编号" as "商品编号", c."商品名称" as "商品名称", r."租出日期" as "租出日期", r."押金" as "押金",
                       r."租金" as "租金", r."付款方式" as "付款方式", r."操作员" as "操作员", r."mainid" as "mainid",
                       m."联系电话" as "联系电话"
                     from "会员租赁" r join "会员管理" m on m."会员卡号" = r."会员卡号" join "租赁商品" c on c."id" = r."mainid"
                     where r."应还日期" <= ?) as "会员催还")");
    // Compared with <=, so rentals due today are listed too.
    query.params << today;
    query.orderBy = q("会员卡号");
    query.tieBreak = q("mainid");
    return query;
}

} // namespace lanxi::reports
