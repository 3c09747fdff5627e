#pragma once
// The ways a counter customer pays, with the words the rows and receipts carry.

#include <QString>

namespace counter {

enum class PayChoice {
    Card,     // "卡内扣除"
    Cash,     // "现金支付"
    Debt,     // "欠帐"
    OnReturn, // "归还时付款": a loan is paid when it comes back
};
QString payWord(PayChoice pay);

} // namespace counter
