/*
 * Customer returns against the two sale tables. search builds the grid query that lets the user
 * pick a sale line. checkQuantity checks the typed quantity against that line as it was read, and
 * amount and question price it for confirmation. book then locks the line, checks again and writes
 * everything in one transaction. Every 顾客退货 row stores its sale table's name in 销售来源 and the
 * line's id in 销售id, and returnedOf sums these rows, which is how both checks cap a line at the
 * quantity sold. Refusals are thrown as Refusal warnings.
 */
#include "stock/CustomerReturns.h"
#include "sales/SaleEngine.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperationLog.h"
#include "core/OperatorSession.h"
#include "stock/Purchasing.h"

namespace lanxi::stock {

namespace {

// Quotes an identifier the way Dialect does, so Chinese column and table names can be placed in
// SQL text.
QString q(const QString &name)
{
    return Dialect::quote(name);
}

// The card number and member name stored on a walk-in return row, which has no member.
const QString walkInCard = QStringLiteral("零售退货");

// Every refusal here uses a warning box with the caption 提示 and Then::Stay. An empty field names
// no widget.
Refusal warning(const QString &text, const char *field = "")
{
    return Refusal(text, Refusal::Box::Warning, QString::fromLatin1(field), Refusal::Then::Stay, QStringLiteral("提示"));
}

// The sale lines of a type with the goods name (and the member's name), columns that repeat
// across the joined tables named once.
QString linesSelect(ReturnType type)
{
    if (type == ReturnType::WalkIn)
        return QStringLiteral(R"(select l."id" as "id", l."mainid" as "mainid", l."商品编号" as "商品编号", g."商品名称" as "商品名称", )"
                              R"(l."定价" as "定价", l."折扣" as "折扣", l."数量" as "数量", l."合计" as "合计", )"
                              R"(l."销售日期" as "销售日期", l."操作员" as "操作员" )"
                              R"(from "顾客零售" l join "销售商品" g on l."mainid" = g."id")");
    // These are inner joins, so a line is listed only while its 销售商品 row exists and, for members,
    // while its card exists in 会员管理. The aliases l, g and m are used by the where clauses built in
    // search and book.
    return QStringLiteral(R"(select l."id" as "id", l."mainid" as "mainid", l."会员卡号" as "会员卡号", m."会员姓名" as "会员姓名", )"
                          R"(l."商品编号" as "商品编号", g."商品名称" as "商品名称", l."定价" as "定价", l."会员折扣" as "会员折扣", )"
                          R"(l."折扣" as "折扣", l."会员价" as "会员价", l."数量" as "数量", l."合计" as "合计", )"
                          R"(l."销售日期" as "销售日期", l."操作员" as "操作员" )"
                          R"(from "会员销售" l join "销售商品" g on l."mainid" = g."id" join "会员管理" m on l."会员卡号" = m."会员卡号")");
}

} // namespace

QString saleTable(ReturnType type)
{
    return type == ReturnType::WalkIn ? QStringLiteral("顾客零售") : QStringLiteral("会员销售");
}

CustomerReturns::CustomerReturns(Db &db, const OperatorSession &session) : m_db(db), m_session(session)
{
}

std::optional<GridQuery> CustomerReturns::search(ReturnType type, SaleField field, const QString &value,
                                                 const QDate &date) const
{
    // No chosen field returns nullopt before the walk-in check, so it never raises a refusal.
    if (field == SaleField::None)
        return std::nullopt;
    // The walk-in select has no 会员卡号 column to search.
    if (type == ReturnType::WalkIn && field == SaleField::Card)
        throw warning(QStringLiteral("零售退货无法按会员卡号查找！"));
    GridQuery query;
    query.orderBy = QStringLiteral(R"("id")");
    query.tieBreak = QStringLiteral(R"("id")");
    // A date search matches 销售日期 exactly and ignores value.
    if (field == SaleField::SaleDate) {
        query.sql = linesSelect(type) + QStringLiteral(R"( where l."销售日期" = ?)");
        query.params = {date};
        return query;
    }
    const QString column = field == SaleField::Card ? QStringLiteral("会员卡号") : QStringLiteral("商品编号");
    const QString table = saleTable(type);
    const QString rowExpr = QStringLiteral(R"(l."id")");
    const QString columnExpr = QStringLiteral("l.") + q(column);
    // A goods-number search uses only the where part of wholeNumberFirst. A card search always
    // uses the dialect's contains match.
    const SqlCondition where = field == SaleField::GoodsNumber
                                   ? wholeNumberFirst(m_db, table, rowExpr, column, columnExpr, value).where
                                   : m_db.dialect().contains(table, rowExpr, column, columnExpr, value);
    query.sql = linesSelect(type) + QStringLiteral(" where ") + where.sql;
    query.params = where.params;
    return query;
}

qint64 CustomerReturns::returnedOf(ReturnType type, const QVariant &saleId) const
{
    // Filtering by source table as well as id matters because the id alone does not say which sale
    // table it belongs to. coalesce turns "no return rows yet" into 0.
    return m_db
        .scalar(QStringLiteral(R"(select coalesce(sum("退货数量"), 0) from "顾客退货" where "销售来源" = ? and "销售id" = ?)"),
                {saleTable(type), saleId})
        .toLongLong();
}

std::optional<qint64> CustomerReturns::checkQuantity(ReturnType type, const QVariantMap &line, const QString &text) const
{
    bool whole = false;
    // Example: "" or "2.5" fails the parse and is refused, while "0" or "-3" parses and gives
    // nullopt, so nothing happens.
    const qint64 quantity = text.trimmed().toLongLong(&whole);
    if (!whole)
        throw warning(QStringLiteral("退货数量输入错误！"), "Edit1");
    if (quantity < 1)
        return std::nullopt;
    const qint64 sold = line.value(QStringLiteral("数量")).toLongLong();
    // Example: the line sold 5. Typing 6 gives the "more than bought" message. With 3 already
    // returned, typing 3 gives alreadyReturnedMessage(3, 2).
    if (quantity > sold)
        throw warning(tooManyMessage(), "Edit1");
    const qint64 returned = returnedOf(type, line.value(QStringLiteral("id")));
    if (quantity > sold - returned)
        throw warning(alreadyReturnedMessage(returned, qMax<qint64>(0, sold - returned)), "Edit1");
    return quantity;
}

Money CustomerReturns::amount(ReturnType type, const QVariantMap &line, qint64 quantity)
{
    // The member refund uses 会员价 per piece with no 折扣 applied. Example: 会员价 15 × 3 pieces = 45.
    if (type == ReturnType::Member)
        return Money::fromVariant(line.value(QStringLiteral("会员价"))).times(quantity);
    return Money::fromVariant(line.value(QStringLiteral("定价")))
        .times(quantity)
        .times(Money::fromVariant(line.value(QStringLiteral("折扣"))));
}

QString CustomerReturns::question(qint64 quantity, const Money &amount)
{
    return QStringLiteral("您选择的退货数量为：%1 退货金额为：%2,是否确定退货？").arg(quantity).arg(amount.plainText());
}

void CustomerReturns::book(ReturnType type, const QVariantMap &line, qint64 quantity)
{
    const QString table = saleTable(type);
    const QVariant saleId = line.value(QStringLiteral("id"));
    // Every check and write sits inside this lambda with its own Transaction, and commit is the
    // last step, so a throw anywhere before it commits nothing.
    retryConflicts(m_db, [&] {
        Transaction tx(m_db);
        // The no-op update locks the sale line, so two returns of it on two counters take turns.
        if (m_db.execCount(QStringLiteral(R"(update %1 set "数量" = "数量" where "id" = ?)").arg(q(table)), {saleId}) != 1)
            throw warning(QStringLiteral("没有可退货商品！"));
        // The line is read again after the lock, because the map passed in may be stale. All later
        // checks and values use this fresh copy.
        const std::optional<QVariantMap> found =
            m_db.row(linesSelect(type) + QStringLiteral(R"( where l."id" = ?)"), {saleId});
        if (!found)
            throw warning(Purchasing::goodsGoneMessage(line.value(QStringLiteral("商品编号")).toString()));
        const QVariantMap &sale = *found;
        // These repeat the checks of checkQuantity against fresh data, since another counter may
        // have booked a return of the same line after the quantity was first checked.
        const qint64 sold = sale.value(QStringLiteral("数量")).toLongLong();
        if (quantity > sold)
            throw warning(tooManyMessage(), "Edit1");
        const qint64 returned = returnedOf(type, saleId);
        if (quantity > sold - returned)
            throw warning(alreadyReturnedMessage(returned, qMax<qint64>(0, sold - returned)), "Edit1");
        const QString number = sale.value(QStringLiteral("商品编号")).toString();
        // Stock goes back to the 销售商品 row named by the line's mainid. Gone and OutOfRange refuse
        // before any return row is written.
        switch (sales::SaleGoods::addStock(m_db, sale.value(QStringLiteral("mainid")), quantity)) {
        case sales::SaleGoods::StockStep::Done: break;
        case sales::SaleGoods::StockStep::Gone: throw warning(Purchasing::goodsGoneMessage(number));
        case sales::SaleGoods::StockStep::OutOfRange: throw warning(sales::SaleGoods::stockRangeMessage(number));
        }
        const bool member = type == ReturnType::Member;
        // 退货单价 stores 定价 even for a member return, while 退货金额 is the member amount computed by
        // amount().
        m_db.exec(QStringLiteral(R"(insert into "顾客退货" ("商品编号", "商品名称", "退货数量", "退货单价", "折扣", "退货金额", )"
                                 R"("会员卡号", "会员姓名", "退货日期", "操作员", "销售来源", "销售id") )"
                                 R"(values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                  {sale.value(QStringLiteral("商品编号")), sale.value(QStringLiteral("商品名称")), quantity,
                   Money::fromVariant(sale.value(QStringLiteral("定价"))).toVariant(), sale.value(QStringLiteral("折扣")),
                   amount(type, sale, quantity).toVariant(),
                   member ? sale.value(QStringLiteral("会员卡号")) : QVariant(walkInCard),
                   member ? sale.value(QStringLiteral("会员姓名")) : QVariant(walkInCard), Clock::today(),
                   m_session.operatorName, table, saleId});
        kaoqinNote(m_db, m_session.operatorName, QStringLiteral("顾客退货"));
        tx.commit();
    });
}

GridQuery CustomerReturns::listQuery(const Dialect &dialect, const ReturnConditions &c)
{
    QStringList terms;
    QVariantList params;
    // Blank conditions add no term. Any other text becomes a %text% match using the dialect's like
    // operator. Example: a goods name of " 笔 " becomes "%笔%".
    const auto like = [&](const char *column, const QString &text) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return;
        terms << QStringLiteral("%1 %2 ?").arg(q(QString::fromUtf8(column)), dialect.likeOperator());
        params << QStringLiteral("%") + t + QStringLiteral("%");
    };
    like("商品编号", c.goodsNumber);
    like("商品名称", c.goodsName);
    like("操作员", c.operatorName);
    // Both ends are inclusive. Example: from 3 May to 5 May keeps returns dated on the 3rd, 4th
    // and 5th.
    if (c.dated) {
        terms << QStringLiteral(R"("退货日期" >= ? and "退货日期" <= ?)");
        params << c.from << c.to;
    }
    GridQuery query;
    query.sql = QStringLiteral(R"(select * from "顾客退货")");
    if (!terms.isEmpty())
        query.sql += QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
    query.params = params;
    query.orderBy = q(QStringLiteral("商品编号"));
    // The table has no key: pages are kept apart by every column.
    query.tieBreak = QStringLiteral(R"("商品编号", "退货日期", "会员卡号", "销售来源", "销售id", "退货数量", "退货金额", "操作员", "商品名称", "会员姓名", "退货单价", "折扣")");
    return query;
}

GridQuery CustomerReturns::ofDay(const Dialect &dialect, const QDate &day)
{
    // With from and to set to the same day, the range keeps only that day's returns, and no text
    // conditions apply.
    ReturnConditions c;
    c.dated = true;
    c.from = day;
    c.to = day;
    return listQuery(dialect, c);
}

QString CustomerReturns::tooManyMessage()
{
    return QStringLiteral("退货数量大于购买数量！");
}

QString CustomerReturns::alreadyReturnedMessage(qint64 returned, qint64 left)
{
    // Example: returned 3 and left 2 give "此商品已退货3件，最多还可退2件！".
    return QStringLiteral("此商品已退货%1件，最多还可退%2件！").arg(returned).arg(left);
}

} // namespace lanxi::stock
