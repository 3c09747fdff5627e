#pragma once
// The logged-in operator and the settings every window reads. Filled by the login window.

#include <QSet>
#include <QString>
#include <QVariantMap>
#include <vector>

namespace lanxi { inline namespace core { class InitSettings; } }

namespace lanxi { inline namespace core {

struct OperatorSession {
    QString operatorName;
    bool loginOk = false;

    // Settings read from init_ini.ini each time the login window is shown.
    QString UserName;
    bool Lend = true;
    bool Sell = true;
    bool CheckYes = false;
    int ListNum = 1;
    QString PrintTitle;
    QString PrintEnd1;
    QString PrintEnd2;
    QString PrintPost;
    QString pathstr;
    bool IsOpenCard = false;

    // Rights consulted inside windows; all true until a login sets them from the operator's row.
    bool 更改库存 = true;
    bool 允许免单 = true;
    bool 本月帐单汇总 = true;
    bool 删除会员 = true;
    bool 修改会员资料 = true;
    bool 删除包月会员 = true;
    bool 删除销售库存 = true;
    bool 修改销售库存 = true;
    bool 删除租赁库存 = true;
    bool 修改租赁库存 = true;

    // Main window menu items (by caption) and tool buttons (by caption) the operator may not use.
    QSet<QString> disabledMenuItems;
    QSet<QString> disabledToolButtons;

    void resetRights();
    void readSettings(const InitSettings &init);
    // Applies the right columns of the operator's 管理员 row: a false right disables its items
    // or clears its session field. Rights only ever disable.
    void applyRights(const QVariantMap &operatorRow);

    bool menuItemAllowed(const QString &caption) const { return !disabledMenuItems.contains(caption); }
    bool toolButtonAllowed(const QString &caption) const { return !disabledToolButtons.contains(caption); }
};

// What one right column governs.
struct RightRule {
    const char *column;
    std::vector<const char *> menuItems;
    std::vector<const char *> toolButtons;
    bool OperatorSession::*sessionField;
};

// The rights of 管理员 in the order they are applied at login.
const std::vector<RightRule> &rightRules();

} } // namespace lanxi::core
