#pragma once
// The rental terms: the terms of a (member type, goods type) pair in 会员设置 and the rest days.
// The checks of what an operator typed and the writes; the windows only gather and show.
// (The rent mode is a profile key, core/SettingKeys.h, read by RentRules.)

#include "core/Refusal.h"
#include "core/Money.h"
#include "core/ListTable.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::rental {

namespace RentalTerms {

// ---- Terms of a pair (会员设置) -------------------------------------------------------------

// The terms as numbers, for the counters.
struct Terms {
    QString memberType;
    QString goodsType;
    bool fixedRent = true;          // isZcBai
    Money dailyRent;                // 每天租金
    Money rentPercent;              // 价格百分比
    bool fixedOverdue = true;       // isZcChaoBai
    Money overdueRent;              // 超期租金
    Money overduePercent;           // 超期价格百分比
    bool fixedMonthlyOverdue = true; // isBaoChaoBai
    Money monthlyOverdueRent;       // 包月超期租金
    Money monthlyPercent;           // 包月价格百分比
    int loanDays = 0;               // 租借期限
    int monthlyDays = 0;            // 包月期限
    QString allowed;                // 允许租借: "是" or "否"
    Money discount = Money::fromYuan(1); // 会员折扣

    bool mayRent() const { return allowed == QStringLiteral("是"); }
    // The daily rates by the rate rule for a copy of this price.
    Money dailyRate(Money price) const;
    Money overdueRate(Money price) const;
    Money monthlyOverdueRate(Money price) const;
};

// The row of the pair, or nullopt when the member type may not rent the goods type at all.
std::optional<Terms> find(Db &db, const QString &memberType, const QString &goodsType);
// 会员折扣 of the pair; 1 when there is no row.
Money memberDiscount(Db &db, const QString &memberType, const QString &goodsType);

// The terms as the window shows and takes them: one text per field.
struct TermsInput {
    QString memberType;
    QString goodsType;
    QString discount = QStringLiteral("1"); // Edit9
    bool fixedRent = true;                  // 输入每日租金 chosen, else 输入价格百分比
    QString dailyRent = QStringLiteral("0"); // Edit2
    QString rentPercent = QStringLiteral("0"); // Edit3
    bool fixedOverdue = true;
    QString overdueRent = QStringLiteral("0"); // Edit5
    QString overduePercent = QStringLiteral("0"); // Edit6
    bool fixedMonthlyOverdue = true;
    QString monthlyOverdueRent = QStringLiteral("0"); // Edit7
    QString monthlyPercent = QStringLiteral("0"); // Edit8
    QString loanDays = QStringLiteral("0");  // Edit4
    QString monthlyDays = QStringLiteral("0"); // Edit1
    QString allowed;                         // ComboBox1: "是", "否" or blank
};

// What the window shows for a pair. Without a row: every number "0", the discount "1", the
// permission blank, and found false (the choices then stay as they were). A stored value that
// cannot be shown shows "0" (the discount "1", the permission blank).
struct ShownTerms {
    TermsInput input;
    bool found = false;
};
ShownTerms show(Db &db, const QString &memberType, const QString &goodsType);

// A refused save is a warning naming the control that gets the focus, with the box's caption
// when it is not the usual one.
// The checks of a save, in order; the first failure or nothing.
std::optional<Refusal> check(const TermsInput &input);
// Checks (throwing the Refusal) and writes the row of the pair, adding it when it is missing.
// Of each rent group the chosen side is written with its flag and the other side as 0.
void save(Db &db, const TermsInput &input);
// "[会员类型] 的 [商品类型] 商品类型参数设置完毕！"
QString savedMessage(const TermsInput &input);

// ---- What a new shop still lacks before members can rent -----------------------------------

// The first thing missing for a member of `memberType` to rent a copy of `goodsType` (either may
// be empty, which leaves out what depends on it): any goods type, the member type, any terms of
// the member type, the goods type, the terms of the pair. The refusal (a warning) says what to
// set and names the settings command as its remedy; nullopt when nothing is missing.
std::optional<Refusal> missingForRental(Db &db, const QString &memberType, const QString &goodsType = {});
// Only the member type: any member type, and this one (when not empty).
std::optional<Refusal> missingMemberType(Db &db, const QString &memberType);
// What a member counter found missing when the card names a member that the lookup did not
// find (its member type is not set up): the refusal of missingMemberType, or, for a rental,
// of missingForRental, on the card field; nullopt when the card names no member.
std::optional<Refusal> missingForMember(Db &db, const QString &card, bool rental, const QString &cardField);

// ---- Rest days (公休日) ----------------------------------------------------------------------

// Refuses an invalid date and a date that is already a rest day (other than `original`, the
// date of the row being changed).
std::optional<Refusal> checkRestDay(Db &db, const QDate &date, const std::optional<QDate> &original);
QVariantMap restDayRow(const QDate &date, const QString &note);
// The list's order: by date.
QString restDayOrder();

} // namespace RentalTerms

} // namespace lanxi::rental
