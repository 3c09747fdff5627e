#pragma once
// The ways a counter customer pays, with the words the rows and receipts carry.

#include "core/Money.h"

#include <QString>

namespace lanxi::counter {

enum class PayChoice {
    Card,     // "卡内扣除"
    Cash,     // "现金支付"
    Debt,     // "欠帐"
    OnReturn, // "归还时付款": a loan is paid when it comes back
};
QString payWord(PayChoice pay);

// A cash payment as the operator typed it at the confirmation. Blank or "0" means none was typed
// (no change is given). Anything else must be an amount that covers the total: not a number is
// refused with "'x'不是有效的数值！", an amount below the total with paidShortMessage(); both
// name `field`.
void checkCashPaid(const QString &paid, Money total, const QString &field);
QString paidShortMessage(); // "顾客支付金额不足，请重新输入！"
// The change shown for a typed payment: paid less total, never below 0; "0" while the payment is
// not typed, not a number or short.
Money changeFor(const QString &paid, Money total);

} // namespace lanxi::counter
