#include "core/ShopSettings.h"
#include "core/Utf8.h"
#include "core/InitSettings.h"
#include "core/Refusal.h"
#include "core/Db.h"

#include <QDir>

namespace {

void written(bool ok, const InitSettings &init)
{
    if (!ok)
        throw Refusal(init.profile().writeFailure(S("无法写入配置文件：")));
}

// A whole number of the column's range, not below zero; nullopt otherwise.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

} // namespace

namespace ShopSettings {

void saveShopInfo(InitSettings &init, const ShopInfo &info)
{
    if (info.userName.trimmed().isEmpty() || info.manager.trimmed().isEmpty())
        throw Refusal(S("店铺名称和负责人不能为空！"));
    // Both texts checked before either is written, so a refusal saves nothing.
    for (const auto &[text, field] : {std::pair{info.userName, "Edit1"}, std::pair{info.manager, "Edit2"}})
        if (const QString why = Profile::refusalFor(text); !why.isEmpty())
            throw Refusal(why, Refusal::Box::Error, QString::fromLatin1(field));
    written(init.setUserName(info.userName), init);
    written(init.setManager(info.manager), init);
    written(init.setSell(info.sell), init);
    written(init.setLend(info.lend), init);
}

int checkListNum(const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        throw Refusal(S("数量不能为空！"), Refusal::Box::Error, S("Edit1"));
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        throw Refusal(S("数量必须是整数！"), Refusal::Box::Error, S("Edit1"));
    return n;
}

void saveStockAlarm(InitSettings &init, bool showAtStart, bool dontShow, const QString &typedListNum)
{
    const int n = checkListNum(typedListNum);
    written(init.setCheckYes(showAtStart), init);
    written(init.setCheckNo(dontShow), init);
    written(init.setListNum(n), init);
}

GridQuery lowStockQuery(int threshold)
{
    GridQuery q;
    q.sql = S(R"(select * from "销售商品" where "库存总量" <= ?)");
    q.params = {threshold};
    q.orderBy = S(R"("商品编号")");
    q.tieBreak = S(R"("id")");
    return q;
}

} // namespace ShopSettings

std::optional<GoodsNumbering::Settings> GoodsNumbering::read(Db &db)
{
    const auto row = db.row(S(R"(select "宽度", "值" from "系统信息")"));
    if (!row)
        return std::nullopt;
    const auto width = wholeNumber(row->value(S("宽度")).toString());
    const auto value = wholeNumber(row->value(S("值")).toString());
    if (!width || !value)
        return std::nullopt;
    return Settings{*width, *value};
}

void GoodsNumbering::save(Db &db, const QString &widthText, const QString &valueText)
{
    const auto refuse = [](const QString &message, const char *field) {
        return Refusal(message, Refusal::Box::Warning, S(field), Refusal::Then::Stay, S("提示"));
    };
    if (widthText.trimmed().isEmpty() || valueText.trimmed().isEmpty())
        throw refuse(S("请把信息填写完整！"), widthText.trimmed().isEmpty() ? "Edit1" : "Edit2");
    const auto width = wholeNumber(widthText);
    const auto value = wholeNumber(valueText);
    if (!width || !value)
        throw refuse(S("编号宽度和编号数值必须是不小于0的整数！"), "Edit1");
    if (*width > maxWidth())
        throw refuse(S("编号宽度不能大于%1！").arg(maxWidth()), "Edit1");
    Transaction tx(db);
    if (db.execCount(S(R"(update "系统信息" set "宽度" = ?, "值" = ?)"), {*width, *value}) == 0)
        db.exec(S(R"(insert into "系统信息" ("宽度", "值") values (?, ?))"), {*width, *value});
    tx.commit();
}

QString GoodsNumbering::format(int width, qint64 value)
{
    const QString digits = QString::number(value);
    return digits.size() >= width ? digits : QString(width - digits.size(), QLatin1Char('0')) + digits;
}

std::optional<QString> GoodsNumbering::nextNumber(Db &db)
{
    const auto s = read(db);
    if (!s)
        return std::nullopt;
    return format(s->width, s->value);
}

void GoodsNumbering::advance(Db &db)
{
    db.exec(S(R"(update "系统信息" set "值" = "值" + 1)"));
}
