#pragma once
// The rental and member parameters: the terms of a (member type, goods type) pair in 会员设置,
// the rent mode, the rest days, the member password functions, the member sale price rule, the
// member type upgrade rules, the minimum card balance and the points setting. The checks of
// what an operator typed and the writes; the windows only gather and show.

#include "app/Operators.h"
#include "data/Money.h"
#include "ui/ListTable.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>

class Db;
class InitSettings;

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

// A refused save: the message, the control that gets the focus and the box's caption (empty:
// the usual caption). Every such box is a warning.
struct Refusal {
    QString message;
    QString field;
    QString caption;
};

class TermsRefused : public OperatorError {
public:
    explicit TermsRefused(Refusal r) : OperatorError(r.message), m_refusal(std::move(r)) {}
    const Refusal &refusal() const { return m_refusal; }

private:
    Refusal m_refusal;
};

// The checks of a save, in order; the first failure or nothing.
std::optional<Refusal> check(const TermsInput &input);
// Checks (throwing TermsRefused) and writes the row of the pair, adding it when it is missing.
// Of each rent group the chosen side is written with its flag and the other side as 0.
void save(Db &db, const TermsInput &input);
// "[会员类型] 的 [商品类型] 商品类型参数设置完毕！"
QString savedMessage(const TermsInput &input);

// ---- Rent mode ([RadioButton1]..[RadioButton4] Checked) --------------------------------------

struct RentMode {
    bool walkInOncePerPeriod = true; // RadioButton1, else RadioButton2
    bool memberOncePerPeriod = true; // RadioButton3, else RadioButton4
};
RentMode rentMode(const InitSettings &init);
// Writes all four keys. Throws OperatorError when the file cannot be written.
void saveRentMode(InitSettings &init, const RentMode &mode);

// ---- Rest days (公休日) ----------------------------------------------------------------------

// Refuses an invalid date and a date that is already a rest day (other than `original`, the
// date of the row being changed).
std::optional<ui::ListRefusal> checkRestDay(Db &db, const QDate &date, const std::optional<QDate> &original);
QVariantMap restDayRow(const QDate &date, const QString &note);
// The list's order: by date.
QString restDayOrder();

// ---- Member password functions (会员密码功能) ------------------------------------------------

struct PasswordFlags {
    bool sale = false;   // 会员销售
    bool rental = false; // 会员租赁
    bool giveBack = false; // 会员归还
};
// The one row; all false when it is missing.
PasswordFlags passwordFlags(Db &db);
// Writes the flags into the one row (adding it when it is missing).
void savePasswordFlags(Db &db, const PasswordFlags &flags);

// ---- Member sale price rule ([cusSell]) ------------------------------------------------------

enum class SalePriceRule {
    MemberPrice,        // cusPrice: the stored member price
    ListTimesDiscount,  // cusZhekou: list price times 会员折扣
    ListTimesSaleAndMemberDiscount, // lingZhekou: list price times 销售折扣 times 会员折扣
};
// The first key that is true in the order cusPrice, cusZhekou, lingZhekou; cusZhekou when none is.
SalePriceRule salePriceRule(const InitSettings &init);
// Writes the three keys, exactly one true. Throws OperatorError when the file cannot be written.
void saveSalePriceRule(InitSettings &init, SalePriceRule rule);

// ---- Member type upgrade rules (会员升级) ----------------------------------------------------

using Texts = QMap<QString, QString>; // typed text by column: 升级前类型, 升级后类型, 金额标准
std::optional<ui::ListRefusal> checkUpgradeRule(const Texts &texts);
QVariantMap upgradeRuleRow(const Texts &texts);
// The list's order; within one type it is the order in which the upgrade rule takes the rules.
QString upgradeRuleOrder();

// ---- Minimum card balance for a monthly package ([setcard] cardmoney) ------------------------

// Refuses an empty box ("请输入金额!") and one that is not a number; writes the number.
void saveCardMoney(InitSettings &init, const QString &typed);
// The value as the window shows it ("0", "12.5").
QString cardMoneyText(const InitSettings &init);

// ---- Points setting ([SetMoney] PerMoney, PerFen) --------------------------------------------

// Refuses an empty box ("信息填写不完整！") and one that is not a whole number not below zero;
// writes both numbers.
void savePoints(InitSettings &init, const QString &perMoney, const QString &perFen);

// Decimal text without trailing zeros: "0", "1.5", "12".
QString plainNumber(Money value);

} // namespace RentalTerms
