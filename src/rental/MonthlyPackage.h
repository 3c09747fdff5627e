#pragma once
// Monthly packages (包月): a member pays a fee for a period and then rents without rent,
// optionally up to a number of loans, paying only the monthly overdue rent on return. The
// opening with its checks, the package member's lookup, the rental and return lines, the three
// bookings, their receipts, and the package list with cancelling and removing expired packages.

#include "core/GridQuery.h"
#include "core/Money.h"
#include "counter/LineList.h"
#include "counter/Payment.h"
#include "devices/Receipt.h"
#include "members/MemberLookup.h"
#include "rental/MemberRental.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { struct OperatorSession; } }

namespace lanxi::devices { struct ReceiptFrame; }

namespace lanxi::rental {

// A row of 包月会员.
struct Package {
    QString card;       // 会员卡号
    QString kind;       // 包月类型
    Money fee;          // 包月金额
    QDate start;        // 起始日期
    QDate end;          // 截止日期
    QString pay;        // 付款方式
    bool limited = false; // isUse
    int allowed = 0;    // 允许借阅数量
    int used = 0;       // 累计借阅数量

    bool expiredOn(const QDate &today) const { return end.isValid() && end < today; }
};

// What the opening window asks for, checked.
struct PackageOpening {
    QString card;
    QString kind;
    Money fee;
    QDate start;
    QDate end;
    counter::PayChoice pay = counter::PayChoice::Card;
    std::optional<int> quota; // the loans allowed when limited
};

// A member with a package, as the package counter sees it after the lookup.
struct PackageMember {
    members::Member member;
    Package package;
};

// One line of the package rental list.
struct PackageLine {
    int copyId = 0;       // 租赁商品.id
    QString goodsNumber;  // 商品编号
    QString goodsName;    // 商品名称
    QString goodsType;    // 商品类型
    Money price;          // 商品价格
    int period = 0;       // 包月期限
    Money overdueRent;    // monthly overdue rent per day, two decimals
    bool held = false;    // held for the member's reservation when looked up

    // 商品编号, 商品名称, 商品类型, id, 商品价格, 租借期限, 每日超期租金.
    QStringList cells() const;
};

class PackageBasket : public counter::LineList<PackageLine> {
public:
    bool containsCopy(int copyId) const;
};

// One line of the package return list.
struct PackageReturnLine {
    int mainid = 0;       // 租赁商品.id of the copy
    QString card;         // the loan's 会员卡号
    QString goodsNumber;
    QString goodsName;
    QString goodsType;
    QDate rentDate;       // 租出日期
    QDate dueDate;        // 应还日期
    Money overdue;        // 超期租金 as of the lookup
    QString overdueText;  // "0.00", or "0.0" when not overdue
    bool ticked = true;

    // 商品编号, 商品名称, 商品类型, 租出日期, id, 应还日期, 超期租金.
    QStringList cells() const;
};

class PackageReturnBasket : public counter::LineList<PackageReturnLine> {
public:
    // Over the ticked lines.
    Money overdueTotal() const { return sum(&PackageReturnLine::overdue, &PackageReturnLine::ticked); }
    int tickedCount() const { return count(&PackageReturnLine::ticked); }
};

class MonthlyPackage {
public:
    explicit MonthlyPackage(Db &db);

    // "包月", "包季", "包半年", "包年", "其他".
    static QStringList kinds();
    // The end date of a kind from its start: 1, 3, 6 or 12 calendar months later, the last day
    // of the month when that month is shorter; nullopt for "其他" (the end stays as typed).
    static std::optional<QDate> endFor(const QString &kind, const QDate &start);

    // ---- Opening
    // The member a package may be opened for: a card that has a package already, an unknown
    // card and a lost card are refused (error, card field "Edit1"; a lost card then empties it).
    members::Member findForOpening(const QString &card);
    // The fields of the opening window, checked in order; the first that fails is refused
    // (warning) with the object name of its field. `pay` is nullopt when none is chosen.
    static PackageOpening parseOpening(const QString &card, const QString &kind, const QString &fee,
                                       const QDate &start, const QDate &end, std::optional<counter::PayChoice> pay,
                                       bool limited, const QString &quota);
    // Books the package in one transaction: the member row locked and checked again (exists,
    // not lost, no package yet), the fee taken from the card when paid so (refused when the
    // balance after it would be below `cardMinimum`), the 包月会员 row and the log row.
    // Returns the balance after the payment.
    Money open(const PackageOpening &opening, Money cardMinimum, const QString &operatorName);
    static QString alreadyMessage();     // "该会员已经是包月用户！"
    static QString belowMinimumMessage(); // "卡内金额低于最低设置金额，不能操作！"
    static devices::Receipt openingReceipt(const QString &title, const members::Member &member,
                                           const PackageOpening &opening, Money balanceAfter,
                                           const QString &operatorName);

    // ---- The counter
    // The member with the package: unknown or without a package (error, card field), lost
    // (error, then reset). For renting an expired package is refused; for returning it is
    // given to the window, which asks.
    PackageMember findMember(const QString &card, bool forRental, const QDate &today);
    static QString notFoundMessage();     // "没有找到该会员或该会员还没有进行包月开户！"
    static QString expiredRentalMessage(); // "此包月会员卡已经过期，请重新开户！"
    static QString expiredReturnQuestion(); // "此会员卡包月已经过期，是否继续归还操作？"
    // The member's open loans, in goods-number order.
    QList<OpenLoan> openLoans(const QString &card);

    // The quota before one more copy: used + lines >= allowed. Before a range: allowed < used
    // + lines. Both only when the package is limited.
    static bool quotaReached(const Package &package, int lines);
    static bool rangeOverQuota(const Package &package, int lines);
    static QString quotaMessage(const Package &package);

    // The copies the typed number finds with terms for the member type: the copy of that whole
    // number when there is one, else those whose number contains it (MemberRental).
    QList<int> findCopies(const QString &number, const QString &memberType, int limit = 2);
    void choiceQuery(const QString &number, const QString &memberType, QString *sql, QVariantList *params) const;
    static QString copyNotFoundMessage(); // "没有找到该商品，请检查商品编号是否正确！"
    // The line for a copy: refused when it is out, already listed or, typed by number, of a
    // goods type the member type may not rent.
    // A copy held for a reservation is refused unless it is held for `card`.
    PackageLine lineFor(int copyId, const QString &memberType, bool byRange, const PackageBasket &basket,
                        const QString &card = {});
    // "连续剧从" … "到": the quota once before the range, then each episode "<number>-<e>" by
    // that whole number. Stops at an episode not found or out; the episodes before it stay listed.
    void addRange(const Package &package, const QString &memberType, PackageBasket &basket,
                  const QString &goodsNumber, const QString &first, const QString &last);
    // The field a refused copy selects.
    static QString goodsField(); // "Edit6"

    // Books the rental in one transaction: the member and the package checked again (the
    // package still valid and its count as the lookup saw it), each copy only while "待租",
    // the loan rows "包月" due today + the period, the package's count raised by the lines, the
    // log row. A copy taken or a package changed meanwhile refuses the whole booking.
    void bookRental(const PackageMember &member, const PackageBasket &basket, const QString &operatorName);
    static QString changedMessage(); // the package changed since the lookup
    static devices::Receipt rentalReceipt(const devices::ReceiptFrame &session, const members::Member &member,
                                          const PackageBasket &basket, const QString &operatorName);

    // Every open loan of the member, ticked, with its overdue rent as of `today`: the loan's
    // daily overdue rent times the days past the due date (no rest days). None: Refusal
    // "该会员还没有租借商品！" (warning, then reset).
    PackageReturnBasket loansOf(const members::Member &member, const QDate &today);
    // Books the ticked lines in one transaction: the member and the package checked again,
    // each loan removed (it must still be open), the history row with the overdue rent and the
    // way paid, the copy back to "待租", the total taken from the card when paid so, the log
    // row. A loan returned meanwhile refuses the whole booking.
    // A copy whose title is reserved is held for the oldest reservation (the holds made).
    QList<Hold> bookReturn(const PackageMember &member, const PackageReturnBasket &basket, counter::PayChoice pay,
                           const QString &operatorName);
    static devices::Receipt returnReceipt(const devices::ReceiptFrame &session, const members::Member &member,
                                          const PackageReturnBasket &basket, const QString &operatorName,
                                          const QList<Hold> &holds = {});
    // The days a copy returned for a reservation is held (the rental settings).
    void setHoldDays(int days) { m_holdDays = days; }


    // ---- The package list
    // Every package with its member's name and type; with `expiredOnly` those that ended
    // before `today`. Ordered by card number.
    static GridQuery listQuery(bool expiredOnly, const QDate &today);
    // The packages that start on `day` (opened that day).
    static GridQuery openedOnQuery(const QDate &day);
    // Loans still out on this card.
    int loansOut(const QString &card);
    // Deletes the package (no money is refunded) and logs "取消包月". Needs the right
    // 删除包月会员. Loans still out stay; they come back through the member return.
    void cancel(const QString &card, const OperatorSession &session);
    // Deletes every package that ended before `today` and logs "删除到期包月"; the same right.
    // Returns the number deleted.
    int deleteExpired(const QDate &today, const OperatorSession &session);
    static QString noRightMessage(); // "您没有取消包月会员记录的权限！"

private:
    // The package row of the card; none is refused as the lookup refuses it.
    Package packageOf(const QString &card);
    // Holds the member row and checks member and package again, refused as the lookup refuses.
    void recheck(const QString &card, bool forRental);

    Db &m_db;
    int m_holdDays = Reservations::defaultHoldDays;
};

} // namespace lanxi::rental
