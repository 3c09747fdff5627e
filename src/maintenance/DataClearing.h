#pragma once
// Removing data in bulk: the rows of history tables dated within a range ("旧数据清理") and
// every row of the master data and counter history ("数据初始化"). Each is one transaction with
// its operation-log row. Rows are deleted, never the tables truncated, so a key is never handed
// out again (SQLite keys are autoincrement, PostgreSQL identities keep their sequence): rows
// elsewhere that still name an old key never meet a new row under it.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { class JobControl; } }

namespace lanxi::maintenance {

namespace DataClearing {

// One table of the clearing window: its check box, table, date column and date caption.
struct ClearTable {
    const char *box;
    const char *table;
    const char *dateColumn;
    const char *dateCaption;
};

// The eleven tables, in the order they are cleared.
const std::vector<ClearTable> &clearTables();

// A ticked table (an index into clearTables()) and its range, both days included.
struct ClearRange {
    int table;
    QDate from;
    QDate to;
};

// Refuses a range whose start is later than its end, or an unknown table (Refusal).
void checkRanges(const std::vector<ClearRange> &ranges);

// Deletes the rows of each ticked table dated within its range, all or nothing, and writes
// "旧数据清理" to the operation log when a table was ticked. A range whose start is later than
// its end (or an unknown table) is refused before anything is deleted. Returns the rows deleted.
// With a job: the table being cleared goes to its progress, and a cancel before the commit
// rolls everything back (JobCancelled).
int clear(Db &db, const QString &operatorName, const std::vector<ClearRange> &ranges, JobControl *job = nullptr);

// The tables that initialisation empties, in order.
const QStringList &initTables();

// Empties them all and writes "数据初始化" to the operation log, all or nothing; a job as for
// clear().
void initialise(Db &db, const QString &operatorName, JobControl *job = nullptr);

} // namespace DataClearing

} // namespace lanxi::maintenance
