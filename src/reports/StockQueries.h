#pragma once
// The member, sale stock and rental stock condition queries and the two reminder lists: the
// conditions typed into a condition window become bound terms on one table; the reminder lists
// compare the stored dates with a date computed from today, so the date indexes serve them.

#include "core/GridQuery.h"
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { class Dialect; } }

namespace lanxi::reports {

// One input of a condition window. An empty (trimmed) text adds nothing; a date range adds
// nothing unless it is on.
struct QueryTerm {
    enum class Match {
        Contains,    // the column contains the text (like '%text%', letter case ignored)
        Equals,      // the column is the text
        WholeNumber, // the column is the number; anything else is refused before the query
        Dates,       // from <= column <= to, whole days
    };
    Match match = Match::Contains;
    QString column;
    QString text;
    bool on = false; // Dates: the range applies
    QDate from, to;
    QString field;   // the control that takes the focus after a refusal
};

// The tables the condition windows query.
enum class QueryTable { SaleGoods, RentalGoods, Members };

// Every row of the table matching all terms, in goods-number or card-number order. Members
// are read without their password. Throws Refusal when a number term holds no whole number;
// a column that is not the table's is refused too (the windows name their own columns).
GridQuery conditionQuery(const Dialect &dialect, QueryTable table, const QList<QueryTerm> &terms);

// "分类盘点": the whole sale stock of one goods type, or all of it for "全部".
QString allTypes();
GridQuery saleStockOfType(const QString &goodsType);

// The status bar of the sale stock result: rows, pieces in stock and their purchase value.
struct StockTotals {
    qint64 rows = 0;
    qint64 pieces = 0;
    Money value;
};
StockTotals saleStockTotals(Db &db, const GridQuery &query);

// The whole number typed into a days or stock field (blanks around it ignored); refused with
// the field's object name otherwise.
int wholeNumber(const QString &text, const QString &field);

// Walk-in rentals out for more than `days` whole days on `today`: rented before today - days.
GridQuery walkInOverdue(int days, const QDate &today);
// Member rentals whose due date has come on `today` (due today included), by card number.
GridQuery memberOverdue(const QDate &today);

} // namespace lanxi::reports
