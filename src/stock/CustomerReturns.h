#pragma once
// Customer returns: a walk-in retail line or a member sale line comes back. The goods go back
// into the sale stock and a 顾客退货 row records the refund, paid in cash. Each return row
// names the sale line it came from, so that a line never comes back more often than it was
// sold.

#include "core/GridQuery.h"
#include "core/Money.h"
#include "core/Refusal.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { class Dialect; } }
namespace lanxi { inline namespace core { struct OperatorSession; } }

namespace lanxi::stock {

enum class ReturnType { WalkIn, Member };

// The fields the search dialog offers.
enum class SaleField { None, GoodsNumber, Card, SaleDate };

// The conditions of the return list.
struct ReturnConditions {
    QString goodsNumber;
    QString goodsName;
    QString operatorName;
    bool dated = false;
    QDate from;
    QDate to;
};

class CustomerReturns {
public:
    CustomerReturns(Db &db, const OperatorSession &session);

    // The sale lines of the type by the field's value: those of that whole goods number when
    // there are any, else those whose goods number or card contains the value, or those of the
    // date for SaleField::SaleDate. Refuses a walk-in search by card; nullopt when no field was
    // chosen.
    std::optional<GridQuery> search(ReturnType type, SaleField field, const QString &value, const QDate &date) const;

    // The quantity typed: nullopt when below 1 (nothing happens). Refuses text that is no
    // whole number, and more than the line sold minus what already came back from it.
    std::optional<qint64> checkQuantity(ReturnType type, const QVariantMap &line, const QString &text) const;
    // The refund: walk-in 定价 × 折扣 × quantity, member 会员价 × quantity.
    static Money amount(ReturnType type, const QVariantMap &line, qint64 quantity);
    // "您选择的退货数量为：… 退货金额为：…,是否确定退货？"
    static QString question(qint64 quantity, const Money &amount);

    // Books the return of `quantity` pieces of the line: stock up, the return row and the log
    // row in one transaction, checking the quantity again against the line.
    void book(ReturnType type, const QVariantMap &line, qint64 quantity);

    // Pieces of the sale line that came back already.
    qint64 returnedOf(ReturnType type, const QVariant &saleId) const;

    // The return list.
    static GridQuery listQuery(const Dialect &dialect, const ReturnConditions &conditions);
    static GridQuery ofDay(const Dialect &dialect, const QDate &day);

    static QString tooManyMessage();                  // "退货数量大于购买数量！"
    static QString alreadyReturnedMessage(qint64 returned, qint64 left);

private:
    Db &m_db;
    const OperatorSession &m_session;
};

// The sale table a return type reads: 顾客零售 or 会员销售.
QString saleTable(ReturnType type);

} // namespace lanxi::stock
