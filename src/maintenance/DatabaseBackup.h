#pragma once
// Consistent copies of the shop database and their restoration.
// SQLite: the online backup of the open database. PostgreSQL: pg_dump and pg_restore, run as
// separate programs with their arguments as a list (never through a shell).

#include "core/Db.h"

namespace DatabaseBackup {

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
