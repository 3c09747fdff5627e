/*
 * Reads query results whole into RowSets and runs work-table reports. run() opens a transaction,
 * empties the sorted tables, lets fill write, optionally reads the result back, and then commits;
 * a throw before that point skips the commit. insertJoined() returns the inserted rows with
 * columns looked up in another table. It does this in one statement where the dialect allows, and
 * otherwise with a second query keyed by id.
 */
#include "core/WorkTable.h"
#include "core/Db.h"
#include "core/Dialect.h"

#include <QHash>
#include <QSqlField>

namespace lanxi { inline namespace core {

QVariant RowSet::value(int row, const QString &field) const
{
    // An unknown field, or a row outside 0..size-1, gives a null QVariant instead of failing.
    const int c = fieldIndex(field);
    if (row < 0 || row >= rows.size() || c < 0)
        return {};
    return rows[row][c];
}

namespace WorkTable {

RowSet read(Db &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(sql, params);
    RowSet set;
    // The record is taken before the rows are read, so field names and types are known even when
    // the result is empty.
    set.record = q.record();
    readRows(q, set.rows);
    return set;
}

RowSet read(Db &db, const GridQuery &query)
{
    return read(db, query.orderedSql(), query.params);
}

RowSet insertJoined(Db &db, const QString &insert, const QVariantList &params, const QStringList &columns,
                    const QString &key, const QString &other,
                    const QList<QPair<QString, QString>> &lookups)
{
    const Dialect &dialect = db.dialect();
    QStringList quotedColumns;
    for (const QString &c : columns)
        quotedColumns << Dialect::quote(c);
    QList<QPair<QString, QString>> quotedLookups;
    for (const auto &[column, name] : lookups)
        quotedLookups.append({Dialect::quote(column), Dialect::quote(name)});
    // Where the dialect can join the returned rows, a single statement both inserts and looks up.
    if (dialect.joinsReturnedRows())
        return read(db,
                    dialect.insertReturningJoined(insert, quotedColumns, Dialect::quote(key), Dialect::quote(other),
                                                  quotedLookups),
                    params);

    // The rows written, then the rows of `other` they name in one statement (a lookup per row
    // and column inside the insert costs more than the insert).
    RowSet set = read(db, insert + QStringLiteral(" returning ") + quotedColumns.join(QLatin1Char(',')), params);
    // key must be one of the columns, and its index finds each row's id.
    const int k = set.fieldIndex(key);
    QVector<qint64> ids;
    ids.reserve(set.rows.size());
    for (const auto &row : std::as_const(set.rows))
        if (!row[k].isNull())
            ids << row[k].toLongLong();
    QStringList selected;
    for (const auto &[column, name] : std::as_const(quotedLookups))
        selected << column;
    // All the ids go as one list parameter, so the lookup stays one query whatever the row count.
    const RowSet found = read(db, dialect.rowsById(Dialect::quote(other), selected), {dialect.idList(ids)});
    QHash<qint64, int> byId;
    byId.reserve(found.rows.size());
    for (int r = 0; r < found.rows.size(); ++r)
        byId.insert(found.rows[r][0].toLongLong(), r);
    const int first = set.record.count();
    for (int i = 0; i < lookups.size(); ++i) {
        // Each appended field keeps the type of the other table's column but takes its name in the
        // result.
        QSqlField f = found.record.field(i + 1);
        f.setName(lookups[i].second);
        set.record.append(f);
    }
    for (auto &row : set.rows) {
        const auto hit = row[k].isNull() ? byId.constEnd() : byId.constFind(row[k].toLongLong());
        // Rows whose key is null, or names no row, are widened with null values.
        row.resize(first + lookups.size());
        if (hit != byId.constEnd())
            for (int i = 0; i < lookups.size(); ++i)
                row[first + i] = found.rows[*hit][i + 1];
    }
    return set;
}

namespace {

// Opens the exclusive transaction, empties the tables and fills them; the caller commits.
void emptyAndFill(Db &db, const QStringList &tables, const std::function<void(Db &)> &fill)
{
    // Emptying takes the tables; in one order of names, so two runs over the same tables never
    // hold one each.
    QStringList names = tables;
    names.sort();
    QStringList quoted;
    for (const QString &t : names)
        quoted << Dialect::quote(t);
    for (const QString &statement : db.dialect().emptyTables(quoted))
        db.exec(statement);
    if (fill)
        fill(db);
}

} // namespace

RowSet run(Db &db, const QStringList &tables, const std::function<void(Db &)> &fill, const GridQuery &result)
{
    Transaction tx(db);
    emptyAndFill(db, tables, fill);
    RowSet set = read(db, result);
    tx.commit();
    return set;
}

void run(Db &db, const QStringList &tables, const std::function<void(Db &)> &fill)
{
    Transaction tx(db);
    emptyAndFill(db, tables, fill);
    tx.commit();
}

} // namespace WorkTable

} } // namespace lanxi::core
