/*
 * Keeps the goods-numbering row of 系统信息 and builds the low-stock query. save() checks both texts
 * before it updates or inserts in one transaction. nextNumber() only formats the stored value, and
 * only advance() raises it by one.
 */
#include "core/ShopSettings.h"
#include "core/Utf8.h"
#include "core/Refusal.h"
#include "core/Db.h"

#include <QDir>

namespace lanxi { inline namespace core {

namespace {

// A whole number of the column's range, not below zero; nullopt otherwise.
std::optional<int> wholeNumber(const QString &text)
{
    // " 12 " gives 12, while "-1", "1.5" or a number beyond int give nullopt.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

} // namespace

namespace ShopSettings {

GridQuery lowStockQuery(int threshold)
{
    GridQuery q;
    // A threshold of 5 lists the goods with a stock of 5 or less.
    q.sql = QStringLiteral(R"(select * from "销售商品" where "库存总量" <= ?)");
    q.params = {threshold};
    q.orderBy = QStringLiteral(R"("商品编号")");
    q.tieBreak = QStringLiteral(R"("id")");
    return q;
}

} // namespace ShopSettings

std::optional<GoodsNumbering::Settings> GoodsNumbering::read(Db &db)
{
    const auto row = db.row(QStringLiteral(R"(select "宽度", "值" from "系统信息")"));
    if (!row)
        return std::nullopt;
    const auto width = wholeNumber(row->value(QStringLiteral("宽度")).toString());
    const auto value = wholeNumber(row->value(QStringLiteral("值")).toString());
    if (!width || !value)
        return std::nullopt;
    return Settings{*width, *value};
}

void GoodsNumbering::save(Db &db, const QString &widthText, const QString &valueText)
{
    const auto refuse = [](const QString &message, const char *field) {
        return Refusal(message, Refusal::Box::Warning, S(field), Refusal::Then::Stay, QStringLiteral("提示"));
    };
    // Blank boxes are checked first so that focus lands on the blank one, or on Edit1 when both
    // are blank.
    if (widthText.trimmed().isEmpty() || valueText.trimmed().isEmpty())
        throw refuse(QStringLiteral("请把信息填写完整！"), widthText.trimmed().isEmpty() ? "Edit1" : "Edit2");
    const auto width = wholeNumber(widthText);
    const auto value = wholeNumber(valueText);
    if (!width || !value)
        throw refuse(QStringLiteral("编号宽度和编号数值必须是不小于0的整数！"), "Edit1");
    if (*width > maxWidth())
        throw refuse(QStringLiteral("编号宽度不能大于%1！").arg(maxWidth()), "Edit1");
    Transaction tx(db);
    // When no row is updated the table is empty, so one row is inserted. The transaction keeps a
    // failing write from leaving either change.
    if (db.execCount(QStringLiteral(R"(update "系统信息" set "宽度" = ?, "值" = ?)"), {*width, *value}) == 0)
        db.exec(QStringLiteral(R"(insert into "系统信息" ("宽度", "值") values (?, ?))"), {*width, *value});
    tx.commit();
}

QString GoodsNumbering::format(int width, qint64 value)
{
    const QString digits = QString::number(value);
    // format(5, 42) gives "00042", while format(2, 123) stays "123" and is never cut.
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
    db.exec(QStringLiteral(R"(update "系统信息" set "值" = "值" + 1)"));
}

} } // namespace lanxi::core
