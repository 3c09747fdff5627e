/*
 * Builds the search and the conversion that move goods between the sale table 销售商品 and the rental
 * table 租赁商品. query turns the typed filter into SQL on the table of the chosen way. foundIds runs
 * that SQL once to fix the list of ids. transfer then reworks each id inside a single transaction
 * and counts what it converted, what stayed because it is out or held, and what had vanished. The
 * column-list, placeholder and price helpers keep both inserts aligned with sharedColumns.
 */
#include "stock/StockTransfer.h"
#include "core/Db.h"
#include "core/Money.h"

namespace lanxi::stock {

namespace {

// These are the values written to or tested in 租赁商品's 状态 column. A new copy gets inStock, and
// onLoan and held are the only two that keep a copy out of the sale stock.
const QString inStock = QStringLiteral("待租");
const QString onLoan = QStringLiteral("租出");
const QString held = QStringLiteral("预留"); // kept for a member's reservation

// The columns that carry over between the two stocks, in both directions.
const QStringList &sharedColumns()
{
    // This list gives both the insert column names and, through sharedValues, the bound values, so
    // the two stay matched position by position.
    static const QStringList columns{
        QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类型"), QStringLiteral("名称拼音"),
        QStringLiteral("区域类型"), QStringLiteral("存放位置"), QStringLiteral("主演"),     QStringLiteral("导演"),
        QStringLiteral("供货商"),   QStringLiteral("进货日期"), QStringLiteral("内容简介"), QStringLiteral("操作员"),
    };
    return columns;
}

// Each name goes through Dialect::quote and the results are joined with ", ", ready for an
// insert's column list.
QString columnList(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << Dialect::quote(c);
    return quoted.join(QStringLiteral(", "));
}

// For 3 this gives "?, ?, ?"; for 0 it gives an empty string.
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// A column absent from the row yields a default QVariant in its slot, so the count of values
// always equals the count of shared columns.
QVariantList sharedValues(const QVariantMap &row)
{
    QVariantList values;
    for (const QString &c : sharedColumns())
        values << row.value(c);
    return values;
}

// A null price is passed on as null. Any other value is read as Money and turned back into a
// QVariant, so the stored value takes Money's form.
QVariant price(const QVariant &stored)
{
    return stored.isNull() ? stored : Money::fromVariant(stored).toVariant();
}

} // namespace

GridQuery StockTransfer::query(TransferWay way, const TransferFilter &filter)
{
    GridQuery q;
    QStringList pieces;
    // Each non-empty filter adds a "column = ?" piece and its parameter together, keeping both
    // lists in the same order. For example, number "A1" and type "DVD" give where "商品编号" = ? and
    // "商品类型" = ? with params A1, DVD; all three empty give no where clause.
    const auto add = [&](const char *column, const QString &value) {
        if (value.isEmpty())
            return;
        pieces << Dialect::quote(QString::fromUtf8(column)) + QStringLiteral(" = ?");
        q.params << value;
    };
    add("商品编号", filter.number);
    add("商品名称", filter.name);
    add("商品类型", filter.type);
    const QString table = way == TransferWay::SaleToRental ? QStringLiteral("销售商品") : QStringLiteral("租赁商品");
    q.sql = QStringLiteral("select * from ") + Dialect::quote(table);
    if (!pieces.isEmpty())
        q.sql += QStringLiteral(" where ") + pieces.join(QStringLiteral(" and "));
    q.tieBreak = QStringLiteral("\"id\"");
    return q;
}

QList<qint64> StockTransfer::foundIds(Db &db, const GridQuery &query)
{
    QList<qint64> ids;
    // The search runs again as a subquery with its own params and keeps only the ids, sorted
    // ascending. Only these ids, not the rows, are handed on to transfer.
    QSqlQuery q = db.exec(QStringLiteral("select \"id\" from (%1) found order by \"id\"").arg(query.sql), query.params);
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

TransferOutcome StockTransfer::transfer(Db &db, TransferWay way, const QList<qint64> &ids)
{
    TransferOutcome out;
    const QString shared = columnList(sharedColumns());
    // commit at the end is reached only after every id has been handled; an exception from any
    // statement leaves the loop before it.
    Transaction tx(db);
    for (qint64 id : ids) {
        if (way == TransferWay::SaleToRental) {
            // The count goes down relatively; the row as it is now gives the copy.
            const auto row = db.row(QStringLiteral(R"(update "销售商品" set "库存总量" = "库存总量" - 1 where "id" = ?
                                                      returning *)"),
                                    {id});
            // No returned row means the id no longer exists in 销售商品, so it counts as gone.
            if (!row) {
                ++out.gone;
                continue;
            }
            // The 12 shared values plus the price and inStock make 14 values, matching the 12 + 2
            // placeholders; 租出次数 is the literal 0.
            QVariantList values = sharedValues(*row);
            values << price(row->value(QStringLiteral("销售价格"))) << inStock;
            db.exec(QStringLiteral(R"(insert into "租赁商品" (%1, "商品价格", "状态", "租出次数") values (%2, 0))")
                        .arg(shared, placeholders(int(sharedColumns().size()) + 2)),
                    values);
        } else {
            // A copy out on loan or kept for a reservation stays; the delete hands back the row
            // it removed.
            const auto row = db.row(
                QStringLiteral(R"(delete from "租赁商品" where "id" = ? and coalesce("状态", '') not in (?, ?) returning *)"),
                {id, onLoan, held});
            // The delete passes over only 租出 and 预留; a null status, through coalesce, or any other
            // status is converted. When nothing was deleted but a row with the id still exists,
            // its status kept it and it counts as onLoan; otherwise it was removed meanwhile and
            // counts as gone.
            if (!row) {
                if (db.scalar(QStringLiteral(R"(select 1 from "租赁商品" where "id" = ?)"), {id}).isValid())
                    ++out.onLoan;
                else
                    ++out.gone;
                continue;
            }
            // Here the 12 shared values plus the price fill the 12 placeholders and the single "?"
            // for 销售价格; 库存总量 and 采购价格 are the literals 1 and 0.
            QVariantList values = sharedValues(*row);
            values << price(row->value(QStringLiteral("商品价格")));
            db.exec(QStringLiteral(R"(insert into "销售商品" (%1, "库存总量", "采购价格", "销售价格") values (%2, 1, 0, ?))")
                        .arg(shared, placeholders(int(sharedColumns().size()))),
                    values);
        }
        // Both ways reach this line only after their insert; skipped ids leave earlier through
        // continue.
        ++out.converted;
    }
    tx.commit();
    return out;
}

QString StockTransfer::confirmQuestion(TransferWay way)
{
    return way == TransferWay::SaleToRental ? QStringLiteral("是否确定将所选商品转入租赁库存？")
                                            : QStringLiteral("是否确定将所选商品转入销售库存？");
}

// The count fills %1; for example, 3 gives 有3件租出或预留的商品没有转入销售库存。
QString StockTransfer::onLoanMessage(int count)
{
    return QStringLiteral("有%1件租出或预留的商品没有转入销售库存。").arg(count);
}

} // namespace lanxi::stock
