#pragma once
// Consistent copies of the shop database and their restoration.
// SQLite: the online backup of the open database. PostgreSQL: pg_dump and pg_restore, run as
// separate programs with their arguments as a list (never through a shell).
// Every copy holds member data: it is created readable by its owner only (mode 0600), and a
// folder made for it gets mode 0700.

#include "core/BackgroundJob.h"
#include "core/Db.h"

#include <QTemporaryDir>
#include <exception>
#include <functional>
#include <memory>

namespace lanxi { inline namespace core { class ShopFolder; } }
namespace lanxi { inline namespace core { class TDataModule1; } }

namespace lanxi::maintenance {

namespace DatabaseBackup {

// The copy of the open database: the file's suffix (".db" for SQLite, ".dump" for the server)
// and the file dialog's filter for it.
QString fileSuffix(const Db &db);
QString fileFilter(const Db &db);
// Where a copy made now goes unless the operator chooses another file: the backup folder, the
// name carrying the time.
QString suggestedPath(const Db &db, const ShopFolder &folder);
// Where the copy of the shop made just before a restore goes.
QString beforeRestorePath(const Db &db, const ShopFolder &folder);

// Where the copy made before clearing old data or initialising goes: the backup folder, the
// name carrying `what` ("before-clear", "before-init") and the time. Never the form of a
// scheduled copy, so that no pruning removes it.
QString beforeChangePath(const Db &db, const ShopFolder &folder, const QString &what);

// The shop was not upgraded and is not to be opened: it was made by a newer program, or the
// copy before the upgrade failed. Its message says which and why.
class UpgradeRefused : public DbError {
public:
    using DbError::DbError;
};

// Brings an older shop's tables up to Schema::currentVersion, copying the database into the
// backup folder first (beforeChangePath with "before-upgrade-v<version>"). The path of that
// copy; empty when the shop is new or current and nothing was done. A shop of a newer
// program, or a failing copy, leaves the tables untouched: UpgradeRefused. A failing upgrade
// changes nothing either and throws DbError with its reason and where the copy is. `copy`
// writes the copy into the path it is given (by default backup(db, path)).
QString upgradeWithCopy(Db &db, const ShopFolder &folder, const std::function<void(const QString &)> &copy = {});

// A consistent copy of the open database in path, of either engine. An earlier file of that
// name is replaced only once the new copy is complete. Throws DbError.
void backup(Db &db, const QString &path);
// The same through a connection of its own to `source`, opened on the calling thread (a job's
// thread): SQLite page by page from one snapshot (the shop's connection keeps working), the
// server through pg_dump run as a child process. Reports its progress to `job` and stops when
// the job is cancelled, throwing JobCancelled; the partial copy is removed then, and an earlier
// file of that name stays.
void backup(const DbSource &source, const QString &path, JobControl *job = nullptr);

// A copy chosen for a restore. It is read once into a working folder of its own and checked
// there, so that what was checked is what replaces the shop's data. The working folder goes
// with the object.
struct CheckedCopy {
    explicit CheckedCopy(const QString &folderTemplate) : folder(folderTemplate) {}
    QTemporaryDir folder; // mode 0700
    QString file;         // the working copy, mode 0600
    bool embedded = true;
    int version = 0;      // the schema version it was written with (older ones are brought up to date)
};

// Reads and checks the copy in path for the shop's engine, touching nothing of the shop:
// SQLite: pragma integrity_check answers "ok", the schema version is this program's or an
// older one (brought up to date in the working copy), and every table and column of the
// schema is there. PostgreSQL: the whole dump reads back (pg_restore), it carries the schema
// version and the shop's tables. Throws DbError with damagedMessage(), foreignMessage() or
// newerMessage() when the copy is refused, or the reason it could not be read.
// Needs no connection of the calling thread (a job's): it reports its progress to `job` and
// stops when the job is cancelled, throwing JobCancelled.
std::unique_ptr<CheckedCopy> check(const DbSource &source, const QString &path, JobControl *job = nullptr);
std::unique_ptr<CheckedCopy> check(TDataModule1 &dm, const QString &path);

// Throws DbError when the data module's connection is in the middle of a transaction.
void checkIdle(TDataModule1 &dm);

// Replaces the data of the database at `source` with the checked copy through a connection
// of its own, in one transaction (when it fails, the data stays as it was), and brings an
// older copy up to date. Meant for a time when the data module has no connection
// (then reconnect() it). Reports to `job` and runs to its end even when the job is cancelled.
void replace(const DbSource &source, const CheckedCopy &copy, JobControl *job = nullptr);

// After a replacement while the data module had no connection: gives it a fresh one to
// `source`, then throws `failed` (what the replacement threw) if any; else a DbError when the
// database cannot be reached again.
void reconnect(TDataModule1 &dm, const DbSource &source, std::exception_ptr failed);

// Copies the shop into the backup folder (beforeRestorePath), then replaces its data with the
// checked copy and gives the data module a fresh connection, all on the calling thread.
// Throws DbError; the data module then has no connection when the database could not be
// reached again.
void restore(TDataModule1 &dm, const CheckedCopy &copy);
// check() and then restore().
void restore(TDataModule1 &dm, const QString &path);

// The copy made when leaving with "备份退出": the SQLite database into the backup folder under
// exitBackupName(). A server database has nothing to copy here. Throws DbError.
void backupOnExit(TDataModule1 &dm);

// Copies the open SQLite database to path. Throws DbError.
void copySqliteTo(Db &db, const QString &path);
// Copies the SQLite file at `source` to path through a connection of its own, from one
// snapshot, some pages per step, reporting to `job` and stopping when it is cancelled.
void copySqliteFileTo(const QString &source, const QString &path, JobControl *job = nullptr);

// pg_dump in its custom format to path, its progress (the tables dumped of `tables`, when
// known) reported to `job`. Throws DbError with the program's message, JobCancelled after the
// job was cancelled (the program is stopped and the partial file removed).
void dumpPostgres(const PostgresParams &server, const QString &path, JobControl *job = nullptr, int tables = 0);
// Checks the dump in path as check() does, then restores it into the server's database in one
// transaction, replacing the shop's tables, and brings an older schema up to date.
void restorePostgres(const PostgresParams &server, const QString &path);

// The file name of the copy made when leaving with "备份退出".
inline QString exitBackupName() { return QStringLiteral("database.db"); }

// Why a copy is refused for a restore; each says that the shop's data was left as it was.
QString damagedMessage();
QString foreignMessage();
QString newerMessage();

} // namespace DatabaseBackup

} // namespace lanxi::maintenance
