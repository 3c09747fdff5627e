// A new shop: the first operator at start-up, --init-shop, and the network settings window.

#include "StrictPrompts.h"
#include "TestDb.h"
#include "core/InitSettings.h"
#include "shell/NewShop.h"
#include "core/Operators.h"
#include "shell/TfrmNetSet.h"
#include "core/Schema.h"
#include "ui/Prompts.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

// Runs NewShop two ways: in process, with scripted prompts and a fresh database per engine, and as
// a child process of LANXI_BINARY with --init-shop. It also checks the network settings window
// against an ini file in a temporary home.
class TestNewShop : public QObject {
    Q_OBJECT

    struct Run {
        // The child's exit status. out and err hold its standard output and standard error,
        // decoded from UTF-8.
        int exitCode;
        QString out;
        QString err;
    };
    // Passes stdinText to the child as its typed input, then reads both streams only after the
    // child exits; a run that takes longer than 60 seconds stops the whole test binary through
    // qFatal.
    static Run initShop(const QString &home, const QString &name, const QByteArray &stdinText)
    {
        QProcess p;
        p.start(LANXI_BINARY, {"--home", home, "--init-shop", name});
        p.write(stdinText);
        // Closing stdin lets the child see end of input; with an empty stdinText it sees end of
        // input at once, which refusedInitShopLeavesNothing relies on.
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            qFatal("lanxi --init-shop did not finish");
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    // Adds one data row per engine from testdb::addEngineRows; the test reads it as "engine".
    void firstStartAsksForTheFirstOperator_data() { testdb::addEngineRows(); }
    void firstStartAsksForTheFirstOperator()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();

        // Cancelled: nothing is created.
        {
            // The queued answers are used in order: the first text prompt gets "admin" and the
            // next prompt is cancelled, so no tables are made.
            testdb::StrictPrompts prompts;
            prompts.answerText("admin");
            prompts.answerCancel();
            QVERIFY(!NewShop::prepareOnFirstStart(db, nullptr));
            QVERIFY(Schema::isEmpty(db));
        }
        // A confirmation that differs is refused, then the operator tries again.
        testdb::StrictPrompts prompts;
        // Six answers: the first round ("admin", "abc", "abd") fails on the confirmation, and the
        // second round ("admin", "abc" and "abc" with spaces around them) passes, so the stored
        // name is "admin" and the password is "abc".
        for (const char *answer : {"admin", "abc", "abd", " admin ", " abc", "abc "})
            prompts.answerText(answer);
        QVERIFY(NewShop::prepareOnFirstStart(db, nullptr));
        QVERIFY(prompts.saw(ui::PromptKind::Warning, "两次输入的密码不一致！"));
        // The second prompt asked is the first password entry, and it must be masked.
        QCOMPARE(prompts.asked().at(1).password, true);
        // All six answers are used, which shows that the retry asks for the name again as well as
        // both passwords.
        QCOMPARE(prompts.pendingAnswers(), 0);
        QCOMPARE(Operators::names(db), QStringList({"admin"}));
        QVERIFY(Operators::authenticate(db, "admin", "abc"));
        const auto row = db.row(R"(select * from "管理员")");
        // The first operator gets every right column set to true.
        for (const QString &right : Operators::rightColumns())
            QVERIFY2(row->value(right).toBool(), qPrintable(right));

        // A shop that has its tables asks nothing.
        prompts.clear();
        // The same database now has tables, so a second call returns true without asking anything.
        QVERIFY(NewShop::prepareOnFirstStart(db, nullptr));
        QCOMPARE(prompts.count(), 0);
    }

    void createRefusesBadOperators()
    {
        testdb::Fresh fresh("sqlite");
        Db &db = fresh.db();
        // Returns the message of the Refusal that create throws, or an empty string when create
        // succeeds.
        const auto refusal = [&](const QString &name, const QString &password) {
            try {
                NewShop::create(db, name, password);
            } catch (const Refusal &e) {
                return e.message();
            }
            return QString();
        };
        QCOMPARE(refusal("  ", "pw"), QStringLiteral("用户名不能为空！"));
        QCOMPARE(refusal("admin", "   "), QStringLiteral("密码不能为空！"));
        // Both refusals come before any table is created.
        QVERIFY(Schema::isEmpty(db));
        QCOMPARE(refusal("admin", "pw"), QString());
        QCOMPARE(refusal("admin", "other"), QStringLiteral("该用户名已存在！"));
        QCOMPARE(Operators::names(db).size(), 1);
    }

    void initShopCommand()
    {
        QTemporaryDir home;
        const Run first = initShop(home.path(), "admin", "  geheim \n");
        QCOMPARE(first.exitCode, 0);
        QVERIFY(first.out.contains("database/database.db"));
        QVERIFY(first.out.contains("admin"));

        auto db = Db::openSqlite(home.filePath("database/database.db"));
        QStringList tables;
        for (const QVariantMap &r : db->rows(db->dialect().listTablesSql()))
            tables << r.first().toString();
        // A new shop has 50 tables; the first column of each row from listTablesSql is a table
        // name.
        QCOMPARE(tables.size(), 50);
        QVERIFY(Operators::authenticate(*db, "admin", "geheim"));
        const QString storedBefore = db->scalar(R"(select "密码" from "管理员")").toString();
        // Closes this connection before the next child process opens the same SQLite file.
        db.reset();

        // The name exists: a clear message, and nothing changes.
        const Run again = initShop(home.path(), "admin", "other\n");
        // A duplicate name gives exit code 1 and a message on stderr, and the stored hash and the
        // row count stay the same.
        QCOMPARE(again.exitCode, 1);
        QVERIFY(again.err.contains("该用户名已存在！"));
        db = Db::openSqlite(home.filePath("database/database.db"));
        QCOMPARE(db->scalar(R"(select "密码" from "管理员")").toString(), storedBefore);
        QCOMPARE(db->scalar(R"(select count(*) from "管理员")").toInt(), 1);
        db.reset();

        // Another operator for the same shop.
        QCOMPARE(initShop(home.path(), "clerk", "pw\n").exitCode, 0);
        db = Db::openSqlite(home.filePath("database/database.db"));
        QCOMPARE(Operators::names(*db), QStringList({"admin", "clerk"}));
    }

    void refusedInitShopLeavesNothing()
    {
        QTemporaryDir base;
        // A new folder, and an existing folder without a database: neither keeps anything.
        const QString fresh = base.filePath("new-shop");
        QDir().mkpath(base.filePath("old-shop"));
        const QString existing = base.filePath("old-shop");
        for (const QString &home : {fresh, existing}) {
            // Three inputs: a bare newline, spaces only, and no input at all. Each is refused with
            // exit code 1, and no database file is left behind.
            for (const QByteArray &password : {QByteArray("\n"), QByteArray("   \n"), QByteArray()}) {
                const Run run = initShop(home, "admin", password);
                QCOMPARE(run.exitCode, 1);
                QVERIFY2(run.err.contains("密码不能为空！"), qPrintable(run.err));
                QVERIFY(!QFileInfo::exists(home + "/database/database.db"));
            }
        }
        // Afterwards the new folder no longer exists, while the folder that existed before is
        // still there.
        QVERIFY(!QFileInfo::exists(fresh));
        QVERIFY(QFileInfo::exists(existing));
    }

    void netSetWindow()
    {
        QTemporaryDir home;
        // The ini path is inside the temporary home and does not exist yet.
        InitSettings ini(home.filePath("setini/init_ini.ini"));
        testdb::StrictPrompts prompts;
        TfrmNetSet w(ini);
        w.show();
        auto *server = w.findChild<QRadioButton *>("RadioButton1");
        auto *client = w.findChild<QRadioButton *>("RadioButton2");
        auto *edit = w.findChild<QLineEdit *>("Edit1");
        auto *browse = w.findChild<QPushButton *>("Button1");
        auto *ok = w.findChild<QPushButton *>("BitBtn1");
        // With no IsServer key, the client option is selected and the browse button is enabled.
        QVERIFY(client->isChecked()); // IsServer missing: false
        QVERIFY(browse->isEnabled());

        ok->click();
        QCOMPARE(prompts.texts(), QStringList({"请选择数据库路径!"}));
        // OK with an empty path only warns; the IsServer key is still not written.
        QVERIFY(!ini.profile().hasKey("SetServer", "IsServer"));

        prompts.clear();
        // The browse button takes its path from a text prompt, which is answered here.
        prompts.answerText("/srv/shop/database.db");
        browse->click();
        QCOMPARE(edit->text(), QStringLiteral("/srv/shop/database.db"));
        ok->click();
        QCOMPARE(prompts.asked().last().text, QStringLiteral("设置成功!请重新运行本软件!"));
        QCOMPARE(ini.serverConn(), QStringLiteral("/srv/shop/database.db"));
        QVERIFY(!ini.isServer());
        // The window stays open after a successful save.
        QVERIFY(w.isVisible());

        // Choosing server clears the path and disables browse; saving then stores isServer as true
        // and an empty server connection.
        server->setChecked(true);
        QVERIFY(edit->text().isEmpty());
        QVERIFY(!browse->isEnabled());
        ok->click();
        QVERIFY(ini.isServer());
        QCOMPARE(ini.serverConn(), QString());
    }
};

QTEST_MAIN(TestNewShop)
#include "tst_newshop.moc"
