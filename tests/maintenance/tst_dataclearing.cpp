// Clearing old rows by date range and emptying the tables of a new start: the ranges, the
// question, the log row, all or nothing, and keys that are never handed out again. Both run
// off the window's thread after a copy of the shop into Backup (a setting, on by default); a
// failed copy or a cancel removes nothing.

#include "StrictPrompts.h"
#include "MaintenanceShop.h"
#include "core/Clock.h"
#include "core/InitSettings.h"
#include "core/Schema.h"
#include "core/SettingKeys.h"
#include "maintenance/DataClearing.h"
#include "maintenance/ScheduledBackup.h"
#include "maintenance/TfrmDataClear.h"
#include "maintenance/TfrmInitTable.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <memory>
#include "Namespaces.h"

namespace {

using testdb::show;

struct Shop : MaintenanceShop {
    using MaintenanceShop::MaintenanceShop;
    void sale(const QDate &day, const QString &goods = QStringLiteral("A1"))
    {
        db().exec(R"(insert into "会员销售" ("商品编号", "销售日期") values (?, ?))", {goods, day});
    }
    QStringList saleDays()
    {
        QStringList days;
        for (const QVariantMap &r : db().rows(R"(select "销售日期" from "会员销售" order by "销售日期")"))
            days << r.value("销售日期").toDate().toString("yyyy-MM-dd");
        return days;
    }
};

const TableDef &tableDef(const QString &name)
{
    for (const TableDef &t : schemaTables())
        if (QString::fromUtf8(t.name) == name)
            return t;
    qFatal("no table %s", qPrintable(name));
}

// The table's key column, if it has one that the database assigns.
QString autoKey(const TableDef &t)
{
    for (const ColumnDef &c : t.columns)
        if (c.kind == ColumnKind::AutoNumber)
            return QString::fromUtf8(c.name);
    return {};
}

// Inserts a row with only the given date (or text) column set and returns its key.
qint64 insertRow(Db &db, const QString &table, const QString &key, const QString &column, const QVariant &value)
{
    return db.scalar(QString("insert into %1 (%2) values (?) returning %3")
                         .arg(Dialect::quote(table), Dialect::quote(column), Dialect::quote(key)),
                     {value})
        .toLongLong();
}

QString firstTextColumn(const TableDef &t)
{
    for (const ColumnDef &c : t.columns)
        if (c.kind == ColumnKind::Text)
            return QString::fromUtf8(c.name);
    return {};
}

// The rows of 会员销售 for the goods `marker` in a copy of the shop: a SQLite file opened as
// it is, a dump read back by pg_restore.
int salesInCopy(const QString &engine, const QString &path, const QString &marker)
{
    if (engine == "sqlite") {
        auto copy = Db::openSqlite(path);
        return copy->scalar(R"(select count(*) from "会员销售" where "商品编号" = ?)", {marker}).toInt();
    }
    QProcess restore;
    restore.start("pg_restore", {"--data-only", "--table=会员销售", "--file=-", path});
    if (!restore.waitForFinished(-1) || restore.exitCode() != 0)
        return -1;
    return int(restore.readAllStandardOutput().count(marker.toUtf8()));
}

// Clearing March of 会员销售, or initialising.
enum class Removal { Clear, Init };

// The window of the removal, shown, with March of 会员销售 ticked for clearing; `backup` sets
// its copy box. Clicking 确定 asks (answered Yes) and runs it.
struct RemovalWindow {
    RemovalWindow(Removal how, AppContext &ctx)
    {
        if (how == Removal::Clear) {
            auto *w = new TfrmDataClear(ctx);
            window.reset(w);
            show(*w);
            w->boxes[0]->setChecked(true);
            w->fromDates[0]->setDate(QDate(2026, 3, 1));
            w->toDates[0]->setDate(QDate(2026, 3, 31));
            box = w->CheckBoxBackup;
            ok = w->Button1;
        } else {
            auto *w = new TfrmInitTable(ctx);
            window.reset(w);
            show(*w);
            box = w->CheckBoxBackup;
            ok = w->Button1;
        }
    }
    std::unique_ptr<QDialog> window;
    QCheckBox *box = nullptr;
    QPushButton *ok = nullptr;
};

void addRemovalRows()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<Removal>("how");
    for (const QString &engine : testdb::engines()) {
        QTest::newRow(qPrintable(engine + "/clear")) << engine << Removal::Clear;
        QTest::newRow(qPrintable(engine + "/init")) << engine << Removal::Init;
    }
}

// Sales of `marker` on 3 and 20 March and 2 April.
QString addMarkedSales(Shop &shop)
{
    static int made = 0;
    const QString marker = QString("CLR-%1-%2").arg(QCoreApplication::applicationPid()).arg(++made);
    for (const QDate &d : {QDate(2026, 3, 3), QDate(2026, 3, 20), QDate(2026, 4, 2)})
        shop.sale(d, marker);
    return marker;
}

} // namespace

Q_DECLARE_METATYPE(Removal)

class TestDataClearing : public QObject {
    Q_OBJECT

private slots:
    // Each box clears its own table through its own date column, both ends included; the other
    // tables and the days outside keep their rows.
    void clearsRangeOfTickedTables_data() { testdb::addEngineRows(); }
    void clearsRangeOfTickedTables()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        for (const QDate &d : {QDate(2026, 2, 28), QDate(2026, 3, 1), QDate(2026, 3, 15), QDate(2026, 3, 31), QDate(2026, 4, 1)})
            shop.sale(d);
        shop.db().exec(R"(insert into "顾客零售" ("商品编号", "销售日期") values (?, ?))", {"B", QDate(2026, 3, 10)});
        shop.db().exec(R"(insert into "采购进货" ("商品编号", "进货日期") values (?, ?))", {"C", QDate(2026, 3, 10)});

        const QStringList boxes = {"会员销售表", "会员归还表", "会员充值表", "顾客零售表", "零租归还表", "会员退卡表",
                                   "顾客退货表", "退回厂家表", "会员扣费表", "批发销售表", "销售进货表"};
        const auto &tables = DataClearing::clearTables();
        QCOMPARE(int(tables.size()), boxes.size());
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(QString::fromUtf8(tables[i].box), boxes[i]);

        PinnedClock clock(QDateTime(QDate(2026, 5, 2), QTime(9, 0)));
        testdb::StrictPrompts prompts;
        TfrmDataClear w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("数据清理"));
        for (int i = 0; i < w.boxes.size(); ++i) {
            QVERIFY(!w.boxes[i]->isChecked());
            QCOMPARE(w.fromDates[i]->date(), QDate(2026, 5, 2));
            QCOMPARE(w.toDates[i]->date(), QDate(2026, 5, 2));
        }
        QCOMPARE(w.findChild<QCheckBox *>("CheckBox1")->text(), QString("会员销售表"));
        QVERIFY(w.findChild<QDateEdit *>("DateTimePicker22"));

        w.boxes[0]->setChecked(true);
        w.fromDates[0]->setDate(QDate(2026, 3, 1));
        w.toDates[0]->setDate(QDate(2026, 3, 31));
        w.boxes[3]->setChecked(true); // 顾客零售: its range (today) holds no row
        QVERIFY(w.CheckBoxBackup->isChecked()); // on by default
        w.CheckBoxBackup->setChecked(false);
        prompts.answerYes();
        w.Button1->click();
        QCOMPARE(prompts.texts(), QStringList({"确定要删除所选表中该日期范围内的数据吗？删除后将无法恢复！", "数据清理成功！"}));
        QCOMPARE(QDir(shop.folder.backupDir()).entryList(QDir::Files), QStringList());
        QVERIFY(!w.isVisible());
        QCOMPARE(shop.saleDays(), QStringList({"2026-02-28", "2026-04-01"}));
        QCOMPARE(shop.count("顾客零售"), 1);
        QCOMPARE(shop.count("采购进货"), 1);
        QCOMPARE(shop.logRows("旧数据清理"), 1);
    }

    // A refused or declined clearing changes nothing and writes no log row.
    void refusedClearingChangesNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("how");
        for (const QString &engine : testdb::engines())
            for (const char *how : {"swapped", "declined", "failing"})
                QTest::newRow(qPrintable(engine + "/" + how)) << engine << QString(how);
    }
    void refusedClearingChangesNothing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, how);
        Shop shop(engine);
        shop.sale(QDate(2026, 3, 5));
        shop.db().exec(R"(insert into "会员充值" ("会员卡号", "充值日期") values (?, ?))", {"001", QDate(2026, 3, 5)});
        PinnedClock clock(QDateTime(QDate(2026, 5, 2), QTime(9, 0)));
        testdb::StrictPrompts prompts;
        TfrmDataClear w(shop.ctx);
        show(w);
        // 会员销售 in range; 会员充值 in range too, unless swapped; the last table is ticked as well.
        for (int i : {0, 2, 10}) {
            w.boxes[i]->setChecked(true);
            w.fromDates[i]->setDate(QDate(2026, 3, 1));
            w.toDates[i]->setDate(QDate(2026, 3, 31));
        }
        QStringList expected;
        if (how == "swapped") {
            w.fromDates[2]->setDate(QDate(2026, 4, 1));
            expected << "“会员充值表”的开始日期晚于结束日期，未清理任何数据，请重新选择日期！";
        } else if (how == "declined") {
            prompts.answerNo();
            expected << "确定要删除所选表中该日期范围内的数据吗？删除后将无法恢复！";
        } else {
            // The last table fails after the first two were cleared: they come back.
            shop.db().exec(R"(drop table "采购进货")");
            prompts.answerYes();
            expected << "确定要删除所选表中该日期范围内的数据吗？删除后将无法恢复！";
        }
        w.Button1->click();
        if (how == "failing") {
            QCOMPARE(prompts.count(), 2);
            QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Error);
        } else {
            QCOMPARE(prompts.texts(), expected);
        }
        QCOMPARE(prompts.texts().first(), expected.first());
        QVERIFY(w.isVisible());
        QCOMPARE(shop.count("会员销售"), 1);
        QCOMPARE(shop.count("会员充值"), 1);
        QCOMPARE(shop.logRows("旧数据清理"), 0);
    }

    // With no box ticked the message comes all the same, without a question or a log row.
    void nothingTicked_data() { testdb::addEngineRows(); }
    void nothingTicked()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.sale(Clock::today());
        testdb::StrictPrompts prompts;
        TfrmDataClear w(shop.ctx);
        show(w);
        w.Button1->click();
        QCOMPARE(prompts.texts(), QStringList({"数据清理成功！"}));
        QCOMPARE(shop.count("会员销售"), 1);
        QCOMPARE(shop.logRows("旧数据清理"), 0);
    }

    // Initialisation empties its tables after the question (reservations with the members and
    // copies they name), keeps the rest, logs once.
    void initialisation_data() { testdb::addEngineRows(); }
    void initialisation()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        for (const QString &table : DataClearing::initTables()) {
            const TableDef &t = tableDef(table);
            const QString column = firstTextColumn(t);
            QVERIFY2(!column.isEmpty(), qPrintable(table));
            shop.db().exec(QString("insert into %1 (%2) values (?)").arg(Dialect::quote(table), Dialect::quote(column)), {"x"});
        }
        shop.db().exec(R"(insert into "收支管理" ("收支项目", "收支类型", "收支金额") values (?, ?, ?))", {"房租", "支出", 100});
        shop.db().exec(R"(insert into "批发销售" ("商品编号") values (?))", {"W1"});
        shop.db().exec(R"(insert into "会员预约" ("会员卡号", "商品名称", "状态") values (?, ?, ?))", {"x", "x", "等待"});
        const int operators = shop.count("管理员");
        QVERIFY(operators > 0);

        testdb::StrictPrompts prompts;
        TfrmInitTable w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("数据初始化"));
        w.CheckBoxBackup->setChecked(false);
        const QString question = "是否确定进行数据初始化,数据初始化将会清空所有数据，建议数据初始化之前先做好数据备份，否则无法恢复数据？(Y/N)";
        prompts.answerNo();
        w.Button1->click();
        QCOMPARE(prompts.texts(), QStringList({question}));
        QCOMPARE(shop.count("销售商品"), 1);

        prompts.clear();
        prompts.answerYes();
        w.Button1->click();
        QCOMPARE(prompts.texts(), QStringList({question, "数据初始化完毕！"}));
        for (const QString &table : DataClearing::initTables())
            QVERIFY2(shop.count(table) == 0, qPrintable(table));
        QCOMPARE(shop.count("会员预约"), 0);
        QCOMPARE(shop.count("管理员"), operators);
        QCOMPARE(shop.count("收支管理"), 1);
        QCOMPARE(shop.count("批发销售"), 1);
        QCOMPARE(shop.logRows("数据初始化"), 1);
    }

    // After clearing or emptying, a table's new rows get keys above every key it ever gave,
    // so rows elsewhere that still name an old key (a return's 销售id) never find a new row.
    void keysNeverReused_data() { testdb::addEngineRows(); }
    void keysNeverReused()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        Db &db = shop.db();
        const QDate day(2026, 3, 5);
        QMap<QString, qint64> highest;
        const auto &clearTables = DataClearing::clearTables();
        std::vector<DataClearing::ClearRange> ranges;
        for (int i = 0; i < int(clearTables.size()); ++i) {
            const QString table = QString::fromUtf8(clearTables[i].table);
            const QString key = autoKey(tableDef(table));
            if (key.isEmpty())
                continue;
            for (int n = 0; n < 3; ++n)
                highest[table] = insertRow(db, table, key, QString::fromUtf8(clearTables[i].dateColumn), day);
            ranges.push_back({i, day, day});
        }
        for (const QString &table : DataClearing::initTables()) {
            const TableDef &t = tableDef(table);
            const QString key = autoKey(t);
            if (key.isEmpty() || highest.contains(table))
                continue;
            for (int n = 0; n < 3; ++n)
                highest[table] = insertRow(db, table, key, firstTextColumn(t), "x");
        }
        QVERIFY(highest.contains("会员销售") && highest.contains("顾客零售") && highest.contains("销售商品"));

        DataClearing::clear(db, "admin", ranges);
        DataClearing::initialise(db, "admin");
        for (auto it = highest.begin(); it != highest.end(); ++it) {
            QCOMPARE(shop.count(it.key()), 0);
            const TableDef &t = tableDef(it.key());
            const qint64 next = insertRow(db, it.key(), autoKey(t), firstTextColumn(t), "y");
            QVERIFY2(next > it.value(), qPrintable(QString("%1: %2 after %3").arg(it.key()).arg(next).arg(it.value())));
        }
        // The same over a new connection (the engine keeps the counter, not this session).
        auto again = shop.fresh.connectAgain();
        const qint64 later = insertRow(*again, "会员销售", "id", "商品编号", "z");
        QVERIFY(later > highest.value("会员销售") + 1);
    }

    // With the copy on (the default), the shop goes into Backup first: the message names the
    // file, which holds the rows removed, is readable by its owner only, and is no scheduled
    // copy (so never pruned).
    void copyBeforeRemoving_data() { addRemovalRows(); }
    void copyBeforeRemoving()
    {
        QFETCH(QString, engine);
        QFETCH(Removal, how);
        Shop shop(engine);
        const QString marker = addMarkedSales(shop);
        PinnedClock clock(QDateTime(QDate(2026, 5, 2), QTime(9, 0)));
        testdb::StrictPrompts prompts;
        RemovalWindow w(how, shop.ctx);
        QVERIFY(w.box->isChecked());
        prompts.answerYes();
        w.ok->click();

        const QString suffix = engine == "sqlite" ? ".db" : ".dump";
        const QString name = (how == Removal::Clear ? "before-clear-20260502-090000" : "before-init-20260502-090000") + suffix;
        const QString path = shop.folder.backupDir() + "/" + name;
        QCOMPARE(prompts.texts().last(), how == Removal::Clear
                                             ? "数据清理成功！\n清理前的数据已备份到：" + QDir::toNativeSeparators(path)
                                             : "数据初始化完毕！\n初始化前的数据已备份到：" + QDir::toNativeSeparators(path));
        QVERIFY(!w.window->isVisible());
        QCOMPARE(shop.count("会员销售"), how == Removal::Clear ? 1 : 0);
        QCOMPARE(QDir(shop.folder.backupDir()).entryList(QDir::Files), QStringList({name}));
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(salesInCopy(engine, path, marker), 3);
        QVERIFY(!ScheduledBackup::dayOf(name, suffix));
        QCOMPARE(ScheduledBackup::toRemove({name}, suffix, 1), QStringList());
    }

    // A copy that fails (the backup folder cannot be made) stops the removal before anything
    // goes, with a message that says why.
    void failedCopyRemovesNothing_data() { addRemovalRows(); }
    void failedCopyRemovesNothing()
    {
        QFETCH(QString, engine);
        QFETCH(Removal, how);
        Shop shop(engine);
        addMarkedSales(shop);
        QVERIFY(QDir(shop.folder.backupDir()).removeRecursively());
        QFile blocker(shop.folder.backupDir()); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        testdb::StrictPrompts prompts;
        RemovalWindow w(how, shop.ctx);
        prompts.answerYes();
        w.ok->click();

        QCOMPARE(prompts.count(), 2);
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Error);
        const QString text = prompts.texts().last();
        QVERIFY2(text.startsWith(how == Removal::Clear ? "清理前备份数据库失败，未清理任何数据：\n无法创建文件夹"
                                                       : "初始化前备份数据库失败，未清空任何数据：\n无法创建文件夹"),
                 qPrintable(text));
        QVERIFY(w.window->isVisible());
        QCOMPARE(shop.count("会员销售"), 3);
        QCOMPARE(shop.logRows(how == Removal::Clear ? "旧数据清理" : "数据初始化"), 0);
    }

    // "取消" while the rows go, even after the last table, rolls all of it back and says so.
    // The copy box unticked is kept for next time and no copy is made.
    void cancelledRemovesNothing_data() { addRemovalRows(); }
    void cancelledRemovesNothing()
    {
        QFETCH(QString, engine);
        QFETCH(Removal, how);
        Shop shop(engine);
        addMarkedSales(shop);
        shop.db().exec(R"(insert into "采购进货" ("商品编号", "进货日期") values (?, ?))", {"C", QDate(2026, 3, 10)});
        std::atomic<bool> cancelled{false};
        JobWatch watch([&](BackgroundJob &job, int, const QString &text) {
            if (text == "正在提交……") { // every table done, before the commit
                cancelled = true;
                job.cancel();
            }
        });
        testdb::StrictPrompts prompts;
        {
            RemovalWindow w(how, shop.ctx);
            w.box->setChecked(false);
            if (auto *clear = qobject_cast<TfrmDataClear *>(w.window.get())) {
                clear->boxes[10]->setChecked(true);
                clear->fromDates[10]->setDate(QDate(2026, 3, 1));
                clear->toDates[10]->setDate(QDate(2026, 3, 31));
            }
            prompts.answerYes();
            w.ok->click();
            QVERIFY(cancelled);
            QCOMPARE(prompts.texts().last(), how == Removal::Clear ? QString("已取消数据清理，未删除任何数据。")
                                                                   : QString("已取消数据初始化，未删除任何数据。"));
            QVERIFY(w.window->isVisible());
        }
        QCOMPARE(shop.count("会员销售"), 3);
        QCOMPARE(shop.count("采购进货"), 1);
        QCOMPARE(shop.logRows(how == Removal::Clear ? "旧数据清理" : "数据初始化"), 0);
        QCOMPARE(QDir(shop.folder.backupDir()).entryList(QDir::Files), QStringList());
        QVERIFY(!shop.ctx.initIni().flag(SettingKeys::backupBeforeClear));
        RemovalWindow again(how, shop.ctx);
        QVERIFY(!again.box->isChecked());
    }
};

QTEST_MAIN(TestDataClearing)
#include "tst_dataclearing.moc"
