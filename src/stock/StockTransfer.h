#pragma once
// Moving goods between the sale stock and the rental stock: a sale article gives up one unit to
// become one rental copy, or rental copies become sale articles. The rows found by the query are
// kept by id; the move re-reads each of them inside its one transaction, so a row changed or
// removed by another counter in between is converted as it now is, or skipped, never lost.

#include "core/GridQuery.h"

#include <QList>
#include <QString>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::stock {

enum class TransferWay {
    SaleToRental, // 销售库存转租赁库存
    RentalToSale, // 租赁库存转销售库存
};

// The inputs of "查询", as typed; each non-empty one must match exactly.
struct TransferFilter {
    QString number; // 商品编号
    QString name;   // 商品名称
    QString type;   // 商品类型
};

struct TransferOutcome {
    int converted = 0;
    int onLoan = 0;  // rental copies not in stock ("租出" and the like), left where they are
    int gone = 0;    // rows removed by someone else since the query
};

class StockTransfer {
public:
    // The rows of the way's table that match the filter (select * ..., ordered by id).
    static GridQuery query(TransferWay way, const TransferFilter &filter);
    // The ids of the query's rows, in its order.
    static QList<qint64> foundIds(Db &db, const GridQuery &query);

    // Converts the rows with these ids in one transaction. Sale to rental: each article yields one
    // copy ("待租", rented 0 times, priced at its 销售价格) and its stock goes down by one, whatever
    // the count. Rental to sale: each copy that is in stock ("待租") becomes a sale article of its
    // own (stock 1, bought at 0, sold at the copy's price) and is deleted by its id; copies out on
    // loan stay. Throws DbError (nothing is changed then).
    static TransferOutcome transfer(Db &db, TransferWay way, const QList<qint64> &ids);

    static QString confirmQuestion(TransferWay way);
    static QString doneMessage() { return QStringLiteral("转换成功！"); }
    // Said after the done message when copies out on loan stayed in the rental stock.
    static QString onLoanMessage(int count);
};

} // namespace lanxi::stock
