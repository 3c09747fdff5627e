#pragma once
// Walk-in rental: copies found by number, name code or series with the daily rent of their
// goods type, a deposit by price, a typed total spread over the lines or an identity document,
// and the booking under a ticket number taken from 零租号 in the booking's transaction.

#include "counter/LineList.h"
#include "core/Money.h"
#include "devices/Receipt.h"
#include "rental/MemberRental.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::devices { struct ReceiptFrame; }

namespace lanxi::rental {

enum class DepositMode {
    ByPrice,    // "押金自动为商品价格之和"
    TypedTotal, // "输入总押金"
    Document,   // "选择证件"
};

// One line of the walk-in rental list.
struct WalkInLine {
    int copyId = 0;          // 租赁商品.id
    QString goodsNumber;     // 商品编号
    QString goodsName;       // 商品名称
    Money dailyRent;         // by the goods type's terms, unrounded
    QString document;        // 证件: "无" or the document
    Money deposit;           // 押金
    Money price;             // 商品价格

    // 商品编号, 商品名称, 每天租金 (two decimals), 证件, ID, 押金.
    QStringList cells() const;
};

class WalkInBasket : public counter::LineList<WalkInLine> {
public:
    Money depositSum() const { return sum(&WalkInLine::deposit); }
    bool containsCopy(int copyId) const;
};

// What the operator chose for the deposit of a rental.
struct WalkInDeposit {
    DepositMode mode = DepositMode::ByPrice;
    QString typedTotal = QStringLiteral("0"); // the amount field, read in typed-total mode
    QString document;                         // the document choice, read in document mode
};

// The booked rental, as the receipt and the tests see it.
struct WalkInBooked {
    int ticket = 0;     // 随机号
    Money depositTotal; // stored in 零租押金
    QList<Money> lineDeposits; // in list order
};

class WalkInRental {
public:
    explicit WalkInRental(Db &db);

    static QStringList documents(); // "身份证", "学生证", "教师证", "军官证", "其它证件"

    // Before a line is added: the amount in typed-total mode, the document in document mode.
    static void checkDepositChoice(const WalkInDeposit &deposit);

    // The copies still "待租" that the entry finds (copiesWhere), in goods-number order: at most
    // `limit` ids (0: all). None: by number, when the whole number scanned is a copy that is
    // out, "该商品已经借出！" (warning); otherwise "没有找到该商品！请检查商品编号输入是否正确！".
    // Either on the entry field.
    QList<int> findCopies(AddWay way, const QString &text, int limit = 2);
    // The same copies as a select over 租赁商品 for the choice window.
    void choiceQuery(AddWay way, const QString &text, QString *sql, QVariantList *params) const;
    static QString notFoundMessage();
    static QString outMessage(); // "该商品已经借出！"
    static QString entryField(AddWay way); // Edit6 or Edit7

    // The line for a copy: refuses a copy no longer "待租" (outMessage) and one already in the
    // list. The deposit and document follow the mode (by price: the price; otherwise 0).
    WalkInLine lineFor(int copyId, AddWay way, const WalkInDeposit &deposit, const WalkInBasket &basket);

    // "连续剧从" … "到": episodes "<number>-<e>" added one after the other; a copy already
    // listed is passed over. An episode not found stops the series with the episodes before it
    // kept.
    void addRange(WalkInBasket &basket, const QString &goodsNumber, const QString &first, const QString &last,
                  const WalkInDeposit &deposit);

    // The typed total as stored: a number of at least 0, rounded to cents.
    static Money typedTotal(const QString &text);
    // The typed total over n lines: all get T / n when the cents divide evenly, else the first
    // k lines get T / k for the largest k < n that divides the cents, the rest 0.
    static QList<Money> spread(Money total, int lines);
    // The deposit total of the rental: by price and by document the sum of the line deposits,
    // typed the typed total.
    static Money depositTotal(const WalkInDeposit &deposit, const WalkInBasket &basket);

    // The checks of "租 出【F5】" before the confirmation (a blank customer, no lines, an empty
    // amount). Returns true when the typed total is exactly 0 (the window asks whether to type it).
    static bool checkRental(const QString &customer, const WalkInBasket &basket, const WalkInDeposit &deposit);

    // Books the rental in one transaction: the ticket number from 零租号 (incremented in the
    // same statement), each copy only while still "待租", the loan rows, the deposit row and the
    // log row. A copy taken meanwhile refuses the whole booking and leaves nothing.
    WalkInBooked book(const QString &customer, const WalkInDeposit &deposit, const WalkInBasket &basket,
                      const QString &operatorName);
    static QString takenMessage(const QString &goodsNumber);

    static devices::Receipt receipt(const devices::ReceiptFrame &session, const WalkInBasket &basket, Money depositTotal,
                                    const QString &paid, const QString &change, const QString &operatorName);

    // The days a copy returned for a reservation is held (the rental settings).
    void setHoldDays(int days) { m_holdDays = days; }

private:
    Db &m_db;
    int m_holdDays = Reservations::defaultHoldDays;
};

} // namespace lanxi::rental
