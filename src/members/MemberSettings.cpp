/*
 * Reads and writes the member parameters kept in the database: the three flags of the single
 * 会员密码功能 row, and the check and row building for one member type upgrade rule. savePasswordFlags
 * updates first and inserts only when the update changed nothing, both inside one transaction.
 * upgradeRuleRow stores a null 金额标准 for text that amountOf cannot read, so checkUpgradeRule has to
 * pass before its row is written.
 */
#include "members/MemberSettings.h"
#include "core/Db.h"
#include "core/Refusal.h"
#include "core/SettingsInput.h"

namespace lanxi::members {

namespace MemberSettings {

using namespace SettingsInput;

// ---- Member password functions -----------------------------------------------------------------

PasswordFlags passwordFlags(Db &db)
{
    const auto row = db.row(QStringLiteral(R"(select "会员销售", "会员租赁", "会员归还" from "会员密码功能")"));
    // With no row yet, every flag keeps the struct's default of false.
    if (!row)
        return {};
    return {row->value(QStringLiteral("会员销售")).toBool(), row->value(QStringLiteral("会员租赁")).toBool(), row->value(QStringLiteral("会员归还")).toBool()};
}

void savePasswordFlags(Db &db, const PasswordFlags &flags)
{
    const QVariantList values = {flags.sale, flags.rental, flags.giveBack};
    Transaction tx(db);
    // The update has no where clause, so it sets whatever rows exist. When it changes none, the
    // table is empty and the row is added in the same transaction.
    if (db.execCount(QStringLiteral(R"(update "会员密码功能" set "会员销售" = ?, "会员租赁" = ?, "会员归还" = ?)"), values) == 0)
        db.exec(QStringLiteral(R"(insert into "会员密码功能" ("会员销售", "会员租赁", "会员归还") values (?, ?, ?))"), values);
    tx.commit();
}

// ---- Member type upgrade rules -----------------------------------------------------------------

std::optional<Refusal> checkUpgradeRule(const Texts &texts)
{
    const QString before = texts.value(QStringLiteral("升级前类型")).trimmed();
    const QString after = texts.value(QStringLiteral("升级后类型")).trimmed();
    const QString amount = texts.value(QStringLiteral("金额标准")).trimmed();
    if (before.isEmpty() || after.isEmpty() || amount.isEmpty()) {
        // The refusal names the first blank box in the order checked. For example, with 升级前类型
        // filled and both others blank, it names 升级后类型.
        const QString field = before.isEmpty() ? QStringLiteral("升级前类型") : after.isEmpty() ? QStringLiteral("升级后类型") : QStringLiteral("金额标准");
        return Refusal(QStringLiteral("所有信息必须填写！"), Refusal::Box::Error, field);
    }
    // Both names are compared after trimming, so "金卡 " and "金卡" count as the same type.
    if (before == after)
        return Refusal(QStringLiteral("升级类型不能与原类型相同！"), Refusal::Box::Error, QStringLiteral("升级后类型"));
    if (!amountOf(amount))
        return Refusal(QStringLiteral("金额标准必须是不小于0的数字！"), Refusal::Box::Error, QStringLiteral("金额标准"));
    return std::nullopt;
}

QVariantMap upgradeRuleRow(const Texts &texts)
{
    const auto amount = amountOf(texts.value(QStringLiteral("金额标准")));
    return {{QStringLiteral("升级前类型"), texts.value(QStringLiteral("升级前类型")).trimmed()},
            {QStringLiteral("升级后类型"), texts.value(QStringLiteral("升级后类型")).trimmed()},
            {QStringLiteral("金额标准"), amount ? amount->toVariant() : QVariant()}};
}

QString upgradeRuleOrder()
{
    // Sorting by before-type, then amount, then after-type puts each type's rules with the lowest
    // 金额标准 first.
    return QStringLiteral(R"("升级前类型", "金额标准", "升级后类型")");
}

} // namespace MemberSettings

} // namespace lanxi::members
