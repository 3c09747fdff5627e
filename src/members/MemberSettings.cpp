#include "members/MemberSettings.h"
#include "core/Db.h"
#include "core/InitSettings.h"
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

// ---- Minimum card balance ----------------------------------------------------------------------

void saveCardMoney(InitSettings &init, const QString &typed)
{
    if (blank(typed))
        throw Refusal(S("请输入金额!"), Refusal::Box::Warning, S("Edit1"));
    const auto m = Money::parse(typed.trimmed());
    if (!m)
        throw Refusal(S("金额必须是数字！"), Refusal::Box::Warning, S("Edit1"));
    written(init.setCardmoney(*m), init);
}

QString cardMoneyText(const InitSettings &init)
{
    return init.cardmoney().plainText();
}

// ---- Points setting ----------------------------------------------------------------------------

void savePoints(InitSettings &init, const QString &perMoney, const QString &perFen)
{
    const auto money = wholeOf(perMoney);
    const auto points = wholeOf(perFen);
    // The focus goes to the points box once the amount box holds a whole number.
    const QString field = money ? S("Edit2") : S("Edit1");
    if (blank(perMoney) || blank(perFen))
        throw Refusal(S("信息填写不完整！"), Refusal::Box::Warning, field);
    if (!money || !points)
        throw Refusal(S("积分点数必须是不小于0的整数！"), Refusal::Box::Warning, field);
    written(init.setPerMoney(*money), init);
    written(init.setPerFen(*points), init);
}

} // namespace MemberSettings
