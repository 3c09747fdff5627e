#pragma once
// Consistent copies of the shop database and their restoration.
// SQLite: the online backup of the open database. PostgreSQL: pg_dump and pg_restore, run as
// separate programs with their arguments as a list (never through a shell).
// Every copy holds member data: it is created readable by its owner only (mode 0600), and a
// folder made for it gets mode 0700.

#include "core/Db.h"

#include <QTemporaryDir>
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

// A consistent copy of the open database in path, of either engine. An earlier file of that
// name is replaced only once the new copy is complete. Throws DbError.
void backup(Db &db, const QString &path);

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
std::unique_ptr<CheckedCopy> check(TDataModule1 &dm, const QString &path);

// Copies the shop into the backup folder (beforeRestorePath), then replaces its data with the
// checked copy and gives the data module a fresh connection. The replacement is one
// transaction: when it fails, the shop keeps its data. Throws DbError; with a server
// database the data module then has no connection when the server could not be reached again.
void restore(TDataModule1 &dm, const CheckedCopy &copy);
// check() and then restore().
void restore(TDataModule1 &dm, const QString &path);

// The copy made when leaving with "备份退出": the SQLite database into the backup folder under
// exitBackupName(). A server database has nothing to copy here. Throws DbError.
void backupOnExit(TDataModule1 &dm);

// Copies the open SQLite database to path. Throws DbError.
void copySqliteTo(Db &db, const QString &path);

// pg_dump in its custom format to path. Throws DbError with the program's message.
void dumpPostgres(const PostgresParams &server, const QString &path);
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
