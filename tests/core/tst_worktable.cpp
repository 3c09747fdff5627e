// Reports over shared work tables: each run empties, fills and reads in one exclusive
// transaction, so two counters at once each see their own rows; a grid holding such rows
// sorts and totals them in memory.

#include "TestDb.h"
#include "core/WorkTable.h"
#include "ui/SqlGridModel.h"

#include <QTest>
#include <QThread>
#include "Namespaces.h"

namespace {

// Creates the shared work table: an id primary key, a name and a decimal amount, the columns that
// fillWith writes and readAll reads.
void makeTable(Db &db)
{
    db.exec(QStringLiteral(R"(create table "工作" ("id" integer primary key, "名称" varchar(20), "金额" decimal(12,2)))"));
}

GridQuery readAll()
{
    return {QStringLiteral(R"(select "名称", "金额" from "工作")"), {}, QStringLiteral(R"("名称")"), {}};
}

// Builds the fill step handed to WorkTable::run: ids 1 to rows, names prefix plus id, amounts id
// plus .50, so fillWith("甲", 3) writes 甲1/1.50, 甲2/2.50 and 甲3/3.50. Ids restart at 1 on each
// call, so a second fill fails on the primary key unless the table was emptied first.
std::function<void(Db &)> fillWith(const QString &prefix, int rows)
{
    // Captures prefix and rows by copy because the step runs after fillWith has returned, when the
    // caller's string may be gone.
    return [=](Db &db) {
        for (int i = 1; i <= rows; ++i)
            db.exec(QStringLiteral(R"(insert into "工作" ("id", "名称", "金额") values (?, ?, ?))"),
                    {i, QStringLiteral("%1%2").arg(prefix).arg(i), QStringLiteral("%1.50").arg(i)});
    };
}

QStringList names(const RowSet &set)
{
    QStringList out;
    for (int r = 0; r < set.rows.size(); ++r)
        out << set.value(r, QStringLiteral("名称")).toString();
    return out;
}

} // namespace

class TestWorkTable : public QObject {
    Q_OBJECT

private slots:
    void replacesRowsAndKeepsThemOnFailure_data() { testdb::addEngineRows(); }
    // The second run shows only its own two rows, so a run replaces the table's rows instead of
    // adding to them.
    void replacesRowsAndKeepsThemOnFailure()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        makeTable(db);
        QCOMPARE(names(WorkTable::run(db, {QStringLiteral("工作")}, fillWith(QStringLiteral("甲"), 3), readAll())),
                 QStringList({"甲1", "甲2", "甲3"}));
        QCOMPARE(names(WorkTable::run(db, {QStringLiteral("工作")}, fillWith(QStringLiteral("乙"), 2), readAll())),
                 QStringList({"乙1", "乙2"}));
        // A run that fails leaves the last run's rows.
        QVERIFY_THROWS_EXCEPTION(DbError, WorkTable::run(db, {QStringLiteral("工作")}, [](Db &d) {
            // The fill writes 丙1 before the failing insert, so the later read shows that the
            // emptying and this row were undone together.
            fillWith(QStringLiteral("丙"), 1)(d);
            d.exec(QStringLiteral(R"(insert into "没有这张表" values (1))"));
        }, readAll()));
        QVERIFY(!db.inTransaction());
        QCOMPARE(names(WorkTable::read(db, readAll())), QStringList({"乙1", "乙2"}));
    }

    // A second counter starting a run while the first is filling waits for it, and each sees
    // exactly its own rows.
    void concurrentRunsSeeTheirOwnRows_data() { testdb::addEngineRows(); }
    void concurrentRunsSeeTheirOwnRows()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        makeTable(db);
        RowSet second;
        QString secondError;
        QThread *other = nullptr;
        // The second counter is started from inside the first run's fill step, so it begins while
        // the first run holds the tables.
        const RowSet first = WorkTable::run(db, {QStringLiteral("工作")}, [&](Db &d) {
            other = QThread::create([&] {
                try {
                    // The other counter needs its own connection, so its run is a separate
                    // transaction that has to wait for the first.
                    std::unique_ptr<Db> db2 = db.openAnother();
                    second = WorkTable::run(*db2, {QStringLiteral("工作")}, fillWith(QStringLiteral("乙"), 2), readAll());
                } catch (const DbError &e) {
                    secondError = e.message();
                }
            });
            other->start();
            QThread::msleep(300); // the other run is now waiting for the tables
            fillWith(QStringLiteral("甲"), 3)(d);
        }, readAll());
        other->wait();
        delete other;
        QCOMPARE(secondError, QString());
        QCOMPARE(names(first), QStringList({"甲1", "甲2", "甲3"}));
        QCOMPARE(names(second), QStringList({"乙1", "乙2"}));
        // The second run waited and finished last, so its rows are what the table holds now.
        QCOMPARE(names(WorkTable::read(db, readAll())), QStringList({"乙1", "乙2"}));
    }

    // Twelve rows with amounts 1.50 to 12.50 plus a thirteenth with a null amount: the count
    // footer counts all 13, while the sum skips the null, (1+…+12) + 12 × 0.5 = 78 + 6 = 84, shown
    // with two decimals.
    void heldRowsSortAndTotalInMemory()
    {
        testdb::Fresh fresh(QStringLiteral("sqlite"));
        Db &db = fresh.db();
        makeTable(db);
        fillWith(QStringLiteral("货"), 12)(db);
        db.exec(QStringLiteral(R"(insert into "工作" ("id", "名称", "金额") values (13, '空', null))"));
        ui::SqlGridModel model(db);
        model.setColumns({{QStringLiteral("名称"), {}, FooterKind::Count},
                          {QStringLiteral("金额"), {}, FooterKind::Sum, {}, 2}});
        model.setRows(WorkTable::read(db, readAll()));
        QVERIFY(model.holdsRows());
        QCOMPARE(model.totalRows(), 13);
        QCOMPARE(model.footerText(0), QStringLiteral("13"));
        QCOMPARE(model.footerText(1), QStringLiteral("84.00")); // 1.5 + ... + 12.5
        // Compared as text, "9.50" would come before "12.50" in descending order, so 12.5 in the
        // first row shows a numeric comparison; the null sorts last here and first when ascending.
        model.sortByField(1, Qt::DescendingOrder);
        QCOMPARE(model.value(0, QStringLiteral("金额")).toDouble(), 12.5); // numbers, not text
        QVERIFY(model.value(12, QStringLiteral("金额")).isNull());
        model.sortByField(1, Qt::AscendingOrder);
        QVERIFY(model.value(0, QStringLiteral("金额")).isNull());
        QCOMPARE(model.value(1, QStringLiteral("金额")).toDouble(), 1.5);
        model.refresh(); // held rows stay as they are
        QCOMPARE(model.totalRows(), 13);
        QCOMPARE(model.footerText(1), QStringLiteral("84.00"));
    }
};

QTEST_MAIN(TestWorkTable)
#include "tst_worktable.moc"
