#pragma once
// Member sale: the member looked up by card, the member discount of a goods type, and the
// booking of a sale in one transaction (sale rows, stock, card, upgrade, points, log row),
// with its receipt.

#include "counter/Payment.h"
#include "devices/Receipt.h"
#include "members/MemberLookup.h"
#include "sales/SaleEngine.h"

#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::devices { struct ReceiptFrame; }

namespace lanxi::sales {

// What a booked member sale changed besides the rows.
struct MemberSaleResult {
    int pointsEarned = 0;
    std::optional<QString> upgradedTo; // the new member type
};

// The figures of the receipt as the window shows them.
struct MemberSaleFigures {
    QString memberDiscount; // "折扣" of the member box
    QString paid = QStringLiteral("0");
    QString change = QStringLiteral("0");
    int pointsAfter = 0;    // points read at the lookup plus those earned
    Money balanceBefore;    // the balance shown before the sale
};

class MemberSale {
public:
    explicit MemberSale(Db &db);

    static QString notFoundMessage(); // "没有找到该会员！请检查会员卡号是否输入正确！"
    // The member with this card; refuses an unknown card (or one without a member type) and a
    // lost card (card + "卡号已经挂失，不能操作！", then the window is cleared).
    members::Member findMember(const QString &card);
    // 会员折扣 of 会员设置 for the member type and goods type; 1 when there is none.
    Money memberDiscount(const QString &memberType, const QString &goodsType);

    // Points for a total: the total divided by the unit, cut to a whole number; 0 when the unit is 0.
    static int pointsFor(Money total, int unit);

    // Books the sale in one transaction: the member row locked and checked again (still there,
    // not lost, not below the minimum), one 会员销售 row per line and the stock lowered while it
    // lasts, the card charged with the exact total (card payment), the upgrade rule of the
    // member's type applied to the sum of all their sales, the points added, the log row
    // "会员销售". A refusal leaves nothing behind.
    MemberSaleResult book(const members::Member &member, const SaleBasket &basket, counter::PayChoice pay,
                          int pointsUnit, const QString &operatorName);

    static devices::Receipt receipt(const devices::ReceiptFrame &session, const members::Member &member,
                                    const SaleBasket &basket, counter::PayChoice pay, const MemberSaleFigures &figures,
                                    const QString &operatorName);

private:
    Db &m_db;
};

} // namespace lanxi::sales
