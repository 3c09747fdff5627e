// The rent rules: rate rule, rest days, rent mode, member upgrade; and the initial-letter code.

#include "TestDb.h"
#include "core/InitSettings.h"
#include "rental/RentRules.h"
#include "core/Schema.h"
#include "goods/NameCode.h"

#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

namespace {
// Parses a decimal literal into Money and unwraps the parse result directly, so it is only for
// literals known to parse.
Money m(const char *text)
{
    return Money::parse(text).value();
}
} // namespace

class TestRentRules : public QObject {
    Q_OBJECT

private slots:
    // In fixed mode the fixed amount comes back whatever the price. Otherwise the percentage
    // becomes a factor rounded half-up to two decimals before it is applied, and the product is
    // not rounded again. For example, 5.555 gives a factor of 0.06, so 30 gives 1.8; 2.5 gives
    // 0.03, so 10 gives 0.3; 2.4999 gives 0.02, so 10 gives 0.2; 7 gives 0.07, so 19.99 gives
    // 1.3993 exactly.
    void rate_data()
    {
        QTest::addColumn<QString>("fixedAmount");
        QTest::addColumn<QString>("percentage");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fixed, price ignored") << "1.5" << "0" << true << "99" << "1.5";
        QTest::newRow("4% of 25") << "0" << "4" << false << "25" << "1";
        QTest::newRow("3.333% is a factor of 0.03") << "0" << "3.333" << false << "100" << "3";
        QTest::newRow("5% of 30") << "0" << "5" << false << "30" << "1.5";
        QTest::newRow("5.555% of 30 uses 0.06") << "0" << "5.555" << false << "30" << "1.8";
        QTest::newRow("half rounds up") << "0" << "2.5" << false << "10" << "0.3";
        QTest::newRow("below half rounds down") << "0" << "2.4999" << false << "10" << "0.2";
        QTest::newRow("exact in cents, no float") << "0" << "7" << false << "19.99" << "1.3993";
        QTest::newRow("zero percent") << "0" << "0" << false << "19.99" << "0";
        QTest::newRow("large price") << "0" << "1" << false << "123456789.12" << "1234567.8912";
    }
    // Each text column is parsed to Money, including the percentage, so the comparison is Money to
    // Money with no floating point.
    void rate()
    {
        QFETCH(QString, fixedAmount);
        QFETCH(QString, percentage);
        QFETCH(bool, fixed);
        QFETCH(QString, price);
        QFETCH(QString, expected);
        QCOMPARE(RentRules::rate(Money::parse(fixedAmount).value(), Money::parse(percentage).value(), fixed,
                                 Money::parse(price).value()),
                 Money::parse(expected).value());
    }

    void restDaysAndUpgrade_data() { testdb::addEngineRows(); }
    // Runs once per engine row on a freshly created schema, so the rest-day and upgrade tables
    // start empty.
    void restDaysAndUpgrade()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        for (const QDate &d : {QDate(2024, 5, 1), QDate(2024, 5, 3), QDate(2024, 5, 4)})
            db.exec(R"(insert into "公休日" ("日期", "说明") values (?, ?))", {d, "假日"});
        // Both ends count: rest days on the 1st, 3rd and 4th give 2 for the range 1 to 3, and 1
        // for a single day that is a rest day.
        QCOMPARE(RentRules::restDays(db, QDate(2024, 5, 1), QDate(2024, 5, 3)), 2);
        QCOMPARE(RentRules::restDays(db, QDate(2024, 5, 2), QDate(2024, 5, 2)), 0);
        QCOMPARE(RentRules::restDays(db, QDate(2024, 5, 4), QDate(2024, 5, 4)), 1);
        // A range whose start is after its end counts as 0 rather than going negative.
        QCOMPARE(RentRules::restDays(db, QDate(2024, 5, 5), QDate(2024, 5, 1)), 0);

        // The amount must exceed the threshold strictly: exactly 500 gives no upgrade and 500.01
        // gives 银卡.
        const QString rule = R"(insert into "会员升级" ("升级前类型", "金额标准", "升级后类型") values (?, ?, ?))";
        db.exec(rule, {"普通", m("1000").toVariant(), "金卡"});
        db.exec(rule, {"普通", m("500").toVariant(), "银卡"});
        QCOMPARE(RentRules::upgradeTarget(db, "普通", m("500")), std::nullopt);
        QCOMPARE(RentRules::upgradeTarget(db, "普通", m("500.01")), std::optional<QString>("银卡"));
        // At 2000 both 普通 rules match. The expected answer is the 500 rule's 银卡, not the 金卡 rule
        // that was inserted first.
        QCOMPARE(RentRules::upgradeTarget(db, "普通", m("2000")), std::optional<QString>("银卡"));
        // A type with no rule of its own gives no target, however large the amount.
        QCOMPARE(RentRules::upgradeTarget(db, "金卡", m("9999")), std::nullopt);
        db.exec(rule, {"零元", m("0").toVariant(), "银卡"});
        // With a zero threshold, an amount of zero still does not exceed it, so no upgrade is
        // given.
        QCOMPARE(RentRules::upgradeTarget(db, "零元", m("0")), std::nullopt);
    }

    // The table's count and the list's count agree on every range, edges included.
    void restDaysCountedInTable_data() { testdb::addEngineRows(); }
    void restDaysCountedInTable()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        const QList<QDate> days{QDate(2023, 12, 31), QDate(2024, 1, 1), QDate(2024, 2, 29), QDate(2024, 3, 1),
                                QDate(2024, 10, 1)};
        for (const QDate &d : days)
            db.exec(R"(insert into "公休日" ("日期", "说明") values (?, ?))", {d, "假日"});
        // One counter is loaded from the table and one is built from the same dates in memory, so
        // any difference between the two paths shows up below.
        const RentRules::RestDays table = RentRules::RestDays::read(db);
        const RentRules::RestDays list(days);
        // The ranges cover a year boundary, a leap day, a span holding every date, a reversed
        // range and ranges that straddle a single date.
        const struct {
            QDate from, to;
            int expected;
        } ranges[] = {
            {QDate(2023, 12, 31), QDate(2024, 1, 1), 2},  {QDate(2024, 1, 2), QDate(2024, 2, 28), 0},
            {QDate(2024, 2, 29), QDate(2024, 2, 29), 1},  {QDate(2024, 2, 28), QDate(2024, 3, 1), 2},
            {QDate(2024, 3, 2), QDate(2024, 9, 30), 0},   {QDate(2020, 1, 1), QDate(2030, 1, 1), 5},
            {QDate(2024, 10, 1), QDate(2024, 9, 1), 0},   {QDate(2024, 9, 30), QDate(2024, 10, 2), 1},
        };
        for (const auto &r : ranges) {
            QCOMPARE(table.count(r.from, r.to), r.expected);
            QCOMPARE(list.count(r.from, r.to), r.expected);
        }
    }

    void rentMode()
    {
        // A settings file in an empty temporary directory shows the defaults: both modes start as
        // once per period.
        QTemporaryDir dir;
        InitSettings init(dir.filePath("init_ini.ini"));
        QVERIFY(RentRules::memberRentOncePerPeriod(init));
        QVERIFY(RentRules::walkInRentOncePerPeriod(init));
        // Radios 3 and 4 switch only the member mode; the walk-in mode stays on until radios 1 and
        // 2 are flipped.
        init.setRadioChecked(3, false);
        init.setRadioChecked(4, true);
        QVERIFY(!RentRules::memberRentOncePerPeriod(init));
        QVERIFY(RentRules::walkInRentOncePerPeriod(init));
        init.setRadioChecked(1, false);
        init.setRadioChecked(2, true);
        QVERIFY(!RentRules::walkInRentOncePerPeriod(init));
    }

    // Chinese characters become their upper-case initials, ASCII letters are upper-cased, digits
    // are kept including full-width ones, and spaces and punctuation are dropped.
    void nameCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("chinese") << "大话西游" << "DHXY";
        QTest::newRow("digits and letters kept") << "大话西游2 dvd版" << "DHXY2DVDB";
        QTest::newRow("punctuation dropped") << "《西游记》（上）" << "XYJS";
        QTest::newRow("full-width digit") << "第１集" << "D1J";
        QTest::newRow("empty") << "" << "";
    }
    void nameCode()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(NameCode::of(name), code);
    }
};

// Runs the tests without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRentRules)
#include "tst_rentrules.moc"
