#pragma once
// Walk-in return: the open walk-in loans found by goods number (the copy or its whole rental),
// by customer name or by series, each with its rent computed at return from its goods type's
// terms, the rest days and the walk-in rent mode; the deposits settled; the booking.

#include "counter/LineList.h"
#include "core/Money.h"
#include "devices/Receipt.h"
#include "rental/RentRules.h"
#include "rental/Reservations.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::devices { struct ReceiptFrame; }

namespace lanxi::rental {

// The days charged for a loan rented on `rented` and returned `today`: the days between (a
// return on the rental day counts one), less `restDays`; never below 0.
int walkInDays(const QDate &rented, const QDate &today, int restDays);
// The rent of n days charged with daily rent d, overdue rent o and loan period P: within the
// period d once (once mode) or d × n; past it d (or d × P) plus o for every day over.
Money walkInRent(Money d, Money o, int period, int days, bool oncePerPeriod);

// One line of the walk-in return list.
struct WalkInLoan {
    int mainid = 0;          // 租赁商品.id of the copy
    int ticket = 0;          // 随机号 of its rental
    QString goodsNumber;     // 商品编号
    QString goodsName;       // 商品名称
    Money dailyRent;         // 每天租金
    QDate rentDate;          // 租出日期
    int period = 0;          // 租借期限
    int days = 0;            // 借出天数
    Money rent;              // 应收租金, two decimals
    QString customer;        // 顾客姓名
    Money deposit;           // 已收押金
    bool ticked = true;

    // 商品编号, 商品名称, 每天租金, 租出日期, 租借期限, 借出天数, 应收租金, 顾客姓名, ID, 已收押金.
    QStringList cells() const;
};

class WalkInReturnBasket : public counter::LineList<WalkInLoan> {
public:
    // Over the ticked lines.
    Money rentTotal() const { return sum(&WalkInLoan::rent, &WalkInLoan::ticked); }
    Money depositTotal() const { return sum(&WalkInLoan::deposit, &WalkInLoan::ticked); }
    int tickedCount() const { return count(&WalkInLoan::ticked); }
    bool containsLoan(int mainid) const;
    void tickAll(bool on);

    // The ticket number remembered for the deposit record (first of a lookup, last of a series).
    int ticket = 0;
};

class WalkInReturn {
public:
    WalkInReturn(Db &db, bool oncePerPeriod);

    bool oncePerPeriod() const { return m_once; }

    // Enter in "商品编号：": the open loan of the copy (sameRental false) or every open loan of
    // the rental it belongs to, ticked, rest days counted. None: "没有找到该商品，请检查商品编号
    // 是否正确！".
    WalkInReturnBasket byGoodsNumber(const QString &goodsNumber, bool sameRental, const QDate &today);
    // Enter in "顾客信息：": the customer's open loans. None: "该读者还没有租借记录！".
    WalkInReturnBasket byCustomer(const QString &customer, const QDate &today);
    // "连续剧从" … "到": the open loans of "<number>-<e>" appended without rest days; a loan
    // already listed is passed over; an episode without one stops the series.
    void addRange(WalkInReturnBasket &basket, const QString &goodsNumber, const QString &first, const QString &last,
                  const QDate &today);

    // "归 还【F5】" before the confirmation: an empty list, no ticked line.
    static void checkReturn(const WalkInReturnBasket &basket);

    // Books the ticked lines in one transaction: the history rows, the copies back to "待租",
    // the loans removed (each must still exist), the refund row, the document record of every
    // rental that came back whole, and the log row. A loan returned meanwhile refuses the
    // whole booking and leaves nothing.
    // A copy whose title is reserved is held for the oldest reservation (the holds made).
    QList<Hold> book(const WalkInReturnBasket &basket, const QString &operatorName);
    static QString goneMessage(const QString &goodsNumber);

    static devices::Receipt receipt(const devices::ReceiptFrame &session, const WalkInReturnBasket &basket,
                                    const QString &operatorName, const QList<Hold> &holds = {});
    // The days a copy returned for a reservation is held (the rental settings).
    void setHoldDays(int days) { m_holdDays = days; }


    static QString goodsField();    // Edit6
    static QString customerField(); // Edit1

private:
    QList<WalkInLoan> loans(const QString &where, const QVariantList &params, const QDate &today, bool countRestDays);

    Db &m_db;
    bool m_once;
    int m_holdDays = Reservations::defaultHoldDays;
};

} // namespace lanxi::rental
