#pragma once
// Consistent copies of the shop database and their restoration.
// SQLite: the online backup of the open database. PostgreSQL: pg_dump and pg_restore, run as
// separate programs with their arguments as a list (never through a shell).

#include "core/Db.h"

class ShopFolder;
class TDataModule1;

namespace DatabaseBackup {

// The copy of the open database: the file's suffix (".db" for SQLite, ".dump" for the server)
// and the file dialog's filter for it.
QString fileSuffix(const Db &db);
QString fileFilter(const Db &db);
// Where a copy made now goes unless the operator chooses another file: the backup folder, the
// name carrying the time.
QString suggestedPath(const Db &db, const ShopFolder &folder);

// A consistent copy of the open database in path, of either engine. Throws DbError.
void backup(Db &db, const QString &path);
// Replaces the shop's data with the copy in path and gives the data module a fresh connection.
// Throws DbError; the data module then keeps its connection, or has none when the server could
// not be reached again.
void restore(TDataModule1 &dm, const QString &path);
// The copy made when leaving with "备份退出": the SQLite database into the backup folder under
// exitBackupName(). A server database has nothing to copy here. Throws DbError.
void backupOnExit(TDataModule1 &dm);

// Copies the open SQLite database to path, replacing an earlier copy only once the new copy
// is complete. Throws DbError.
void copySqliteTo(Db &db, const QString &path);

// Replaces the contents of the open SQLite database with the shop database in path.
// Refuses a file that is not a shop database. Throws DbError.
void restoreSqliteFrom(Db &db, const QString &path);

// pg_dump in its custom format to path. Throws DbError with the program's message.
void dumpPostgres(const PostgresParams &server, const QString &path);
// pg_restore of such a file into the server's database, replacing the shop's tables.
void restorePostgres(const PostgresParams &server, const QString &path);

// The file name of the copy made when leaving with "备份退出".
inline QString exitBackupName() { return QStringLiteral("database.db"); }

} // namespace DatabaseBackup
