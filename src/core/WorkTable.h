#pragma once
// Reports over shared work tables, and results held whole in memory.

#include "core/GridQuery.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi { inline namespace core {

// A whole result read into memory: its fields (names and types) and its rows.
struct RowSet {
    QSqlRecord record;
    QVector<QVector<QVariant>> rows;

    int fieldIndex(const QString &field) const { return record.indexOf(field); }
    QVariant value(int row, const QString &field) const;
};

namespace WorkTable {

// Reads a query's whole result. Throws DbError.
RowSet read(Db &db, const QString &sql, const QVariantList &params = {});
RowSet read(Db &db, const GridQuery &query);

// One run of a report over shared work tables: in one transaction that holds the tables
// exclusively from the moment they are emptied (Dialect::emptyTables: truncate's lock on
// PostgreSQL, the write lock of `begin immediate` on SQLite), `fill` writes the run's rows and
// `result` is read whole before the commit. Two counters running at once therefore each get exactly their own run; the tables
// keep the last run's rows. Throws DbError (and whatever `fill` throws), leaving the tables
// as they were.
RowSet run(Db &db, const QStringList &tables, const std::function<void(Db &)> &fill, const GridQuery &result);
// The same without reading the tables back: `fill` keeps what it needs (insert ... returning).
void run(Db &db, const QStringList &tables, const std::function<void(Db &)> &fill);

// Runs an insert (without returning) and returns the rows written: their `columns` and, from
// the row of `other` whose "id" is the row's `key` column, the `lookups` (column of `other`,
// name in the result; null when there is no such row). Unquoted names.
RowSet insertJoined(Db &db, const QString &insert, const QVariantList &params, const QStringList &columns,
                    const QString &key, const QString &other,
                    const QList<QPair<QString, QString>> &lookups);

} // namespace WorkTable

} } // namespace lanxi::core
