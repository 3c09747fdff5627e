// The line price window: refusals in their order, the rate cap, the values handed back.

#include "sales/Tfrmchangeprice.h"
#include "StrictPrompts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "Namespaces.h"

class TestChangePrice : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void savesTheLineAndFocusesTheTotal();
    void escapeLeavesNothingSelected();
};

namespace {

// Money::fromUnits(255000) shows as 25.5 and 9000 shows as 0.9. The stored total of 46 differs
// from 25.5 × 2 × 0.9 = 45.9, so the tests can tell a kept total from a computed one.
Tfrmchangeprice::Line sampleLine()
{
    Tfrmchangeprice::Line line;
    line.number = QStringLiteral("S001");
    line.name = QStringLiteral("大话西游");
    line.price = Money::fromUnits(255000);
    line.quantity = 2;
    line.rate = Money::fromUnits(9000);
    line.total = Money::fromYuan(46);
    return line;
}

} // namespace

void TestChangePrice::refusals_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    // The rate is checked before anything else: 1.2 is refused even with every other field empty,
    // and the rate box is emptied.
    QTest::newRow("rate above 1 first") << "" << "" << "1.2" << "" << "打折率不能大于1！" << "ComboBox1";
    QTest::newRow("empty price") << "" << "2" << "0.9" << "46" << "请填写单价！" << "Edit3";
    QTest::newRow("price no number") << "abc" << "2" << "0.9" << "46" << "请填写单价！" << "Edit3";
    QTest::newRow("empty quantity") << "25" << "" << "0.9" << "46" << "请填写数量！" << "Edit4";
    // The quantity must be a whole number above zero. Both 1.5 and 0 bring the same message as an
    // empty field.
    QTest::newRow("quantity not whole") << "25" << "1.5" << "0.9" << "46" << "请填写数量！" << "Edit4";
    QTest::newRow("quantity zero") << "25" << "0" << "0.9" << "46" << "请填写数量！" << "Edit4";
    QTest::newRow("empty rate") << "25" << "2" << "" << "46" << "请填写打折率！" << "ComboBox1";
    QTest::newRow("rate no number") << "25" << "2" << "x" << "46" << "请填写打折率！" << "ComboBox1";
    QTest::newRow("empty total") << "25" << "2" << "0.9" << "" << "请填写金额！" << "Edit5";
    // A negative total is refused with the same message as an empty one.
    QTest::newRow("negative total") << "25" << "2" << "0.9" << "-1" << "请填写金额！" << "Edit5";
}

void TestChangePrice::refusals()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, rate);
    QFETCH(QString, total);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    testdb::StrictPrompts prompts;
    Tfrmchangeprice w;
    w.setLine(sampleLine());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Edit3->setText(price);
    w.Edit4->setText(quantity);
    w.ComboBox1->setEditText(rate);
    w.Edit5->setText(total);
    w.BitBtn1->click();
    QCOMPARE(prompts.texts(), QStringList{message});
    QCOMPARE(prompts.asked().first().caption, QStringLiteral("警告"));
    // A refused window stays open with nothing selected.
    QVERIFY(!w.selected);
    QVERIFY(w.isVisible());
    // Focus moves to the field the message names. QTRY waits because focus may arrive after the
    // click returns.
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focused);
    if (message == QStringLiteral("打折率不能大于1！"))
        QCOMPARE(w.ComboBox1->currentText(), QString());
}

void TestChangePrice::savesTheLineAndFocusesTheTotal()
{
    testdb::StrictPrompts prompts;
    Tfrmchangeprice w;
    w.setLine(sampleLine());
    QCOMPARE(w.Edit3->text(), QStringLiteral("25.5"));
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("0.9"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(QApplication::focusWidget(), w.Edit5);
    QCOMPARE(w.Edit5->selectedText(), QStringLiteral("46"));
    QCOMPARE(w.Edit5->text(), QStringLiteral("46")); // the stored total, not the product

    // The total follows price, quantity and rate, and is emptied while one is no number.
    w.Edit4->setText(QStringLiteral("3"));
    w.ComboBox1->setCurrentText(QStringLiteral("0.5"));
    // 25.5 × 3 × 0.5 = 38.25.
    QCOMPARE(w.Edit5->text(), QStringLiteral("38.25"));
    w.Edit3->setText(QStringLiteral("x"));
    // While the price is not a number the total is emptied; restoring the price recomputes it.
    QCOMPARE(w.Edit5->text(), QString());
    w.Edit3->setText(QStringLiteral("25.5"));
    QCOMPARE(w.Edit5->text(), QStringLiteral("38.25"));
    w.Edit5->setFocus();
    w.Edit5->selectAll();
    // Typing 40 over the selected total and pressing Return accepts the line with the typed total
    // instead of the computed 38.25.
    QTest::keyClicks(w.Edit5, QStringLiteral("40"));
    QTest::keyClick(w.Edit5, Qt::Key_Return);
    QVERIFY(w.selected);
    QVERIFY(!w.isVisible());
    const Tfrmchangeprice::Line line = w.line();
    QCOMPARE(line.number, QStringLiteral("S001"));
    QCOMPARE(line.price, Money::fromUnits(255000));
    QCOMPARE(line.quantity, 3);
    // 5000 units is the 0.5 rate chosen above.
    QCOMPARE(line.rate, Money::fromUnits(5000));
    QCOMPARE(line.total, Money::fromYuan(40));
    QVERIFY(prompts.texts().isEmpty());
}

void TestChangePrice::escapeLeavesNothingSelected()
{
    testdb::StrictPrompts prompts;
    Tfrmchangeprice w;
    w.setLine(sampleLine());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Escape hides the window without accepting it, and the line keeps the stored total of 46.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.selected);
    QCOMPARE(w.line().total, Money::fromYuan(46));
}

QTEST_MAIN(TestChangePrice)
#include "tst_changeprice.moc"
