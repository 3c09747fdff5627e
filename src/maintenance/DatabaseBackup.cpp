#include "maintenance/DatabaseBackup.h"
#include "core/Clock.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <sqlite3.h>

namespace DatabaseBackup {

namespace {

sqlite3 *handleOf(Db &db)
{
    const QVariant v = db.connection().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("不是本机数据库，无法复制。"));
    sqlite3 *handle = *static_cast<sqlite3 *const *>(v.constData());
    if (!handle)
        throw DbError(QStringLiteral("数据库没有打开。"));
    return handle;
}

// Copies every page of `from` into `to` in one step.
void copyPages(sqlite3 *to, sqlite3 *from)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(to)));
    int rc = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE)
        rc = finish;
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errstr(rc)));
}

struct SqliteFile {
    sqlite3 *db = nullptr;
    ~SqliteFile() { sqlite3_close(db); }
};

void runProgram(const QString &program, const QStringList &arguments, const PostgresParams &server)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!server.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), server.password); // never on the command line
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForStarted(10000))
        throw DbError(QStringLiteral("无法启动 %1：%2").arg(program, p.errorString()));
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        throw DbError(QStringLiteral("%1 失败：%2").arg(program, err));
    }
}

QStringList connectionArguments(const PostgresParams &server)
{
    QStringList args;
    if (!server.host.isEmpty())
        args << QStringLiteral("--host") << server.host;
    if (server.port > 0)
        args << QStringLiteral("--port") << QString::number(server.port);
    if (!server.user.isEmpty())
        args << QStringLiteral("--username") << server.user;
    args << QStringLiteral("--no-password");
    return args;
}

} // namespace

void copySqliteTo(Db &db, const QString &path)
{
    sqlite3 *source = handleOf(db);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    {
        SqliteFile target;
        if (sqlite3_open_v2(QFile::encodeName(partial).constData(), &target.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(target.db)));
        copyPages(target.db, source);
        // A copy that stands alone: no write-ahead log beside it.
        sqlite3_exec(target.db, "pragma journal_mode = delete", nullptr, nullptr, nullptr);
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("无法写入 %1").arg(path));
    }
}

void restoreSqliteFrom(Db &db, const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("找不到文件 %1").arg(path));
    sqlite3 *live = handleOf(db);
    SqliteFile source;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(source.db)));
    sqlite3_stmt *check = nullptr;
    int tables = 0;
    if (sqlite3_prepare_v2(source.db,
                           "select count(*) from sqlite_master where type = 'table' and name in ('管理员', '会员管理', '考勤日志')",
                           -1, &check, nullptr) == SQLITE_OK
        && sqlite3_step(check) == SQLITE_ROW)
        tables = sqlite3_column_int(check, 0);
    sqlite3_finalize(check);
    if (tables != 3)
        throw DbError(QStringLiteral("所选文件不是本系统的数据库备份。"));
    if (db.inTransaction())
        throw DbError(QStringLiteral("数据库正忙，请稍后再试。"));
    copyPages(live, source.db);
}

void dumpPostgres(const PostgresParams &server, const QString &path)
{
    QStringList args = connectionArguments(server);
    args << QStringLiteral("--format=custom") << QStringLiteral("--file") << path << QStringLiteral("--dbname")
         << server.database;
    runProgram(QStringLiteral("pg_dump"), args, server);
}

void restorePostgres(const PostgresParams &server, const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("找不到文件 %1").arg(path));
    QStringList args = connectionArguments(server);
    args << QStringLiteral("--clean") << QStringLiteral("--if-exists") << QStringLiteral("--no-owner")
         << QStringLiteral("--single-transaction") << QStringLiteral("--dbname") << server.database << path;
    runProgram(QStringLiteral("pg_restore"), args, server);
}

QString fileSuffix(const Db &db)
{
    return db.isEmbedded() ? QStringLiteral(".db") : QStringLiteral(".dump");
}

QString fileFilter(const Db &db)
{
    return QStringLiteral("数据库备份 (*%1)").arg(fileSuffix(db));
}

QString suggestedPath(const Db &db, const ShopFolder &folder)
{
    return folder.backupDir() + QStringLiteral("/lanxi-")
           + Clock::current().toString(QStringLiteral("yyyyMMdd-hhmmss")) + fileSuffix(db);
}

void backup(Db &db, const QString &path)
{
    if (db.isEmbedded())
        copySqliteTo(db, path);
    else
        dumpPostgres(db.postgresParams(), path);
}

void restore(TDataModule1 &dm, const QString &path)
{
    Db *db = dm.db();
    if (!db)
        throw DbError(QStringLiteral("数据库没有连接！"));
    if (db->isEmbedded()) {
        restoreSqliteFrom(*db, path);
        dm.setDb(db->openAnother());
        return;
    }
    const PostgresParams server = db->postgresParams();
    dm.setDb(nullptr); // the restore replaces tables this connection may hold open
    try {
        restorePostgres(server, path);
    } catch (const DbError &) {
        try {
            dm.setDb(Db::openPostgres(server));
        } catch (const DbError &) {
            // left without a connection; the caller says so
        }
        throw;
    }
    dm.setDb(Db::openPostgres(server));
}

void backupOnExit(TDataModule1 &dm)
{
    Db *db = dm.db();
    if (!db || !db->isEmbedded())
        return;
    copySqliteTo(*db, dm.folder().backupDir() + QLatin1Char('/') + exitBackupName());
}

} // namespace DatabaseBackup
