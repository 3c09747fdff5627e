#include "maintenance/DatabaseBackup.h"
#include "core/Clock.h"
#include "core/PrivateFile.h"
#include "core/Schema.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace lanxi::maintenance {

namespace DatabaseBackup {

QString damagedMessage()
{
    return QStringLiteral("所选的备份文件已损坏，不能用来恢复。现有数据未作任何改动。");
}

QString foreignMessage()
{
    return QStringLiteral("所选文件不是本系统的数据库备份。现有数据未作任何改动。");
}

QString newerMessage()
{
    return QStringLiteral("所选备份由更新版本的程序建立，请先升级本程序。现有数据未作任何改动。");
}

namespace {

// The tables every shop has had since its first schema version.
const char *const coreTables[] = {"管理员", "会员管理", "考勤日志"};

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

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

struct SqliteFile {
    sqlite3 *db = nullptr;
    ~SqliteFile() { sqlite3_close(db); }
    int open(const QString &path, int flags) { return sqlite3_open_v2(nativePath(path).constData(), &db, flags, nullptr); }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
    // Long statements stop with SQLITE_INTERRUPT once the job is cancelled.
    void stopWhenCancelled(JobControl *job)
    {
        if (job)
            sqlite3_progress_handler(
                db, 1000, [](void *control) { return static_cast<JobControl *>(control)->cancelled() ? 1 : 0; }, job);
    }
};

void throwIfCancelled(JobControl *job)
{
    if (job)
        job->throwIfCancelled();
}

// Copies every page of `from` into `to` in one write transaction of `to`: all of them or,
// when anything fails, none. With a job, a few pages per step with the progress between steps,
// and JobCancelled (nothing kept in `to`) once the job is cancelled, when `stoppable`. The
// result code.
int copyPagesRc(sqlite3 *to, sqlite3 *from, JobControl *job = nullptr, bool stoppable = true)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return sqlite3_errcode(to);
    int rc = SQLITE_OK;
    int pages = job ? 16 : -1;
    for (;;) {
        rc = sqlite3_backup_step(backup, pages);
        if (rc == SQLITE_DONE || (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || !job)
            break;
        const int total = sqlite3_backup_pagecount(backup);
        const int left = sqlite3_backup_remaining(backup);
        pages = std::clamp(total / 100, 16, 1024);
        job->progress(total > 0 ? int(qint64(total - left) * 100 / total) : -1);
        if (stoppable && job->cancelled()) {
            sqlite3_backup_finish(backup);
            throw JobCancelled{};
        }
        if (rc != SQLITE_OK)
            sqlite3_sleep(20);
    }
    const int finish = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE)
        rc = finish;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The refusal for what SQLite said while reading the chosen copy: not a database at all, a
// damaged one, or (`orDamaged` false) the error itself.
DbError readFailure(int rc, bool orDamaged)
{
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return DbError(foreignMessage());
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    case SQLITE_FORMAT:
        return DbError(damagedMessage());
    default:
        if (orDamaged)
            return DbError(damagedMessage());
        return DbError(QStringLiteral("无法读取所选文件：%1。现有数据未作任何改动。").arg(QString::fromUtf8(sqlite3_errstr(rc))));
    }
}

// The first column of every row of `sql`, as text. The result code.
int firstColumn(sqlite3 *db, const char *sql, QStringList &out)
{
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

// A new file at path (a leftover of that name goes first), readable by its owner only.
void createPrivate(const QString &path)
{
    QFile::remove(path);
    QString error;
    if (!PrivateFile::create(path, &error))
        throw DbError(QStringLiteral("无法写入 %1：%2").arg(shown(path), error));
}

void makeFolderFor(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!PrivateFile::makeFolder(folder))
        throw DbError(QStringLiteral("无法创建文件夹 %1").arg(shown(folder)));
}

// Puts the finished copy in place of path in one step; an earlier file stays until then.
void moveInto(const QString &partial, const QString &path)
{
    if (std::rename(nativePath(partial).constData(), nativePath(path).constData()) != 0) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("无法写入 %1").arg(shown(path)));
    }
}

void copyFile(const QString &from, const QString &to, JobControl *job = nullptr)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法读取文件 %1：%2").arg(shown(from), in.errorString()));
    createPrivate(to);
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        throw DbError(QStringLiteral("无法写入 %1：%2").arg(shown(to), out.errorString()));
    for (;;) {
        throwIfCancelled(job);
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty())
            break;
        if (out.write(chunk) != chunk.size())
            throw DbError(QStringLiteral("无法写入 %1：%2").arg(shown(to), out.errorString()));
    }
    if (in.error() != QFileDevice::NoError)
        throw DbError(QStringLiteral("无法读取文件 %1：%2").arg(shown(from), in.errorString()));
    if (!out.flush())
        throw DbError(QStringLiteral("无法写入 %1：%2").arg(shown(to), out.errorString()));
}

std::unique_ptr<CheckedCopy> workingCopy(const QString &folderTemplate, const QString &name)
{
    auto copy = std::make_unique<CheckedCopy>(folderTemplate);
    if (!copy->folder.isValid())
        throw DbError(QStringLiteral("无法建立临时文件夹：%1").arg(copy->folder.errorString()));
    copy->file = copy->folder.filePath(name);
    return copy;
}

// Every table that this program's schema declares.
bool hasDeclaredTables(const QSet<QString> &tables)
{
    for (const TableDef &t : schemaTables())
        if (!tables.contains(QString::fromUtf8(t.name)))
            return false;
    return true;
}

bool hasCoreTables(const QSet<QString> &tables)
{
    for (const char *name : coreTables)
        if (!tables.contains(QString::fromUtf8(name)))
            return false;
    return true;
}

// The version a copy was written with, refused when it is none of this program's.
void checkVersion(int version, const QSet<QString> &tables)
{
    if (version < 1 || !hasCoreTables(tables))
        throw DbError(foreignMessage());
    if (version > Schema::currentVersion)
        throw DbError(newerMessage());
}

// ---- SQLite ----

int pageSize(sqlite3 *db)
{
    QStringList rows;
    return firstColumn(db, "pragma page_size", rows) == SQLITE_OK ? rows.value(0).toInt() : 0;
}

// Reads the chosen file, opened read-only, into the working copy through SQLite (so that a
// write-ahead log beside it counts).
void readSqliteCopy(const QString &path, const QString &file, JobControl *job)
{
    createPrivate(file); // SQLite keeps the mode of an existing file, also for its journals
    SqliteFile from;
    int rc = from.open(path, SQLITE_OPEN_READONLY);
    if (rc != SQLITE_OK)
        throw readFailure(rc, false);
    SqliteFile to;
    if (to.open(file, SQLITE_OPEN_READWRITE) != SQLITE_OK)
        throw DbError(to.error());
    rc = copyPagesRc(to.db, from.db, job);
    if (rc != SQLITE_OK)
        throw readFailure(rc, false);
}

// The page-level check, and the version and tables the copy says it has.
int checkSqlitePages(const QString &file, JobControl *job)
{
    SqliteFile copy;
    if (copy.open(file, SQLITE_OPEN_READWRITE) != SQLITE_OK)
        throw DbError(copy.error());
    copy.stopWhenCancelled(job);
    QStringList answer;
    int rc = firstColumn(copy.db, "pragma integrity_check", answer);
    throwIfCancelled(job);
    if (rc != SQLITE_OK)
        throw readFailure(rc, true);
    if (answer != QStringList{QStringLiteral("ok")})
        throw DbError(damagedMessage());
    QStringList version, tables;
    rc = firstColumn(copy.db, "pragma user_version", version);
    if (rc == SQLITE_OK)
        rc = firstColumn(copy.db, "select name from sqlite_master where type = 'table'", tables);
    if (rc != SQLITE_OK)
        throw readFailure(rc, true);
    const int v = version.value(0).toInt();
    checkVersion(v, QSet<QString>(tables.cbegin(), tables.cend()));
    return v;
}

// Every declared table with every declared column (after an upgrade, which adds them).
bool hasDeclaredSchema(Db &db)
{
    QSet<QString> tables;
    for (const QVariantMap &row : db.rows(db.dialect().listTablesSql()))
        tables.insert(row.first().toString());
    if (!hasDeclaredTables(tables))
        return false;
    for (const TableDef &t : schemaTables()) {
        QSet<QString> columns;
        for (const QVariantMap &row : db.rows(db.dialect().listColumnsSql(), {QString::fromUtf8(t.name)}))
            columns.insert(row.first().toString());
        for (const ColumnDef &c : t.columns)
            if (!columns.contains(QString::fromUtf8(c.name)))
                return false;
    }
    return true;
}

// The working copy with the shop's page size: a copy in the shop's write-ahead log mode
// takes pages of its own size only.
void matchPageSize(const QString &file, int size, JobControl *job)
{
    SqliteFile copy;
    if (copy.open(file, SQLITE_OPEN_READWRITE) != SQLITE_OK)
        throw DbError(copy.error());
    if (size <= 0 || pageSize(copy.db) == size)
        return;
    copy.stopWhenCancelled(job);
    const QByteArray sql = "pragma journal_mode = delete; pragma page_size = " + QByteArray::number(size) + "; vacuum;";
    const int rc = sqlite3_exec(copy.db, sql.constData(), nullptr, nullptr, nullptr);
    throwIfCancelled(job);
    if (rc != SQLITE_OK || pageSize(copy.db) != size)
        throw DbError(QStringLiteral("无法转换所选备份：%1").arg(copy.error()));
}

// The page size of the shop's database file.
int livePageSize(const QString &liveFile)
{
    SqliteFile live;
    if (liveFile.isEmpty() || live.open(liveFile, SQLITE_OPEN_READWRITE) != SQLITE_OK)
        throw DbError(QStringLiteral("找不到数据库文件 %1").arg(shown(liveFile)));
    return pageSize(live.db);
}

std::unique_ptr<CheckedCopy> checkSqlite(const QString &liveFile, const QString &path, JobControl *job)
{
    const QString near = liveFile.isEmpty() ? QDir::tempPath() : QFileInfo(liveFile).absolutePath();
    auto copy = workingCopy(near + QStringLiteral("/restore-XXXXXX"), QStringLiteral("copy.db"));
    copy->embedded = true;
    readSqliteCopy(path, copy->file, job);
    if (job)
        job->progress(-1); // the checks below tell no fraction
    copy->version = checkSqlitePages(copy->file, job);
    {
        std::unique_ptr<Db> db = Db::openSqlite(copy->file);
        if (copy->version < Schema::currentVersion) {
            try {
                Schema::migrate(*db);
            } catch (const DbError &e) {
                throw DbError(QStringLiteral("所选备份无法升级到本程序的版本：%1。现有数据未作任何改动。").arg(e.message()));
            }
        }
        if (!hasDeclaredSchema(*db))
            throw DbError(foreignMessage());
    }
    throwIfCancelled(job);
    matchPageSize(copy->file, livePageSize(liveFile), job);
    return copy;
}

// All pages of the live database replaced in one write transaction of `live`, to the end.
void replaceSqlite(Db &live, const CheckedCopy &copy, JobControl *job)
{
    sqlite3 *handle = handleOf(live);
    SqliteFile source;
    if (source.open(copy.file, SQLITE_OPEN_READONLY) != SQLITE_OK)
        throw DbError(source.error());
    const int rc = copyPagesRc(handle, source.db, job, false);
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errstr(rc)));
}

// ---- PostgreSQL ----

struct Run {
    bool ok = false;
    QByteArray output;
    QString error;
};

// Runs a client program; its standard output is kept when `keepOutput`. Throws DbError when
// the program cannot be started at all, JobCancelled (the program stopped) once `job` is cancelled.
Run runProgram(const QString &program, const QStringList &arguments, const PostgresParams *server = nullptr,
               bool keepOutput = false, JobControl *job = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (server && !server->password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), server->password); // never on the command line
    p.setProcessEnvironment(env);
    if (!keepOutput)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, arguments);
    if (!p.waitForStarted(10000))
        throw DbError(QStringLiteral("无法启动 %1：%2").arg(program, p.errorString()));
    if (!job)
        p.waitForFinished(-1);
    while (job && p.state() != QProcess::NotRunning) {
        p.waitForFinished(100);
        if (job->cancelled()) {
            p.kill();
            p.waitForFinished(-1);
            throw JobCancelled{};
        }
    }
    Run run;
    run.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (keepOutput)
        run.output = p.readAllStandardOutput();
    run.error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return run;
}

void runOrThrow(const QString &program, const QStringList &arguments, const PostgresParams &server)
{
    const Run run = runProgram(program, arguments, &server);
    if (!run.ok)
        throw DbError(QStringLiteral("%1 失败：%2").arg(program, run.error));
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

bool looksLikeDump(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "PGDMP";
}

// The tables the dump creates and the schema version its comment carries, read from the
// script pg_restore makes of its definitions.
void readDumpSchema(const QByteArray &script, QSet<QString> &tables, int &version)
{
    const QString text = QString::fromUtf8(script);
    static const QString name = QStringLiteral(R"re((?:"((?:[^"]|"")+)"|([^\s."(]+)))re");
    static const QRegularExpression createTable(QStringLiteral(R"re(^CREATE (?:UNLOGGED )?TABLE (?:%1\.)?%1 \()re").arg(name),
                                                QRegularExpression::MultilineOption);
    static const QRegularExpression comment(QStringLiteral(R"re(^COMMENT ON TABLE \S+ IS '((?:[^']|'')*)';)re"),
                                            QRegularExpression::MultilineOption);
    for (auto it = createTable.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString quoted = m.captured(3);
        tables.insert(quoted.isEmpty() ? m.captured(4) : quoted.replace(QLatin1String("\"\""), QLatin1String("\"")));
    }
    const Dialect postgres(Dialect::Engine::Postgres);
    version = 0;
    for (auto it = comment.globalMatch(text); it.hasNext();)
        version = std::max(version, postgres.versionFromValue(it.next().captured(1)));
}

// The dump is copied and read three times; each step is a quarter of the progress.
std::unique_ptr<CheckedCopy> checkDump(const QString &path, JobControl *job = nullptr)
{
    const auto step = [job](int done) {
        if (job)
            job->progress(done * 25);
    };
    auto copy = workingCopy(QDir::tempPath() + QStringLiteral("/lanxi-restore-XXXXXX"), QStringLiteral("copy.dump"));
    copy->embedded = false;
    copyFile(path, copy->file, job);
    step(1);
    const QString program = QStringLiteral("pg_restore");
    const Run list = runProgram(program, {QStringLiteral("--list"), copy->file}, nullptr, false, job);
    if (!list.ok) {
        if (!looksLikeDump(copy->file))
            throw DbError(foreignMessage());
        if (list.error.contains(QLatin1String("unsupported version"))) // a pg_dump newer than this pg_restore
            throw DbError(QStringLiteral("无法读取所选备份：%1。现有数据未作任何改动。").arg(list.error));
        throw DbError(damagedMessage());
    }
    // Every data block must read back, before anything of the shop is touched.
    step(2);
    if (!runProgram(program, {QStringLiteral("--file=-"), copy->file}, nullptr, false, job).ok)
        throw DbError(damagedMessage());
    step(3);
    const Run schema = runProgram(program, {QStringLiteral("--schema-only"), QStringLiteral("--file=-"), copy->file},
                                  nullptr, true, job);
    if (!schema.ok)
        throw DbError(damagedMessage());
    step(4);
    QSet<QString> tables;
    readDumpSchema(schema.output, tables, copy->version);
    checkVersion(copy->version, tables);
    // An older version gains its missing tables in the upgrade after the restore.
    if (copy->version == Schema::currentVersion && !hasDeclaredTables(tables))
        throw DbError(foreignMessage());
    return copy;
}

// pg_restore in one transaction: on any error the server rolls the whole restore back.
void restoreDump(const PostgresParams &server, const QString &file)
{
    QStringList args = connectionArguments(server);
    args << QStringLiteral("--clean") << QStringLiteral("--if-exists") << QStringLiteral("--no-owner")
         << QStringLiteral("--single-transaction") << QStringLiteral("--dbname") << server.database << file;
    runOrThrow(QStringLiteral("pg_restore"), args, server);
}

void upgradeRestored(Db &db, int version)
{
    if (version >= Schema::currentVersion)
        return;
    try {
        Schema::migrate(db);
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("数据已从备份恢复，但无法升级到本程序的版本：%1").arg(e.message()));
    }
}

} // namespace

namespace {

// Writes the copy of `source` into path's partial file and puts it in place once complete.
void copyInto(sqlite3 *source, const QString &path, JobControl *job)
{
    makeFolderFor(path);
    const QString partial = path + QStringLiteral(".part");
    createPrivate(partial); // SQLite keeps the mode of an existing file, also for its journal
    try {
        SqliteFile target;
        if (target.open(partial, SQLITE_OPEN_READWRITE) != SQLITE_OK)
            throw DbError(target.error());
        const int rc = copyPagesRc(target.db, source, job);
        if (rc != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errstr(rc)));
        // A copy that stands alone: no write-ahead log beside it.
        sqlite3_exec(target.db, "pragma journal_mode = delete", nullptr, nullptr, nullptr);
    } catch (...) {
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-journal"));
        throw;
    }
    moveInto(partial, path);
}

// Lines of pg_dump's --verbose output that tell of a table's rows being written.
bool isTableLine(const QByteArray &line)
{
    return line.contains("dumping contents of table");
}

// What pg_dump said beyond its --verbose report: the reason it failed.
QString dumpErrors(const QByteArray &stderrText)
{
    QStringList errors;
    for (const QByteArray &line : stderrText.split('\n')) {
        const QString text = QString::fromLocal8Bit(line).trimmed();
        if (text.isEmpty())
            continue;
        if (line.contains("error:") || line.contains("detail:") || line.contains("hint:") || !line.startsWith("pg_dump: "))
            errors << text;
    }
    if (errors.isEmpty() && !stderrText.trimmed().isEmpty())
        errors << QString::fromLocal8Bit(stderrText.trimmed().split('\n').last());
    return errors.join(QLatin1Char('\n'));
}

} // namespace

void copySqliteTo(Db &db, const QString &path)
{
    copyInto(handleOf(db), path, nullptr);
}

void copySqliteFileTo(const QString &source, const QString &path, JobControl *job)
{
    if (source.isEmpty() || !QFileInfo(source).isFile())
        throw DbError(QStringLiteral("找不到数据库文件 %1").arg(shown(source)));
    SqliteFile from;
    if (from.open(source, SQLITE_OPEN_READWRITE) != SQLITE_OK)
        throw DbError(from.error());
    sqlite3_busy_timeout(from.db, 10000);
    // One snapshot for the whole copy: the shop's connection writes on in the write-ahead log
    // and the copy neither sees it nor starts over.
    if (sqlite3_exec(from.db, "begin; select count(*) from sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(from.error());
    copyInto(from.db, path, job);
    sqlite3_exec(from.db, "commit", nullptr, nullptr, nullptr);
}

void dumpPostgres(const PostgresParams &server, const QString &path, JobControl *job, int tables)
{
    makeFolderFor(path);
    const QString partial = path + QStringLiteral(".part");
    createPrivate(partial); // pg_dump writes into it and keeps its mode
    QStringList args = connectionArguments(server);
    args << QStringLiteral("--format=custom") << QStringLiteral("--verbose") << QStringLiteral("--file") << partial
         << QStringLiteral("--dbname") << server.database;
    const QString program = QStringLiteral("pg_dump");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!server.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), server.password); // never on the command line
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C")); // its report is read line by line
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    const auto fail = [&](const QString &message) {
        QFile::remove(partial);
        throw DbError(message);
    };
    p.start(program, args);
    if (!p.waitForStarted(10000))
        fail(QStringLiteral("无法启动 %1：%2").arg(program, p.errorString()));
    QByteArray errText, pending;
    int dumped = 0;
    if (job)
        job->progress(tables > 0 ? 0 : -1); // the text is the caller's
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(100);
        pending += p.readAllStandardError();
        for (qsizetype nl; (nl = pending.indexOf('\n')) >= 0;) {
            const QByteArray line = pending.left(nl);
            pending.remove(0, nl + 1);
            if (isTableLine(line)) {
                ++dumped;
                if (job && tables > 0)
                    job->progress(std::min(99, dumped * 100 / tables));
            } else {
                errText += line + '\n';
            }
        }
        if (job && job->cancelled()) {
            p.kill();
            p.waitForFinished(-1);
            QFile::remove(partial);
            throw JobCancelled{};
        }
    }
    errText += pending + p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fail(QStringLiteral("%1 失败：%2").arg(program, dumpErrors(errText)));
    moveInto(partial, path);
}

void restorePostgres(const PostgresParams &server, const QString &path)
{
    DbSource source;
    source.embedded = false;
    source.server = server;
    replace(source, *check(source, path));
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

QString beforeChangePath(const Db &db, const ShopFolder &folder, const QString &what)
{
    return folder.backupDir() + QLatin1Char('/') + what + QLatin1Char('-')
           + Clock::current().toString(QStringLiteral("yyyyMMdd-hhmmss")) + fileSuffix(db);
}

QString beforeRestorePath(const Db &db, const ShopFolder &folder)
{
    return folder.backupDir() + QStringLiteral("/before-restore-")
           + Clock::current().toString(QStringLiteral("yyyyMMdd-hhmmss")) + fileSuffix(db);
}

QString upgradeWithCopy(Db &db, const ShopFolder &folder, const std::function<void(const QString &)> &copy)
{
    const int from = Schema::version(db);
    if (from > Schema::currentVersion)
        throw UpgradeRefused(QStringLiteral("数据库由更新版本的程序建立，请先升级本程序。"));
    if (from == Schema::currentVersion || Schema::isEmpty(db))
        return {};
    const QString path = beforeChangePath(db, folder, QStringLiteral("before-upgrade-v%1").arg(from));
    try {
        if (copy)
            copy(path);
        else
            backup(db, path);
    } catch (const DbError &e) {
        throw UpgradeRefused(QStringLiteral("升级数据库前的备份失败，数据库没有升级：") + e.message());
    }
    try {
        Schema::migrate(db);
    } catch (const DbError &e) {
        throw DbError(e.message() + QStringLiteral("\n升级前的数据已备份到：") + QDir::toNativeSeparators(path));
    }
    return QDir::toNativeSeparators(path);
}

void backup(Db &db, const QString &path)
{
    if (db.isEmbedded())
        copySqliteTo(db, path);
    else
        dumpPostgres(db.postgresParams(), path);
}

void backup(const DbSource &source, const QString &path, JobControl *job)
{
    if (source.embedded) {
        copySqliteFileTo(source.sqlitePath, path, job);
        return;
    }
    int tables = 0;
    if (job) {
        // What the progress counts against: the tables whose rows pg_dump writes (all schemas).
        const std::unique_ptr<Db> db = source.open();
        tables = db->scalar(QStringLiteral("select count(*) from pg_catalog.pg_class c join pg_catalog.pg_namespace n "
                                           "on n.oid = c.relnamespace where c.relkind in ('r', 'p') "
                                           "and n.nspname not in ('pg_catalog', 'information_schema') "
                                           "and n.nspname not like 'pg\\_toast%'"))
                     .toInt();
    }
    dumpPostgres(source.server, path, job, tables);
}

namespace {

Db &connected(TDataModule1 &dm)
{
    if (Db *db = dm.db())
        return *db;
    throw DbError(QStringLiteral("数据库没有连接！"));
}

} // namespace

std::unique_ptr<CheckedCopy> check(const DbSource &source, const QString &path, JobControl *job)
{
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("找不到文件 %1").arg(path));
    return source.embedded ? checkSqlite(source.sqlitePath, path, job) : checkDump(path, job);
}

std::unique_ptr<CheckedCopy> check(TDataModule1 &dm, const QString &path)
{
    return check(DbSource::of(connected(dm)), path);
}

void checkIdle(TDataModule1 &dm)
{
    if (connected(dm).inTransaction())
        throw DbError(QStringLiteral("数据库正忙，请稍后再试。"));
}

void replace(const DbSource &source, const CheckedCopy &copy, JobControl *job)
{
    if (source.embedded != copy.embedded)
        throw DbError(foreignMessage());
    if (source.embedded) {
        replaceSqlite(*source.open(), copy, job);
        return;
    }
    restoreDump(source.server, copy.file);
    if (copy.version < Schema::currentVersion)
        upgradeRestored(*source.open(), copy.version);
}

namespace {

// Runs `replacement` while the data module has no connection and gives it a fresh one
// afterwards, also when the replacement threw (what it threw is thrown again).
void replaceDisconnected(TDataModule1 &dm, const std::function<void(const DbSource &)> &replacement)
{
    const DbSource source = DbSource::of(connected(dm));
    // Nothing may read or write through the module while the data is replaced (and on the
    // server the restore drops tables this connection may hold open).
    dm.setDb(nullptr);
    std::exception_ptr failed;
    try {
        replacement(source);
    } catch (...) {
        failed = std::current_exception();
    }
    reconnect(dm, source, failed);
}

} // namespace

void reconnect(TDataModule1 &dm, const DbSource &source, std::exception_ptr failed)
{
    try {
        dm.setDb(source.open());
    } catch (const DbError &) {
        if (!failed)
            throw;
        // left without a connection; the caller says so
    }
    if (failed)
        std::rethrow_exception(failed);
}

void restore(TDataModule1 &dm, const CheckedCopy &copy)
{
    Db &db = connected(dm);
    if (db.isEmbedded() != copy.embedded)
        throw DbError(foreignMessage());
    checkIdle(dm);
    // The shop as it is now, in case the restore was a mistake.
    backup(db, beforeRestorePath(db, dm.folder()));
    replaceDisconnected(dm, [&copy](const DbSource &source) { replace(source, copy); });
}

void restore(TDataModule1 &dm, const QString &path)
{
    const std::unique_ptr<CheckedCopy> copy = check(dm, path);
    restore(dm, *copy);
}

void backupOnExit(TDataModule1 &dm)
{
    Db *db = dm.db();
    if (!db || !db->isEmbedded())
        return;
    copySqliteTo(*db, dm.folder().backupDir() + QLatin1Char('/') + exitBackupName());
}

} // namespace DatabaseBackup

} // namespace lanxi::maintenance
