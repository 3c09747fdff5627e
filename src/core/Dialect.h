#pragma once
// The few places where SQLite and PostgreSQL differ. No other file asks which engine is in use.

#include "core/Schema.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi { inline namespace core {

// A piece of a where clause and the values its placeholders take, in order.
struct SqlCondition {
    QString sql;
    QVariantList params;
};

class Dialect {
public:
    enum class Engine { Sqlite, Postgres };

    explicit Dialect(Engine engine) : m_engine(engine) {}
    Engine engine() const { return m_engine; }
    bool isEmbedded() const { return m_engine == Engine::Sqlite; }

    // Column type of a kind in DDL (without constraints).
    QString columnType(ColumnKind kind) const;
    // Full definition of an autonumber key column, for example "id" integer primary key autoincrement.
    QString autoNumberColumn(const QString &quotedName) const;
    // Statements that keep the decimal columns of a table exact: on SQLite, triggers that round
    // every written value to four decimals and refuse one beyond the column's digits; none on
    // PostgreSQL, whose numeric does both, nor for a transient table, whose statements write
    // values already exact.
    QStringList decimalGuards(const TableDef &table) const;
    // Statements that bring the decimal columns of a table made by schema version 1 to the
    // present definition (before decimalGuards is added).
    QStringList decimalUpgrade(const TableDef &table) const;
    // How a table's DDL begins: "create table", or "create unlogged table" for a transient table
    // on PostgreSQL (no write-ahead log for rows a crash may lose).
    QString createTableStart(const TableDef &table) const;
    // Statements that bring a transient table made before schema version 8 to the present
    // definition: unlogged on PostgreSQL; on SQLite without its decimal triggers (the statements
    // that fill such a table write exact values). None for other tables.
    QStringList transientUpgrade(const TableDef &table) const;
    // Literal of a boolean in DDL defaults.
    QString boolLiteral(bool value) const;

    // Case-insensitive pattern match operator: "like" on SQLite, "ilike" on PostgreSQL.
    QString likeOperator() const;
    // Ends a select whose rows of the table named `alias` the transaction then holds as an
    // update would (PostgreSQL's "for no key update of"); empty on SQLite, whose transactions
    // hold the whole database.
    QString lockRows(const QString &alias) const;
    // Statements that empty the tables (quoted names) and hold them against every other reader
    // and writer to the end of the transaction: one "truncate" on PostgreSQL, which locks the
    // tables in the order given and leaves no dead rows; a "delete from" each on SQLite, under
    // the write transaction's lock on the whole database.
    QStringList emptyTables(const QStringList &quotedTables) const;
    // Whether an insert's returned rows can be joined in the same statement (an insert in a with
    // clause): PostgreSQL.
    bool joinsReturnedRows() const;
    // An insert (without returning) whose rows come back with their `columns` and, from the row
    // of `other` whose "id" is the inserted row's `key`, the `lookups` (column of `other` and its
    // name in the result; null when no such row exists): the insert in a with clause, its rows
    // left joined to `other` (joinsReturnedRows only). All names quoted.
    QString insertReturningJoined(const QString &insert, const QStringList &columns, const QString &key,
                                  const QString &other,
                                  const QList<QPair<QString, QString>> &lookups) const;
    // A select of "id" and `columns` (quoted) of the rows of `table` (quoted) whose id is in a
    // list of whole numbers bound as one value (idList), looked up one by one.
    QString rowsById(const QString &table, const QStringList &columns) const;
    QVariant idList(const QVector<qint64> &ids) const;
    // Where an order term that does not say puts NULLs: last when true. SQLite takes NULL as
    // the smallest value, PostgreSQL as the largest.
    bool nullsLast(bool descending) const;
    // A text expression compared by code point (PostgreSQL's "C" collation; SQLite's own).
    QString byCodePoint(const QString &expression) const;
    // The column that addresses a row of a table without a key while the transaction holds the
    // row (lockRows): rowid on SQLite, ctid on PostgreSQL. Read it as selected, bind it back.
    QString rowAddress() const;
    // A database error code (QSqlError::nativeErrorCode) of a transaction that lost a conflict
    // with another connection and may go through when run again: a deadlock or a serialization
    // failure on PostgreSQL, a busy or locked database on SQLite.
    bool isConflict(const QString &nativeCode) const;
    // A database error code of a value beyond what its column holds (a relative money or
    // stock update that overflows): PostgreSQL's numeric_value_out_of_range. SQLite stores
    // such values silently; the program checks them before they reach it.
    bool isOutOfRange(const QString &nativeCode) const;
    // Statements that make (when missing) the trigram index over the table's searched columns
    // and fill it from the rows already there: on SQLite an FTS5 table kept in step by
    // triggers, on PostgreSQL pg_trgm GIN indexes, and there for each suffixed column a table of
    // its suffixes kept by triggers (refilled by these statements). None for a table without
    // searched columns.
    QStringList searchIndex(const TableDef &table) const;
    // The key of the index behind a grid sorted by the quoted column: NULLs first, then "id", as
    // SqlGridModel orders (read backwards for the descending sort).
    QString sortIndexKey(const QString &quotedColumn) const;
    // The key of an index in a grid's order over several columns, each ascending with NULLs
    // first (the row's own key, rowid or ctid, ends the order; SQLite's indexes end in it).
    QString orderIndexKey(const QStringList &quotedColumns) const;
    // SQLite: the unquoted name of the table's FTS5 search table (whose columns are the searched
    // ones) and the statements that remove it with its triggers. PostgreSQL keeps one index per
    // column instead: an empty name and no statements.
    QString searchTable(const TableDef &table) const;
    QStringList dropSearchIndex(const TableDef &table) const;
    // "The column contains the text": `column likeOperator '%text%'`, with % and _ in the text
    // matching as in like. On a searched column and a text of three characters or more the rows
    // come from the trigram index; on PostgreSQL a suffixed column's text without %, _ or a
    // backslash from its suffix table. `rowExpr` is the table's rowid as the query names it (for
    // example c."id"; a plain rowid stands for "id" on PostgreSQL), `columnExpr` the column as
    // the query names it.
    SqlCondition contains(const QString &table, const QString &rowExpr, const QString &column,
                          const QString &columnExpr, const QString &text) const;
    // The expression in a condition that no index of its own should serve, so that the planner
    // reads the index in the query's order instead (SQLite's unary +); as it is on PostgreSQL,
    // whose planner weighs the order itself.
    QString withoutIndex(const QString &expression) const;
    // Whole days from the date expression `from` to the date expression `to` (to - from).
    QString daysBetween(const QString &fromExpr, const QString &toExpr) const;
    // Month (1..12) and day of month of a date expression, as whole numbers.
    QString monthOf(const QString &dateExpr) const;
    QString dayOf(const QString &dateExpr) const;
    // The date `daysExpr` days after the date expression (daysExpr: a whole-number expression,
    // for example a bound "?"; negative goes back).
    QString addDays(const QString &dateExpr, const QString &daysExpr) const;

    // A query giving the names of the tables of the current database (schema) in one column.
    QString listTablesSql() const;
    // A query giving the column names of the table bound as its one parameter, in table order.
    QString listColumnsSql() const;

    // Schema version bookkeeping.
    QString readVersionSql() const;
    QString writeVersionSql(int version) const;
    int versionFromValue(const QVariant &value) const;

    // Quotes an identifier that comes from the schema description or a checked column list.
    static QString quote(const QString &identifier);

private:
    Engine m_engine;
};

// The condition of a goods lookup by number, and whether it is the whole-number one.
struct NumberMatch {
    SqlCondition where;
    bool whole = false;
};

// A lookup by number that a scanner cannot get wrong: when a row of `table` has the trimmed
// text as its whole `column` (one probe of the column's index), `columnExpr = ?` over that
// text; otherwise Dialect::contains over `text` as given. The arguments are those of contains.
NumberMatch wholeNumberFirst(Db &db, const QString &table, const QString &rowExpr, const QString &column,
                             const QString &columnExpr, const QString &text);

} } // namespace lanxi::core
