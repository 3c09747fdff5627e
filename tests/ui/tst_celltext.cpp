// The display text of a cell: decimals stored with trailing zeros shown plainly, everything
// else as stored.

#include "ui/CellText.h"

#include <QTest>
#include "Namespaces.h"

// Every slot calls ui::cellText and compares its result with an expected string; numbers_data
// supplies rows for numbers, and the other two slots check fixed values inline.
class TestCellText : public QObject {
    Q_OBJECT
private slots:
    void numbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // Keeps each case on one line; the values are streamed in the order the columns were
        // added: value, decimals, text.
        const auto row = [](const char *name, const QVariant &v, int decimals, const QString &text) {
            QTest::newRow(name) << v << decimals << text;
        };
        // Decimals of -1 trims trailing zeros when at most four decimals remain, so "1.234500"
        // becomes "1.2345", while "1.23456000", with five, stays as stored.
        row("trailing zeros", QStringLiteral("12.5000"), -1, QStringLiteral("12.5"));
        row("whole", QStringLiteral("3.000"), -1, QStringLiteral("3"));
        row("four decimals kept", QStringLiteral("1.234500"), -1, QStringLiteral("1.2345"));
        row("five decimals left as stored", QStringLiteral("1.23456000"), -1, QStringLiteral("1.23456000"));
        row("negative", QStringLiteral("-2.5000"), -1, QStringLiteral("-2.5"));
        // Trimming a negative zero must not leave "-0": the expected text is "0".
        row("negative zero", QStringLiteral("-0.0000"), -1, QStringLiteral("0"));
        row("below one", QStringLiteral("0.1230"), -1, QStringLiteral("0.123"));
        row("leading zeros", QStringLiteral("007.50"), -1, QStringLiteral("7.5"));
        // The limit lies on the whole part: eleven digits are trimmed, twelve are shown exactly as
        // stored.
        row("largest amount", QStringLiteral("99999999999.5000"), -1, QStringLiteral("99999999999.5"));
        row("beyond any amount", QStringLiteral("100000000000.5000"), -1, QStringLiteral("100000000000.5000"));
        row("no decimals", QStringLiteral("12"), -1, QStringLiteral("12"));
        // Shapes that are not plain digit-dot-digit text stay as stored: a bare dot, no whole
        // part, an exponent, a full-width digit.
        row("dot without decimals", QStringLiteral("1."), -1, QStringLiteral("1."));
        row("no whole part", QStringLiteral(".50"), -1, QStringLiteral(".50"));
        row("exponent", QStringLiteral("1.5e3"), -1, QStringLiteral("1.5e3"));
        row("full-width digit", QStringLiteral("1.５0"), -1, QStringLiteral("1.５0"));
        // A double rather than text is trimmed the same way, so 3.0 shows as "3".
        row("double", 2.5, -1, QStringLiteral("2.5"));
        row("whole double", 3.0, -1, QStringLiteral("3"));
        // A positive decimals count pads to that many places instead of trimming: "12.5" with 2
        // gives "12.50".
        row("fixed decimals", QStringLiteral("12.5"), 2, QStringLiteral("12.50"));
    }
    void numbers()
    {
        QFETCH(QVariant, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        // The column type is always double here, so the stored value's own type (text or double)
        // and the decimals decide the text.
        QCOMPARE(ui::cellText(value, QMetaType::fromType<double>(), decimals), text);
    }

    // Dates show four-digit zero-padded years, times drop milliseconds, and an invalid date such
    // as month 13 shows as empty.
    void datesAndTimes()
    {
        QCOMPARE(ui::cellText(QDate(2026, 1, 2)), QStringLiteral("2026-01-02"));
        QCOMPARE(ui::cellText(QTime(9, 5, 7, 123)), QStringLiteral("09:05:07"));
        QCOMPARE(ui::cellText(QDateTime(QDate(2026, 1, 2), QTime(9, 5, 7))), QStringLiteral("2026-01-02 09:05:07"));
        QCOMPARE(ui::cellText(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
        QCOMPARE(ui::cellText(QTime(23, 59, 59)), QStringLiteral("23:59:59"));
        QCOMPARE(ui::cellText(QDate(2026, 13, 1)), QString());
    }

    void textColumnsAsStored()
    {
        // A text column keeps decimal-looking text untouched, and a null value gives an empty
        // string.
        QCOMPARE(ui::cellText(QStringLiteral("12.5000"), QMetaType::fromType<QString>()), QStringLiteral("12.5000"));
        QCOMPARE(ui::cellText(QVariant()), QString());
    }
};

// cellText needs no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(TestCellText)
#include "tst_celltext.moc"
