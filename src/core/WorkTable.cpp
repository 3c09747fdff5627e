#include "core/WorkTable.h"
#include "core/Db.h"

namespace lanxi { inline namespace core {

QVariant RowSet::value(int row, const QString &field) const
{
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
    set.record = q.record();
    readRows(q, set.rows);
    return set;
}

RowSet read(Db &db, const GridQuery &query)
{
    return read(db, query.orderedSql(), query.params);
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
