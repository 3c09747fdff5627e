#pragma once
// A member as the counters and account windows see it: the 会员管理 row with its type's terms.

#include "core/GridQuery.h"
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::members {

struct Member {
    QString card;          // 会员卡号
    QString name;          // 会员姓名
    QString type;          // 会员类型
    QString gender;        // 会员性别
    QString status;        // 状态: "正常" or "挂失"
    QString password;      // 密码 (never shown in grids, exports or logs)
    Money balance;         // 卡内金额
    Money debt;            // 欠帐金额
    Money openingAmount;   // 开户金额
    int points = 0;        // 会员积分
    QString hasExpiry;     // 有无期限: "无" or "有"
    QDate expiry;          // 截止日期
    QDate issued;          // 办卡日期

    // Terms of the member type (会员类型); typeFound is false when the type has no row.
    bool typeFound = false;
    int loanLimit = 0;        // 限借数量
    Money typeDiscount;       // 会员折扣
    Money minimumBalance;     // 最低金额
    Money pointsAmount;       // 消费金额
    int pointsPerAmount = 0;  // 积分数

    QVariantMap row;          // every column of 会员管理

    bool isLost() const { return status == QStringLiteral("挂失"); }
    // The member password as the counters compare it: blanks around the typed text ignored.
    bool passwordMatches(const QString &typed) const { return typed.trimmed() == password; }
};

// The member with this card number (blanks around it ignored), or nullopt.
std::optional<Member> findByCard(Db &db, const QString &card);

// Card numbers are stored and looked up trimmed.
QString normalizedCard(const QString &typed);

// The columns of 会员管理 that a list of members may read: all but 密码, quoted and separated by
// commas, for "select <list> from 会员管理".
QString shownColumns();

// The members (shown columns) whose 会员卡号 or 会员姓名 (`column`) is the value, by card number.
GridQuery membersWhere(const QString &column, const QString &value);

// A member's history under the member catalogue, with the member's name and the goods name:
// sales by id, rentals by 租出日期, returns by 归还日期 and 时间.
enum class MemberHistory { Sales, Rentals, Returns };
GridQuery historyQuery(MemberHistory history, const QString &card);

} // namespace lanxi::members
