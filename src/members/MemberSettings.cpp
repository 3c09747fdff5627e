#include "members/MemberSettings.h"
#include "core/Db.h"
#include "core/Refusal.h"
#include "core/SettingsInput.h"
#include "core/Utf8.h"

namespace MemberSettings {

using namespace SettingsInput;

// ---- Member password functions -----------------------------------------------------------------

PasswordFlags passwordFlags(Db &db)
{
    const auto row = db.row(S(R"(select "会员销售", "会员租赁", "会员归还" from "会员密码功能")"));
    if (!row)
        return {};
    return {row->value(S("会员销售")).toBool(), row->value(S("会员租赁")).toBool(), row->value(S("会员归还")).toBool()};
}

void savePasswordFlags(Db &db, const PasswordFlags &flags)
{
    const QVariantList values = {flags.sale, flags.rental, flags.giveBack};
    Transaction tx(db);
    if (db.execCount(S(R"(update "会员密码功能" set "会员销售" = ?, "会员租赁" = ?, "会员归还" = ?)"), values) == 0)
        db.exec(S(R"(insert into "会员密码功能" ("会员销售", "会员租赁", "会员归还") values (?, ?, ?))"), values);
    tx.commit();
}

// ---- Member type upgrade rules -----------------------------------------------------------------

std::optional<Refusal> checkUpgradeRule(const Texts &texts)
{
    const QString before = texts.value(S("升级前类型")).trimmed();
    const QString after = texts.value(S("升级后类型")).trimmed();
    const QString amount = texts.value(S("金额标准")).trimmed();
    if (before.isEmpty() || after.isEmpty() || amount.isEmpty()) {
        const QString field = before.isEmpty() ? S("升级前类型") : after.isEmpty() ? S("升级后类型") : S("金额标准");
        return Refusal(S("所有信息必须填写！"), Refusal::Box::Error, field);
    }
    if (before == after)
        return Refusal(S("升级类型不能与原类型相同！"), Refusal::Box::Error, S("升级后类型"));
    if (!amountOf(amount))
        return Refusal(S("金额标准必须是不小于0的数字！"), Refusal::Box::Error, S("金额标准"));
    return std::nullopt;
}

QVariantMap upgradeRuleRow(const Texts &texts)
{
    const auto amount = amountOf(texts.value(S("金额标准")));
    return {{S("升级前类型"), texts.value(S("升级前类型")).trimmed()},
            {S("升级后类型"), texts.value(S("升级后类型")).trimmed()},
            {S("金额标准"), amount ? amount->toVariant() : QVariant()}};
}

QString upgradeRuleOrder()
{
    return S(R"("升级前类型", "金额标准", "升级后类型")");
}

} // namespace MemberSettings
