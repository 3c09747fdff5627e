#pragma once
// The operations on a member's account: top-up with bonus, card return, loss report and its
// lifting, direct charges, member passwords, and the clearing and deleting that the member
// list offers. Each booking is one transaction with its log row, on the member that the
// window looked up (its card number), with balances changed relatively.

#include "core/Money.h"
#include "members/MemberLookup.h"
#include "core/Refusal.h"

#include <QString>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { struct OperatorSession; } }

namespace lanxi::members {

// What a top-up adds.
struct TopUp {
    Money amount; // 充值金额
    Money bonus;  // 奖励金额
    int points = 0; // 奖励积分
};

// The member row after a booking.
struct Booked {
    Money balance; // 卡内金额 as stored after the booking
    int points = 0;
};

class MemberAccounts {
public:
    MemberAccounts(Db &db, const OperatorSession &session);

    static QString notFoundMessage();       // the top-up and card return lookup
    static QString chargeNotFoundMessage(); // the charge lookup
    static QString lostMessage(const QString &card);
    static QString openLoansMessage();
    static QString noRightMessage();

    // The three typed amounts of a top-up: blank, not a number or below zero is refused.
    static std::optional<Refusal> parseTopUp(const QString &amount, const QString &bonus, const QString &points,
                                             TopUp &out);
    // Adds amount + bonus to the balance and the points to the member's points, books the
    // 会员充值 row and logs "会员充值". A card that no longer exists is refused.
    Booked topUp(const Member &member, const TopUp &topUp);

    bool hasOpenLoans(const QString &card);
    // Books the 会员退卡 row with the stored balance, deletes the member and the member's
    // return history, logs "会员退卡". Refused while the member has goods on loan. Returns the
    // amount paid out.
    Money returnCard(const Member &member);

    // The member a charge may be booked on: not found (also when the member type has no row)
    // or reported lost gives the refusal.
    std::optional<Member> findForCharge(const QString &card, std::optional<Refusal> *refusal);
    // The trimmed entry equals the stored password.
    static bool passwordMatches(const Member &member, const QString &typed);
    // The typed charge: blank, not a number or negative is refused.
    static std::optional<Refusal> parseCharge(const QString &amount, Money &out);
    // Books the 会员扣费 row and takes the amount from the balance; logs "会员扣费". Refused
    // when the member is gone or was reported lost meanwhile.
    Booked charge(const Member &member, const Money &amount);

    // Sets 状态 "挂失" or "正常"; logs "会员挂失" or "解除挂失".
    void setLost(const QString &card, bool lost);

    // The password window: card and new password, confirmation, member found; stores the
    // trimmed new password and logs "会员密码设置". `oldPassword` (changing) must equal the
    // stored password as typed; logs "会员密码修改" then. Fields: "card", "old", "confirm".
    std::optional<Refusal> setPassword(const QString &card, const QString &newPassword, const QString &confirmation);
    std::optional<Refusal> changePassword(const QString &card, const QString &oldPassword, const QString &newPassword,
                                          const QString &confirmation);

    // "数据清零" of the member list: every member's points, debts or balance set to 0. Needs the
    // right 数据初始化; logs the command's name.
    enum class ClearField { Points, Debts, Balances };
    void clearAll(ClearField field);
    static QString clearQuestion(ClearField field); // "是否确定会员积分清零？", ...

    // "删除会员记录": needs the right 删除会员; refused while the member has goods on loan.
    // Refuses deleting a member who is unknown or has copies on loan (asked before the delete
    // question, and again inside the delete).
    void checkDeletable(const QString &card);
    void deleteMember(const QString &card);

private:
    std::optional<Refusal> storePassword(const QString &card, const std::optional<QString> &oldPassword,
                                         const QString &newPassword, const QString &confirmation);
    Db &m_db;
    const OperatorSession &m_session;
};

} // namespace lanxi::members
