#pragma once
// Member rental: the member with the checks of the rental counter, the copies found through
// the member type's rental terms, the lines with their daily rent, due date, deposit and
// rent, and the booking of the loans.

#include "counter/LineList.h"
#include "counter/MemberCheck.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Refusal.h"
#include "devices/Receipt.h"
#include "members/MemberLookup.h"
#include "rental/Reservations.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::devices { struct ReceiptFrame; }

namespace lanxi::rental {

// How a copy was entered.
enum class AddWay {
    ByNumber,   // 商品编号 = the typed text when a copy has it, else like it
    ByNameCode, // 名称拼音 like the typed text
    ByRange,    // 商品编号 = number-episode
};

// The condition on the copies (alias c) by the way of entry: by number the whole number when a
// copy has it (whatever its state or terms, so that the copy scanned is the one refused),
// else a part of it; a part of the name code (both parts served by the trigram index); the
// whole number of a series.
NumberMatch copiesWhere(Db &db, AddWay way, const QString &text);

enum class DepositChoice {
    Price, // "押金自动为商品价格"
    Typed, // "输入押金"
    Zero,  // "押金自动为0"
};

// One line of the rental list.
struct RentalLine {
    int copyId = 0;          // 租赁商品.id
    QString goodsNumber;     // 商品编号
    QString goodsName;       // 商品名称
    Money dailyRent;         // 每天租金, two decimals
    int period = 0;          // 租借期限 in days
    QDate due;               // 应还日期
    Money deposit;           // 押金
    Money rent;              // 租金 at rental, two decimals
    Money overdueRent;       // 超期租金 per day, two decimals
    Money price;             // 商品价格
    bool held = false;       // held for the member's reservation when looked up

    // The list's cells: 商品编号, 商品名称, 每天租金, 期限, 应还日期, 押金, 租金, 超期租金, ID, 商品价格.
    QStringList cells() const;
};

class RentalBasket : public counter::LineList<RentalLine> {
public:
    Money depositTotal() const { return sum(&RentalLine::deposit); }
    Money rentTotal() const { return sum(&RentalLine::rent); }
    Money priceTotal() const { return sum(&RentalLine::price); }
    bool containsCopy(int copyId) const;
};

// A loan the member has not returned yet.
struct OpenLoan {
    QString goodsNumber;
    QString goodsName;
    QDate rentDate;
};

// The member as the rental counter sees it after the lookup.
struct RentalMember {
    members::Member member;
    int openLoans = 0;    // number of open loans
    Money openDeposits;   // their deposits
    Money heldPrice;      // the prices of their copies
    QList<OpenLoan> loans;
};

class MemberRental {
public:
    MemberRental(Db &db, bool oncePerPeriod);

    bool oncePerPeriod() const { return m_once; }

    // Steps of the member lookup: findMember refuses monthly, unknown and lost cards (Refusal).
    members::Member findMember(const QString &card);
    bool passwordRequired();
    // The open loans with their count, deposits and prices.
    RentalMember withLoans(const members::Member &member);

    // n >= L - O: the member may not take another copy.
    static bool limitReached(const RentalMember &member, const RentalBasket &basket);
    static QString limitQuestion(const RentalMember &member); // "该会员可借数量为：5,是否允许继续借阅？"
    static QString limitWarning(const RentalMember &member);  // "该会员可借数量为：5！"

    // The copies that the entry finds (copiesWhere) and that have rental terms for the member
    // type, in goods-number order: at most `limit` ids (0: all). By range, `text` is
    // "number-episode".
    // When none is found because the shop has not set up types or terms yet, the refusal says
    // what to set (RentalTerms::missingForRental).
    QList<int> findCopies(AddWay way, const QString &text, const QString &memberType, int limit = 2);
    // The same copies as a select over 租赁商品 for the choice window.
    void choiceQuery(AddWay way, const QString &text, const QString &memberType, QString *sql,
                     QVariantList *params) const;
    static QString notFoundMessage(AddWay way);
    // The object name of the field the copy was entered in, which a refused copy selects.
    static QString entryField(AddWay way);

    // The line for a copy found for the member. Refuses a copy that is out ("该商品已经借出！"),
    // a goods type the member type may not rent, and a copy already in the list. `typedDeposit`
    // is read only for DepositChoice::Typed (a non-number is refused).
    // A copy held for a reservation is refused unless it is held for `card`.
    RentalLine lineFor(int copyId, const QString &memberType, AddWay way, DepositChoice deposit,
                       const QString &typedDeposit, const RentalBasket &basket, const QDate &today,
                       const QString &card = {});

    // "连续剧从" … "到": the episodes "<number>-<e>" added one after the other (SeriesRange),
    // each by range as lineFor does. Stops with a refusal at the loan limit (warning) or at an
    // episode not found; the episodes before it stay in the basket.
    void addRange(const RentalMember &member, RentalBasket &basket, const QString &goodsNumber, const QString &first,
                  const QString &last, DepositChoice deposit, const QString &typedDeposit, const QDate &today);

    // "修改信息": a new daily rent (and the rent that follows from it) and/or a new due date.
    void changeLine(RentalLine &line, std::optional<Money> dailyRent, std::optional<QDate> due) const;

    // The copies' prices and those already held are more than the deposits and the balance.
    static bool depositsShort(const RentalMember &member, const RentalBasket &basket);

    // Books the loans in one transaction: each copy only while it is still "待租", the loan rows,
    // the deposit row and the log row. A copy taken meanwhile refuses the whole booking
    // (Refusal) and leaves nothing. A copy held for the member collects their reservation.
    void book(const members::Member &member, const RentalBasket &basket, const QString &operatorName);
    static QString takenMessage(const QString &goodsNumber);
    // Inside the rental's transaction, for a copy that could not be lent: held by now for a
    // reservation, or taken.
    static Refusal notLent(Db &db, int copyId, const QString &goodsNumber);

    // The rental receipt.
    static devices::Receipt receipt(const devices::ReceiptFrame &session, const members::Member &member,
                                    const RentalBasket &basket, const QString &paid, const QString &change,
                                    const QString &operatorName);

    // The days a copy returned for a reservation is held (the rental settings).
    void setHoldDays(int days) { m_holdDays = days; }

private:
    // Throws what the shop has not set up for copies of these goods types (none: no copy matched).
    void refuseMissingSetup(AddWay way, const QString &memberType, const QStringList &goodsTypes);

    Db &m_db;
    bool m_once;
    int m_holdDays = Reservations::defaultHoldDays;
};

} // namespace lanxi::rental
