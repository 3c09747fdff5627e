/*
 * Keeps each operator's wholesale work lines in 临时批发 and books them. find looks goods up by number
 * and then by 名称拼音, and addLine checks stock and inserts a line priced from 销售价格 and 批发折扣.
 * changeLine and removeLine edit single rows, and due sums their 合计. book runs bookOnce under
 * retryConflicts: in one transaction it locks the operator's lines, lowers stock for each of them,
 * copies them into 批发销售 with the dealer, date, time and paid flag, deletes them, notes the
 * operation and commits. Every read and delete of work lines is limited to m_session.operatorName.
 */
#include "wholesale/WholesaleCounter.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/ListTable.h"
#include "core/OperationLog.h"
#include "core/OperatorSession.h"
#include "core/Refusal.h"
#include "core/Utf8.h"
#include "sales/SaleEngine.h"
#include "counter/Amounts.h"
#include "devices/ReceiptFrame.h"

namespace lanxi::wholesale {

namespace {

// Filtering on the operator lets several operators share the table without seeing each other's
// lines.
const QString linesSql = QStringLiteral(R"(select * from "临时批发" where "操作员" = ?)");
// The grid, lines() and bookOnce all use this one order, so vouchers and bookings follow the rows
// as the grid shows them.
const QString linesOrder = QStringLiteral(R"("商品编号", "mainid", "数量", "合计")");

QString text(const QVariantMap &row, const char *column)
{
    return row.value(S(column)).toString();
}

Money money(const QVariantMap &row, const char *column)
{
    return Money::fromVariant(row.value(S(column)));
}

} // namespace

WholesaleCounter::WholesaleCounter(Db &db, const OperatorSession &session) : m_db(db), m_session(session)
{
}

QString WholesaleCounter::notFoundMessage()
{
    return QStringLiteral("没有找到该商品！请检查商品编号或名称输入是否正确！");
}

QString WholesaleCounter::stockShortMessage()
{
    return QStringLiteral("库存量不足！");
}

QString WholesaleCounter::chooseDealerMessage()
{
    return QStringLiteral("请选择批发商");
}

QString WholesaleCounter::bookQuestion()
{
    return QStringLiteral("是否确定完成批发销售操作！并已经打印了单据？");
}

QString WholesaleCounter::bookedMessage()
{
    return QStringLiteral("批发销售成功！");
}

QString WholesaleCounter::printQuestion()
{
    return QStringLiteral("是否确定打印单据？");
}

QString WholesaleCounter::noChangeRightMessage()
{
    return QStringLiteral("您没有更改的权限！");
}

Money WholesaleCounter::lineTotal(const Money &price, int quantity, const Money &discount)
{
    // The price is first multiplied by the whole quantity, and that total is then scaled by the
    // discount through Pricing::timesFactor.
    return sales::Pricing::timesFactor(price.times(quantity), discount);
}

// Example: paid 100 and due 86.50 give 13.50, and paid 50 gives -36.50. Unparseable input or an
// out-of-range result gives 0.0, with one decimal rather than two.
QString WholesaleCounter::changeText(const QString &paid, const QString &due)
{
    const std::optional<Money> p = Money::parse(paid);
    const std::optional<Money> d = Money::parse(due);
    if (!p || !d)
        return QStringLiteral("0.0");
    try {
        return (*p - *d).toString(2);
    } catch (const MoneyRangeError &) {
        return QStringLiteral("0.0");
    }
}

void WholesaleCounter::discardLines()
{
    // Removes all of this operator's lines, booked or not, on every counter.
    m_db.exec(QStringLiteral(R"(delete from "临时批发" where "操作员" = ?)"), {m_session.operatorName});
}

GridQuery WholesaleCounter::linesQuery() const
{
    GridQuery q;
    q.sql = linesSql;
    q.params = {m_session.operatorName};
    q.orderBy = linesOrder;
    return q;
}

QVector<QVariantMap> WholesaleCounter::lines()
{
    // The same SQL as linesQuery, with its order appended.
    return m_db.rows(linesSql + QStringLiteral(" order by ") + linesOrder, {m_session.operatorName});
}

Money WholesaleCounter::due()
{
    return Money::fromVariant(
        m_db.scalar(QStringLiteral(R"(select sum("合计") from "临时批发" where "操作员" = ?)"), {m_session.operatorName}));
}

GoodsMatch WholesaleCounter::find(const QString &typed)
{
    const QString table = QStringLiteral("销售商品");
    const QString id = QStringLiteral(R"(g."id")");
    // The conditions are tried in order: the goods number first, then the initial letters.
    const SqlCondition conditions[] = {
        wholeNumberFirst(m_db, table, id, QStringLiteral("商品编号"), QStringLiteral(R"(g."商品编号")"), typed).where,
        m_db.dialect().contains(table, id, QStringLiteral("名称拼音"), QStringLiteral(R"(g."名称拼音")"), typed)};
    GoodsMatch match;
    // The loop stops at the first condition that finds goods. When nothing is found, match keeps
    // the SQL of the letters search and an empty id list.
    for (const SqlCondition &c : conditions) {
        match.sql = QStringLiteral(R"(select g.* from "销售商品" g where )") + c.sql;
        match.params = c.params;
        // Ordering by number and then id keeps the list of choices stable.
        for (const QVariantMap &row : m_db.rows(match.sql + QStringLiteral(R"( order by g."商品编号", g."id")"), match.params))
            match.ids << row.value(QStringLiteral("id")).toInt();
        if (!match.ids.isEmpty())
            break;
    }
    return match;
}

void WholesaleCounter::addLine(int goodsId, const QString &quantityText)
{
    // The stock check here only looks at the current figure; booking checks stock again with a
    // conditional update.
    const int quantity = counter::Amounts::whole(quantityText);
    const auto item = m_db.row(QStringLiteral(R"(select * from "销售商品" where "id" = ?)"), {goodsId});
    // The goods may have been deleted since find, so the row is read again.
    if (!item)
        throw Refusal(notFoundMessage(), Refusal::Box::Error, S(goodsField));
    if (item->value(QStringLiteral("库存总量")).toLongLong() < quantity)
        throw Refusal(stockShortMessage(), Refusal::Box::Error, S(goodsField));
    const Money price = money(*item, "销售价格");
    const Money discount = money(*item, "批发折扣");
    // Price, discount and total are copied into the line now, so later changes to the goods do not
    // change it.
    m_db.exec(QStringLiteral(R"(insert into "临时批发" ("商品编号", "商品名称", "商品类型", "定价", "数量", "折扣", "合计", "mainid", "操作员")
                   values (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
              {item->value(QStringLiteral("商品编号")), item->value(QStringLiteral("商品名称")), item->value(QStringLiteral("商品类型")), price.toVariant(),
               quantity, discount.toVariant(), lineTotal(price, quantity, discount).toVariant(), goodsId,
               m_session.operatorName});
}

void WholesaleCounter::changeLine(const QVariantMap &line, const LineValues &typed)
{
    // The total is stored as given in typed and is not recomputed here.
    ListTable(m_db, QStringLiteral("临时批发"))
        .update(line, {{QStringLiteral("商品编号"), typed.number},
                       {QStringLiteral("商品名称"), typed.name},
                       {QStringLiteral("定价"), typed.price.toVariant()},
                       {QStringLiteral("数量"), typed.quantity},
                       {QStringLiteral("折扣"), typed.discount.toVariant()},
                       {QStringLiteral("合计"), typed.total.toVariant()}});
}

void WholesaleCounter::removeLine(const QVariantMap &line)
{
    ListTable(m_db, QStringLiteral("临时批发")).remove(line);
}

bool WholesaleCounter::book(const QString &dealer, bool paid)
{
    // Each call of bookOnce opens its own transaction and reads the lines afresh, so a retried
    // attempt starts over.
    return retryConflicts(m_db, [&] { return bookOnce(dealer, paid); });
}

bool WholesaleCounter::bookOnce(const QString &dealer, bool paid)
{
    const QString name = dealer.trimmed();
    const Dialect &dialect = m_db.dialect();
    // Each line's row address is selected as 行, so each delete below removes exactly that line,
    // even when two lines hold the same values.
    const QString address = dialect.rowAddress();
    Transaction tx(m_db);
    // The operator's lines, read once and held until the commit: a second booking of them on
    // another counter waits and then finds them gone; a line added meanwhile on another counter
    // is not among them and stays. Only these lines are booked and deleted.
    const QVector<QVariantMap> work = m_db.rows(
        QStringLiteral(R"(select w.%1 as "行", w.* from "临时批发" w where w."操作员" = ? order by %2, w.%1%3)")
            .arg(address, linesOrder, dialect.lockRows(QStringLiteral("w"))),
        {m_session.operatorName});
    // No lines returns false before the dealer check, so an empty counter with no dealer gives no
    // warning.
    if (work.isEmpty())
        return false;
    // Thrown before any stock is changed.
    if (name.isEmpty())
        throw Refusal(chooseDealerMessage(), Refusal::Box::Warning, S(dealerField), Refusal::Then::Stay, QStringLiteral("警告"));
    // The stock of every line, lowered while enough is left.
    const int shortLine = takeInIdOrder(
        int(work.size()), [&](int i) { return work.at(i).value(QStringLiteral("mainid")).toLongLong(); },
        [&](int i) {
            // The update only succeeds when the stock covers the quantity, so a count of 1 means
            // the quantity was taken. A line that fails gives its index in shortLine.
            const QVariant quantity = work.at(i).value(QStringLiteral("数量"));
            return m_db.execCount(QStringLiteral(R"(update "销售商品" set "库存总量" = "库存总量" - ? where "id" = ? and "库存总量" >= ?)"),
                                  {quantity, work.at(i).value(QStringLiteral("mainid")), quantity})
                   == 1;
        });
    // The goods row is counted again to tell short stock from goods that have been removed.
    // Example: asking for 3 with 2 left gives 库存量不足, and deleted goods give 已不在销售库存中. Nothing is
    // written to 批发销售 and no line is deleted.
    if (shortLine >= 0) {
        const QVariantMap &line = work.at(shortLine);
        const bool exists =
            m_db.scalar(QStringLiteral(R"(select count(*) from "销售商品" where "id" = ?)"), {line.value(QStringLiteral("mainid"))}).toInt() > 0;
        throw Refusal(QStringLiteral("商品【%1】%2，本次批发销售没有保存！")
                          .arg(text(line, "商品编号"), exists ? QStringLiteral("库存量不足") : QStringLiteral("已不在销售库存中")),
                      Refusal::Box::Error, S(goodsField));
    }
    // Every line of one booking gets the same date and time.
    const QDate today = Clock::today();
    const QTime now = Clock::now();
    for (const QVariantMap &line : work) {
        // The paid flag is stored as the text 是 or 否, the same texts the sales query filters on.
        m_db.exec(QStringLiteral(R"(insert into "批发销售" ("商品编号", "定价", "数量", "折扣", "合计", "mainid", "操作员", "销售日期",
                       "批发商", "时间", "是否付款") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                  {line.value(QStringLiteral("商品编号")), money(line, "定价").toVariant(), line.value(QStringLiteral("数量")),
                   money(line, "折扣").toVariant(), money(line, "合计").toVariant(), line.value(QStringLiteral("mainid")),
                   m_session.operatorName, today, name, now, paid ? QStringLiteral("是") : QStringLiteral("否")});
        m_db.exec(QStringLiteral(R"(delete from "临时批发" where %1 = ?)").arg(address), {line.value(QStringLiteral("行"))});
    }
    // The operation note is written inside the same transaction, before the commit.
    kaoqinNote(m_db, m_session.operatorName, QStringLiteral("批发销售"));
    tx.commit();
    return true;
}

devices::Receipt WholesaleCounter::voucher(const devices::ReceiptFrame &session, const QString &dealer,
                                           const QString &due, const QString &paid, const QString &change)
{
    // The frame is copied, so the caller's frame is left unchanged.
    devices::ReceiptFrame f = session;
    f.operation = QStringLiteral("操作类型: 批发销售");
    f.header = {QStringLiteral("批发商名: ") + dealer};
    f.heading = QStringLiteral("商品名        售价  数量  合计");
    f.widths = {14, 6, 6};
    // The voucher reads the lines still in 临时批发, so after a booking it has no rows.
    for (const QVariantMap &line : lines())
        f.rows << QStringList{text(line, "商品名称"), money(line, "定价").plainText(), text(line, "数量"),
                              money(line, "合计").plainText()};
    // The due, paid and change texts are printed as passed in, not recomputed.
    f.summary = {QStringLiteral("共计金额: ") + due, QStringLiteral("顾客支付: ") + paid, QStringLiteral("找赎金额: ") + change,
                 QStringLiteral("销售日期: ") + devices::ReceiptFrame::stamp()};
    f.feedLines = 2;
    return f.receipt();
}

} // namespace lanxi::wholesale
