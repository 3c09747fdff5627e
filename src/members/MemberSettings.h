#pragma once
// The member parameters: the member password functions, the member type upgrade rules, the
// minimum card balance and the points setting. The checks of what an operator typed and the
// writes; the windows only gather and show.

#include "core/ListTable.h"

#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>

class Db;
class InitSettings;

namespace MemberSettings {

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

// ---- Member type upgrade rules (会员升级) ----------------------------------------------------

using Texts = QMap<QString, QString>; // typed text by column: 升级前类型, 升级后类型, 金额标准
std::optional<Refusal> checkUpgradeRule(const Texts &texts);
QVariantMap upgradeRuleRow(const Texts &texts);
// The list's order; within one type it is the order in which the upgrade rule takes the rules.
QString upgradeRuleOrder();

// ---- Minimum card balance for a monthly package ([setcard] cardmoney) ------------------------

// Refuses an empty box ("请输入金额!") and one that is not a number (warnings on "Edit1");
// writes the number.
void saveCardMoney(InitSettings &init, const QString &typed);
// The value as the window shows it ("0", "12.5").
QString cardMoneyText(const InitSettings &init);

// ---- Points setting ([SetMoney] PerMoney, PerFen) --------------------------------------------

// Refuses an empty box ("信息填写不完整！") and one that is not a whole number not below zero
// (warnings on "Edit1", on "Edit2" once PerMoney is a whole number); writes both numbers.
void savePoints(InitSettings &init, const QString &perMoney, const QString &perFen);

} // namespace MemberSettings
