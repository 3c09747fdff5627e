/*
 * Checks and maps the typed texts of the reference-list editors. Each check returns the first
 * Refusal it finds, with its message, box kind and column, or nullopt. goodsTypeRow converts the
 * same texts without checking them again, so it expects input that passed checkGoodsType. Amounts
 * go through Money::parse and blank boxes become null values. publishers builds a name-contains
 * query with the dialect's LIKE operator, and walkInTerms reads one goods type back as walk-in
 * rent terms.
 */
#include "goods/ReferenceLists.h"
#include "core/Utf8.h"
#include "core/Db.h"

namespace lanxi::goods {

namespace ReferenceLists {

namespace {

// Shared presence check: text of only spaces counts as blank. The column name is passed to the
// Refusal together with the message.
std::optional<Refusal> required(const Texts &texts, const char *column, const char *message, Refusal::Box kind)
{
    if (texts.value(S(column)).trimmed().isEmpty())
        return Refusal(S(message), kind, S(column));
    return std::nullopt;
}

// A blank box is an empty amount; anything else must be a number not below zero.
bool amountOk(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    const auto m = Money::parse(t);
    return m && !m->isNegative();
}

// A blank or unparsable text becomes a null value. Only blank text should reach this point,
// because checkGoodsType refuses unparsable amounts.
QVariant amount(const QString &text)
{
    const auto m = Money::parse(text.trimmed());
    return m ? m->toVariant() : QVariant();
}

// Only a truly empty string becomes null; other text is kept untrimmed, exactly as typed.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

std::optional<Refusal> checkGoodsType(const GoodsTypeInput &in)
{
    const Texts &t = in.texts;
    // The checks run in a fixed order and stop at the first failure: the name, then whether the
    // chosen box of each group has text, then the term, then the number form of each chosen box.
    // The box that is not chosen in a group is never looked at.
    if (auto r = required(t, "类型名称", "类型名称必须填写！", Refusal::Box::Error))
        return r;
    // The raw text is tested: a blank passes.
    if (in.directRent && t.value(QStringLiteral("每天租金")).isEmpty())
        return Refusal(QStringLiteral("请直接输入每日租金！"), Refusal::Box::Information, QStringLiteral("每天租金"));
    if (!in.directRent && t.value(QStringLiteral("租金百分比")).isEmpty())
        return Refusal(QStringLiteral("请输入租金价格百分比！"), Refusal::Box::Information, QStringLiteral("租金百分比"));
    if (in.directOverdue && t.value(QStringLiteral("超期租金")).isEmpty())
        return Refusal(QStringLiteral("请直接输入每日超期租金！"), Refusal::Box::Information, QStringLiteral("超期租金"));
    if (!in.directOverdue && t.value(QStringLiteral("超期百分比")).isEmpty())
        return Refusal(QStringLiteral("请输入超期租金价格百分比！"), Refusal::Box::Information, QStringLiteral("超期百分比"));

    // Numbers are checked here: the database would keep text in a number column.
    const QString term = t.value(QStringLiteral("租借期限")).trimmed();
    // An empty term is allowed and stored as null. "7" passes, while "-1" fails the sign test and
    // "7.5" fails toInt.
    if (!term.isEmpty()) {
        bool ok = false;
        const int days = term.toInt(&ok);
        if (!ok || days < 0)
            return Refusal(QStringLiteral("租借期限必须是不小于0的整数！"), Refusal::Box::Information, QStringLiteral("租借期限"));
    }
    if (in.directRent && !amountOk(t.value(QStringLiteral("每天租金"))))
        return Refusal(QStringLiteral("每日租金必须是不小于0的数字！"), Refusal::Box::Information, QStringLiteral("每天租金"));
    if (!in.directRent && !amountOk(t.value(QStringLiteral("租金百分比"))))
        return Refusal(QStringLiteral("租金价格百分比必须是不小于0的数字！"), Refusal::Box::Information, QStringLiteral("租金百分比"));
    if (in.directOverdue && !amountOk(t.value(QStringLiteral("超期租金"))))
        return Refusal(QStringLiteral("每日超期租金必须是不小于0的数字！"), Refusal::Box::Information, QStringLiteral("超期租金"));
    if (!in.directOverdue && !amountOk(t.value(QStringLiteral("超期百分比"))))
        return Refusal(QStringLiteral("超期租金价格百分比必须是不小于0的数字！"), Refusal::Box::Information, QStringLiteral("超期百分比"));
    return std::nullopt;
}

QVariantMap goodsTypeRow(const GoodsTypeInput &in)
{
    const Texts &t = in.texts;
    QVariantMap row;
    row.insert(QStringLiteral("类型名称"), textOrNull(t.value(QStringLiteral("类型名称"))));
    const QString term = t.value(QStringLiteral("租借期限")).trimmed();
    // Depends on the term having passed checkGoodsType; toInt of a non-number would give 0 here.
    row.insert(QStringLiteral("租借期限"), term.isEmpty() ? QVariant() : QVariant(term.toInt()));
    row.insert(QStringLiteral("isZuBai"), in.directRent);
    // Only the amount of the chosen box is written, and the other column is set null. With
    // directRent true and 每天租金 "3", 每天租金 gets 3 and 租金百分比 gets null, so switching groups clears
    // the old amount when the row is written.
    row.insert(QStringLiteral("每天租金"), in.directRent ? amount(t.value(QStringLiteral("每天租金"))) : QVariant());
    row.insert(QStringLiteral("租金百分比"), in.directRent ? QVariant() : amount(t.value(QStringLiteral("租金百分比"))));
    row.insert(QStringLiteral("isChaoZuBai"), in.directOverdue);
    row.insert(QStringLiteral("超期租金"), in.directOverdue ? amount(t.value(QStringLiteral("超期租金"))) : QVariant());
    row.insert(QStringLiteral("超期百分比"), in.directOverdue ? QVariant() : amount(t.value(QStringLiteral("超期百分比"))));
    return row;
}

std::optional<Refusal> checkAreaType(const Texts &texts)
{
    return required(texts, "类型名称", "类型名称必须填写！", Refusal::Box::Warning);
}

std::optional<Refusal> checkWhere(const Texts &texts)
{
    return required(texts, "位置名称", "位置名称必须填写！", Refusal::Box::Warning);
}

std::optional<Refusal> checkProvider(const Texts &texts)
{
    const QString number = texts.value(QStringLiteral("供应商编号"));
    // Both fields need non-blank text. The refusal names 供应商编号 when its raw text is empty and
    // 供应商名称 otherwise.
    if (number.trimmed().isEmpty() || texts.value(QStringLiteral("供应商名称")).trimmed().isEmpty())
        return Refusal(QStringLiteral("供应商编号和名称必须填写！"), Refusal::Box::Warning,
                       number.isEmpty() ? QStringLiteral("供应商编号") : QStringLiteral("供应商名称"));
    return std::nullopt;
}

std::optional<Refusal> checkPublisher(const Texts &texts)
{
    return required(texts, "出版社名称", "出版社名必须填写！", Refusal::Box::Error);
}

GridQuery publishers(const Dialect &dialect, const QString &text)
{
    GridQuery q;
    q.sql = QStringLiteral(R"(select * from "出版社")");
    // An empty text gives no where clause. Otherwise the text is wrapped in % for a contains
    // match, so "人民" matches any name that holds it.
    if (!text.isEmpty()) {
        q.sql += QStringLiteral(R"( where "出版社名称" %1 ?)").arg(dialect.likeOperator());
        q.params << QStringLiteral("%") + text + QStringLiteral("%");
    }
    q.orderBy = QStringLiteral(R"("出版社名称")");
    return q;
}

std::optional<WalkInTerms> walkInTerms(Db &db, const QString &typeName)
{
    const auto row = db.row(QStringLiteral(R"(select * from "商品类型" where "类型名称" = ?)"), {typeName});
    // No goods type of that name gives nullopt.
    if (!row)
        return std::nullopt;
    WalkInTerms t;
    t.typeName = typeName;
    const QVariant days = row->value(QStringLiteral("租借期限"));
    // A null term leaves days empty rather than 0.
    if (!days.isNull())
        t.days = days.toInt();
    t.fixedRent = row->value(QStringLiteral("isZuBai")).toBool();
    t.dailyRent = Money::fromVariant(row->value(QStringLiteral("每天租金")));
    t.rentPercent = Money::fromVariant(row->value(QStringLiteral("租金百分比")));
    t.fixedOverdue = row->value(QStringLiteral("isChaoZuBai")).toBool();
    t.overdueRent = Money::fromVariant(row->value(QStringLiteral("超期租金")));
    t.overduePercent = Money::fromVariant(row->value(QStringLiteral("超期百分比")));
    return t;
}

} // namespace ReferenceLists

} // namespace lanxi::goods
