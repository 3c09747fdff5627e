#pragma once
// Member return: the member's open loans with the rent and overdue rent computed from the
// amounts frozen at rental, the dates, the rest days and the rent mode; payment from the
// card, in cash or as debt; points; the deposit refund; the booking.

#include "counter/LineList.h"
#include "counter/MemberCheck.h"
#include "counter/Payment.h"
#include "rental/RentRules.h"
#include "core/Money.h"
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

using RentRules::RestDays;

// The rent of one loan returned today.
struct LoanRent {
    Money rent;          // column "租金"
    QString rentText;    // as the list shows it (plain number)
    Money overdue;       // column "超期租金"
    QString overdueText; // "0.00", or "0.0" when not overdue
};

// d, o: the loan's daily and overdue daily rent; R, U, T: rental, due and return dates.
// Per day, the rent counts the days from R to T (a return on the rental day counts one day)
// less the rest days, and stops at U; once per period it is d. Overdue: the days from U to T
// less the rest days among them, times o. Neither is ever negative.
LoanRent rentOf(Money d, Money o, const QDate &R, const QDate &U, const QDate &T, bool oncePerPeriod,
                const RestDays &restDays);

// One line of the return list.
struct ReturnLine {
    int mainid = 0;       // 租赁商品.id of the copy
    QString card;         // the loan's 会员卡号
    QString goodsNumber;  // 商品编号
    QString goodsName;    // 商品名称
    Money dailyRent;      // 每天租金
    Money deposit;        // 已收押金
    QDate rentDate;       // 租出日期
    QDate dueDate;        // 应还日期
    LoanRent charge;      // 租金 and 超期租金
    QString payMode;      // the loan's 付款方式
    bool ticked = true;

    // 商品编号, 商品名称, 每天租金, 已收押金, 租出日期, 应还日期, 租金, 超期租金, 付款方式, ID.
    QStringList cells() const;
};

class ReturnBasket : public counter::LineList<ReturnLine> {
public:
    // Over the ticked lines.
    Money depositTotal() const { return sum(&ReturnLine::deposit, &ReturnLine::ticked); }
    Money chargeTotal() const
    {
        return sum([](const ReturnLine &l) { return l.charge.rent + l.charge.overdue; }, &ReturnLine::ticked);
    }
    int tickedCount() const { return count(&ReturnLine::ticked); }
    bool containsLoan(int mainid) const;
    void tickAll(bool on);
};

// A loan of the copy typed into the goods field (find by copy).
struct CopyLoan {
    QString card;
    int mainid = 0;
};

class MemberReturn {
public:
    MemberReturn(Db &db, bool oncePerPeriod);

    bool oncePerPeriod() const { return m_once; }

    members::Member findMember(const QString &card);
    bool passwordRequired();
    int pointsDivisor(const members::Member &member);

    // Every open loan of the member, ticked, with its rent as of `today` (rest days read now).
    // None: Refusal "该会员还没有租借商品！" (warning, then reset).
    ReturnBasket loansOf(const members::Member &member, const QDate &today);

    // The open loans of the copies numbered exactly so. None: "没有找到该商品！" (warning).
    QList<CopyLoan> loansOfCopy(const QString &goodsNumber);
    // The same loans for the choice window "选择归还商品".
    static void copyLoansQuery(const QString &goodsNumber, QString *sql, QVariantList *params);

    // "连续剧归还从" … "到": the open loans of the episodes "<number>-<e>" (SeriesRange), each
    // listed once, whoever rented them. A blank goods number is refused ("请先输入商品编号！",
    // warning, card field); an episode without a loan stops the range ("没有找到该商品！",
    // warning) with the episodes before it listed.
    void addRange(ReturnBasket &basket, const QString &goodsNumber, const QString &first, const QString &last,
                  const QDate &today);
    // The object name of the goods field, which a copy not found selects.
    static QString goodsField();

    // The open loan of "number-episode" for a range: its stored rent, overdue without rest days.
    // nullopt when there is none.
    std::optional<ReturnLine> rangeLine(const QString &goodsNumber, const QDate &today);

    // The charge settled: checks that the payment fits the member (card and debt need the
    // member looked up, and every ticked loan must be theirs).
    static void checkPayment(const std::optional<members::Member> &member, const ReturnBasket &basket, counter::PayChoice pay);

    struct Settlement {
        counter::PayChoice pay = counter::PayChoice::Card;
        std::optional<Money> debtSettled; // the debt paid off with this return
        int pointsDivisor = 0;
    };
    // Books the ticked lines in one transaction: the history rows, the copies back to "待租",
    // the loans removed (each must still exist), the member's balance, debt and points, the
    // deposit refund and the log row. A loan returned meanwhile refuses the whole booking.
    // A copy whose title is reserved is held for the oldest reservation (the holds made).
    QList<Hold> book(const std::optional<members::Member> &member, const ReturnBasket &basket, const Settlement &settlement,
              const QString &operatorName);
    static QString goneMessage(const QString &goodsNumber);
    static int pointsFor(Money charge, int divisor);

    // The return receipt; `balance` is the balance shown before the return.
    static devices::Receipt receipt(const devices::ReceiptFrame &session, const ReturnBasket &basket,
                                    const Settlement &settlement, const QString &card, Money balance,
                                    const QString &operatorName, const QList<Hold> &holds = {});
    // The days a copy returned for a reservation is held (the rental settings).
    void setHoldDays(int days) { m_holdDays = days; }


private:
    Db &m_db;
    bool m_once;
    int m_holdDays = Reservations::defaultHoldDays;
};

} // namespace lanxi::rental
