// The daily backup: when it is due, which copies go, the setting, the copy itself on both
// engines, and the timer that the main window runs after login (success, failure, re-arming).
// The copy is made off the window's thread, so the counters go on meanwhile.

#include "StrictPrompts.h"
#include "MaintenanceShop.h"
#include "core/Clock.h"
#include "core/InitSettings.h"
#include "maintenance/MaintenanceCommands.h"
#include "maintenance/ScheduledBackup.h"
#include "maintenance/TfrmAutoBackup.h"
#include "ui/CommandRegistry.h"
#include "ui/ModalRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <atomic>
#include <sqlite3.h>
#include "Namespaces.h"

namespace {

// How long a test waits for a background copy: a guard against a hang, not a timing (pg_dump
// on a busy machine takes seconds).
constexpr int jobWait = 60000;

using ScheduledBackup::Plan;

struct NoCounters : ui::CounterHost {
    void showCounter(const QString &, const std::function<QWidget *()> &, bool) override {}
    void closeCounters() override {}
};

struct Shop : MaintenanceShop {
    explicit Shop(const QString &engine) : MaintenanceShop(engine) { QDir().mkpath(folder.backupDir()); }
    void touch(const QString &name)
    {
        QFile f(folder.backupDir() + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QStringList backups() { return QDir(folder.backupDir()).entryList(QDir::Files, QDir::Name); }
    int logRows(const QString &result) { return MaintenanceShop::logRows("定时备份", result); }
    QString suffix() { return fresh.engine() == "sqlite" ? ".db" : ".dump"; }
};

// The main window's side: a registry with the maintenance commands and a parent for the timer.
struct Main {
    explicit Main(Shop &shop) : registry(shop.ctx, &window, counters) { MaintenanceCommands::addTo(registry); }
    QTimer *timer() const { return window.findChild<QTimer *>("scheduledBackupTimer"); }
    QWidget window;
    NoCounters counters;
    ui::CommandRegistry registry;
};

bool isShopDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt *st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "select count(*) from \"管理员\"", -1, &st, nullptr) == SQLITE_OK
         && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

} // namespace

class TestScheduledBackup : public QObject {
    Q_OBJECT

private slots:
    void nextDue_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("doneToday");
        QTest::addColumn<QDateTime>("due"); // invalid: none
        const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
        const QDateTime tonight(QDate(2026, 6, 10), QTime(22, 0));
        QTest::newRow("off") << false << morning << false << QDateTime();
        QTest::newRow("later today") << true << morning << false << tonight;
        QTest::newRow("missed today: at once") << true << QDateTime(QDate(2026, 6, 10), QTime(23, 30)) << false << tonight;
        QTest::newRow("done today: tomorrow") << true << morning << true << tonight.addDays(1);
        QTest::newRow("done, late evening: tomorrow") << true << QDateTime(QDate(2026, 6, 10), QTime(23, 59)) << true
                                                       << tonight.addDays(1);
    }
    void nextDue()
    {
        QFETCH(bool, on);
        QFETCH(QDateTime, now);
        QFETCH(bool, doneToday);
        QFETCH(QDateTime, due);
        QCOMPARE(ScheduledBackup::nextDue(Plan{on, QTime(22, 0), 7}, now, doneToday), due);
    }

    // Only copies of the plan's form and engine count; the oldest go beyond the count.
    void copiesToRemove_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("keep 2") << 2 << QStringList({"scheduled-2025-12-31.db", "scheduled-2026-01-02.db"});
        QTest::newRow("keep 3") << 3 << QStringList({"scheduled-2025-12-31.db"});
        QTest::newRow("keep more than there are") << 9 << QStringList();
        QTest::newRow("keep 0 keeps one") << 0
                                          << QStringList({"scheduled-2025-12-31.db", "scheduled-2026-01-02.db", "scheduled-2026-01-10.db"});
    }
    void copiesToRemove()
    {
        QFETCH(int, keep);
        QFETCH(QStringList, removed);
        const QStringList names = {"scheduled-2026-01-10.db", "database.db", "scheduled-2025-12-31.db",
                                   "scheduled-2026-02-01.db", "lanxi-20260101-120000.db", "scheduled-2026-01-02.db",
                                   "scheduled-2020-01-01.dump", "scheduled-2026-13-01.db", "scheduled-2019-01-01.db.part",
                                   "xscheduled-2019-01-01.db", "scheduled-2019-1-1.db"};
        QCOMPARE(ScheduledBackup::toRemove(names, ".db", keep), removed);
        QCOMPARE(ScheduledBackup::toRemove(names, ".dump", 1), QStringList());
        QCOMPARE(ScheduledBackup::fileName(QDate(2026, 2, 1), ".db"), QString("scheduled-2026-02-01.db"));
    }

    void planInProfile()
    {
        QTemporaryDir dir;
        InitSettings settings(dir.filePath("init_ini.ini"));
        QCOMPARE(ScheduledBackup::readPlan(settings), (Plan{false, QTime(22, 0), 7}));
        QVERIFY(ScheduledBackup::writePlan(settings, Plan{true, QTime(6, 30), 12}));
        QCOMPARE(ScheduledBackup::readPlan(InitSettings(dir.filePath("init_ini.ini"))), (Plan{true, QTime(6, 30), 12}));
        // Hand-edited values out of range or unreadable fall back.
        settings.profile().writeString("AutoBackup", "Time", "25:99");
        settings.profile().writeInteger("AutoBackup", "Keep", 0);
        QCOMPARE(ScheduledBackup::readPlan(settings), (Plan{true, QTime(22, 0), 1}));
        settings.profile().writeInteger("AutoBackup", "Keep", 100000);
        QCOMPARE(ScheduledBackup::readPlan(settings).keep, ScheduledBackup::maxKeep);
    }

    // The copy of today on either engine; the oldest copies beyond the count go, other files stay.
    void runMakesCopyAndPrunes_data() { testdb::addEngineRows(); }
    void runMakesCopyAndPrunes()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const QString sfx = shop.suffix();
        for (int day = 1; day <= 5; ++day)
            shop.touch(ScheduledBackup::fileName(QDate(2026, 6, day), sfx));
        for (const char *other : {"database.db", "lanxi-20260101-120000.db", "scheduled-notes.txt"})
            shop.touch(other);
        PinnedClock clock(QDateTime(QDate(2026, 6, 10), QTime(22, 0)));
        const auto result = ScheduledBackup::run(shop.db(), shop.folder, Plan{true, QTime(22, 0), 3}, "admin");
        const QString copy = ScheduledBackup::fileName(QDate(2026, 6, 10), sfx);
        QCOMPARE(result.path, shop.folder.backupDir() + "/" + copy);
        QCOMPARE(result.removed, QStringList({ScheduledBackup::fileName(QDate(2026, 6, 1), sfx),
                                              ScheduledBackup::fileName(QDate(2026, 6, 2), sfx),
                                              ScheduledBackup::fileName(QDate(2026, 6, 3), sfx)}));
        QStringList expected = {copy, ScheduledBackup::fileName(QDate(2026, 6, 4), sfx),
                                ScheduledBackup::fileName(QDate(2026, 6, 5), sfx), "database.db",
                                "lanxi-20260101-120000.db", "scheduled-notes.txt"};
        expected.sort();
        QCOMPARE(shop.backups(), expected);
        QVERIFY(QFileInfo(result.path).size() > 100);
        if (engine == "sqlite")
            QVERIFY(isShopDatabase(result.path));
        QCOMPARE(shop.logRows("成功"), 1);
    }

    // After login the timer makes a copy that is due, then waits for the next day; a failure is
    // shown and logged once, and not tried again that day.
    void timerAfterLogin_data()
    {
        QTest::addColumn<QString>("before"); // what the backup folder holds at login
        QTest::addColumn<bool>("failing");
        QTest::newRow("empty: copy made") << QString() << false;
        QTest::newRow("a later day's copy (clock set back): copy made") << QString("scheduled-2026-06-12.db") << false;
        QTest::newRow("copy fails") << QString() << true;
    }
    void timerAfterLogin()
    {
        QFETCH(QString, before);
        QFETCH(bool, failing);
        Shop shop("sqlite");
        QVERIFY(ScheduledBackup::writePlan(shop.ctx.initIni(), Plan{true, QTime(9, 0), 7}));
        if (!before.isEmpty())
            shop.touch(before);
        if (failing) {
            QDir(shop.folder.backupDir()).removeRecursively();
            QFile blocker(shop.folder.backupDir()); // a file where the folder should be
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        PinnedClock clock(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
        testdb::StrictPrompts prompts;
        Main main(shop);
        main.registry.runAfterLogin();
        QVERIFY(main.timer());
        if (failing) {
            QTRY_COMPARE_WITH_TIMEOUT(prompts.count(), 1, jobWait);
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
            QVERIFY(prompts.texts().first().startsWith("定时备份失败："));
            QCOMPARE(shop.logRows("失败"), 1);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(shop.folder.backupDir() + "/scheduled-2026-06-10.db"), jobWait);
            QTRY_COMPARE_WITH_TIMEOUT(shop.logRows("成功"), 1, jobWait); // written once the copy is in place
            QCOMPARE(prompts.count(), 0);
        }
        // Waiting for tomorrow now (looking again within ten minutes), not trying again today.
        QTRY_VERIFY_WITH_TIMEOUT(main.timer()->isActive(), jobWait);
        QVERIFY(main.timer()->remainingTime() > 60 * 1000);
        QTest::qWait(50);
        QCOMPARE(prompts.count(), failing ? 1 : 0);
        QCOMPARE(shop.logRows(failing ? "失败" : "成功"), 1);
        // A new login on the same day makes no second copy.
        main.registry.runAfterLogin();
        QVERIFY(main.timer()->remainingTime() > 60 * 1000);
    }

    // A copy never joins a booking's open transaction: it waits until the booking is over.
    void waitsForOpenTransaction()
    {
        Shop shop("sqlite");
        QVERIFY(ScheduledBackup::writePlan(shop.ctx.initIni(), Plan{true, QTime(9, 0), 7}));
        PinnedClock clock(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
        testdb::StrictPrompts prompts;
        Main main(shop);
        const QString copy = shop.folder.backupDir() + "/scheduled-2026-06-10.db";
        {
            Transaction booking(shop.db());
            main.registry.runAfterLogin();
            QTest::qWait(50);
            QVERIFY(!QFileInfo::exists(copy));
            QVERIFY(main.timer()->isActive());
        }
        QCOMPARE(shop.logRows("成功"), 0);
        main.registry.runAfterLogin();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copy), jobWait);
        QTRY_COMPARE_WITH_TIMEOUT(shop.logRows("成功"), 1, jobWait);
    }

    // The settings window writes the plan and the timer follows it; off, nothing is armed.
    void settingsWindowArmsTimer()
    {
        Shop shop("sqlite");
        PinnedClock clock(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
        testdb::StrictPrompts prompts;
        Main main(shop);
        main.registry.runAfterLogin();
        QVERIFY(main.timer() && !main.timer()->isActive());

        ui::ScriptedModals modals;
        modals.then([](QDialog &d) {
            auto &w = static_cast<TfrmAutoBackup &>(d);
            QCOMPARE(w.windowTitle(), QString("定时备份设置"));
            QVERIFY(!w.CheckBox1->isChecked() && !w.TimeEdit1->isEnabled());
            w.CheckBox1->setChecked(true);
            QVERIFY(w.TimeEdit1->isEnabled());
            w.TimeEdit1->setTime(QTime(10, 5));
            w.SpinEdit1->setValue(3);
            w.Button1->click();
        });
        QVERIFY(main.registry.run("定时备份设置"));
        QCOMPARE(prompts.texts(), QStringList({"设置成功！"}));
        QCOMPARE(ScheduledBackup::readPlan(shop.ctx.initIni()), (Plan{true, QTime(10, 5), 3}));
        QVERIFY(main.timer()->isActive());
        QVERIFY(qAbs(main.timer()->remainingTime() - 5 * 60 * 1000) < 2000);
    }
    // While the daily copy is made the counters go on: the main window's event loop runs, a
    // booking on the shop's connection commits, and the progress shows in the status bar (no
    // dialog takes the keys). The log row comes once the copy is in place; a SQLite copy is the
    // shop as it was when the copy began.
    void countersGoOnDuringTheCopy_data() { testdb::addEngineRows(); }
    void countersGoOnDuringTheCopy()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        {
            Transaction tx(shop.db());
            for (int i = 1; i <= 2000; ++i)
                shop.db().exec(R"(insert into "会员管理" ("会员卡号", "会员姓名") values (?, ?))",
                               {QString("M%1").arg(i, 5, 10, QChar('0')), QString("会员%1").arg(i)});
            tx.commit();
        }
        QVERIFY(ScheduledBackup::writePlan(shop.ctx.initIni(), Plan{true, QTime(9, 0), 7}));
        PinnedClock clock(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
        QSemaphore gate;
        std::atomic<bool> held{false}, released{true};
        JobWatch watch([&](BackgroundJob &, int, const QString &) {
            if (!held.exchange(true))
                released = gate.tryAcquire(1, 30000); // a guard against a hang, not a timing
        });
        testdb::StrictPrompts prompts;
        QMainWindow window;
        NoCounters counters;
        ui::CommandRegistry registry(shop.ctx, &window, counters);
        MaintenanceCommands::addTo(registry);
        registry.runAfterLogin();
        QTRY_VERIFY_WITH_TIMEOUT(held, jobWait);

        auto *bar = window.findChild<QProgressBar *>("scheduledBackupProgress");
        QVERIFY(bar && bar->focusPolicy() == Qt::NoFocus);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        shop.db().exec(R"(insert into "会员管理" ("会员卡号", "会员姓名") values (?, ?))", {"N00001", "新会员"});
        QCOMPARE(shop.logRows("成功"), 0);
        gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(shop.logRows("成功"), 1, jobWait);
        QVERIFY(released);
        QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<QProgressBar *>("scheduledBackupProgress"), jobWait);
        QCOMPARE(prompts.count(), 0);
        const QString copy = shop.folder.backupDir() + "/scheduled-2026-06-10" + shop.suffix();
        if (engine == "sqlite") {
            auto db = Db::openSqlite(copy);
            QCOMPARE(db->scalar(R"(select count(*) from "会员管理")").toInt(), 2000);
        } else {
            QVERIFY(QFileInfo(copy).size() > 100);
        }
        QVERIFY(registry.parent()->findChild<QTimer *>("scheduledBackupTimer")->isActive()); // waiting for tomorrow
    }
};

QTEST_MAIN(TestScheduledBackup)
#include "tst_scheduledbackup.moc"
