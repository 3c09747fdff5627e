// Backup and restore of the shop database: a copy is checked in full before anything of the
// shop is touched (damaged, foreign and newer copies refused with the shop left byte for byte
// as it was), good and older copies restore, and every copy is readable by its owner only.
// Copies are made off the window's thread with progress, and a cancelled one leaves no file;
// so is a restore through the command, and a cancelled one leaves the shop as it was.

#include "StrictPrompts.h"
#include "MaintenanceShop.h"
#include "core/Clock.h"
#include "maintenance/BackupJobs.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/MaintenanceCommands.h"
#include "maintenance/ScheduledBackup.h"
#include "ui/CommandRegistry.h"
#include "ui/JobProgress.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMutex>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <sqlite3.h>
#include <sys/stat.h>
#include "Namespaces.h"

namespace {

enum class Change {
    None,
    FlipMiddle4k,   // 4 KB of bytes inverted in the middle of the file
    ZeroMiddle8k,   // 8 KB zeroed in the middle of the file
    FlipTail4k,     // 4 KB of bytes inverted 1 KB before the end (a dump's data blocks)
    NotADatabase,   // a text file
    OtherDatabase,  // a database of some other program (SQLite only)
    NewerVersion,   // written by a later version of this program
    TableMissing,   // a table of the present version gone (SQLite only)
    OlderVersion,   // an older version that lacks a table the upgrade adds
    OtherPageSize,  // pages of 8 KB (SQLite only)
};

const char *const droppedTable = "公休日";

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Statements run on a SQLite file directly, as another program would.
void onSqliteFile(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// Damage to the bytes of a copy.
void changeBytes(const QString &path, Change change)
{
    QByteArray bytes = bytesOf(path);
    const qsizetype middle = bytes.size() / 2;
    QVERIFY(bytes.size() > 64 * 1024); // the middle is well inside the data
    if (change == Change::FlipMiddle4k || change == Change::FlipTail4k) {
        const qsizetype from = change == Change::FlipMiddle4k ? middle - 2048 : bytes.size() - 5120;
        for (qsizetype i = from; i < from + 4096; ++i)
            bytes[i] = char(~bytes[i]);
    } else {
        bytes.replace(middle - 4096, 8192, QByteArray(8192, '\0'));
    }
    writeBytes(path, bytes);
}

void changeSqliteCopy(const QString &path, Change change)
{
    const QByteArray newer = QByteArray::number(Schema::currentVersion + 1);
    const QByteArray drop = QByteArray("drop table \"") + droppedTable + "\";";
    switch (change) {
    case Change::None:
        return;
    case Change::FlipMiddle4k:
    case Change::FlipTail4k:
    case Change::ZeroMiddle8k:
        return changeBytes(path, change);
    case Change::NotADatabase:
        return writeBytes(path, QByteArray("会员卡号,会员姓名\n0001,张三\n").repeated(4000));
    case Change::OtherDatabase:
        QFile::remove(path);
        return onSqliteFile(path, "create table notes (id integer primary key, text); insert into notes (text) values ('x');");
    case Change::NewerVersion:
        return onSqliteFile(path, "pragma user_version = " + newer);
    case Change::TableMissing:
        return onSqliteFile(path, drop.constData());
    case Change::OlderVersion:
        return onSqliteFile(path, drop + "pragma user_version = 4;");
    case Change::OtherPageSize:
        return onSqliteFile(path, "pragma journal_mode = delete; pragma page_size = 8192; vacuum;");
    }
}

void addMembers(Db &db, int from, int to)
{
    Transaction tx(db);
    for (int i = from; i <= to; ++i)
        db.exec(R"(insert into "会员管理" ("会员卡号", "会员姓名", "联系电话", "备注") values (?, ?, ?, ?))",
                {QString("%1").arg(i, 5, 10, QChar('0')), QString("会员%1").arg(i), QString("1390000%1").arg(i, 4, 10, QChar('0')),
                 QString("备注").repeated(i % 40)});
    tx.commit();
}

int memberCount(Db &db)
{
    return db.scalar(R"(select count(*) from "会员管理")").toInt();
}

bool ownerOnly(const QString &path)
{
    const auto user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser; // the owner's again, on Unix
    return (QFileInfo(path).permissions() & ~user) == (QFile::ReadOwner | QFile::WriteOwner);
}

bool ownerOnlyFolder(const QString &path)
{
    const auto user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    return (QFileInfo(path).permissions() & ~user) == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList beforeRestoreCopies(const ShopFolder &folder)
{
    return QDir(folder.backupDir()).entryList({"before-restore-*"}, QDir::Files);
}

// The usual file mode mask for the length of a test: a file or folder created the plain way
// would be readable by everybody.
struct UsualMask {
    UsualMask() : saved(::umask(022)) {}
    ~UsualMask() { ::umask(saved); }
    mode_t saved;
};

struct CountingCounters : ui::CounterHost {
    void showCounter(const QString &, const std::function<QWidget *()> &, bool) override {}
    void closeCounters() override { ++closed; }
    int closed = 0;
};

// A SQLite shop of 600 members with a good copy of it made before the 601st.
struct Shop : MaintenanceShop {
    Shop() : MaintenanceShop("sqlite"), registry(ctx, &window, counters)
    {
        MaintenanceCommands::addTo(registry);
        addMembers(db(), 1, 600);
        copy = home.filePath("copy.db");
        DatabaseBackup::backup(db(), copy);
        addMembers(db(), 601, 601);
    }
    // The live database file and its write-ahead log.
    QByteArray liveBytes()
    {
        const QString file = fresh.sqlitePath();
        return QCryptographicHash::hash(bytesOf(file) + "|" + bytesOf(file + "-wal"), QCryptographicHash::Sha256);
    }
    QString copy;
    QWidget window;
    CountingCounters counters;
    ui::CommandRegistry registry;
};

// A PostgreSQL database of its own (a restore replaces the whole database) with a shop of 600
// members and a data module on it; makeDump() writes the dump and then adds the 601st.
struct ServerShop {
    ServerShop() : folder(home.filePath("shop")), dm(folder), ctx{dm, session}, registry(ctx, &window, counters)
    {
        static int made = 0;
        server = testdb::serverFromEnvironment();
        name = QStringLiteral("backup_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        {
            auto admin = Db::openPostgres(server);
            admin->exec(QStringLiteral("drop database if exists %1").arg(name));
            admin->exec(QStringLiteral("create database %1").arg(name));
        }
        server.database = name;
        dm.setDb(Db::openPostgres(server));
        NewShop::create(db(), "admin", "pw");
        addMembers(db(), 1, 600);
        dump = home.filePath("copy.dump");
        session.operatorName = "admin";
        MaintenanceCommands::addTo(registry);
    }
    ~ServerShop()
    {
        dm.setDb(nullptr);
        try {
            auto admin = Db::openPostgres(testdb::serverFromEnvironment());
            admin->exec(QStringLiteral("drop database if exists %1").arg(name));
        } catch (const DbError &e) {
            qWarning("could not drop the test database: %s", qPrintable(e.message()));
        }
    }
    Db &db() { return *dm.db(); }
    // The dump, carrying `version` as its schema version.
    void makeDump(int version)
    {
        const Dialect &d = db().dialect();
        db().exec(d.writeVersionSql(version));
        DatabaseBackup::backup(db(), dump);
        db().exec(d.writeVersionSql(Schema::currentVersion));
        addMembers(db(), 601, 601);
    }
    QTemporaryDir home;
    ShopFolder folder;
    TDataModule1 dm;
    OperatorSession session;
    AppContext ctx;
    QWidget window;
    CountingCounters counters;
    ui::CommandRegistry registry;
    PostgresParams server;
    QString name;
    QString dump;
};

// Either shop for "恢复数据库": 601 members live, 600 in the copy.
struct RestoreShop {
    explicit RestoreShop(const QString &engine)
    {
        if (engine == "sqlite") {
            sqlite = std::make_unique<Shop>();
        } else {
            server = std::make_unique<ServerShop>();
            server->makeDump(Schema::currentVersion);
        }
    }
    TDataModule1 &dm() { return sqlite ? sqlite->dm : server->dm; }
    const ShopFolder &folder() { return sqlite ? sqlite->folder : server->folder; }
    QWidget &window() { return sqlite ? sqlite->window : server->window; }
    CountingCounters &counters() { return sqlite ? sqlite->counters : server->counters; }
    ui::CommandRegistry &registry() { return sqlite ? sqlite->registry : server->registry; }
    QString copy() { return sqlite ? sqlite->copy : server->dump; }
    int members() { return memberCount(*dm().db()); }
    int logRows()
    {
        return dm().db()->scalar(R"(select count(*) from "考勤日志" where "操作内容" = ?)", {QString("恢复数据库")}).toInt();
    }
    std::unique_ptr<Shop> sqlite;
    std::unique_ptr<ServerShop> server;
};

// Sees every job as it starts and each of its progress reports on the job's thread, before
// the report goes on to the window.
struct JobsSeen {
    using OnProgress = std::function<void(int percent, const QString &text)>;
    explicit JobsSeen(OnProgress onProgress)
    {
        BackgroundJob::setStartHook([this, onProgress](BackgroundJob &job) {
            ++started;
            QObject::connect(&job, &BackgroundJob::progressed, &job, onProgress, Qt::DirectConnection);
        });
    }
    ~JobsSeen() { BackgroundJob::setStartHook({}); }
    int started = 0;
};

} // namespace

Q_DECLARE_METATYPE(Change)

class TestDatabaseBackup : public QObject {
    Q_OBJECT

private slots:
    // A copy that is damaged, not this program's or newer is refused through the command with
    // its reason; the live shop is left byte for byte as it was, its counters open, and no
    // copy of it was needed.
    void refusedCopyLeavesTheShop_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("message");
        const QString damaged = "数据库恢复失败：所选的备份文件已损坏，不能用来恢复。现有数据未作任何改动。";
        const QString foreign = "数据库恢复失败：所选文件不是本系统的数据库备份。现有数据未作任何改动。";
        QTest::newRow("4 KB flipped") << Change::FlipMiddle4k << damaged;
        QTest::newRow("8 KB zeroed") << Change::ZeroMiddle8k << damaged;
        QTest::newRow("not SQLite at all") << Change::NotADatabase << foreign;
        QTest::newRow("another program's database") << Change::OtherDatabase << foreign;
        QTest::newRow("a table missing") << Change::TableMissing << foreign;
        QTest::newRow("newer version")
            << Change::NewerVersion << "数据库恢复失败：所选备份由更新版本的程序建立，请先升级本程序。现有数据未作任何改动。";
    }
    void refusedCopyLeavesTheShop()
    {
        QFETCH(Change, change);
        QFETCH(QString, message);
        Shop shop;
        changeSqliteCopy(shop.copy, change);
        const QByteArray before = shop.liveBytes();
        const Db *connection = shop.dm.db();

        testdb::StrictPrompts prompts;
        prompts.answerText(shop.copy);
        prompts.answerYes();
        QVERIFY(shop.registry.run("恢复数据库"));
        QCOMPARE(prompts.texts().last(), message);
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Error);

        QCOMPARE(shop.liveBytes(), before);
        QCOMPARE(shop.dm.db(), connection);
        QCOMPARE(shop.counters.closed, 0);
        QCOMPARE(beforeRestoreCopies(shop.folder), QStringList());
        QCOMPARE(QDir(QFileInfo(shop.fresh.sqlitePath()).path()).entryList({"restore-*"}, QDir::AllEntries), QStringList());
        QCOMPARE(shop.db().scalar("pragma integrity_check").toString(), QString("ok"));
        QCOMPARE(memberCount(shop.db()), 601);
        QCOMPARE(shop.logRows("恢复数据库"), 0);
    }

    // A good copy replaces the data; an older one is brought up to date; one with pages of
    // another size is taken too. The shop as it was is kept in the backup folder first.
    void goodCopyRestores_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("as made") << Change::None;
        QTest::newRow("older version") << Change::OlderVersion;
        QTest::newRow("other page size") << Change::OtherPageSize;
    }
    void goodCopyRestores()
    {
        QFETCH(Change, change);
        Shop shop;
        changeSqliteCopy(shop.copy, change);
        try {
            DatabaseBackup::restore(shop.dm, shop.copy);
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }

        Db &db = shop.db();
        QCOMPARE(memberCount(db), 600);
        QCOMPARE(db.scalar("pragma integrity_check").toString(), QString("ok"));
        QCOMPARE(Schema::version(db), Schema::currentVersion);
        QCOMPARE(db.scalar(QString(R"(select count(*) from "%1")").arg(droppedTable)).toInt(), 0);
        QCOMPARE(db.scalar("pragma journal_mode").toString(), QString("wal"));
        addMembers(db, 601, 601); // books as before

        const QStringList kept = beforeRestoreCopies(shop.folder);
        QCOMPARE(kept.size(), 1);
        auto previous = Db::openSqlite(shop.folder.backupDir() + "/" + kept.first());
        QCOMPARE(memberCount(*previous), 601);
    }

    // Every copy of the shop (menu, on leaving, scheduled, before a restore) and the backup
    // folder made for it are readable by their owner only, also where a wider file stood.
    // An older shop's data folders, made open to all, are narrowed when the shop is opened.
    void olderShopFoldersNarrowed()
    {
        const UsualMask mask;
        QTemporaryDir home;
        const ShopFolder folder(home.path());
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                          | QFile::ReadOther | QFile::ExeOther;
        for (const char *sub : {"database", "Backup", "Excel"}) {
            QVERIFY(QDir().mkpath(folder.path(sub)));
            QVERIFY(QFile::setPermissions(folder.path(sub), open));
        }
        QVERIFY(folder.ensure());
        for (const char *sub : {"database", "Backup", "Excel"})
            QVERIFY2(ownerOnlyFolder(folder.path(sub)), sub);
        QVERIFY(QFileInfo(folder.path("setini")).permissions() & QFile::ReadOther); // not shop data
    }

    void copiesAreOwnerOnly_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("kind");
        for (const QString &engine : testdb::engines())
            for (const char *kind : {"menu", "over a file readable by all", "leaving", "scheduled", "before restore"})
                if (engine == "sqlite" || (QString(kind) != "leaving" && QString(kind) != "before restore"))
                    QTest::newRow(qPrintable(engine + ": " + kind)) << engine << QString(kind);
    }
    void copiesAreOwnerOnly()
    {
        QFETCH(QString, engine);
        QFETCH(QString, kind);
        MaintenanceShop shop(engine);
        QVERIFY(QDir(shop.folder.backupDir()).removeRecursively());
        const UsualMask mask;
        PinnedClock clock(QDateTime(QDate(2026, 6, 10), QTime(22, 0)));
        QString file = shop.folder.backupDir() + "/copy" + DatabaseBackup::fileSuffix(shop.db());
        if (kind == "menu") {
            QVERIFY(BackupJobs::backup(nullptr, shop.db(), file, "备份数据库"));
        } else if (kind == "over a file readable by all") {
            QVERIFY(QDir().mkpath(shop.folder.backupDir()));
            writeBytes(file, "old");
            QVERIFY(QFile::setPermissions(file, QFileInfo(file).permissions() | QFile::ReadGroup | QFile::ReadOther));
            QVERIFY(BackupJobs::backup(nullptr, shop.db(), file, "备份数据库"));
        } else if (kind == "leaving") {
            QVERIFY(BackupJobs::backupOnExit(nullptr, shop.dm));
            file = shop.folder.backupDir() + "/" + DatabaseBackup::exitBackupName();
        } else if (kind == "scheduled") {
            file = ScheduledBackup::run(shop.db(), shop.folder, {true, QTime(22, 0), 7}, "admin").path;
        } else {
            const QString chosen = shop.home.filePath("chosen.db");
            DatabaseBackup::backup(shop.db(), chosen);
            QDir(shop.folder.backupDir()).removeRecursively();
            DatabaseBackup::restore(shop.dm, chosen);
            file = shop.folder.backupDir() + "/" + beforeRestoreCopies(shop.folder).value(0);
        }
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY2(ownerOnly(file), qPrintable(QString::number(int(QFileInfo(file).permissions()), 16)));
        if (kind != "over a file readable by all")
            QVERIFY(ownerOnlyFolder(shop.folder.backupDir()));
        QCOMPARE(QDir(shop.folder.backupDir()).entryList({"*.part"}, QDir::Files), QStringList());
    }

    // On the server the dump is read back in full before the database is touched: a damaged
    // or foreign file is refused with the connection kept and the rows as they were; a good
    // dump restores, an older one is brought up to date, and the shop as it was is kept in
    // the backup folder, readable by its owner only.
    void serverRestoreChecksFirst_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("message"); // empty: restored
        const QString damaged = DatabaseBackup::damagedMessage();
        QTest::newRow("4 KB flipped") << Change::FlipMiddle4k << damaged;
        QTest::newRow("8 KB zeroed") << Change::ZeroMiddle8k << damaged;
        QTest::newRow("4 KB flipped in the data") << Change::FlipTail4k << damaged;
        QTest::newRow("not a dump") << Change::NotADatabase << DatabaseBackup::foreignMessage();
        QTest::newRow("newer version") << Change::NewerVersion << DatabaseBackup::newerMessage();
        QTest::newRow("good") << Change::None << QString();
        QTest::newRow("older version") << Change::OlderVersion << QString();
    }
    void serverRestoreChecksFirst()
    {
        if (!testdb::engines().contains("postgres"))
            QSKIP("no PostgreSQL server");
        QFETCH(Change, change);
        QFETCH(QString, message);
        ServerShop shop;
        const int version = change == Change::NewerVersion   ? Schema::currentVersion + 1
                            : change == Change::OlderVersion ? Schema::currentVersion - 1
                                                             : Schema::currentVersion;
        shop.makeDump(version);
        if (change == Change::FlipMiddle4k || change == Change::FlipTail4k || change == Change::ZeroMiddle8k)
            changeBytes(shop.dump, change);
        else if (change == Change::NotADatabase)
            writeBytes(shop.dump, QByteArray("会员卡号,会员姓名\n0001,张三\n").repeated(4000));
        const UsualMask mask;
        const Db *connection = shop.dm.db();

        if (!message.isEmpty()) {
            try {
                DatabaseBackup::restore(shop.dm, shop.dump);
                QFAIL("the copy was taken");
            } catch (const DbError &e) {
                QCOMPARE(e.message(), message);
            }
            QCOMPARE(shop.dm.db(), connection);
            QCOMPARE(memberCount(shop.db()), 601);
            QCOMPARE(beforeRestoreCopies(shop.folder), QStringList());
            return;
        }
        DatabaseBackup::restore(shop.dm, shop.dump);
        QCOMPARE(memberCount(shop.db()), 600);
        QCOMPARE(Schema::version(shop.db()), Schema::currentVersion);
        const QStringList kept = beforeRestoreCopies(shop.folder);
        QCOMPARE(kept.size(), 1);
        QVERIFY(ownerOnly(shop.folder.backupDir() + "/" + kept.first()));
        QVERIFY(ownerOnlyFolder(shop.folder.backupDir()));
    }

    // The copy is made on a thread of its own while the window's event loop runs: a timer of
    // the window's thread fires while the copy is held after its first report, the reports come
    // from the job's thread, and the copy holds the shop.
    void backupKeepsTheWindowRunning_data() { testdb::addEngineRows(); }
    void backupKeepsTheWindowRunning()
    {
        QFETCH(QString, engine);
        MaintenanceShop shop(engine);
        addMembers(shop.db(), 1, 2000);
        QThread *windowThread = QThread::currentThread();
        QSemaphore gate;
        std::atomic<int> reports{0};
        std::atomic<bool> onWindowThread{false}, released{true};
        JobWatch watch([&](BackgroundJob &, int, const QString &) {
            if (QThread::currentThread() == windowThread)
                onWindowThread = true;
            else if (reports++ == 0)
                released = gate.tryAcquire(1, 30000); // a guard against a hang, not a timing
        });
        bool fired = false;
        QTimer::singleShot(0, [&] {
            fired = true;
            gate.release();
        });
        QWidget window;
        const QString path = shop.folder.backupDir() + "/menu" + DatabaseBackup::fileSuffix(shop.db());
        QVERIFY(BackupJobs::backup(&window, shop.db(), path, "备份数据库"));
        QVERIFY(fired);
        QVERIFY(!onWindowThread);
        QVERIFY2(released, "the window's timer did not run while the copy was under way");
        QVERIFY(reports > 1);
        if (engine == "sqlite") {
            auto copy = Db::openSqlite(path);
            QCOMPARE(memberCount(*copy), 2000);
        } else {
            QCOMPARE(DatabaseBackup::check(shop.dm, path)->version, Schema::currentVersion);
        }
    }

    // "取消" in the progress dialog during the copy stops it: no file of that name but the
    // earlier one, no partial file, no log row, and the command says so.
    void cancelledBackupLeavesNoFile_data() { testdb::addEngineRows(); }
    void cancelledBackupLeavesNoFile()
    {
        QFETCH(QString, engine);
        MaintenanceShop shop(engine);
        addMembers(shop.db(), 1, 2000);
        QWidget window;
        CountingCounters counters;
        ui::CommandRegistry registry(shop.ctx, &window, counters);
        MaintenanceCommands::addTo(registry);
        const QString path = shop.folder.backupDir() + "/copy" + DatabaseBackup::fileSuffix(shop.db());
        writeBytes(path, "old");
        // The copy is held after part of it is done, until the dialog's 取消 was clicked.
        QSemaphore gate;
        std::atomic<int> heldAt{-1};
        JobWatch watch([&](BackgroundJob &, int percent, const QString &) {
            if (percent > 0 && heldAt < 0) {
                heldAt = percent;
                gate.tryAcquire(1, 30000); // a guard against a hang, not a timing
            }
        });
        QString caption, cancelText;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = window.findChild<QProgressDialog *>("JobProgress");
            if (heldAt < 0 || !dialog || !dialog->isVisible())
                return;
            poll.stop();
            caption = dialog->windowTitle();
            auto *cancel = dialog->findChild<QPushButton *>();
            cancelText = cancel ? cancel->text() : QString();
            if (cancel)
                cancel->click();
            gate.release();
        });
        poll.start(20);
        testdb::StrictPrompts prompts;
        prompts.answerText(path);
        QVERIFY(registry.run("备份数据库"));
        QVERIFY(heldAt > 0 && heldAt < 100);
        QCOMPARE(caption, QString("备份数据库"));
        QCOMPARE(cancelText, QString("取消"));
        QCOMPARE(prompts.texts().last(), QString("已取消数据库备份，没有留下备份文件。"));
        QCOMPARE(bytesOf(path), QByteArray("old"));
        QCOMPARE(QDir(shop.folder.backupDir()).entryList(QDir::Files), QStringList({QFileInfo(path).fileName()}));
        QCOMPARE(shop.logRows("备份数据库"), 0);
    }

    // "恢复数据库" runs in a job while the window's event loop runs: each step (checking the
    // copy, copying the shop, replacing the data) is held at its first report until the
    // window's thread has shown its text in the dialog, which it can only do while the step
    // is under way elsewhere; "取消" is offered until the replacement. The copy then replaces
    // the data as before.
    void restoreKeepsTheWindowRunning_data() { testdb::addEngineRows(); }
    void restoreKeepsTheWindowRunning()
    {
        QFETCH(QString, engine);
        RestoreShop shop(engine);
        const Db *connection = shop.dm().db();
        const QStringList steps = {BackupJobs::checkingCopyText(), BackupJobs::backingUpShopText(),
                                   BackupJobs::restoringText()};
        QThread *windowThread = QThread::currentThread();
        QMutex mutex;
        QString reported; // the step the job waits in, until the dialog shows it
        QStringList reportedSteps, shownSteps;
        QSemaphore shown;
        std::atomic<bool> onWindowThread{false}, released{true};
        std::atomic<int> partway{0};
        JobsSeen jobs([&](int percent, const QString &text) {
            if (QThread::currentThread() == windowThread)
                onWindowThread = true;
            if (percent > 0 && percent < 100)
                ++partway;
            {
                QMutexLocker lock(&mutex);
                if (reportedSteps.contains(text))
                    return;
                reportedSteps << text;
                reported = text;
            }
            if (!shown.tryAcquire(1, 30000)) // a guard against a hang, not a timing
                released = false;
        });
        QStringList captions;
        QList<bool> cancelOffered;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = shop.window().findChild<QProgressDialog *>("JobProgress");
            if (!dialog)
                return;
            QMutexLocker lock(&mutex);
            if (!reported.isEmpty() && dialog->labelText() == reported) {
                shownSteps << reported;
                captions << dialog->windowTitle();
                const auto *cancel = dialog->findChild<QPushButton *>();
                cancelOffered << (cancel && cancel->text() == "取消");
                reported.clear();
                shown.release();
            }
        });
        poll.start(5);
        testdb::StrictPrompts prompts;
        prompts.answerText(shop.copy());
        prompts.answerYes();
        QVERIFY(shop.registry().run("恢复数据库"));

        QVERIFY(!onWindowThread);
        QVERIFY2(released, "the window's thread did not show a step while it was under way");
        QCOMPARE(jobs.started, 1);
        QCOMPARE(reportedSteps, steps);
        QCOMPARE(shownSteps, steps);
        QCOMPARE(captions, QStringList(3, "恢复数据库"));
        QCOMPARE(cancelOffered, (QList<bool>{true, true, false}));
        QVERIFY(partway > 0);
        QCOMPARE(prompts.texts().last(), QString("数据库恢复成功！"));
        QVERIFY(shop.dm().db() && shop.dm().db() != connection);
        QCOMPARE(shop.members(), 600);
        QCOMPARE(shop.logRows(), 1);
        QCOMPARE(shop.counters().closed, 1);
        const QStringList kept = beforeRestoreCopies(shop.folder());
        QCOMPARE(kept.size(), 1);
        const QString keptPath = shop.folder().backupDir() + "/" + kept.first();
        if (engine == "sqlite")
            QCOMPARE(memberCount(*Db::openSqlite(keptPath)), 601);
        else
            QVERIFY(DatabaseBackup::check(shop.dm(), keptPath)); // the whole dump reads back
    }

    // "取消" while the copy is checked or while the shop is copied: the shop keeps its data
    // and connection, no copy of it is left, and the command says so. The counters close only
    // once the check passed.
    void cancelledRestoreLeavesTheShop_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("countersClosed");
        for (const QString &engine : testdb::engines()) {
            QTest::newRow(qPrintable(engine + ": checking")) << engine << BackupJobs::checkingCopyText() << 0;
            QTest::newRow(qPrintable(engine + ": copying the shop")) << engine << BackupJobs::backingUpShopText() << 1;
        }
    }
    void cancelledRestoreLeavesTheShop()
    {
        QFETCH(QString, engine);
        QFETCH(QString, step);
        QFETCH(int, countersClosed);
        RestoreShop shop(engine);
        const Db *connection = shop.dm().db();
        const QByteArray before = shop.sqlite ? shop.sqlite->liveBytes() : QByteArray();
        // The step is held part way, until the dialog's 取消 was clicked.
        QSemaphore gate;
        std::atomic<int> heldAt{-1};
        JobsSeen jobs([&](int percent, const QString &text) {
            if (text == step && percent > 0 && heldAt < 0) {
                heldAt = percent;
                gate.tryAcquire(1, 30000); // a guard against a hang, not a timing
            }
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = shop.window().findChild<QProgressDialog *>("JobProgress");
            if (heldAt < 0 || !dialog || !dialog->isVisible())
                return;
            poll.stop();
            if (auto *cancel = dialog->findChild<QPushButton *>())
                cancel->click();
            gate.release();
        });
        poll.start(20);
        testdb::StrictPrompts prompts;
        prompts.answerText(shop.copy());
        prompts.answerYes();
        QVERIFY(shop.registry().run("恢复数据库"));

        QVERIFY(heldAt > 0 && heldAt < 100);
        QCOMPARE(jobs.started, 1);
        QCOMPARE(prompts.texts().last(), QString("已取消数据库恢复，现有数据未作任何改动。"));
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Information);
        QCOMPARE(shop.dm().db(), connection);
        QCOMPARE(shop.members(), 601);
        QCOMPARE(shop.logRows(), 0);
        QCOMPARE(shop.counters().closed, countersClosed);
        QCOMPARE(QDir(shop.folder().backupDir()).entryList(QDir::Files), QStringList());
        if (shop.sqlite) {
            QCOMPARE(shop.sqlite->liveBytes(), before);
            const QString liveFolder = QFileInfo(shop.sqlite->fresh.sqlitePath()).path();
            QCOMPARE(QDir(liveFolder).entryList({"restore-*"}, QDir::AllEntries), QStringList());
        }
    }

    // What pg_dump says when it fails is the failure's message, without its progress lines,
    // and no file is left.
    void pgDumpFailureShowsItsMessage()
    {
        if (!testdb::engines().contains("postgres"))
            QSKIP("no PostgreSQL server");
        MaintenanceShop shop("postgres");
        PostgresParams missing = shop.db().postgresParams();
        missing.database = "lanxi_no_such_database";
        const QString path = shop.folder.backupDir() + "/copy.dump";
        try {
            ui::runJob(nullptr, {"备份数据库", "", true},
                       [&](JobControl &job) { DatabaseBackup::dumpPostgres(missing, path, &job, 10); });
            QFAIL("the dump was made");
        } catch (const DbError &e) {
            QVERIFY2(e.message().startsWith("pg_dump 失败：") && e.message().contains("lanxi_no_such_database")
                         && e.message().contains("does not exist"),
                     qPrintable(e.message()));
        }
        QCOMPARE(QDir(shop.folder.backupDir()).entryList(QDir::Files), QStringList());
    }
};

QTEST_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
