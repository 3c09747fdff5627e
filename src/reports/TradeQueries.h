#pragma once
// The counter transactions as the query windows list them: member sales, rentals and returns,
// walk-in sales, rentals and returns, each joined with its goods (and, for members, the member)
// and narrowed by the conditions filled in. Every typed value is bound; a quantity that is no
// whole number is refused before any query. Member passwords and goods costs are never read.

#include "core/GridQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { class Dialect; } }

namespace lanxi::reports {

enum class Trade { MemberSale, MemberRental, MemberReturn, WalkInSale, WalkInRental, WalkInReturn };

struct TradeConditions {
    QString card;         // 会员卡号, contains
    QString goodsNumber;  // contains
    QString memberName;   // contains
    QString goodsName;    // contains
    QString payment;      // 付款方式, contains
    QString quantity;     // 数量, equals; refused unless a whole number
    QString customerName; // 顾客姓名, contains
    QString operatorName; // contains
    bool dated = false;   // the transaction's date from `from` to `to`, both included
    QDate from;
    QDate to;
};

// The transaction table of a kind ("会员销售", ...) and the date column its conditions use.
QString tradeTable(Trade trade);
QString tradeDateColumn(Trade trade);

// The rows that meet the conditions (a condition left empty does not narrow), in the kind's
// order: sales by line number, member rentals and returns by card, walk-in rentals and returns
// by goods number. Throws Refusal for a quantity that is no whole number.
GridQuery tradeQuery(const Dialect &dialect, Trade trade, const TradeConditions &conditions);

// The rows of one day.
GridQuery tradeDay(const Dialect &dialect, Trade trade, const QDate &day);

// The day's figures over the transaction table alone: the number of rows, then for sales the
// quantity and the amount, for rentals the deposits, for returns the rents. A sum over no rows
// is an empty text. Throws DbError.
QStringList dayTotals(Db &db, Trade trade, const QDate &day);

} // namespace lanxi::reports
