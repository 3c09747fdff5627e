/*
 * Builds the grid query of booked wholesale lines from the filled-in conditions, joined with their
 * goods for the name. Each condition adds one term with `?` placeholders and its values to the
 * parameters, in the same order, and the terms are joined with "and". Only dialect operators and
 * fixed column names reach the SQL text.
 */
#include "wholesale/WholesaleQuery.h"
#include "core/Dialect.h"
#include "core/Utf8.h"
#include "counter/Amounts.h"

#include <QStringList>
#include <QVariantList>

namespace lanxi::wholesale {

GridQuery salesQuery(const Dialect &dialect, const SaleConditions &c)
{
    QStringList terms;
    QVariantList params;
    // A blank condition adds nothing; otherwise the trimmed text is wrapped in % on both sides so
    // it matches anywhere in the column, and it goes into the parameters, never into the SQL.
    const auto like = [&](const char *column, const QString &typed) {
        const QString t = typed.trimmed();
        if (t.isEmpty())
            return;
        terms << QStringLiteral("%1 %2 ?").arg(S(column), dialect.likeOperator());
        params << QStringLiteral("%") + t + QStringLiteral("%");
    };
    like(R"(w."商品编号")", c.goodsNumber);
    like(R"(g."商品名称")", c.goodsName);
    if (!c.quantity.trimmed().isEmpty()) {
        terms << QStringLiteral(R"(w."数量" = ?)");
        params << counter::Amounts::whole(c.quantity);
    }
    like(R"(w."操作员")", c.operatorName);
    like(R"(w."批发商")", c.dealer);
    like(R"(w."是否付款")", c.paid);
    // Both bounds are inclusive, so from and to may name the same day.
    if (c.dated) {
        terms << QStringLiteral(R"(w."销售日期" >= ? and w."销售日期" <= ?)");
        params << c.from << c.to;
    }
    // The join inside a select of its own, so that the grid's order names the result's columns.
    QString join = QStringLiteral(R"(select w."id", w."批发商", w."商品编号", g."商品名称", w."定价", w."数量", w."折扣", w."合计",
                               w."销售日期", w."时间", w."是否付款", w."操作员"
                        from "批发销售" w join "销售商品" g on w."mainid" = g."id")");
    if (!terms.isEmpty())
        join += QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
    GridQuery q;
    q.sql = QStringLiteral("select * from (%1) as sales").arg(join);
    q.params = params;
    q.orderBy = QStringLiteral(R"("商品编号", "id")");
    // Rows with the same goods number keep a fixed order by id.
    q.tieBreak = QStringLiteral(R"("id")");
    return q;
}

} // namespace lanxi::wholesale
