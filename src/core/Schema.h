#pragma once
// The shop database: one description of every table, generating the DDL for both engines.

#include <QString>
#include <QStringList>
#include <vector>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi { inline namespace core {

enum class ColumnKind {
    Text,       // character data
    Number,     // whole number
    Money,      // exact decimal amount of yuan
    Factor,     // decimal multiplier (1 = no discount)
    Percent,    // decimal number of per cent
    Date,       // yyyy-MM-dd
    Time,       // hh:mm:ss
    YesNo,      // boolean
    AutoNumber  // key assigned on insert, never reused
};

// Significant digits of a decimal kind (four of them decimals); 0 for the other kinds.
int decimalDigits(ColumnKind kind);

struct ColumnDef {
    const char *name;
    ColumnKind kind;
    bool zeroNotNull = false; // counters and balances that arithmetic adds to: not null, default 0
};

struct TableDef {
    const char *name;
    std::vector<ColumnDef> columns;
    std::vector<std::vector<const char *>> uniqueKeys; // each a set of columns that is unique together
    std::vector<const char *> indexed;                 // columns with a plain index of their own
    std::vector<const char *> searched;                // text columns found by a part of their text
    std::vector<const char *> sorted;                  // columns the catalogue grids sort by, indexed in
                                                       // the grids' order (NULLs first, then "id")
    std::vector<std::vector<const char *>> compound;   // plain indexes over several columns, in order
    std::vector<const char *> suffixed;                // searched codes whose trigrams repeat across most
                                                       // rows: PostgreSQL also indexes every suffix
    std::vector<std::vector<const char *>> ordered;    // the orders of the query grids over the table
                                                       // (their date columns among them), indexed with
                                                       // NULLs first as the grids order them
    bool transient = false;                            // a report work table: the last run's rows only
};

// All tables of the shop, in the order of the schema description.
const std::vector<TableDef> &schemaTables();

namespace Schema {

// Bumped whenever a release changes the tables; migrate() brings older versions up.
// 2: money columns numeric(15,4) on PostgreSQL; exact decimal columns on SQLite.
// 3: trigram indexes on the searched text columns.
// 4: every declared table, column and index that a shop lacks is added (sort indexes first).
// 5: the same again for what the reports, the book, the transfer and the import declare.
// 6: suffix tables behind the suffixed columns on PostgreSQL.
// 7: indexes in the orders of the transaction query grids.
// 8: report work tables unlogged on PostgreSQL and without decimal triggers on SQLite.
// 9: member reservations (会员预约) and their operator right, given to whoever rents to members.
constexpr int currentVersion = 9;

// True when the database holds none of the shop's tables.
bool isEmpty(Db &db);

// Creates every table, index and the one-row tables, and records the schema version.
// Runs in the caller's transaction when one is open.
void create(Db &db);

// The schema version recorded in the database, 0 when none is.
int version(Db &db);

// Brings the tables of an older version up to currentVersion in one transaction. An empty
// database, or one already current, is left as it is. Throws DbError when a step fails (for
// example a stored amount that the narrower column cannot hold); nothing is changed then.
void migrate(Db &db);

// Adds every declared table, column and index that the database lacks (what the upgrade
// steps from version 4 on run); a second run changes nothing.
void addDeclared(Db &db);

// The DDL statements that create() runs, in order (for tests and documentation).
QStringList ddl(const Db &db);

} // namespace Schema

} } // namespace lanxi::core
