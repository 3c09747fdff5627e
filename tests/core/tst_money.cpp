/*
 * Tests Money, a fixed-point amount counted in ten-thousandths of a yuan, with QTest data-driven
 * slots. Each *_data slot fills a table of named columns, and the slot of the same name runs once
 * per row, fetching those columns. The rows cover parsing text, rounding and formatting,
 * multiplying and dividing with rounding half away from zero, the symmetric ±999999999999999-unit
 * range with the error it throws, and reading amounts back from QVariant. A static_assert ties
 * Money's limit to the database column, so a change to Money::maxUnits fails the build here first.
 */
#include <QTest>

#include "core/Money.h"

#include <functional>
#include <limits>
#include <stdexcept>
#include "Namespaces.h"

// QTest runs the private slots in declaration order, and a slot named X_data supplies the rows for
// slot X; limits has no data slot and runs once.
class TestMoney : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void roundedAndText_data();
    void roundedAndText();
    void times_data();
    void times();
    void dividedBy_data();
    void dividedBy();
    void arithmeticErrors_data();
    void arithmeticErrors();
    void limits();
    void fromVariantOutOfRange_data();
    void fromVariantOutOfRange();
    void fromVariant_data();
    void fromVariant();
};

// What the shop database stores: numeric(15,4).
constexpr qint64 kMax = 999999999999999;
// The range is symmetric, so negating any valid amount stays valid; qint64's own minimum has no
// positive counterpart.
constexpr qint64 kMin = -kMax;
// Fifteen digits with four decimals leaves eleven whole digits, so the largest amount is
// 99999999999.9999 yuan, that is 999999999999999 units.
static_assert(Money::maxUnits == kMax);

void TestMoney::parse_data()
{
    // Rows with ok false carry units 0 only to fill the column; parse() reads units only when ok
    // is true.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("units");

    // Units are ten-thousandths of a yuan: "12" gives 12 × 10000 = 120000.
    QTest::newRow("integer") << "12" << true << qint64(120000);
    QTest::newRow("negative") << "-3.5" << true << qint64(-35000);
    QTest::newRow("plus sign") << "+7" << true << qint64(70000);
    QTest::newRow("four decimals") << "0.1234" << true << qint64(1234);
    // Spaces and tabs around the number are skipped, but a blank after the sign or between digits
    // is refused further down.
    QTest::newRow("blanks around") << " \t8.00 " << true << qint64(80000);
    QTest::newRow("leading dot") << ".5" << true << qint64(5000);
    QTest::newRow("negative leading dot") << "-.5" << true << qint64(-5000);
    QTest::newRow("trailing dot") << "5." << true << qint64(50000);
    // Leading zeros do not count against the limit: this 33-character text parses, while the
    // "huge" rows fail because of their value, not their length.
    QTest::newRow("leading zeros") << "000000000000000000000000012.5000" << true << qint64(125000);
    QTest::newRow("minus zero") << "-0" << true << qint64(0);
    // Digits past the fourth decimal round half away from zero: 0.00005 is exactly half a unit and
    // becomes 1, and -0.00005 becomes -1, not 0.
    QTest::newRow("fifth decimal half up") << "0.00005" << true << qint64(1);
    QTest::newRow("fifth decimal half down") << "-0.00005" << true << qint64(-1);
    // All the extra digits decide together: beyond 23449 units the tail 4999 is below half a unit,
    // so the result rounds down.
    QTest::newRow("below half") << "2.34494999" << true << qint64(23449);
    // The carry runs into the whole part: 9.9999 plus one unit is 10.0000.
    QTest::newRow("carry through") << "9.99995" << true << qint64(100000);
    QTest::newRow("many decimals") << "1.000000000000000000000000000009" << true << qint64(10000);
    QTest::newRow("max") << "99999999999.9999" << true << kMax;
    QTest::newRow("min") << "-99999999999.9999" << true << kMin;
    // 99999999999.99994 rounds down onto the limit and is accepted, while .99995 further down
    // rounds past it and is refused, so the range is checked after rounding.
    QTest::newRow("max, fifth decimal down") << "99999999999.99994" << true << kMax;

    // The refused inputs follow: text without a digit, anything besides ASCII digits with one
    // optional sign and one dot, and amounts beyond ±kMax.
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("blank") << "   " << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("dot only") << "." << false << qint64(0);
    QTest::newRow("sign dot") << "+." << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("word") << "abc" << false << qint64(0);
    // A comma is refused both as a grouping mark and as a decimal mark, so the parse does not
    // depend on a locale.
    QTest::newRow("thousands separator") << "1,000" << false << qint64(0);
    QTest::newRow("decimal comma") << "1,5" << false << qint64(0);
    QTest::newRow("exponent") << "1e5" << false << qint64(0);
    QTest::newRow("two dots") << "1.2.3" << false << qint64(0);
    QTest::newRow("two signs") << "--1" << false << qint64(0);
    QTest::newRow("blank after sign") << "- 1" << false << qint64(0);
    QTest::newRow("inner blank") << "1 000" << false << qint64(0);
    // Arabic-Indic digits are refused; only ASCII 0 to 9 count as digits.
    QTest::newRow("non-ascii digits") << QString::fromUtf8("\u0661\u0662") << false << qint64(0);
    QTest::newRow("above max") << "100000000000" << false << qint64(0);
    QTest::newRow("below min") << "-100000000000" << false << qint64(0);
    QTest::newRow("rounds above max") << "99999999999.99995" << false << qint64(0);
    // 922337203685477 yuan still fits in qint64 as units (×10000), so this refusal has to come
    // from the range check; the .5807 row is exactly qint64's maximum in units.
    QTest::newRow("64-bit max yuan") << "922337203685477" << false << qint64(0);
    QTest::newRow("64-bit max units") << "922337203685477.5807" << false << qint64(0);
    // Values far beyond qint64 are refused rather than wrapped around.
    QTest::newRow("huge") << "99999999999999999999999999" << false << qint64(0);
    QTest::newRow("huge with decimals") << "99999999999999999999999999.5" << false << qint64(0);
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, units);

    // Parse reports every refusal, including amounts out of range, as an empty optional, whereas
    // the arithmetic tested below throws instead.
    const std::optional<Money> m = Money::parse(text);
    QCOMPARE(m.has_value(), ok);
    // units() is read only on success, because dereferencing an empty optional is undefined.
    if (ok)
        QCOMPARE(m->units(), units);
}

void TestMoney::roundedAndText_data()
{
    // Each row gives the input units, the decimals to keep, the result of rounded() still counted
    // in ten-thousandths, and the text that toString gives for the same number of decimals.
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("roundedUnits");
    QTest::addColumn<QString>("text");

    // 23450 units is 2.3450; keeping two decimals drops 50 units, exactly half of the 100-unit
    // step, so the value rounds up to 23500.
    QTest::newRow("half up") << qint64(23450) << 2 << qint64(23500) << "2.35";
    QTest::newRow("negative half") << qint64(-23450) << 2 << qint64(-23500) << "-2.35";
    QTest::newRow("below half") << qint64(23449) << 2 << qint64(23400) << "2.34";
    QTest::newRow("negative below half") << qint64(-23449) << 2 << qint64(-23400) << "-2.34";
    QTest::newRow("zero") << qint64(0) << 2 << qint64(0) << "0.00";
    QTest::newRow("negative fraction") << qint64(-5000) << 2 << qint64(-5000) << "-0.50";
    // -49 units rounds to zero, and the text then carries no minus sign.
    QTest::newRow("rounds to zero, no sign") << qint64(-49) << 2 << qint64(0) << "0.00";
    QTest::newRow("negative rounds away") << qint64(-50) << 2 << qint64(-100) << "-0.01";
    QTest::newRow("carry to whole") << qint64(99950) << 2 << qint64(100000) << "10.00";
    // With no decimals the step is 10000 units, so 2.5 becomes 3 and no dot is printed.
    QTest::newRow("whole yuan half") << qint64(25000) << 0 << qint64(30000) << "3";
    QTest::newRow("whole yuan negative") << qint64(-25000) << 0 << qint64(-30000) << "-3";
    // One decimal steps by 1000 units: the remainder of 12345 is 345, which is below 500, so the
    // result is 12000; with three decimals the step is 10 and the remainder 5 is exactly half, so
    // 12350.
    QTest::newRow("one decimal") << qint64(12345) << 1 << qint64(12000) << "1.2";
    QTest::newRow("three decimals") << qint64(12345) << 3 << qint64(12350) << "1.235";
    QTest::newRow("four decimals unchanged") << qint64(-12345) << 4 << qint64(-12345) << "-1.2345";
    QTest::newRow("leading zero decimals") << qint64(5) << 4 << qint64(5) << "0.0005";
    QTest::newRow("large") << qint64(123456789012345) << 2 << qint64(123456789012300) << "12345678901.23";
    QTest::newRow("min") << kMin << 4 << kMin << "-99999999999.9999";
}

void TestMoney::roundedAndText()
{
    QFETCH(qint64, units);
    QFETCH(int, decimals);
    QFETCH(qint64, roundedUnits);
    QFETCH(QString, text);

    const Money m = Money::fromUnits(units);
    // rounded() keeps Money's scale, so its result is compared in units, not in the kept decimals.
    QCOMPARE(m.rounded(decimals).units(), roundedUnits);
    QCOMPARE(m.toString(decimals), text);
    // The text reads back as the rounded value.
    QCOMPARE(Money::parse(text)->units(), roundedUnits);
}

void TestMoney::times_data()
{
    // Both operands are Money, so the raw product is in hundred-millionths and is scaled back by
    // 10000 with rounding half away from zero.
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("product");

    QTest::newRow("price times quantity") << qint64(125000) << qint64(30000) << qint64(375000);
    // 12345 × 5000 / 10000 = 6172.5 units, which rounds away from zero to 6173; the sign rows show
    // the same magnitude for every sign combination.
    QTest::newRow("discount half up") << qint64(12345) << qint64(5000) << qint64(6173); // 0.61725
    QTest::newRow("negative half") << qint64(-12345) << qint64(5000) << qint64(-6173);
    QTest::newRow("negative factor") << qint64(12345) << qint64(-5000) << qint64(-6173);
    QTest::newRow("both negative") << qint64(-12345) << qint64(-5000) << qint64(6173);
    // 12344 × 5001 / 10000 = 6173.2344 units, so it rounds down.
    QTest::newRow("below half") << qint64(12344) << qint64(5001) << qint64(6173); // 0.617323
    // 1 × 4999 / 10000 is 0.4999 of a unit and rounds to 0, while exactly 0.5 on the next row
    // rounds to 1.
    QTest::newRow("tiny to zero") << qint64(1) << qint64(4999) << qint64(0);
    QTest::newRow("tiny half") << qint64(1) << qint64(5000) << qint64(1);
    QTest::newRow("zero") << qint64(0) << kMax << qint64(0);
    // The intermediate product needs more than 64 bits.
    QTest::newRow("max times one") << kMax << qint64(10000) << kMax;
    // kMin × -1.0000 lands on kMax without overflow because the range is symmetric.
    QTest::newRow("min times minus one") << kMin << qint64(-10000) << kMax;
}

void TestMoney::times()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(qint64, product);
    QCOMPARE(Money::fromUnits(a).times(Money::fromUnits(b)).units(), product);
}

void TestMoney::dividedBy_data()
{
    // The divisor is a plain count, not Money, so the quotient stays in units and rounds half away
    // from zero.
    QTest::addColumn<qint64>("units");
    QTest::addColumn<qint64>("divisor");
    QTest::addColumn<qint64>("quotient");

    QTest::newRow("exact") << qint64(90000) << qint64(3) << qint64(30000);
    // 10000 / 3 = 3333.33 rounds down; on the next row 20000 / 3 = 6666.67 rounds up.
    QTest::newRow("third") << qint64(10000) << qint64(3) << qint64(3333);
    QTest::newRow("two thirds") << qint64(20000) << qint64(3) << qint64(6667);
    QTest::newRow("half up") << qint64(1) << qint64(2) << qint64(1);
    QTest::newRow("negative half") << qint64(-1) << qint64(2) << qint64(-1);
    QTest::newRow("negative divisor") << qint64(1) << qint64(-2) << qint64(-1);
    // -3 / -2 = +1.5, and the rounding goes away from zero on the result's sign, which gives 2.
    QTest::newRow("both negative") << qint64(-3) << qint64(-2) << qint64(2);
    QTest::newRow("below half") << qint64(4) << qint64(9) << qint64(0);
    QTest::newRow("odd divisor half") << qint64(5) << qint64(10) << qint64(1);
    QTest::newRow("min by one") << kMin << qint64(1) << kMin;
    // kMax / kMax is 1 unit, not one yuan, because dividing by a count keeps the units scale.
    QTest::newRow("max by max") << kMax << kMax << qint64(1);
}

void TestMoney::dividedBy()
{
    QFETCH(qint64, units);
    QFETCH(qint64, divisor);
    QFETCH(qint64, quotient);
    QCOMPARE(Money::fromUnits(units).dividedBy(divisor).units(), quotient);
}

void TestMoney::arithmeticErrors_data()
{
    // Each row holds a callable, so the throwing call runs inside arithmeticErrors' try block and
    // not while the table is built.
    QTest::addColumn<std::function<Money()>>("operation");

    // The lambdas below that use these capture them by value ([=]), so the copies are still there
    // when the rows run after this function returns.
    const Money max = Money::largest();
    const Money one = Money::fromUnits(1);
    QTest::newRow("fromUnits above") << std::function<Money()>([] { return Money::fromUnits(kMax + 1); });
    QTest::newRow("fromUnits below") << std::function<Money()>([] { return Money::fromUnits(kMin - 1); });
    // qint64's minimum has no positive counterpart in qint64; fromUnits still has to throw on it
    // instead of wrapping.
    QTest::newRow("fromUnits 64-bit min") << std::function<Money()>([] {
        return Money::fromUnits(std::numeric_limits<qint64>::min());
    });
    // fromYuan scales by 10000: 100000000000 yuan is one past the whole-yuan limit, and
    // 922337203685477 yuan fits in qint64 units but lies far beyond kMax.
    QTest::newRow("fromYuan") << std::function<Money()>([] { return Money::fromYuan(100000000000); });
    QTest::newRow("fromYuan 64-bit") << std::function<Money()>([] { return Money::fromYuan(922337203685477); });
    QTest::newRow("plus") << std::function<Money()>([=] { return max + one; });
    // -max - one is one unit below kMin; the minus-assign row goes twice the limit below zero
    // through the compound operator.
    QTest::newRow("minus") << std::function<Money()>([=] { return -max - one; });
    QTest::newRow("plus assign") << std::function<Money()>([=] {
        Money m = max;
        m += one;
        return m;
    });
    QTest::newRow("minus assign") << std::function<Money()>([=] {
        Money m = -max;
        m -= max;
        return m;
    });
    // times with an integer count: 2 yuan × 50000000000 = 100000000000 yuan, one past the
    // whole-yuan limit.
    QTest::newRow("times count") << std::function<Money()>([=] { return Money::fromYuan(2).times(50000000000); });
    QTest::newRow("times count 64-bit") << std::function<Money()>([=] {
        // max × qint64's maximum overflows any 64-bit product, so the check cannot depend on
        // computing the product first.
        return max.times(std::numeric_limits<qint64>::max());
    });
    // times with Money: the factor 2.0000 doubles the limit.
    QTest::newRow("times factor") << std::function<Money()>([=] { return max.times(Money::fromYuan(2)); });
    // Rounding can pass the range too: max rounded to whole yuan is 100000000000, and -max rounded
    // to two decimals moves away from zero past kMin.
    QTest::newRow("rounded up past max") << std::function<Money()>([=] { return max.rounded(0); });
    QTest::newRow("rounded down past min") << std::function<Money()>([=] { return (-max).rounded(2); });
}

void TestMoney::arithmeticErrors()
{
    QFETCH(std::function<Money()>, operation);
    try {
        const Money m = operation();
        // Reaching this line means nothing was thrown; the value produced is printed with four
        // decimals in the failure message.
        QFAIL(qPrintable(QStringLiteral("gave ") + m.toString(4)));
    } catch (const MoneyRangeError &e) {
        // A DbError that every window shows as it shows a refused statement.
        const DbError &asDb = e;
        // Every row, whichever operation overflowed, must give this same text, which states the
        // largest amount.
        QCOMPARE(asDb.message(), QStringLiteral("金额超出范围（最大 99999999999.9999）"));
    }
}

void TestMoney::limits()
{
    // Checks the edges of the range under operations that must stay inside it.
    const Money max = Money::largest();
    QCOMPARE(max.units(), kMax);
    QCOMPARE(-max, Money::fromUnits(kMin));
    // max - max is exactly zero and equals a default-constructed Money.
    QCOMPARE(max - max, Money());
    QCOMPARE(max + Money::fromUnits(-1), Money::fromUnits(kMax - 1));
    // 99999999999 whole yuan plus 9999 units reaches the limit exactly.
    QCOMPARE(Money::fromYuan(99999999999) + Money::fromUnits(9999), max);
    // times(-1) and dividedBy(-1) take integer counts, and both negate onto kMin.
    QCOMPARE(max.times(-1), -max);
    QCOMPARE(max.dividedBy(-1), -max);
    // Division by zero throws std::domain_error, not MoneyRangeError, so the range message is
    // never given for it.
    QVERIFY_THROWS_EXCEPTION(std::domain_error, Money::fromYuan(5).dividedBy(0));
    // Text needs no range: it works on the exact magnitude.
    QCOMPARE(max.toString(0), QStringLiteral("100000000000"));
    // Unlike toString(0) above, which rounds to a value past the range without throwing, plainText
    // keeps all four decimals, and parse reads it back to the same amount.
    QCOMPARE(max.plainText(), QStringLiteral("99999999999.9999"));
    QCOMPARE(Money::parse(max.plainText()), max);
}

void TestMoney::fromVariant_data()
{
    // The rows cover the forms in which a value may come back: null, doubles, float, text, bytes,
    // integers, bool and Money's own variant.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("units");

    // An invalid variant and a typed null both read as zero.
    QTest::newRow("invalid") << QVariant() << qint64(0);
    QTest::newRow("typed null") << QVariant(QMetaType::fromType<double>()) << qint64(0);
    // 0.1 + 0.2 is not exactly 0.3 as a double, but reading to the nearest unit gives 3000.
    QTest::newRow("double sum") << QVariant(0.1 + 0.2) << qint64(3000);
    QTest::newRow("double 12.345") << QVariant(12.345) << qint64(123450);
    // A double counts as its decimal as written, so 1.00005 is exactly half a unit and goes to
    // 10001.
    QTest::newRow("double half as written") << QVariant(1.00005) << qint64(10001);
    QTest::newRow("double negative half") << QVariant(-2.00005) << qint64(-20001);
    // value * 10000 lands just below .5 here, so llround alone would give 1.
    QTest::newRow("double half below in binary") << QVariant(0.00015) << qint64(2);
    // 0.0000449999 is 0.449999 of a unit, below half, so it reads as 0.
    QTest::newRow("double just below half") << QVariant(0.0000449999) << qint64(0);
    QTest::newRow("double large") << QVariant(123456789.1234) << qint64(1234567891234);
    // A tiny value, -0.0 and NaN all read as 0, whereas infinity throws (see the out-of-range
    // rows).
    QTest::newRow("double tiny") << QVariant(1e-20) << qint64(0);
    QTest::newRow("double negative zero") << QVariant(-0.0) << qint64(0);
    QTest::newRow("double nan") << QVariant(std::numeric_limits<double>::quiet_NaN()) << qint64(0);
    // 0.1f is not exactly 0.1 as a float, yet it reads as 1000 because it is rounded to four
    // decimals like a double.
    QTest::newRow("float") << QVariant(0.1f) << qint64(1000);
    QTest::newRow("numeric text") << QVariant(QStringLiteral("12.5000")) << qint64(125000);
    // A QByteArray is parsed the same way as text.
    QTest::newRow("numeric bytes") << QVariant(QByteArray("-0.0100")) << qint64(-100);
    // Text that does not parse reads as 0, but text that parses to a value beyond the range
    // throws.
    QTest::newRow("bad text") << QVariant(QStringLiteral("abc")) << qint64(0);
    // Integer variants count whole yuan, not units: 42 gives 420000.
    QTest::newRow("int yuan") << QVariant(42) << qint64(420000);
    QTest::newRow("int64 yuan") << QVariant(qint64(-1234567890)) << qint64(-12345678900000);
    QTest::newRow("uint64 yuan") << QVariant(quint64(7)) << qint64(70000);
    // bool is not taken as the integer 1.
    QTest::newRow("bool") << QVariant(true) << qint64(0);
    QTest::newRow("money") << Money::fromUnits(-12345).toVariant() << qint64(-12345);
    QTest::newRow("double max") << QVariant(99999999999.9999) << kMax;
    QTest::newRow("double min") << QVariant(-99999999999.9999) << kMin;
    QTest::newRow("numeric text max") << QVariant(QStringLiteral("99999999999.9999")) << kMax;
    // The largest whole-yuan amount passes; 100000000000 is refused in the out-of-range rows.
    QTest::newRow("int64 yuan max") << QVariant(qint64(99999999999)) << qint64(999999999990000);
}

// A stored number beyond the range is refused, never read as 0.
void TestMoney::fromVariantOutOfRange_data()
{
    QTest::addColumn<QVariant>("value");

    QTest::newRow("double") << QVariant(100000000000.0);
    // 99999999999.99995 rounds up to one unit past kMax, so the range is checked on the rounded
    // value.
    QTest::newRow("double rounds past max") << QVariant(99999999999.99995);
    QTest::newRow("double huge") << QVariant(1e300);
    QTest::newRow("double negative huge") << QVariant(-1e20);
    QTest::newRow("double infinity") << QVariant(std::numeric_limits<double>::infinity());
    QTest::newRow("numeric text") << QVariant(QStringLiteral("922337203685477.0000"));
    QTest::newRow("numeric text huge") << QVariant(QStringLiteral("-123456789012345678901234567890"));
    QTest::newRow("numeric bytes") << QVariant(QByteArray("100000000000"));
    QTest::newRow("int64 yuan") << QVariant(qint64(100000000000));
    // qint64's minimum taken as whole yuan overflows when scaled, and it must throw rather than
    // wrap.
    QTest::newRow("int64 min") << QVariant(std::numeric_limits<qint64>::min());
    // quint64's maximum does not fit in qint64 at all.
    QTest::newRow("uint64 yuan") << QVariant(std::numeric_limits<quint64>::max());
}

void TestMoney::fromVariantOutOfRange()
{
    QFETCH(QVariant, value);
    // The row fails if nothing is thrown or if an exception of another type is thrown.
    QVERIFY_THROWS_EXCEPTION(MoneyRangeError, Money::fromVariant(value));
}

void TestMoney::fromVariant()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, units);
    QCOMPARE(Money::fromVariant(value).units(), units);
}

// Builds main without a QApplication; the moc include supplies the meta-object code, because the
// Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
