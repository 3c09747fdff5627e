// Amounts in the shop database on both engines: stored, changed relatively, summed and compared
// exactly, refused beyond what the columns hold; the upgrade of a version-1 shop; the settings
// that keep a confirmed booking through a power cut.

#include "TestDb.h"
#include "core/Money.h"
#include "core/Schema.h"

#include <QTest>
#include "Namespaces.h"

namespace {

// The statements below are shared by the tests and bind their values, so each amount reaches the
// engine as the QVariant that Money::toVariant gives.
const QString insertMember = QStringLiteral(R"(insert into "会员管理" ("会员卡号", "卡内金额") values (?, ?))");
const QString balanceOf = QStringLiteral(R"(select "卡内金额" from "会员管理" where "会员卡号" = ?)");
// A row counts only if the engine finds the stored balance equal to the bound amount, and that is
// where any drift in the last bits would show.
const QString countWithBalance = QStringLiteral(R"(select count(*) from "会员管理" where "卡内金额" = ?)");

Money money(const char *text)
{
    // Meant for literals known to be valid: value() throws std::bad_optional_access if the text
    // does not parse.
    return Money::parse(QString::fromLatin1(text)).value();
}

// Returns true only if exec throws DbError; any other exception escapes and fails the test.
bool refused(Db &db, const QString &sql, const QVariantList &params = {})
{
    try {
        db.exec(sql, params);
    } catch (const DbError &) {
        return true;
    }
    return false;
}

// The stored value itself, as the engine returns it: on SQLite it must be the double nearest
// the amount (no drift left in the last bits), on PostgreSQL the exact decimal.
double storedDouble(Db &db, const QString &card)
{
    return db.scalar(balanceOf, {card}).toDouble();
}

// A shop as schema version 1 left it: on SQLite no triggers guarding the decimal columns, on
// PostgreSQL money as numeric(19,4).
void makeVersionOne(Db &db)
{
    // Builds the current schema and then takes away its guards.
    Schema::create(db);
    if (db.isEmbedded()) {
        // Every trigger is dropped by its quoted name.
        for (const QVariantMap &t : db.rows(R"(select name from sqlite_master where type = 'trigger')"))
            db.exec(QStringLiteral("drop trigger %1").arg(Dialect::quote(t.value("name").toString())));
    } else {
        // Only ColumnKind::Money columns are widened; factor columns keep the type that
        // Schema::create gave them.
        for (const TableDef &t : schemaTables())
            for (const ColumnDef &c : t.columns)
                if (c.kind == ColumnKind::Money)
                    db.exec(QStringLiteral("alter table %1 alter column %2 type numeric(19,4)")
                                .arg(Dialect::quote(QString::fromUtf8(t.name)), Dialect::quote(QString::fromUtf8(c.name))));
    }
    // Stamped last, so Schema::version reports 1 and migrate treats the shop as needing the
    // upgrade.
    db.exec(db.dialect().writeVersionSql(1));
}

// Numeric precision of every money column (PostgreSQL).
QSet<int> moneyPrecisions(Db &db)
{
    // A set, so a single entry means every money column shares that precision: {Money::digits}
    // after the upgrade, {19} when it was refused.
    QSet<int> out;
    for (const TableDef &t : schemaTables())
        for (const ColumnDef &c : t.columns)
            if (c.kind == ColumnKind::Money)
                out << db.scalar(R"(select numeric_precision from information_schema.columns
                                    where table_schema = current_schema() and table_name = ? and column_name = ?)",
                                 {QString::fromUtf8(t.name), QString::fromUtf8(c.name)})
                           .toInt();
    return out;
}

} // namespace

// Each data slot adds one row per engine through testdb::engines() or testdb::addEngineRows, and
// each test opens its own testdb::Fresh database, so no state carries over between rows.
class TestMoneyStore : public QObject {
    Q_OBJECT

private slots:
    // A balance changed in steps ("+0.1": add, "-0.3": subtract, "*0.1234": times a factor, each
    // a relative update with the amount bound) holds exactly the amount PostgreSQL holds, and
    // the same comparison finds it.
    void relativeUpdates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        for (const QString &e : testdb::engines()) {
            auto row = [&](const char *name, const QStringList &steps, const char *expected) {
                QTest::addRow("%s %s", qPrintable(e), name) << e << steps << QString::fromLatin1(expected);
            };
            // A step is an operator character followed by an amount: "=" sets the balance
            // outright, and any other operator becomes "卡内金额" op ? so the engine computes the new
            // value.
            row("cleared, +0.1 +0.2 -0.3", {"+5.5", "=0", "+0.1", "+0.2", "-0.3"}, "0");
            row("tenths", {"+1.1", "+2.2"}, "3.3");
            row("many small", {"+0.0001", "+0.0001", "+0.0001", "-0.0003", "+0.7", "+0.1"}, "0.8");
            // Reaches the limit exactly with the last unit; one unit more is refused in
            // beyondTheColumnIsRefused.
            row("top of the range", {"+99999999999.9998", "+0.0001"}, "99999999999.9999");
            row("down from the top", {"+99999999999.9999", "-0.0001", "-0.0001"}, "99999999999.9997");
            row("bottom of the range", {"-99999999999.9999", "+0.3", "-0.3"}, "-99999999999.9999");
            // 1.2345 × 0.1234 = 0.15233730, which the column keeps as 0.1523; on the next row 10 ×
            // 0.3333 = 3.333 exactly.
            row("times a factor", {"+1.2345", "*0.1234"}, "0.1523");
            row("times a third", {"+10", "*0.3333"}, "3.333");
            row("cents", {"+19.99", "-9.99", "-0.01"}, "9.99");
        }
    }
    void relativeUpdates()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // Card 0002 stays at 5.5, so the counts of 1 below show that the comparisons pick out card
        // 0001 alone.
        db.exec(insertMember, {"0001", Money().toVariant()});
        db.exec(insertMember, {"0002", money("5.5").toVariant()});
        for (const QString &step : steps) {
            // mid(1) drops the operator character, and the amount is bound as Money's variant, as
            // every value is here.
            const QVariant amount = Money::parse(step.mid(1)).value().toVariant();
            const QString op = step.left(1);
            const QString value = op == "=" ? QStringLiteral("?") : QStringLiteral(R"("卡内金额" %1 ?)").arg(op);
            // Each step must change exactly one row.
            QCOMPARE(db.execCount(QStringLiteral(R"(update "会员管理" set "卡内金额" = %1 where "会员卡号" = ?)").arg(value),
                                  {amount, "0001"}),
                     1);
        }
        const Money want = Money::parse(expected).value();
        // The balance is checked as Money, as the raw double, by equality with a bound amount and
        // by a closed range; on SQLite the last three would fail if the update had left drift.
        QCOMPARE(Money::fromVariant(db.scalar(balanceOf, {"0001"})), want);
        QCOMPARE(storedDouble(db, "0001"), double(want.units()) / 10000.0);
        QCOMPARE(db.scalar(countWithBalance, {want.toVariant()}).toInt(), 1);
        QCOMPARE(db.scalar(R"(select count(*) from "会员管理" where "卡内金额" >= ? and "卡内金额" <= ?)",
                           {want.toVariant(), want.toVariant()}).toInt(),
                 1);
        // A zero balance is also compared with an unbound literal 0, not only with a bound amount.
        if (want.isZero())
            QCOMPARE(db.scalar(R"(select count(*) from "会员管理" where "卡内金额" = 0)").toInt(), 1);
    }

    void largeAmountsRoundTrip_data() { testdb::addEngineRows(); }
    void largeAmountsRoundTrip()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // Amounts at both ends of the range and amounts with all fifteen digits in use, which is
        // as many decimal digits as a double keeps for every value.
        const QList<Money> amounts{Money::largest(), -Money::largest(), money("99999999999.9998"),
                                   money("12345678901.2345"), money("98765432109.8765"), money("0.0001"),
                                   money("-0.0001"), money("70368744177.6641")};
        // Each card number is the amount's index.
        for (int i = 0; i < amounts.size(); ++i)
            db.exec(insertMember, {QString::number(i), amounts[i].toVariant()});
        for (int i = 0; i < amounts.size(); ++i) {
            QCOMPARE(Money::fromVariant(db.scalar(balanceOf, {QString::number(i)})), amounts[i]);
            QCOMPARE(db.scalar(countWithBalance, {amounts[i].toVariant()}).toInt(), 1);
        }
        // Neighbours stay apart: the largest amount is not equal to the one below it.
        QCOMPARE(db.scalar(R"(select count(*) from "会员管理" where "卡内金额" > ?)", {money("99999999999.9998").toVariant()})
                     .toInt(),
                 1);
    }

    // Nothing beyond numeric(15,4) (money) or numeric(12,4) (factors) is stored, on either engine.
    void beyondTheColumnIsRefused_data() { testdb::addEngineRows(); }
    void beyondTheColumnIsRefused()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // Starting at 99999999999 yuan, adding 1 is refused and adding 0.9999 lands exactly on the
        // limit.
        db.exec(insertMember, {"0001", money("99999999999").toVariant()});
        const QString add = R"(update "会员管理" set "卡内金额" = "卡内金额" + ? where "会员卡号" = ?)";
        QVERIFY(refused(db, add, {money("1").toVariant(), "0001"}));
        // A refused update leaves the row unchanged.
        QCOMPARE(Money::fromVariant(db.scalar(balanceOf, {"0001"})), money("99999999999"));
        QVERIFY(!refused(db, add, {money("0.9999").toVariant(), "0001"}));
        QCOMPARE(Money::fromVariant(db.scalar(balanceOf, {"0001"})), Money::largest());

        // These are raw QVariants rather than Money, so the column guard itself has to refuse
        // them: 1e11 is one past the limit, -99999999999.99996 rounds beyond it, and the qint64 is
        // far beyond it.
        QVERIFY(refused(db, insertMember, {"0002", QVariant(1e11)}));
        QVERIFY(refused(db, insertMember, {"0003", QVariant(-99999999999.99996)}));
        QVERIFY(refused(db, insertMember, {"0004", QVariant(qint64(922337203685477))}));
        // The other money column, "欠帐金额", is guarded as well.
        QVERIFY(refused(db, R"(update "会员管理" set "欠帐金额" = ? where "会员卡号" = ?)", {QVariant(1e15), "0001"}));
        // The factor column "会员折扣" holds numeric(12,4), so 99999999.9999 fits and 1e8 does not.
        QVERIFY(refused(db, R"(insert into "会员类型" ("类型名称", "会员折扣") values (?, ?))", {"金卡", QVariant(1e8)}));
        QVERIFY(!refused(db, R"(insert into "会员类型" ("类型名称", "会员折扣") values (?, ?))",
                         {"银卡", money("99999999.9999").toVariant()}));
        // Only card 0001 exists, so none of the refused inserts stored anything.
        QCOMPARE(db.scalar(R"(select count(*) from "会员管理")").toInt(), 1);
        // The operator reads why, in Chinese, on either engine.
        try {
            db.exec(add, {money("1").toVariant(), "0001"});
            QFAIL("stored beyond the column");
        } catch (const DbError &e) {
            // Each engine gives a fixed message: SQLite the text of Money's own range error,
            // PostgreSQL Db::outOfRangeMessage.
            QCOMPARE(e.message(), db.isEmbedded() ? MoneyRangeError::text() : Db::outOfRangeMessage());
        }
    }

    // A text with a NUL never reaches the database: PostgreSQL refuses it with its own words,
    // SQLite would keep a cut text. The operator reads why.
    void nulInTextIsRefused_data() { testdb::addEngineRows(); }
    void nulInTextIsRefused()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        try {
            // The card number has a NUL in the middle; the count of 0 below shows that no row was
            // written.
            db.exec(insertMember, {QStringLiteral("00") + QChar(0) + QStringLiteral("1"), money("1").toVariant()});
            QFAIL("a NUL reached the database");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), Db::nulMessage());
        }
        QCOMPARE(db.scalar(R"(select count(*) from "会员管理")").toInt(), 0);
    }

    // Sums add amounts exactly: the sum is the exact decimal, and compares equal to it.
    void sums_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("expected");
        for (const QString &e : testdb::engines()) {
            auto row = [&](const char *name, const QStringList &amounts, const char *expected) {
                QTest::addRow("%s %s", qPrintable(e), name) << e << amounts << QString::fromLatin1(expected);
            };
            // Summing 0.1, 0.2 and -0.3 must give exactly zero.
            row("0.1 + 0.2 - 0.3", {"0.1", "0.2", "-0.3"}, "0");
            // QStringList(10, "0.1") holds ten copies of the same amount.
            row("ten tenths", QStringList(10, "0.1"), "1");
            row("cents", {"19.99", "0.01", "0.07", "3.33", "3.33", "3.34"}, "30.07");
            // The small amount must not be lost next to the two large ones that cancel.
            row("large and small", {"99999999999.9999", "0.0001", "-99999999999.9999"}, "0.0001");
            row("large pair", {"99999999999.9999", "-99999999999.9998"}, "0.0001");
            row("whole yuan", {"12", "30", "-2"}, "40");
            row("mixed", {"12", "0.5", "-0.25", "7.0001"}, "19.2501");
        }
    }
    void sums()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, amounts);
        QFETCH(QString, expected);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // Card numbers are zero-padded to three digits, so that text order follows insertion order
        // for the window function below.
        for (int i = 0; i < amounts.size(); ++i)
            db.exec(insertMember, {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                                   Money::parse(amounts[i]).value().toVariant()});
        const Money want = Money::parse(expected).value();
        const QString sum = R"(select sum("卡内金额") from "会员管理")";
        // The sum is checked as Money, as a double, and by equality in a subquery, a HAVING clause
        // and a window.
        QCOMPARE(Money::fromVariant(db.scalar(sum)), want);
        QCOMPARE(db.scalar(sum).toDouble(), double(want.units()) / 10000.0);
        QCOMPARE(db.scalar(R"(select count(*) from (select sum("卡内金额") as s from "会员管理") t where s = ?)",
                           {want.toVariant()}).toInt(),
                 1);
        // Without GROUP BY, HAVING sees a single group of all rows, so count(*) equals the number
        // of amounts.
        QCOMPARE(db.scalar(R"(select count(*) from "会员管理" having sum("卡内金额") = ?)", {want.toVariant()}).toInt(),
                 amounts.size());
        // As a window function: the running sum up to the last row.
        QCOMPARE(db.scalar(R"(select count(*) from (select "会员卡号", sum("卡内金额") over (order by "会员卡号") as s
                              from "会员管理") t where "会员卡号" = ? and s = ?)",
                           {QStringLiteral("%1").arg(amounts.size() - 1, 3, 10, QLatin1Char('0')), want.toVariant()})
                     .toInt(),
                 1);
    }

    void sumsOfNothingAndOfWholeNumbers_data() { testdb::addEngineRows(); }
    void sumsOfNothingAndOfWholeNumbers()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // sum over no rows is NULL, not 0.
        QVERIFY(db.scalar(R"(select sum("卡内金额") from "会员管理")").isNull());
        // A sum of whole-number stock must stay an integer type and not become a double.
        db.exec(R"(insert into "销售商品" ("商品编号", "库存总量") values ('a', 3), ('b', 4))");
        const QVariant stock = db.scalar(R"(select sum("库存总量") from "销售商品")");
        QCOMPARE(stock.toLongLong(), 7);
        QVERIFY2(stock.metaType().id() != QMetaType::Double, stock.metaType().name());
        // A product with more decimals is summed as it is, not cut to four decimals.
        db.exec(R"(update "销售商品" set "销售价格" = ?)", {money("0.3333").toVariant()});
        // Each product row gives 0.3333² = 0.11108889, and the two rows add to 0.22217778, eight
        // decimals, so the product was not rounded to four.
        QCOMPARE(db.scalar(R"(select sum("销售价格" * "销售价格") from "销售商品")").toDouble(), 0.22217778);
        // SQLite's total() gives 0.0 over no rows, where sum() gives NULL.
        if (db.isEmbedded())
            QCOMPARE(db.scalar(R"(select total("卡内金额") from "会员管理")").toDouble(), 0.0);
    }

    void durabilitySettings_data() { testdb::addEngineRows(); }
    void durabilitySettings()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        // Checked on the first connection and again on a new one, so the settings must be applied
        // on every open, not only when the database is created.
        const auto check = [](Db &db) {
            if (db.isEmbedded()) {
                QCOMPARE(db.scalar("pragma journal_mode").toString(), QStringLiteral("wal"));
                QCOMPARE(db.scalar("pragma synchronous").toInt(), 2); // full: synced at every commit
            } else {
                QCOMPARE(db.scalar("show synchronous_commit").toString(), QStringLiteral("on"));
            }
        };
        check(fresh.db());
        check(*fresh.connectAgain());
    }

    // A SQLite database that cannot keep a write-ahead log can be read, but takes no booking.
    void noBookingsWithoutWal()
    {
        // An in-memory SQLite database stays in memory journal mode and cannot use a write-ahead
        // log.
        auto db = Db::openSqlite(QStringLiteral(":memory:"));
        QCOMPARE(db->scalar("pragma journal_mode").toString(), QStringLiteral("memory"));
        QCOMPARE(db->scalar("select 1 + 1").toInt(), 2);
        try {
            // Starting the Transaction is what is refused; the plain reads above still work.
            Transaction tx(*db);
            QFAIL("a booking began on a database without a write-ahead log");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains("WAL") && e.message().contains(":memory:"), qPrintable(e.message()));
        }
        // The refused begin leaves no transaction open, and Schema::create is refused as well.
        QVERIFY(!db->inTransaction());
        QVERIFY_THROWS_EXCEPTION(DbError, Schema::create(*db));
    }

    void migrationFromVersionOne_data() { testdb::addEngineRows(); }
    void migrationFromVersionOne()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        // Starts from an unguarded version-1 shop.
        makeVersionOne(db);
        QCOMPARE(Schema::version(db), 1);
        // What version 1 stored after relative updates in binary floating point.
        db.exec(insertMember, {"drift", QVariant(0.1 + 0.2 - 0.3)});
        db.exec(insertMember, {"tenths", QVariant(0.1 + 0.2)});
        // 12345678901.2345 + 0.0001 as doubles lands near 12345678901.2346, and the upgrade has to
        // round it onto that amount.
        db.exec(insertMember, {"large", QVariant(12345678901.2345 + 0.0001)});
        if (db.isEmbedded())
            QCOMPARE(db.scalar(countWithBalance, {0}).toInt(), 0); // the fault itself

        Schema::migrate(db);
        QCOMPARE(Schema::version(db), Schema::currentVersion);
        // After migrate the stored values sit on four decimals: the drift row equals 0 and the
        // tenths row equals 0.3.
        QCOMPARE(db.scalar(countWithBalance, {0}).toInt(), 1);
        QCOMPARE(db.scalar(countWithBalance, {money("0.3").toVariant()}).toInt(), 1);
        QCOMPARE(Money::fromVariant(db.scalar(balanceOf, {"large"})), money("12345678901.2346"));
        QCOMPARE(db.scalar(countWithBalance, {money("12345678901.2346").toVariant()}).toInt(), 1);
        // On PostgreSQL the money columns go back from precision 19 to Money::digits.
        if (!db.isEmbedded())
            QCOMPARE(moneyPrecisions(db), QSet<int>{Money::digits});

        // Guarded from now on: the drift does not come back, and nothing beyond the range enters.
        const QString add = R"(update "会员管理" set "卡内金额" = "卡内金额" + ? where "会员卡号" = ?)";
        // Relative updates after the upgrade come back to exactly zero.
        for (const char *step : {"0.1", "0.2", "-0.3"})
            db.exec(add, {money(step).toVariant(), "drift"});
        QCOMPARE(db.scalar(countWithBalance, {0}).toInt(), 1);
        // Adding the largest amount to about 1.2e10 would pass the limit, so it is refused.
        QVERIFY(refused(db, add, {Money::largest().toVariant(), "large"}));

        // A second run changes nothing.
        Schema::migrate(db);
        // A second migrate keeps the version and all three rows.
        QCOMPARE(Schema::version(db), Schema::currentVersion);
        QCOMPARE(db.scalar(R"(select count(*) from "会员管理")").toInt(), 3);
    }

    // An amount version 1 let through beyond the range: PostgreSQL's narrower column refuses the
    // upgrade and leaves the shop as it was; SQLite keeps it, and reading it is refused, never 0.
    void migrationWithAnAmountOutOfRange_data() { testdb::addEngineRows(); }
    void migrationWithAnAmountOutOfRange()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        makeVersionOne(db);
        // A whole-yuan value near qint64's limit, stored while version 1 had no guard.
        db.exec(insertMember, {"huge", QVariant(qint64(-922337203685477))});
        if (db.isEmbedded()) {
            // SQLite keeps the row through the upgrade, so reading it, whether alone or in a sum,
            // throws MoneyRangeError.
            Schema::migrate(db);
            QCOMPARE(Schema::version(db), Schema::currentVersion);
            QVERIFY_THROWS_EXCEPTION(MoneyRangeError, Money::fromVariant(db.scalar(balanceOf, {"huge"})));
            QVERIFY_THROWS_EXCEPTION(MoneyRangeError,
                                     Money::fromVariant(db.scalar(R"(select sum("卡内金额") from "会员管理")")));
        } else {
            // PostgreSQL cannot narrow the column while this value is in it, so the upgrade is
            // undone, leaving version 1 and precision 19.
            QVERIFY_THROWS_EXCEPTION(DbError, Schema::migrate(db));
            QVERIFY(!db.inTransaction());
            QCOMPARE(Schema::version(db), 1);
            QCOMPARE(moneyPrecisions(db), QSet<int>{19});
            // The row can still be read as a variant, but Money refuses the value.
            QVERIFY_THROWS_EXCEPTION(MoneyRangeError, Money::fromVariant(db.scalar(balanceOf, {"huge"})));
        }
    }

    void migrationLeavesEmptyAndCurrentDatabases_data() { testdb::addEngineRows(); }
    void migrationLeavesEmptyAndCurrentDatabases()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        // migrate on an empty database creates nothing, and the version stays 0 until
        // Schema::create runs.
        Schema::migrate(db);
        QVERIFY(Schema::isEmpty(db));
        QCOMPARE(Schema::version(db), 0);
        Schema::create(db);
        Schema::migrate(db);
        QCOMPARE(Schema::version(db), Schema::currentVersion);
    }
};

// Creates a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(TestMoneyStore)
#include "tst_moneystore.moc"
