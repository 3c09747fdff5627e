/*
 * Builds the grid queries over the income and expense book 收支管理, lists item names from 收支类型, and
 * checks, inserts and deletes entries. Each query function hands a where clause, its parameters
 * and an order to bookQuery, which adds the shared select and the tie-break columns.
 */
#include "maintenance/IncomeBook.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ListTable.h"
#include "core/Money.h"
#include "core/Refusal.h"

namespace lanxi::maintenance {

namespace IncomeBook {

namespace {

// The book has no key column: identical rows are kept apart by every column.
QString bookTie()
{
    return QStringLiteral(R"("收支类型", "收支项目", "日期", "收支金额", "操作员", "备注")");
}

GridQuery bookQuery(const QString &where, const QVariantList &params, const QString &order)
{
    GridQuery q;
    // The where text is appended with no separator, so callers start it with a space; an empty one
    // gives the bare select.
    q.sql = QStringLiteral(R"(select * from "收支管理")") + where;
    q.params = params;
    q.orderBy = order;
    q.tieBreak = bookTie();
    return q;
}

} // namespace

QStringList directions()
{
    return {QStringLiteral("收入"), QStringLiteral("支出")};
}

QStringList items(Db &db, const QString &direction)
{
    QStringList names;
    // A direction with no items, or one outside directions(), yields an empty list.
    for (const QVariantMap &row :
         db.rows(QStringLiteral(R"(select "类型名称" from "收支类型" where "所属项目" = ? order by "类型名称")"), {direction}))
        names << row.value(QStringLiteral("类型名称")).toString();
    return names;
}

GridQuery allQuery()
{
    return bookQuery({}, {}, QStringLiteral(R"("收支类型", "收支项目")"));
}

GridQuery directionQuery(const QString &direction)
{
    return bookQuery(QStringLiteral(R"( where "收支类型" = ?)"), {direction}, QStringLiteral(R"("日期", "收支项目")"));
}

GridQuery itemQuery(const QString &item)
{
    return bookQuery(QStringLiteral(R"( where "收支项目" = ?)"), {item}, QStringLiteral(R"("日期", "收支类型")"));
}

GridQuery searchQuery(const QString &direction, const QDate &from, const QDate &to)
{
    return bookQuery(QStringLiteral(R"( where "收支类型" = ? and "日期" >= ? and "日期" <= ?)"), {direction, from, to},
                     QStringLiteral(R"("日期", "收支项目")"));
}

void add(Db &db, const QString &operatorName, const Entry &entry)
{
    // The first failed check throws: a blank amount such as "  " counts as missing, while "abc"
    // reaches Money::parse and is refused as not a number.
    const QString dirField = QString::fromLatin1(directionField);
    if (entry.direction.isEmpty())
        throw Refusal(QStringLiteral("请选择收支类型！"), Refusal::Box::Warning, dirField);
    if (!directions().contains(entry.direction))
        throw Refusal(QStringLiteral("请选择收支类型！"), Refusal::Box::Warning, dirField);
    if (entry.item.isEmpty())
        throw Refusal(QStringLiteral("请选择收支项目！"), Refusal::Box::Warning, QString::fromLatin1(itemField));
    if (entry.amount.trimmed().isEmpty())
        throw Refusal(QStringLiteral("请输入收支金额！"), Refusal::Box::Warning, QString::fromLatin1(amountField));
    const std::optional<Money> amount = Money::parse(entry.amount);
    if (!amount)
        throw Refusal::notANumber(entry.amount, QString::fromLatin1(amountField));
    // The values follow the column list, item before direction; the parsed Money is stored rather
    // than the typed text.
    db.exec(QStringLiteral(R"(insert into "收支管理" ("收支项目", "收支类型", "收支金额", "日期", "操作员", "备注") values (?, ?, ?, ?, ?, ?))"),
            {entry.item, entry.direction, amount->toVariant(), entry.date, operatorName, entry.remark});
}

void remove(Db &db, const QVariantMap &row)
{
    ListTable(db, QStringLiteral("收支管理")).remove(row);
}

} // namespace IncomeBook

} // namespace lanxi::maintenance
