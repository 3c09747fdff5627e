/*
 * Holds the data side of purchasing and purchase returns: each direction's table, column and
 * message names, the goods search, the operator's work lines, their booking, and the queries over
 * booked rows. A Purchasing object is bound to one database, an operator session and a direction.
 * Lines are stored in the direction's work table under the operator's name, so each operator
 * lists, deletes and books only their own. Booking copies those lines into the book table, changes
 * each item's stock by its summed quantity times stockSign, deletes the copied lines and calls
 * kaoqinNote, all in one transaction run through retryConflicts. The static helpers serve the list
 * window and need no object.
 */
#include "stock/Purchasing.h"
#include "sales/SaleEngine.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/ListTable.h"
#include "core/Money.h"
#include "core/NameLists.h"
#include "core/OperationLog.h"
#include "core/OperatorSession.h"

#include <map>
#include <limits>

namespace lanxi::stock {

namespace {

// Identifiers are quoted by the dialect, since the table and column names are Chinese text.
QString q(const QString &name)
{
    return Dialect::quote(name);
}

DirectionNames purchaseNames()
{
    DirectionNames n;
    n.workTable = QStringLiteral("采购进货临时");
    n.bookTable = QStringLiteral("采购进货");
    n.quantity = QStringLiteral("进货数量");
    n.price = QStringLiteral("进货价格");
    n.amount = QStringLiteral("进货金额");
    n.date = QStringLiteral("进货日期");
    n.nothingFound = QStringLiteral("请查找要进货的商品！");
    n.badQuantity = QStringLiteral("进货数量输入错误！");
    n.badPrice = QStringLiteral("进货价格输入错误！");
    n.noLines = QStringLiteral("请先添加要入库的商品！");
    n.bookQuestion = QStringLiteral("是否确定本次入库？");
    n.logText = QStringLiteral("采购进货");
    n.booked = QStringLiteral("采购进货入库成功！");
    n.printTitle = QStringLiteral("采购进货单");
    n.listTitle = QStringLiteral("采购进货报表");
    // A stockSign of 1 makes booking add the line quantities to stock.
    n.stockSign = 1;
    return n;
}

DirectionNames returnNames()
{
    DirectionNames n;
    n.workTable = QStringLiteral("采购退货临时");
    n.bookTable = QStringLiteral("采购退货");
    n.quantity = QStringLiteral("退货数量");
    n.price = QStringLiteral("退货价格");
    n.amount = QStringLiteral("退货金额");
    n.date = QStringLiteral("退货日期");
    n.nothingFound = QStringLiteral("请查找要退货的商品！");
    n.badQuantity = QStringLiteral("退货数量输入错误！");
    n.badPrice = QStringLiteral("退货价格输入错误！");
    n.noLines = QStringLiteral("请先添加要退货的商品！");
    n.bookQuestion = QStringLiteral("是否确定本次退货？");
    n.logText = QStringLiteral("采购退货");
    n.booked = QStringLiteral("采购退货成功！");
    n.printTitle = QStringLiteral("采购退货单");
    n.listTitle = QStringLiteral("采购退货报表");
    // A stockSign of -1 makes booking subtract the line quantities from stock.
    n.stockSign = -1;
    return n;
}

// The columns a book row receives, in the table's order: every work-line column but kcid.
QStringList bookColumns(const DirectionNames &n)
{
    // kcid is left out here; lineOrder and addLine insert it at index 10, between 操作员 and 进货折扣.
    return {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类型"), n.quantity, n.price,
            n.amount, QStringLiteral("定价"), n.date, QStringLiteral("供货商"), QStringLiteral("操作员"),
            QStringLiteral("进货折扣"), QStringLiteral("会员售价"), QStringLiteral("销售折扣"),
            QStringLiteral("批发折扣")};
}

QString quotedList(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << q(n);
    return out.join(QStringLiteral(", "));
}

// A work line has no key: the order and the pages go by the goods number and then every column.
QString lineOrder(const DirectionNames &n)
{
    QStringList columns = bookColumns(n);
    // Index 10 is the same place addLine puts kcid, so the order lists every column of a work
    // line.
    columns.insert(10, QStringLiteral("kcid"));
    return quotedList(columns);
}

Refusal inputRefusal(const QString &text, const char *field)
{
    // The widget's object name goes with the refusal so the window can put the focus on the field
    // at fault.
    return Refusal(text, Refusal::Box::Warning, QString::fromLatin1(field), Refusal::Then::Stay, QStringLiteral("提示"));
}

} // namespace

const DirectionNames &names(Direction direction)
{
    // Both name sets are built once on first call; the returned reference stays valid for the rest
    // of the program.
    static const DirectionNames purchase = purchaseNames();
    static const DirectionNames giveBack = returnNames();
    return direction == Direction::Purchase ? purchase : giveBack;
}

Purchasing::Purchasing(Db &db, const OperatorSession &session, Direction direction)
    : m_db(db), m_session(session), m_direction(direction)
{
}

GridQuery Purchasing::findGoods(const QString &text) const
{
    // The text is trimmed before every condition, so surrounding spaces never affect the match.
    const QString typed = text.trimmed();
    const Dialect &dialect = m_db.dialect();
    const QString goods = QStringLiteral("销售商品");
    const QString id = q(QStringLiteral("id"));
    const auto partOf = [&](const QString &field) { return dialect.contains(goods, id, field, q(field), typed); };
    const QString number = QStringLiteral("商品编号");
    // wholeNumberFirst yields the goods number condition; when its whole flag is set, that
    // condition is taken without probing.
    const NumberMatch byNumber = wholeNumberFirst(m_db, goods, id, number, q(number), typed);
    const SqlCondition conditions[] = {byNumber.where, partOf(QStringLiteral("名称拼音")), partOf(QStringLiteral("商品名称"))};
    GridQuery query;
    query.orderBy = q(number);
    query.tieBreak = id;
    // The conditions are tried in order: goods number, then 名称拼音, then 商品名称. Each one that is not
    // taken costs a limit-1 probe. For example, with no matching number, if a pinyin match finds a
    // row the pinyin query is returned and the name is never tried.
    for (size_t i = 0; i < std::size(conditions); ++i) {
        query.sql = QStringLiteral("select * from %1 where %2").arg(q(goods), conditions[i].sql);
        query.params = conditions[i].params;
        // The whole number has its row; the name query stands even when it finds none.
        if (byNumber.whole || i + 1 == std::size(conditions)
            || m_db.scalar(query.sql + QStringLiteral(" limit 1"), query.params).isValid())
            break;
    }
    return query;
}

GridQuery Purchasing::goodsWhere(const query::Condition &condition) const
{
    return condition.gridQuery(QStringLiteral("销售商品"), q(QStringLiteral("商品编号")), q(QStringLiteral("id")));
}

QStringList Purchasing::goodsTextFields()
{
    return {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类型"), QStringLiteral("区域类型"),
            QStringLiteral("存放位置"), QStringLiteral("主演"), QStringLiteral("导演"), QStringLiteral("供货商"),
            QStringLiteral("内容简介"), QStringLiteral("操作员")};
}

QStringList Purchasing::goodsNumberFields()
{
    return {QStringLiteral("库存总量"), QStringLiteral("采购价格"), QStringLiteral("销售价格"), QStringLiteral("会员售价"),
            QStringLiteral("销售折扣"), QStringLiteral("批发折扣")};
}

QStringList Purchasing::goodsDateFields()
{
    return {QStringLiteral("进货日期")};
}

QStringList Purchasing::goodsSortFields()
{
    return goodsTextFields() + goodsNumberFields() + goodsDateFields();
}

QStringList Purchasing::suppliers() const
{
    // The supplier names come from the shared name list rather than from the purchases themselves.
    return NameLists::names(m_db, NameLists::NameList::Suppliers);
}

GridQuery Purchasing::linesQuery() const
{
    GridQuery query;
    query.sql = QStringLiteral(R"(select * from %1 where "操作员" = ?)").arg(q(names().workTable));
    query.params = {m_session.operatorName};
    // Ordering and paging go by every column, because a work line has no key of its own.
    query.orderBy = lineOrder(names());
    query.tieBreak = query.orderBy;
    return query;
}

int Purchasing::lineCount() const
{
    // Counts only this operator's lines; book uses it to refuse an empty order before asking for
    // confirmation.
    return m_db.scalar(QStringLiteral(R"(select count(*) from %1 where "操作员" = ?)").arg(q(names().workTable)),
                       {m_session.operatorName})
        .toInt();
}

void Purchasing::addLine(const QVariant &goodsId, const QString &quantityText, const QString &priceText,
                         const QString &supplier)
{
    const DirectionNames &n = names();
    // A null or missing goods id is refused before any input is parsed, with focus sent to the
    // search field.
    if (!goodsId.isValid() || goodsId.isNull())
        throw inputRefusal(n.nothingFound, "Edit3");
    bool whole = false;
    const qint64 quantity = quantityText.trimmed().toLongLong(&whole);
    // The quantity columns hold 32-bit whole numbers.
    if (!whole || quantity > std::numeric_limits<qint32>::max() || quantity < -std::numeric_limits<qint32>::max())
        throw inputRefusal(n.badQuantity, "Edit1");
    const std::optional<Money> price = Money::parse(priceText);
    if (!price)
        throw inputRefusal(n.badPrice, "Edit2");
    // The goods row is read again by id, so a row deleted since the search is refused, and the
    // copied fields hold its current values.
    const std::optional<QVariantMap> goods = m_db.row(
        QStringLiteral(R"(select "id", "商品编号", "商品名称", "商品类型", "销售价格", "进货折扣", "会员售价", "销售折扣", "批发折扣" from "销售商品" where "id" = ?)"),
        {goodsId});
    if (!goods)
        throw inputRefusal(n.nothingFound, "Edit3");
    const QVariantMap &g = *goods;
    // The amount is the price times the quantity: 12.50 at quantity 3 stores 37.50.
    const Money amount = price->times(quantity);
    QStringList columns = bookColumns(n);
    columns.insert(10, QStringLiteral("kcid"));
    const QVariantList values{g.value(QStringLiteral("商品编号")),
                              g.value(QStringLiteral("商品名称")),
                              g.value(QStringLiteral("商品类型")),
                              quantity,
                              price->toVariant(),
                              amount.toVariant(),
                              Money::fromVariant(g.value(QStringLiteral("销售价格"))).toVariant(),
                              Clock::today(),
                              supplier,
                              m_session.operatorName,
                              g.value(QStringLiteral("id")),
                              g.value(QStringLiteral("进货折扣")),
                              Money::fromVariant(g.value(QStringLiteral("会员售价"))).toVariant(),
                              g.value(QStringLiteral("销售折扣")),
                              g.value(QStringLiteral("批发折扣"))};
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // One placeholder per column, in the same order as the values list.
    m_db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(q(n.workTable), quotedList(columns), marks.join(QStringLiteral(", "))),
              values);
}

void Purchasing::removeLine(const QVariantMap &line)
{
    // Only a line of this operator; of identical lines exactly one goes.
    if (line.value(QStringLiteral("操作员")).toString() != m_session.operatorName)
        return;
    ListTable(m_db, names().workTable).remove(line);
}

void Purchasing::removeAll()
{
    // Only this operator's lines are deleted; other counters keep theirs.
    m_db.exec(QStringLiteral(R"(delete from %1 where "操作员" = ?)").arg(q(names().workTable)), {m_session.operatorName});
}

void Purchasing::book()
{
    // retryConflicts reruns bookOnce, which redoes everything in one transaction, so each retry
    // reads the lines afresh.
    retryConflicts(m_db, [this] { bookOnce(); });
}

void Purchasing::bookOnce()
{
    const DirectionNames &n = names();
    const QString work = q(n.workTable);
    const Dialect &dialect = m_db.dialect();
    // The row address names one line in the delete and copy statements, since the work table has
    // no key.
    const QString address = dialect.rowAddress();
    Transaction tx(m_db);
    // This operator's lines, read once and held until the commit: a second booking of them on
    // another counter waits and then finds them gone; a line another counter adds meanwhile is
    // not among them and waits for the next booking. Only these lines are booked and deleted.
    const QVector<QVariantMap> lines = m_db.rows(
        QStringLiteral(R"(select w.%1 as "行", w."kcid", w."商品编号", w.%2 as "数量" from %3 w where w."操作员" = ? order by %4, w.%1%5)")
            .arg(address, q(n.quantity), work, lineOrder(n), dialect.lockRows(QStringLiteral("w"))),
        {m_session.operatorName});
    // No lines left can mean another counter booked them first while this one waited for the lock.
    if (lines.isEmpty())
        throw inputRefusal(n.noLines, "Edit3");
    const QString columns = quotedList(bookColumns(n));
    // Each line is copied by its address into the book table, under the same column list on both
    // sides.
    const QString copy =
        QStringLiteral("insert into %1 (%2) select %2 from %3 where %4 = ?").arg(q(n.bookTable), columns, work, address);
    // One relative change per item, in ascending id as every booking takes goods.
    struct Change {
        qint64 quantity = 0;
        QString number; // of its first line, for the refusal
    };
    // The std::map keeps goods ids ascending and sums the lines of one item: lines for kcid 7 with
    // quantities 3 and 2 and for kcid 4 with 1 give {4: 1, 7: 5}, which a return applies as -1 and
    // -5.
    std::map<qint64, Change> changes;
    for (const QVariantMap &line : lines) {
        m_db.exec(copy, {line.value(QStringLiteral("行"))});
        const auto added = changes.try_emplace(line.value(QStringLiteral("kcid")).toLongLong(),
                                               Change{0, line.value(QStringLiteral("商品编号")).toString()});
        added.first->second.quantity += line.value(QStringLiteral("数量")).toLongLong();
    }
    for (const auto &[goodsId, change] : changes) {
        // The stock changes once per item, by the summed quantity times stockSign.
        const sales::SaleGoods::StockStep stepped = sales::SaleGoods::addStock(m_db, goodsId, change.quantity * n.stockSign);
        if (stepped != sales::SaleGoods::StockStep::Done)
            throw Refusal(stepped == sales::SaleGoods::StockStep::OutOfRange
                              ? sales::SaleGoods::stockRangeMessage(change.number)
                              : goodsGoneMessage(change.number),
                          Refusal::Box::Warning, QStringLiteral("Edit3"), Refusal::Then::Stay, QStringLiteral("提示"));
    }
    const QString remove = QStringLiteral("delete from %1 where %2 = ?").arg(work, address);
    // The deletes go by the same addresses that were copied, so lines added meanwhile on another
    // counter stay.
    for (const QVariantMap &line : lines)
        m_db.exec(remove, {line.value(QStringLiteral("行"))});
    // kaoqinNote is called with the direction's log text inside the same transaction.
    kaoqinNote(m_db, m_session.operatorName, n.logText);
    tx.commit();
}

GridQuery Purchasing::bookAll(Direction direction)
{
    const DirectionNames &n = stock::names(direction);
    GridQuery query;
    query.sql = QStringLiteral("select * from %1").arg(q(n.bookTable));
    // Newest date first, then by goods number, with id breaking ties.
    query.orderBy = QStringLiteral(R"(%1 desc, "商品编号")").arg(q(n.date));
    query.tieBreak = q(QStringLiteral("id"));
    return query;
}

GridQuery Purchasing::bookOfDay(Direction direction, const QDate &day)
{
    const DirectionNames &n = stock::names(direction);
    GridQuery query;
    // Only rows whose date equals the given day.
    query.sql = QStringLiteral("select * from %1 where %2 = ?").arg(q(n.bookTable), q(n.date));
    query.params = {day};
    query.orderBy = q(QStringLiteral("商品编号"));
    query.tieBreak = q(QStringLiteral("id"));
    return query;
}

GridQuery Purchasing::bookWhere(Direction direction, const query::Condition &condition)
{
    // Condition results are ordered by id, with id also as the tie-break.
    return condition.gridQuery(stock::names(direction).bookTable, q(QStringLiteral("id")), q(QStringLiteral("id")));
}

QStringList Purchasing::bookTextFields()
{
    return {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类型"), QStringLiteral("供货商"),
            QStringLiteral("操作员")};
}

QStringList Purchasing::bookNumberFields(Direction direction)
{
    const DirectionNames &n = stock::names(direction);
    // Quantity, price and amount are named by the direction, so each list offers its own columns.
    return {n.quantity, n.price, n.amount};
}

QStringList Purchasing::bookSortFields(Direction direction)
{
    return bookTextFields() + bookNumberFields(direction) + QStringList{stock::names(direction).date};
}

QString Purchasing::goodsGoneMessage(const QString &number)
{
    // Names the goods number of an item that booking found missing.
    return QStringLiteral("商品编号为%1的商品已不在销售库存中！").arg(number);
}

} // namespace lanxi::stock
