#pragma once
// May this card be used now: the one admission of a member at the counters and the account
// operations. The lookup finds the member and refuses what the counter refuses, with the
// counter's own refusals; a booking checks the same again inside its transaction, holding the
// member's row until the commit (Dialect::lockRows), so that a top-up, charge, loss report or
// card return on another counter waits for the booking or is seen by it.

#include "core/Money.h"
#include "core/Refusal.h"
#include "members/MemberLookup.h"

#include <QDate>
#include <QString>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::members {

// The member's row as a booking's re-check read it, held until the commit.
struct HeldMember {
    QString type;  // 会员类型
    Money balance; // 卡内金额
};

// The rules of one counter, each with the refusal it gives there (text, box, field, what the
// window does then). A rule without its refusal does not apply.
struct MemberAdmission {
    // No member with the card; with `typeRequired` also a member whose type has no row.
    Refusal notFound;
    bool typeRequired = true;
    // A card of a monthly-package member (包月会员); or, with `packageRequired`, a card
    // without a package, refused as not found.
    std::optional<Refusal> packageCard;
    bool packageRequired = false;
    // A card reported lost: the card number followed by this refusal's text.
    std::optional<Refusal> lost;
    // Checked by the re-check only (a lookup leaves it to the window): the balance below the
    // member type's minimum.
    std::optional<Refusal> belowMinimum;

    // The member with this card (blanks around it ignored), refused in this order: package,
    // not found, lost.
    Member find(Db &db, const QString &card) const;
    // Inside a booking's transaction: holds the member's row until the commit, then checks
    // again in this order: the member still exists (a returned card is gone), package, member
    // type, lost, minimum balance.
    HeldMember recheck(Db &db, const QString &card) const;
};

// 有无期限 is "有" and 截止日期 lies before today.
bool isExpired(const Member &member, const QDate &today);
// 卡内金额 below the type's 最低金额 (a missing value counts as 0).
bool balanceBelowMinimum(const Member &member);

} // namespace lanxi::members
