#pragma once
// The books of the member account operations as query windows list them (top-ups, card
// returns, charges), and the list of card openings.

#include "core/GridQuery.h"

#include <QDate>
#include <QString>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { class Dialect; } }
namespace lanxi { inline namespace core { struct OperatorSession; } }

namespace lanxi::members {

enum class Book { TopUps, CardReturns, Charges };

// The condition group of a query window; each filled box adds one term (trimmed, "like").
struct BookConditions {
    QString card;
    QString name;
    QString operatorName;
    bool dated = false; // the date box ticked: from..to, both included
    QDate from;
    QDate to;
};

// The table and the date column of a book ("会员充值", "充值日期", ...).
QString bookTable(Book book);
QString bookDateColumn(Book book);

// The rows of a book matching the conditions, ordered by card number (top-ups also by date).
// Top-ups carry the member's name and type; members no longer registered are left out, as
// their top-ups have no name to show.
GridQuery bookQuery(const Dialect &dialect, Book book, const BookConditions &conditions);
// The rows of one day.
GridQuery bookOfDay(const Dialect &dialect, Book book, const QDate &day);

// 会员开户: one row per registration.
class MemberOpenings {
public:
    MemberOpenings(Db &db, const OperatorSession &session);

    static GridQuery listQuery();
    // Deletes the row with this 编号 ("单个删除").
    void remove(const QVariant &number);
    // "清空全部": needs the right 数据初始化; logs "清空会员开户明细".
    void clearAll();

private:
    Db &m_db;
    const OperatorSession &m_session;
};

} // namespace lanxi::members
