#include "reports/TradeQueries.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Utf8.h"
#include "counter/Amounts.h"

#include <QSqlQuery>
#include <QVariantList>

namespace lanxi::reports {

namespace {

// A condition's column: t is the transaction, g its goods, m its member.
enum class Field { Card, GoodsNumber, MemberName, GoodsName, Payment, Quantity, CustomerName, Operator, Date };

struct Shape {
    const char *table;
    const char *goods;      // the goods table joined on mainid = id
    bool member;            // joined with 会员管理 on 会员卡号
    const char *dateColumn;
    const char *select;     // the columns read, as the result names them
    QVector<Field> fields;  // the conditions, in the order they are joined
    const char *order;
    const char *tieBreak;   // makes the order unique, so that pages never overlap
    QVector<const char *> sums; // the day's figures after the row count
    bool rowKey = false;    // a table without a key: the row's address ends the tie-break
};

// The field that carries a keyless row's address (rowid, ctid): read for paging, never shown.
const char rowKeyField[] = "lanxi_row";

const Shape &shapeOf(Trade trade)
{
    using F = Field;
    static const Shape memberSale{
        "会员销售", "销售商品", true, "销售日期",
        R"(t."id", t."会员卡号", m."会员姓名", t."商品编号", g."商品名称", t."定价", t."会员折扣", t."折扣",
           t."会员价", t."数量", t."合计", t."付款方式", t."销售日期", t."时间", t."操作员")",
        {F::Card, F::GoodsNumber, F::MemberName, F::GoodsName, F::Payment, F::Operator, F::Date},
        R"("id")", R"("id")", {"数量", "合计"}};
    static const Shape memberRental{
        "会员租赁", "租赁商品", true, "租出日期",
        R"(t."会员卡号", m."会员姓名", t."商品编号", g."商品名称", t."租出日期", t."时间", t."应还日期", t."押金",
           t."租金", t."付款方式", t."操作员")",
        {F::Card, F::GoodsNumber, F::MemberName, F::GoodsName, F::Operator, F::Date},
        R"("会员卡号" nulls first)",
        R"("商品编号" nulls first, "租出日期" nulls first, "时间" nulls first, "应还日期" nulls first, "操作员" nulls first, "lanxi_row")",
        {"押金"}, true};
    static const Shape memberReturn{
        "会员归还", "租赁商品", true, "归还日期",
        R"(t."会员卡号", m."会员姓名", t."商品编号", g."商品名称", t."应收租金", t."退还押金", t."租出日期",
           t."归还日期", t."时间", t."付款方式", t."操作员")",
        {F::Card, F::GoodsNumber, F::MemberName, F::GoodsName, F::Payment, F::Operator, F::Date},
        R"("会员卡号" nulls first)",
        R"("商品编号" nulls first, "归还日期" nulls first, "时间" nulls first, "租出日期" nulls first, "操作员" nulls first, "lanxi_row")",
        {"应收租金"}, true};
    static const Shape walkInSale{
        "顾客零售", "销售商品", false, "销售日期",
        R"(t."id", t."商品编号", g."商品名称", t."定价", t."数量", t."折扣", t."合计", t."销售日期", t."时间",
           t."操作员")",
        {F::GoodsNumber, F::GoodsName, F::Quantity, F::Operator, F::Date},
        R"("id")", R"("id")", {"数量", "合计"}};
    static const Shape walkInRental{
        "顾客零租", "租赁商品", false, "租出日期",
        R"(t."商品编号", g."商品名称", t."顾客姓名", t."租出日期", t."时间", t."押金", t."证件", t."随机号",
           t."操作员")",
        {F::CustomerName, F::GoodsNumber, F::GoodsName, F::Operator, F::Date},
        R"("商品编号" nulls first)",
        R"("随机号" nulls first, "租出日期" nulls first, "时间" nulls first, "顾客姓名" nulls first, "lanxi_row")", {"押金"}, true};
    static const Shape walkInReturn{
        "零租归还", "租赁商品", false, "归还日期",
        R"(t."商品编号", g."商品名称", t."租出日期", t."归还日期", t."时间", t."租借天数", t."应收租金", t."退还押金",
           t."操作员")",
        {F::GoodsNumber, F::GoodsName, F::Operator, F::Date},
        R"("商品编号" nulls first)",
        R"("归还日期" nulls first, "时间" nulls first, "租出日期" nulls first, "操作员" nulls first, "lanxi_row")",
        {"应收租金"}, true};
    // In the order of Trade.
    static const Shape *const all[] = {&memberSale, &memberRental, &memberReturn, &walkInSale, &walkInRental, &walkInReturn};
    return *all[int(trade)];
}

} // namespace

QString tradeTable(Trade trade)
{
    return S(shapeOf(trade).table);
}

QString tradeDateColumn(Trade trade)
{
    return S(shapeOf(trade).dateColumn);
}

GridQuery tradeQuery(const Dialect &dialect, Trade trade, const TradeConditions &c)
{
    const Shape &shape = shapeOf(trade);
    QStringList terms;
    QVariantList params;
    QString dateTerm; // the date condition, also as the totals read it
    const auto like = [&](const char *column, const QString &typed) {
        const QString t = typed.trimmed();
        if (t.isEmpty())
            return;
        terms << QStringLiteral("%1 %2 ?").arg(S(column), dialect.likeOperator());
        params << QStringLiteral("%") + t + QStringLiteral("%");
    };
    // "Contains" on a column with a trigram index: the index gives the candidate rows.
    const auto contains = [&](const QString &table, const char *alias, const char *rowExpr, const char *column,
                              const QString &typed) {
        const QString t = typed.trimmed();
        if (t.isEmpty())
            return;
        const SqlCondition c = dialect.contains(table, S(rowExpr), S(column),
                                                S(alias) + QStringLiteral(".") + Dialect::quote(S(column)), t);
        terms << c.sql;
        params << c.params;
    };
    const QString members = QStringLiteral("会员管理");
    for (Field f : shape.fields) {
        switch (f) {
        // The member's card equals the line's by the join; the member table's index finds it.
        case Field::Card: contains(members, "m", "m.rowid", "会员卡号", c.card); break;
        case Field::GoodsNumber: contains(S(shape.table), "t", "t.rowid", "商品编号", c.goodsNumber); break;
        case Field::MemberName: contains(members, "m", "m.rowid", "会员姓名", c.memberName); break;
        case Field::GoodsName: contains(S(shape.goods), "g", R"(g."id")", "商品名称", c.goodsName); break;
        case Field::Payment: like(R"(t."付款方式")", c.payment); break;
        case Field::CustomerName: like(R"(t."顾客姓名")", c.customerName); break;
        case Field::Operator: like(R"(t."操作员")", c.operatorName); break;
        case Field::Quantity:
            if (!c.quantity.trimmed().isEmpty()) {
                terms << QStringLiteral(R"(t."数量" = ?)");
                params << counter::Amounts::whole(c.quantity.trimmed());
            }
            break;
        case Field::Date:
            if (c.dated) {
                // Rows of a keyless table come from the index in the grid's order, which holds
                // the date too: a page reads on until it is full instead of sorting the period.
                const QString column = QStringLiteral(R"(t.)") + Dialect::quote(S(shape.dateColumn));
                dateTerm = QStringLiteral("%1 >= ? and %1 <= ?").arg(column);
                terms << QStringLiteral("%1 >= ? and %1 <= ?").arg(shape.rowKey ? dialect.withoutIndex(column) : column);
                params << c.from << c.to;
            }
            break;
        }
    }
    QString columns = S(shape.select);
    if (shape.rowKey)
        columns += QStringLiteral(", t.%1 as %2").arg(dialect.rowAddress(), Dialect::quote(S(rowKeyField)));
    QString join = QStringLiteral("select %1 from %2 t join %3 g on t.\"mainid\" = g.\"id\"")
                       .arg(columns, Dialect::quote(S(shape.table)), Dialect::quote(S(shape.goods)));
    if (shape.member)
        join += QStringLiteral(R"( join "会员管理" m on t."会员卡号" = m."会员卡号")");
    const QString from = join;
    if (!terms.isEmpty())
        join += QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
    GridQuery q;
    // The join inside a select of its own, so that sorting and totals name the result's columns.
    q.sql = QStringLiteral("select * from (%1) as trades").arg(join);
    if (shape.rowKey && !dateTerm.isEmpty()) {
        // The totals read the period through the date's own index.
        QStringList totalTerms = terms;
        totalTerms.replace(totalTerms.indexOf(QStringLiteral("%1 >= ? and %1 <= ?")
                                                  .arg(dialect.withoutIndex(QStringLiteral(R"(t.)") + Dialect::quote(S(shape.dateColumn))))),
                           dateTerm);
        q.totalsSql = QStringLiteral("select * from (%1 where %2) as trades").arg(from, totalTerms.join(QStringLiteral(" and ")));
    }
    q.params = params;
    q.orderBy = S(shape.order);
    q.tieBreak = S(shape.tieBreak);
    q.keyFields = shape.rowKey ? 1 : 0;
    return q;
}

GridQuery tradeDay(const Dialect &dialect, Trade trade, const QDate &day)
{
    TradeConditions c;
    c.dated = true;
    c.from = day;
    c.to = day;
    return tradeQuery(dialect, trade, c);
}

QStringList dayTotals(Db &db, Trade trade, const QDate &day)
{
    const Shape &shape = shapeOf(trade);
    QStringList parts{QStringLiteral("count(*)")};
    for (const char *column : shape.sums)
        parts << QStringLiteral("sum(%1)").arg(Dialect::quote(S(column)));
    QSqlQuery q = db.exec(QStringLiteral("select %1 from %2 where %3 = ?")
                              .arg(parts.join(QStringLiteral(", ")), Dialect::quote(S(shape.table)), Dialect::quote(S(shape.dateColumn))),
                          {day});
    q.next();
    QStringList figures{QString::number(q.value(0).toLongLong())};
    for (int i = 0; i < shape.sums.size(); ++i) {
        const QVariant v = q.value(i + 1);
        if (v.isNull())
            figures << QString();
        else if (qstrcmp(shape.sums[i], "数量") == 0)
            figures << QString::number(v.toLongLong());
        else
            figures << Money::fromVariant(v).plainText();
    }
    return figures;
}

} // namespace lanxi::reports
