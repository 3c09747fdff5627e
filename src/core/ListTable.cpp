/*
 * Keeps the table's column names, read once at construction, and builds every write from them.
 * matchClause turns the row as read into a where clause over every column, countMatches counts the
 * rows that clause finds, and update and remove choose their path from that count. On identical
 * rows, update calls remove and insert, which open their own Transaction while update's is still
 * open.
 */
#include "core/ListTable.h"
#include "core/Db.h"

#include <stdexcept>

namespace lanxi { inline namespace core {

ListTable::ListTable(Db &db, const QString &table) : m_db(db), m_table(table)
{
    // The dialect's column listing runs with the table name as its parameter, and each row gives a
    // column name in its first field. No rows means the table is not there.
    for (const QVariantMap &row : m_db.rows(m_db.dialect().listColumnsSql(), {table}))
        m_columns << row.first().toString();
    if (m_columns.isEmpty())
        throw DbError(QStringLiteral("no such table: %1").arg(table));
}

QString ListTable::rowGoneMessage()
{
    return QStringLiteral("当前记录已被其他操作员修改或删除，请重新打开本窗口！");
}

// Runs before any transaction starts, so a misspelled name writes nothing.
void ListTable::checkNames(const QVariantMap &values) const
{
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!m_columns.contains(it.key()))
            throw std::invalid_argument(("not a column of the list: " + it.key()).toStdString());
}

QString ListTable::matchClause(const QVariantMap &original, QVariantList &params) const
{
    QStringList parts;
    for (const QString &column : m_columns) {
        const QVariant v = original.value(column);
        // A null in the row as read must match with "is null", because "= ?" with a null never
        // matches. A column missing from `original` also reads as null.
        if (v.isNull())
            parts << Dialect::quote(column) + QStringLiteral(" is null");
        else {
            parts << Dialect::quote(column) + QStringLiteral(" = ?");
            params << v;
        }
    }
    return parts.join(QStringLiteral(" and "));
}

int ListTable::countMatches(const QVariantMap &original)
{
    QVariantList params;
    const QString where = matchClause(original, params);
    return m_db.scalar(QStringLiteral("select count(*) from %1 where %2").arg(Dialect::quote(m_table), where), params)
        .toInt();
}

void ListTable::insert(const QVariantMap &values)
{
    checkNames(values);
    QStringList names, marks;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << Dialect::quote(it.key());
        marks << QStringLiteral("?");
        params << it.value();
    }
    Transaction tx(m_db);
    // Even with no values at all, one row is still inserted, every column left to its default.
    if (names.isEmpty())
        m_db.exec(QStringLiteral("insert into %1 default values").arg(Dialect::quote(m_table)));
    else
        m_db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(Dialect::quote(m_table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  params);
    tx.commit();
}

void ListTable::update(const QVariantMap &original, const QVariantMap &values)
{
    checkNames(values);
    Transaction tx(m_db);
    const int matches = countMatches(original);
    if (matches == 0)
        throw Refusal(rowGoneMessage());
    if (matches == 1) {
        // Nothing to change: the count has only confirmed that the row is still there.
        if (values.isEmpty()) {
            tx.commit();
            return;
        }
        QStringList sets;
        QVariantList params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            sets << Dialect::quote(it.key()) + QStringLiteral(" = ?");
            params << it.value();
        }
        // The where parameters follow the set parameters in `params`, which is the order their
        // placeholders take in the statement.
        const QString where = matchClause(original, params);
        // Any count other than one means the matching rows changed after countMatches ran.
        if (m_db.execCount(QStringLiteral("update %1 set %2 where %3")
                               .arg(Dialect::quote(m_table), sets.join(QStringLiteral(", ")), where),
                           params)
            != 1)
            throw Refusal(rowGoneMessage());
    } else {
        // Identical rows cannot be told apart: take them all out and put back all but one,
        // then the changed one.
        remove(original);
        // Covers every column of the table, taking the new value where one is given and the old
        // one elsewhere.
        QVariantMap changed;
        for (const QString &column : m_columns)
            changed.insert(column, values.contains(column) ? values.value(column) : original.value(column));
        insert(changed);
    }
    tx.commit();
}

void ListTable::remove(const QVariantMap &original)
{
    Transaction tx(m_db);
    const int matches = countMatches(original);
    if (matches == 0)
        throw Refusal(rowGoneMessage());
    QVariantList params;
    const QString where = matchClause(original, params);
    m_db.exec(QStringLiteral("delete from %1 where %2").arg(Dialect::quote(m_table), where), params);
    QVariantMap copy;
    for (const QString &column : m_columns)
        copy.insert(column, original.value(column));
    // Puts back all but one of the deleted rows: with three identical rows, three are deleted and
    // two inserted.
    for (int i = 1; i < matches; ++i)
        insert(copy);
    tx.commit();
}

} } // namespace lanxi::core
