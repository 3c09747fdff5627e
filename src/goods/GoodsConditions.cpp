/*
 * Builds the SQL for the goods lists over the 销售商品 or 租赁商品 table. Each GridQuery is given as
 * select text, parameters, an order and one more column string. query starts from all and adds one
 * condition for each filled input. It binds values in the same order as their ? marks and joins
 * the conditions with "and" under a single where.
 */
#include "goods/GoodsConditions.h"
#include "core/Db.h"
#include "core/Refusal.h"

namespace lanxi::goods {

QString GoodsConditions::table(LabelStock stock)
{
    return stock == LabelStock::Sale ? QStringLiteral("销售商品") : QStringLiteral("租赁商品");
}

GridQuery GoodsConditions::all(LabelStock stock)
{
    return {QStringLiteral("select * from ") + Dialect::quote(table(stock)), {}, QStringLiteral("\"商品编号\""),
            QStringLiteral("\"id\"")};
}

GridQuery GoodsConditions::recentTen(const QString &table)
{
    // The inner select picks the ten highest ids, and the outer one returns those whole rows
    // newest first. For example, ids 1 to 25 give 25 down to 16.
    return {QStringLiteral(R"(select * from %1 where "id" in (select "id" from %1 order by "id" desc limit 10))")
                .arg(Dialect::quote(table)),
            {}, QStringLiteral("\"id\" desc"), QStringLiteral("\"id\"")};
}

GridQuery GoodsConditions::matching(const QString &table, const SqlCondition &where)
{
    return {QStringLiteral("select * from %1 where %2").arg(Dialect::quote(table), where.sql), where.params,
            QStringLiteral("\"商品编号\""), QStringLiteral("\"id\"")};
}

SqlCondition GoodsConditions::like(const Dialect &dialect, const QString &column, const QString &text)
{
    // The text is wrapped in % on both sides, so "abc" becomes "%abc%" and matches anywhere in the
    // column. The operator comes from the dialect.
    return {QStringLiteral("%1 %2 ?").arg(Dialect::quote(column), dialect.likeOperator()),
            {QLatin1Char('%') + text + QLatin1Char('%')}};
}

GridQuery GoodsConditions::query(Db &db, LabelStock stock, const GoodsConditionInputs &in)
{
    GridQuery q = all(stock);
    const QString tableName = table(stock);
    QStringList pieces;
    // contains leaves the SQL to the dialect, passing the table, the key column and both the raw
    // and quoted column names. Its params are appended immediately, so they keep the same order as
    // the ? marks.
    const auto contains = [&](const char *column, const QString &value) {
        const QString v = value.trimmed();
        // An input that is blank or only whitespace adds no condition.
        if (v.isEmpty())
            return;
        const QString c = QString::fromUtf8(column);
        const SqlCondition piece = db.dialect().contains(tableName, QStringLiteral("\"id\""), c, Dialect::quote(c), v);
        pieces << piece.sql;
        q.params += piece.params;
    };
    const auto equals = [&](const char *column, const QString &value) {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        pieces << Dialect::quote(QString::fromUtf8(column)) + QStringLiteral(" = ?");
        q.params << v;
    };
    contains("商品编号", in.number);
    contains("商品名称", in.name);
    equals("商品类型", in.type);
    equals("区域类型", in.area);
    equals("存放位置", in.place);
    equals("供货商", in.supplier);
    if (stock == LabelStock::Rental)
        equals("操作员", in.operatorName);
    contains("主演", in.actors);
    contains("导演", in.director);
    // Rental copies filter on 状态. Sale goods instead take an exact 库存总量, and text that is not a
    // number throws a refusal naming Edit5 instead of being ignored.
    if (stock == LabelStock::Rental) {
        equals("状态", in.state);
    } else if (const QString v = in.stock.trimmed(); !v.isEmpty()) {
        bool ok = false;
        const int count = v.toInt(&ok);
        if (!ok)
            throw Refusal::notANumber(v, QStringLiteral("Edit5"));
        pieces << QStringLiteral("\"库存总量\" = ?");
        q.params << count;
    }
    // Both purchase date bounds are inclusive.
    if (in.dates) {
        pieces << QStringLiteral("\"进货日期\" >= ? and \"进货日期\" <= ?");
        q.params << in.dates->first << in.dates->second;
    }
    // With no filled input, the query stays the plain select of the whole table.
    if (!pieces.isEmpty())
        q.sql += QStringLiteral(" where ") + pieces.join(QStringLiteral(" and "));
    return q;
}

} // namespace lanxi::goods
