#pragma once
// The member parameters kept in the database: the member password functions and the member type
// upgrade rules. The checks of what an operator typed and the writes; the windows only gather
// and show. (The minimum card balance and the points setting are profile keys, core/SettingKeys.h.)

#include "core/ListTable.h"

#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::members {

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

} // namespace MemberSettings

} // namespace lanxi::members
