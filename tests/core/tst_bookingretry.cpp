// A booking that loses a conflict with another connection runs again (retryConflicts): the
// engines' own conflict errors are recognised and rolled back, anything else reaches the caller
// at once, and a booking runs once where running it again could not undo the first run. The
// lock order of bookings over several goods (takeInIdOrder).

#include "TestDb.h"
#include "core/Db.h"
#include "core/Refusal.h"

#include <QTest>
#include "Namespaces.h"

namespace {

const QString insertRow = QStringLiteral(R"(insert into "账" ("n") values (1))");

int rowCount(Db &db)
{
    return db.scalar(QStringLiteral(R"(select count(*) from "账")")).toInt();
}

// A conflict the helper sees as one, without a second connection.
[[noreturn]] void loseConflict()
{
    throw DbError(QStringLiteral("deadlock detected"), {}, true);
}

} // namespace

class TestBookingRetry : public QObject {
    Q_OBJECT

private slots:
    // A booking that inserts a row and then fails twice runs a third time and leaves one row
    // when the engine reports a conflict; another error reaches the caller after one run and
    // leaves none. PostgreSQL: a deadlock or serialization failure raised by the server;
    // SQLite: a second connection holding the file while the booking begins.
    void engineErrors_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("calls");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *failure, int calls) {
                QTest::newRow(qPrintable(e + ": " + failure)) << e << QString::fromLatin1(failure) << calls;
            };
            if (e == QStringLiteral("postgres")) {
                row("40P01", 3);
                row("40001", 3);
                row("P0001", 1);
            } else {
                row("busy", 3);
            }
            row("missing table", 1);
        }
    }
    void engineErrors()
    {
        QFETCH(QString, engine);
        QFETCH(QString, failure);
        QFETCH(int, calls);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        db.exec(QStringLiteral(R"(create table "账" ("n" integer))"));
        std::unique_ptr<Db> other = fresh.connectAgain();
        if (failure == QStringLiteral("busy")) {
            db.exec(QStringLiteral("pragma busy_timeout = 0"));
            other->begin();
        }
        int ran = 0;
        const auto booking = [&] {
            if (++ran == 3 && other->inTransaction())
                other->rollback();
            Transaction tx(db);
            db.exec(insertRow);
            if (failure == QStringLiteral("missing table"))
                db.exec(QStringLiteral(R"(select * from "没有的表")"));
            else if (failure != QStringLiteral("busy") && ran < 3)
                db.exec(QStringLiteral("do $$ begin raise exception 'lost' using errcode = '%1'; end $$").arg(failure));
            tx.commit();
        };
        bool conflict = false;
        try {
            retryConflicts(db, booking);
        } catch (const DbError &e) {
            conflict = e.isConflict();
            QCOMPARE(ran, 1);
        }
        QCOMPARE(ran, calls);
        QVERIFY(!conflict);
        QCOMPARE(rowCount(db), calls == 3 ? 1 : 0);
        QVERIFY(!db.inTransaction());
    }

    // A conflict every time: bookingAttempts runs, then the conflict reaches the caller.
    void givesUp()
    {
        testdb::Fresh fresh(QStringLiteral("sqlite"));
        int ran = 0;
        try {
            retryConflicts(fresh.db(), [&] {
                ++ran;
                loseConflict();
            });
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY(e.isConflict());
        }
        QCOMPARE(ran, bookingAttempts);
    }

    // Where running again could not undo the first run, the booking runs once: a refusal, a
    // transaction open around it, a conflict after it committed. A retry inside another one
    // leaves it to the outer one, so the runs do not multiply. The result comes back.
    void runsOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("calls");
        QTest::newRow("refusal") << "refusal" << 1;
        QTest::newRow("transaction around it") << "outer" << 1;
        QTest::newRow("committed, then a conflict") << "committed" << 1;
        QTest::newRow("nested: the outer one runs again") << "nested" << 3;
    }
    void runsOnce()
    {
        QFETCH(QString, kind);
        QFETCH(int, calls);
        testdb::Fresh fresh(QStringLiteral("sqlite"));
        Db &db = fresh.db();
        db.exec(QStringLiteral(R"(create table "账" ("n" integer))"));
        int ran = 0;
        int inner = 0;
        const auto run = [&]() -> int {
            if (kind == QStringLiteral("refusal"))
                return retryConflicts(db, [&]() -> int {
                    ++ran;
                    throw Refusal(QStringLiteral("该商品已经借出！"));
                });
            if (kind == QStringLiteral("outer")) {
                Transaction outer(db);
                return retryConflicts(db, [&]() -> int {
                    ++ran;
                    loseConflict();
                });
            }
            if (kind == QStringLiteral("committed"))
                return retryConflicts(db, [&]() -> int {
                    ++ran;
                    Transaction tx(db);
                    db.exec(insertRow);
                    tx.commit();
                    loseConflict();
                });
            return retryConflicts(db, [&] {
                ++ran;
                return retryConflicts(db, [&] {
                    if (++inner < 3)
                        loseConflict();
                    return 7;
                });
            });
        };
        int result = 0;
        try {
            result = run();
        } catch (const Refusal &) {
        } catch (const DbError &) {
        }
        QCOMPARE(ran, calls);
        QCOMPARE(result, kind == QStringLiteral("nested") ? 7 : 0);
        QCOMPARE(rowCount(db), kind == QStringLiteral("committed") ? 1 : 0);
        QVERIFY(!db.inTransaction());
    }

    // Lines are taken in ascending id, lines of one id in their order; the first line that
    // could not be taken is named in list order, whatever the id order.
    void takeInIdOrder_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<int>>("refused"); // positions whose take fails
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("first");
        QTest::newRow("none") << QList<qint64>{} << QList<int>{} << QList<int>{} << -1;
        QTest::newRow("ids against the list") << QList<qint64>{9, 4, 7} << QList<int>{} << QList<int>{1, 2, 0} << -1;
        QTest::newRow("one id twice keeps its order")
            << QList<qint64>{5, 2, 5, 2} << QList<int>{} << QList<int>{1, 3, 0, 2} << -1;
        QTest::newRow("two refused: the first in the list")
            << QList<qint64>{9, 4, 7} << QList<int>{0, 2} << QList<int>{1, 2, 0} << 0;
        QTest::newRow("refused late in id order") << QList<qint64>{9, 4, 7} << QList<int>{1} << QList<int>{1, 2, 0} << 1;
    }
    void takeInIdOrder()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<int>, refused);
        QFETCH(QList<int>, order);
        QFETCH(int, first);
        QList<int> taken;
        const int failed = ::takeInIdOrder(
            int(ids.size()), [&](int i) { return ids.at(i); },
            [&](int i) {
                taken << i;
                return !refused.contains(i);
            });
        QCOMPARE(taken, order);
        QCOMPARE(failed, first);
    }
};

QTEST_GUILESS_MAIN(TestBookingRetry)
#include "tst_bookingretry.moc"
