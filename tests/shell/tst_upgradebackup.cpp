// Opening a shop of an older schema version: the database is copied into Backup/ before its
// tables are upgraded, the operator is told where, and a copy that fails leaves the shop as it
// was and unopened. Start-up on both engines, and `--init-shop` on an older SQLite shop.

#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/BackgroundJob.h"
#include "core/ShopFolder.h"
#include "maintenance/DatabaseBackup.h"
#include "shell/Startup.h"
#include "ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include "Namespaces.h"

namespace {

const char failedCopy[] = "升级数据库前的备份失败，数据库没有升级：";

// The shop as the previous schema version left it: no reservations and no right for them.
void makePrevious(Db &db)
{
    db.exec(R"(drop table "会员预约")");
    db.exec(R"(alter table "管理员" drop column "会员预约")");
    db.exec(db.dialect().writeVersionSql(Schema::currentVersion - 1));
}

bool hasTable(Db &db, const QString &table)
{
    for (const QVariantMap &r : db.rows(db.dialect().listTablesSql()))
        if (r.first().toString() == table)
            return true;
    return false;
}

QStringList backupFiles(const ShopFolder &folder)
{
    return QDir(folder.backupDir()).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

bool ownerOnly(const QString &path, QFile::Permissions owner)
{
    const auto user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser; // the owner's again, on Unix
    return (QFileInfo(path).permissions() & ~user) == owner;
}

QByteArray run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        qFatal("%s did not finish", qPrintable(program));
    if (exitCode)
        *exitCode = p.exitCode();
    return p.readAllStandardOutput() + p.readAllStandardError();
}

// What a copy of the shop says of itself: its schema version and whether it has the
// reservations table.
struct CopyState {
    int version = -1;
    bool reservations = true;
};

CopyState readCopy(testdb::TestShop &shop, const QString &file)
{
    CopyState state;
    if (shop.fresh.engine() == QStringLiteral("sqlite")) {
        auto copy = Db::openSqlite(file);
        state.version = Schema::version(*copy);
        state.reservations = hasTable(*copy, "会员预约");
        return state;
    }
    // The shop has a database of its own; its tables are in the public schema.
    const QString schema = QStringLiteral("public");
    int code = 1;
    const QString script =
        QString::fromUtf8(run("pg_restore", {"--schema-only", "--schema=" + schema, "--file=-", file}, &code));
    if (code != 0 || !script.contains(QStringLiteral("CREATE TABLE %1.\"管理员\"").arg(schema)))
        return state;
    const QRegularExpression comment(QStringLiteral("^COMMENT ON TABLE %1\\.\\S+ IS 'lanxi-schema (\\d+)';").arg(schema),
                                     QRegularExpression::MultilineOption);
    state.version = comment.match(script).captured(1).toInt();
    state.reservations = script.contains(QStringLiteral("CREATE TABLE %1.\"会员预约\"").arg(schema));
    return state;
}

} // namespace

class TestUpgradeBackup : public QObject {
    Q_OBJECT

private slots:
    // The copy is made before the upgrade (it still reads as the previous version), in the
    // background, is the owner's only, and its place is shown; then the shop is current.
    void olderShopIsCopiedFirst_data() { testdb::addEngineRows(); }
    void olderShopIsCopiedFirst()
    {
        QFETCH(QString, engine);
        testdb::TestShop shop(engine, testdb::Isolation::Database);
        shop.create();
        makePrevious(shop.db());

        testdb::StrictPrompts prompts;
        int jobs = 0;
        BackgroundJob::setStartHook([&jobs](BackgroundJob &) { ++jobs; });
        const bool opened = Startup::prepareTables(shop.dm, nullptr);
        BackgroundJob::setStartHook({});
        QVERIFY(opened);
        QCOMPARE(jobs, 1);
        QCOMPARE(Schema::version(shop.db()), Schema::currentVersion);
        QVERIFY(hasTable(shop.db(), "会员预约"));

        const QStringList files = backupFiles(shop.folder);
        QCOMPARE(files.size(), 1);
        const QString suffix = engine == QStringLiteral("sqlite") ? QStringLiteral("db") : QStringLiteral("dump");
        QVERIFY2(QRegularExpression(QStringLiteral("^before-upgrade-v%1-\\d{8}-\\d{6}\\.%2$")
                                        .arg(Schema::currentVersion - 1)
                                        .arg(suffix))
                     .match(files.first())
                     .hasMatch(),
                 qPrintable(files.first()));
        const QString file = shop.folder.backupDir() + '/' + files.first();
        QVERIFY(ownerOnly(file, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(ownerOnly(shop.folder.backupDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        const CopyState copy = readCopy(shop, file);
        QCOMPARE(copy.version, Schema::currentVersion - 1);
        QVERIFY(!copy.reservations);

        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Information);
        QVERIFY2(prompts.asked().first().text.endsWith(QDir::toNativeSeparators(file)),
                 qPrintable(prompts.asked().first().text));
    }

    // A copy that cannot be written (a file where the backup folder should be): the shop is
    // neither upgraded nor opened, and the operator is told why.
    void failedCopyLeavesTheShop_data() { testdb::addEngineRows(); }
    void failedCopyLeavesTheShop()
    {
        QFETCH(QString, engine);
        testdb::TestShop shop(engine, testdb::Isolation::Database);
        shop.create();
        makePrevious(shop.db());
        QVERIFY(QDir(shop.folder.backupDir()).removeRecursively());
        QFile blocker(shop.folder.backupDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        testdb::StrictPrompts prompts;
        QVERIFY(!Startup::prepareTables(shop.dm, nullptr));
        QCOMPARE(Schema::version(shop.db()), Schema::currentVersion - 1);
        QVERIFY(!hasTable(shop.db(), "会员预约"));
        QCOMPARE(prompts.count(), 1);
        const ui::PromptRequest said = prompts.asked().first();
        QCOMPARE(said.kind, ui::PromptKind::Error);
        QVERIFY2(said.text.startsWith(QString::fromUtf8(failedCopy)) && said.text.contains("Backup"),
                 qPrintable(said.text));
        QVERIFY(QFileInfo(shop.folder.backupDir()).isFile());
    }

    // An upgrade that fails after a good copy (a view stands where the new table goes): the
    // tables stay as they were, the program does not open the shop, and the message gives the
    // reason and where the copy is.
    void failedUpgradeKeepsTheShopClosed_data() { testdb::addEngineRows(); }
    void failedUpgradeKeepsTheShopClosed()
    {
        QFETCH(QString, engine);
        testdb::TestShop shop(engine, testdb::Isolation::Database);
        shop.create();
        makePrevious(shop.db());
        shop.db().exec(R"(create view "会员预约" as select 1 as "id")");

        testdb::StrictPrompts prompts;
        QVERIFY(!Startup::prepareTables(shop.dm, nullptr));
        QCOMPARE(Schema::version(shop.db()), Schema::currentVersion - 1);
        const QStringList files = backupFiles(shop.folder);
        QCOMPARE(files.size(), 1);
        QCOMPARE(prompts.count(), 1);
        const ui::PromptRequest said = prompts.asked().first();
        QCOMPARE(said.kind, ui::PromptKind::Error);
        QVERIFY2(said.text.startsWith(QStringLiteral("数据库升级失败，程序没有打开这个数据库："))
                     && said.text.endsWith(QDir::toNativeSeparators(shop.folder.backupDir() + '/' + files.first())),
                 qPrintable(said.text));
    }

    // Nothing to upgrade, nothing copied: a current shop and a new (empty) one open silently; a
    // shop of a newer program is refused without a copy.
    void noUpgradeNoCopy_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("state");
        for (const QString &engine : testdb::engines())
            for (const char *state : {"current", "new", "newer"})
                QTest::addRow("%s %s", qPrintable(engine), state) << engine << QString::fromLatin1(state);
    }
    void noUpgradeNoCopy()
    {
        QFETCH(QString, engine);
        QFETCH(QString, state);
        testdb::TestShop shop(engine, testdb::Isolation::Database);
        if (state != QStringLiteral("new"))
            shop.create();
        if (state == QStringLiteral("newer"))
            shop.db().exec(shop.db().dialect().writeVersionSql(Schema::currentVersion + 1));

        testdb::StrictPrompts prompts;
        QCOMPARE(Startup::prepareTables(shop.dm, nullptr), state != QStringLiteral("newer"));
        QCOMPARE(backupFiles(shop.folder), QStringList());
        QCOMPARE(Schema::isEmpty(shop.db()), state == QStringLiteral("new"));
        if (state == QStringLiteral("newer"))
            QVERIFY(prompts.saw(ui::PromptKind::Error, "数据库由更新版本的程序建立，请先升级本程序。"));
        else
            QCOMPARE(prompts.count(), 0);
    }

    // `--init-shop` on an older shop copies it first and says where; when the copy fails it
    // changes nothing, adds nobody and says why.
    void initShopUpgradesAfterCopy()
    {
        QTemporaryDir home;
        const ShopFolder folder(home.path());
        QVERIFY(folder.ensure());
        const QString database = folder.path("database") + "/database.db";
        {
            auto db = Db::openSqlite(database);
            NewShop::create(*db, "admin", "pw");
            makePrevious(*db);
        }
        const auto initShop = [&](const QString &name, int &code) {
            QProcess p;
            p.start(LANXI_BINARY, {"--home", home.path(), "--init-shop", name});
            p.write("pw\n");
            p.closeWriteChannel();
            if (!p.waitForFinished(60000))
                qFatal("lanxi --init-shop did not finish");
            code = p.exitCode();
            return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        };
        const auto state = [&] {
            auto db = Db::openSqlite(database);
            return std::pair(Schema::version(*db), Operators::names(*db));
        };

        // The copy fails: nothing changes.
        QVERIFY(QDir(folder.backupDir()).removeRecursively());
        {
            QFile blocker(folder.backupDir());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        int code = 0;
        QString said = initShop("clerk", code);
        QCOMPARE(code, 1);
        QVERIFY2(said.contains(QString::fromUtf8(failedCopy)), qPrintable(said));
        QCOMPARE(state(), std::pair(Schema::currentVersion - 1, QStringList({"admin"})));

        // With the folder back: copied, upgraded, the operator added.
        QVERIFY(QFile::remove(folder.backupDir()));
        QVERIFY(folder.ensure());
        said = initShop("clerk", code);
        QCOMPARE(code, 0);
        const QStringList files = backupFiles(folder);
        QCOMPARE(files.size(), 1);
        QVERIFY2(said.contains(QDir::toNativeSeparators(folder.backupDir() + '/' + files.first())), qPrintable(said));
        QCOMPARE(Schema::version(*Db::openSqlite(folder.backupDir() + '/' + files.first())), Schema::currentVersion - 1);
        QCOMPARE(state(), std::pair(Schema::currentVersion, QStringList({"admin", "clerk"})));

        // A shop of a newer program: refused, nothing added, nothing copied.
        {
            auto db = Db::openSqlite(database);
            db->exec(db->dialect().writeVersionSql(Schema::currentVersion + 1));
        }
        said = initShop("cashier", code);
        QCOMPARE(code, 1);
        QVERIFY2(said.contains(QStringLiteral("数据库由更新版本的程序建立，请先升级本程序。")), qPrintable(said));
        QCOMPARE(state(), std::pair(Schema::currentVersion + 1, QStringList({"admin", "clerk"})));
        QCOMPARE(backupFiles(folder).size(), 1);
    }
};

QTEST_MAIN(TestUpgradeBackup)
#include "tst_upgradebackup.moc"
