#pragma once
// The receipts of member registration and the member account operations. Each is printed
// after its rows are stored; the date lines carry the clock's current moment.

#include "core/Money.h"
#include "devices/Receipt.h"

#include <QString>

namespace lanxi::members {

// Who and what a receipt names.
struct ReceiptMember {
    QString card;
    QString name;
    QString type;
};

// "操作类型: 会员开户"; `balance` is the 可用金额 (卡内金额) of the new member.
devices::Receipt openingReceipt(const QString &title, const ReceiptMember &m, const Money &balance,
                                const QString &operatorName);
// "操作类型: 会员充值"; `newBalance` is the balance after the top-up.
devices::Receipt topUpReceipt(const QString &title, const ReceiptMember &m, const Money &amount, const Money &bonus,
                              int points, const Money &newBalance, const QString &operatorName);
// "操作类型: 会员退卡"; `paid` is the balance paid out.
devices::Receipt returnCardReceipt(const QString &title, const ReceiptMember &m, const Money &paid,
                                   const QString &operatorName);
// "操作类型: 会员扣费"; `remaining` is the balance after the charge.
devices::Receipt chargeReceipt(const QString &title, const ReceiptMember &m, const Money &amount,
                               const Money &remaining, const QString &operatorName);

} // namespace lanxi::members
