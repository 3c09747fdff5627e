#pragma once
// The member counters' admission (members::MemberAdmission with their texts): the card of a
// monthly-package member, an unknown card and a lost card are refused; the password flags, the
// card's expiry, the minimum balance and the points divisor.

#include "members/MemberLookup.h"

#include <QDate>
#include <QString>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::counter {

// The flags of 会员密码功能.
enum class PasswordFunction { Sale, Rental, Return }; // 会员销售, 会员租赁, 会员归还

namespace MemberCheck {

QString monthlyMessage();  // "该会员是包月用户，请在|包月租还|里进行操作！"
QString notFoundMessage(); // "没有找到该会员，请检查会员卡号输入是否正确！"
QString lostMessage();     // "卡号已经挂失，不能操作！" (after the card number)

// The object name of the card field of every member counter (the member box's Edit1): the
// field a refused lookup selects.
QString cardField();

// The member with this card (trimmed) and its type. Throws Refusal: a card of 包月会员
// (error, card field), no member or no member type (error, card field), a lost card (error,
// then reset).
members::Member find(Db &db, const QString &card);

// Inside a booking's transaction: holds the member's row until the commit and checks again what
// the lookup checked, refusing with the lookup's texts: the member still exists (a returned card
// is gone), the card is not a package card and is not lost, and, with `balanceRule`, the balance
// is not below the type's minimum.
void recheck(Db &db, const QString &card, bool balanceRule);
QString belowMinimumMessage(); // "会员卡内金额低于最低限额，请充值！"

// True when the operation asks for the member's password.
bool passwordRequired(Db &db, PasswordFunction function);
// The trimmed entry equals the stored password; a member without a password passes with an
// empty entry.
bool passwordMatches(const members::Member &member, const QString &typed);

// 有无期限 is "有" and 截止日期 lies before today.
bool isExpired(const members::Member &member, const QDate &today);
// 卡内金额 below the type's 最低金额 (a missing value counts as 0).
bool belowMinimum(const members::Member &member);

// 消费金额 integer-divided by 积分数 of the member's type: 消费金额 as whole yuan (0 when
// missing), 积分数 1 when missing; 0 when the division fails or the divisor is not positive.
// 0 means no points.
int pointsDivisor(Db &db, const QString &memberType);

} // namespace MemberCheck
} // namespace lanxi::counter
