// Db's prepared statements: one prepare per SQL text and connection, right results on reuse,
// a fresh query for a statement whose earlier result is still being read, a bounded cache.

#include "TestDb.h"

#include <QTest>
#include "Namespaces.h"

namespace {
const QString insertRow = QStringLiteral(R"(insert into "t" ("k", "v") values (?, ?))");
const QString valueOf = QStringLiteral(R"(select "v" from "t" where "k" = ?)");
const QString keysFrom = QStringLiteral(R"(select "k" from "t" where "k" >= ? order by "k")");
} // namespace

class TestStatementCache : public QObject {
    Q_OBJECT

    static void makeTable(Db &db)
    {
        db.exec(QStringLiteral(R"(create table "t" ("k" integer primary key, "v" varchar(20)))"));
        for (int k = 1; k <= 5; ++k)
            db.exec(insertRow, {k, QStringLiteral("值%1").arg(k)});
    }

private slots:
    void reusedPerSqlText_data() { testdb::addEngineRows(); }
    void reusedPerSqlText()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        makeTable(db);
        const int before = db.preparedCount();
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(db.scalar(valueOf, {k}).toString(), QStringLiteral("值%1").arg(k));
            QCOMPARE(db.row(valueOf, {k})->value("v").toString(), QStringLiteral("值%1").arg(k));
            QCOMPARE(db.rows(keysFrom, {k}).size(), 6 - k);
            QCOMPARE(db.execCount(R"(update "t" set "v" = ? where "k" = ?)", {QStringLiteral("新%1").arg(k), k}), 1);
        }
        QCOMPARE(db.preparedCount() - before, 3); // valueOf, keysFrom, the update
        QCOMPARE(db.scalar(valueOf, {3}).toString(), QStringLiteral("新3"));
        QVERIFY(!db.scalar(valueOf, {99}).isValid());
        QVERIFY(!db.row(valueOf, {99}));
        QCOMPARE(db.preparedCount() - before, 3);
    }

    // A select read halfway through exec() is not cut short by the same statement run again.
    void resultStillBeingRead_data() { testdb::addEngineRows(); }
    void resultStillBeingRead()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        makeTable(db);
        QSqlQuery outer = db.exec(keysFrom, {1});
        QList<int> seen;
        while (outer.next()) {
            seen << outer.value(0).toInt();
            QCOMPARE(db.rows(keysFrom, {outer.value(0).toInt()}).size(), 6 - outer.value(0).toInt());
            QCOMPARE(db.exec(keysFrom, {4}).next(), true);
        }
        QCOMPARE(seen, (QList<int>{1, 2, 3, 4, 5}));
    }

    // insert ... returning read through exec() inside a transaction: every key comes back, and
    // no statement left unfinished keeps the commit or another connection waiting.
    void returningRows_data() { testdb::addEngineRows(); }
    void returningRows()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        makeTable(db);
        const QString insertReturning = QStringLiteral(R"(insert into "t" ("k", "v") values (?, ?) returning "k")");
        {
            Transaction tx(db);
            for (int k = 10; k < 13; ++k) {
                QSqlQuery q = db.exec(insertReturning, {k, QStringLiteral("新")});
                QVERIFY(q.next());
                QCOMPARE(q.value(0).toInt(), k);
            }
            tx.commit();
        }
        const auto other = fresh.connectAgain();
        QCOMPARE(other->scalar(R"(select count(*) from "t")").toInt(), 8);
        other->exec(insertRow, {20, QStringLiteral("别处")});
        QCOMPARE(db.scalar(valueOf, {20}).toString(), QStringLiteral("别处"));
    }

    // A failing statement is not kept; the connection goes on after it.
    void failureDropsStatement_data() { testdb::addEngineRows(); }
    void failureDropsStatement()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        makeTable(db);
        QVERIFY_THROWS_EXCEPTION(DbError, db.exec(insertRow, {1, QStringLiteral("重复")}));
        db.exec(insertRow, {6, QStringLiteral("值6")});
        QCOMPARE(db.scalar(valueOf, {6}).toString(), QStringLiteral("值6"));
    }

    // More texts than the cache holds: the oldest are prepared again, the results stay right.
    void bounded_data() { testdb::addEngineRows(); }
    void bounded()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        makeTable(db);
        const int texts = Db::statementCacheSize + 10;
        auto sqlOf = [](int i) { return QStringLiteral(R"(select "v" from "t" where "k" = ? and %1 = %1)").arg(i); };
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < texts; ++i)
                QCOMPARE(db.scalar(sqlOf(i), {i % 5 + 1}).toString(), QStringLiteral("值%1").arg(i % 5 + 1));
        const int before = db.preparedCount();
        db.scalar(sqlOf(texts - 1), {1});
        QCOMPARE(db.preparedCount(), before);
        db.clearStatements();
        db.scalar(sqlOf(texts - 1), {1});
        QCOMPARE(db.preparedCount(), before + 1);
    }
};

QTEST_GUILESS_MAIN(TestStatementCache)
#include "tst_statementcache.moc"
