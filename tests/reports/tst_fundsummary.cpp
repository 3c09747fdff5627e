// The fund summary: each figure of a day, a month and one operator against the fixture's
// hand-worked values, on both engines, through the logic and through the window as the shop
// uses it (modes, the operator box and its right, the printed statement, the period dialog).

#include "FundFixture.h"
#include "PdfText.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "core/Schema.h"
#include "reports/FundSummary.h"
#include "reports/TfrmMoneyTotal.h"
#include "reports/TfrmSelectDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

namespace {

using fundfixture::day;

// The tests pin the clock to this moment, so Month mode opens on 2026-03-01..day and Today mode on
// day.
const QDateTime noon(day, QTime(12, 0));

QString row(const FundSummary::Amounts &a)
{
    // Both the computed result and the window are rendered through the same two-decimal `shown`
    // text, so one expected list serves both comparisons.
    return FundSummary::shown(a.cash) + '|' + FundSummary::shown(a.card) + '|' + FundSummary::shown(a.whole);
}

// Every figure in screen order: ten income rows, subtotal, four expense rows, subtotal, net, and
// the counts (sold, profit, cost, documents, rented out, cards).
QStringList figures(const FundSummary::Result &r)
{
    QStringList out;
    for (const auto &a : r.income)
        out << row(a);
    out << row(r.incomeTotal);
    for (const auto &a : r.expense)
        out << row(a);
    out << row(r.expenseTotal) << row(r.net);
    // The counts row reads quantitySold, profit, cost, documents, rentedOut and cardsOpened, in
    // the same order as the window version below.
    out << QStringLiteral("%1|%2|%3|%4|%5|%6")
               .arg(r.quantitySold)
               .arg(FundSummary::shown(r.profit), FundSummary::shown(r.cost))
               .arg(r.documents)
               .arg(r.rentedOut)
               .arg(r.cardsOpened);
    return out;
}

// The same figures as the window shows them ("￥" taken off the subtotal rows).
QStringList figures(const TfrmMoneyTotal &w)
{
    const auto fields = [](const std::array<QLineEdit *, 3> &f) {
        return f[0]->text() + '|' + f[1]->text() + '|' + f[2]->text();
    };
    const auto labels = [](const std::array<QLabel *, 3> &l) {
        QStringList t;
        for (QLabel *label : l) {
            // A label without the ￥ prefix returns a marker carrying its text, so the comparison
            // fails and shows what the label held.
            if (!label->text().startsWith(QStringLiteral("￥")))
                return QStringLiteral("no ￥: ") + label->text();
            t << label->text().mid(1);
        }
        return t.join('|');
    };
    QStringList out;
    for (const auto &f : w.incomeFields)
        out << fields(f);
    out << labels(w.incomeTotal);
    for (const auto &f : w.expenseFields)
        out << fields(f);
    out << labels(w.expenseTotal) << labels(w.net);
    out << QStringList{w.quantitySold->text(), w.profit->text(), w.cost->text(), w.documents->text(),
                       w.rentedOut->text(), w.cardsOpened->text()}
               .join('|');
    return out;
}

// The whole column is not cash plus card: member sales add the 14.50 credit row to get 42.50.
// Income cash 608.56 minus expenses 98.20 gives net 510.36. Profit 30.50 = 6+1.5+4+1.5+2.5+10+5,
// and quantity 24 = 4 retail + 5 member + 15 wholesale.
const QStringList dayAll{
    "42.00|0.00|42.00",   "16.00|12.00|42.50", "110.00|0.00|110.00", "3.00|0.00|3.00",     "2.00|4.00|6.00",
    "30.00|50.00|80.00",  "150.00|0.00|150.00", "200.00|0.00|200.00", "40.00|0.00|40.00",  "15.56|0.00|15.56",
    "608.56|66.00|689.06",
    "60.00|0.00|60.00",   "5.00|0.00|5.00",     "25.00|0.00|25.00",   "8.20|0.00|8.20",
    "98.20|0.00|98.20",   "510.36|66.00|590.86", "24|30.50|164.00|1|3|2"};
// Only 甲's rows count here, so no card amounts appear. Retail is 37.00 = 30+7, the quantity of 10
// all comes from A001 and X999, and cost is 115.00 = 9×12.00 + 7.00.
const QStringList dayFirst{
    "37.00|0.00|37.00",   "16.00|0.00|30.50",   "70.00|0.00|70.00",   "3.00|0.00|3.00",    "2.00|0.00|2.00",
    "30.00|0.00|30.00",   "100.00|0.00|100.00", "200.00|0.00|200.00", "20.00|0.00|20.00",  "15.56|0.00|15.56",
    "493.56|0.00|508.06",
    "60.00|0.00|60.00",   "0.00|0.00|0.00",     "25.00|0.00|25.00",   "0.00|0.00|0.00",
    "85.00|0.00|85.00",   "408.56|0.00|423.06", "10|22.50|115.00|1|2|1"};
// Compared with dayAll, the March 2 rows add 20.00 to retail, 100.00 to the other-expense row, 1
// to quantity, 8.00 to profit and 12.00 to cost.
const QStringList monthAll{
    "62.00|0.00|62.00",   "16.00|12.00|42.50", "110.00|0.00|110.00", "3.00|0.00|3.00",     "2.00|4.00|6.00",
    "30.00|50.00|80.00",  "150.00|0.00|150.00", "200.00|0.00|200.00", "40.00|0.00|40.00",  "15.56|0.00|15.56",
    "628.56|66.00|709.06",
    "60.00|0.00|60.00",   "5.00|0.00|5.00",     "25.00|0.00|25.00",   "108.20|0.00|108.20",
    "198.20|0.00|198.20", "430.36|66.00|510.86", "25|38.50|176.00|1|3|2"};
// The 17 money rows are 10 income, 1 subtotal, 4 expense, 1 subtotal and 1 net, followed by the
// all-zero counts row.
const QStringList nothing = [] {
    QStringList z(17, QStringLiteral("0.00|0.00|0.00"));
    z << QStringLiteral("0|0.00|0.00|0|0|0");
    return z;
}();

} // namespace

class TestFundSummary : public QObject {
    Q_OBJECT

private slots:
    void figuresEqualHandWorkedValues_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QStringList>("expected");
        for (const QString &engine : testdb::engines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s: day, all", e.constData()) << engine << day << day << "全部" << dayAll;
            QTest::addRow("%s: day, 甲", e.constData()) << engine << day << day << "甲" << dayFirst;
            QTest::addRow("%s: month to day, all", e.constData()) << engine << QDate(2026, 3, 1) << day << "全部" << monthAll;
            QTest::addRow("%s: no activity", e.constData()) << engine << QDate(2025, 1, 1) << QDate(2025, 1, 31) << "全部" << nothing;
            QTest::addRow("%s: operator without rows", e.constData()) << engine << day << day << "丙" << nothing;
            // An empty operator name selects nothing, unlike "全部", which selects every operator.
            QTest::addRow("%s: empty operator box", e.constData()) << engine << day << day << "" << nothing;
            // A name containing quotes matches no operator, so every figure stays zero, just as
            // for an unknown name.
            QTest::addRow("%s: typed quote", e.constData()) << engine << day << day << "甲' or '1'='1" << nothing;
        }
    }
    void figuresEqualHandWorkedValues()
    {
        QFETCH(QString, engine);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, operatorName);
        QFETCH(QStringList, expected);
        // Each data row gets its own fresh database, so the figures from one engine or row never
        // leak into another.
        testdb::Fresh fresh(engine);
        Schema::create(fresh.db());
        fundfixture::fill(fresh.db());
        // `compute` is called directly, so a failure here points at the logic rather than the
        // window.
        QCOMPARE(figures(FundSummary::compute(fresh.db(), from, to, operatorName)), expected);
    }

    // The three modes through the window: the dates they set, the figures, "查询" with an operator.
    void windowModesAndOperatorBox_data() { testdb::addEngineRows(); }
    void windowModesAndOperatorBox()
    {
        QFETCH(QString, engine);
        PinnedClock clock(noon);
        testdb::TestShop shop(engine);
        shop.create();
        fundfixture::fill(shop.db());
        // The test ends by checking that no prompt was raised while the windows were built and
        // queried.
        testdb::StrictPrompts prompts;

        TfrmMoneyTotal month(shop.ctx, nullptr, TfrmMoneyTotal::Mode::Month);
        QCOMPARE(month.windowTitle(), QStringLiteral("资金汇总"));
        QCOMPARE(month.DateTimePicker1->date(), QDate(2026, 3, 1));
        QCOMPARE(month.DateTimePicker2->date(), day);
        QVERIFY(month.ComboBox1->isEnabled());
        QCOMPARE(month.ComboBox1->currentText(), QStringLiteral("全部"));
        QCOMPARE(month.ComboBox1->itemText(0), QStringLiteral("全部"));
        QCOMPARE(month.ComboBox1->count(), 4); // 全部, admin, 甲, 乙
        QCOMPARE(figures(month), monthAll);

        // Changing the start date and the operator and then pressing 查询 must give dayFirst, so the
        // query reads both pickers and the box afresh.
        month.DateTimePicker1->setDate(day);
        month.ComboBox1->setCurrentText(QStringLiteral("甲"));
        month.btnQuery->click();
        QCOMPARE(figures(month), dayFirst);

        TfrmMoneyTotal today(shop.ctx, nullptr, TfrmMoneyTotal::Mode::Today);
        QCOMPARE(today.DateTimePicker1->date(), day);
        QCOMPARE(figures(today), dayAll);

        // Period mode takes the given dates rather than the clock, and January 2025 holds no rows.
        TfrmMoneyTotal period(shop.ctx, nullptr, TfrmMoneyTotal::Mode::Period, QDate(2025, 1, 1), QDate(2025, 2, 1));
        QCOMPARE(figures(period), nothing);
        QVERIFY(prompts.asked().isEmpty());
    }

    // Without the right 本月帐单汇总 the box holds the operator's own name and cannot change.
    void restrictedOperatorSeesOwnFigures()
    {
        PinnedClock clock(noon);
        testdb::TestShop shop;
        shop.create();
        fundfixture::fill(shop.db());
        // With 乙 logged in and the right switched off, the box is fixed to 乙.
        shop.session.operatorName = QStringLiteral("乙");
        shop.session.本月帐单汇总 = false;
        TfrmMoneyTotal w(shop.ctx);
        QVERIFY(!w.ComboBox1->isEnabled());
        QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("乙"));
        // 5.00 is 乙's single B002 retail sale, 12.00 is 乙's card-paid member sale, and 8.20 is 乙's
        // electricity expense.
        QCOMPARE(w.incomeFields[FundSummary::Retail][0]->text(), QStringLiteral("5.00"));
        QCOMPARE(w.incomeFields[FundSummary::MemberSale][1]->text(), QStringLiteral("12.00"));
        QCOMPARE(w.expenseFields[FundSummary::OtherExpense][2]->text(), QStringLiteral("8.20"));
    }

    // "打印": the statement carries the shop, title, period, operator, print date, every row and
    // the counts, each value the field's text, on one page across its width in readable type; its
    // PDF's text is the text printed.
    void printedStatement()
    {
        PinnedClock clock(noon);
        testdb::TestShop shop;
        shop.create();
        fundfixture::fill(shop.db());
        shop.session.UserName = QStringLiteral("岚溪书店");
        TfrmMoneyTotal w(shop.ctx, nullptr, TfrmMoneyTotal::Mode::Month);
        // The statement is built from the open Month-mode window, so its values are the monthAll
        // figures.
        const ui::PrintedReport report = w.statement();
        QCOMPARE(report.shop, QStringLiteral("岚溪书店"));
        QCOMPARE(report.title, QStringLiteral("帐目清单"));
        QCOMPARE(report.subtitle, QStringList({"2026-03-01 到 2026-03-10", "操作员：全部"}));
        QCOMPARE(report.heads, QStringList({"", "现金金额", "卡内扣除", "资金总额"}));
        // Row 1 is the first income row (retail); rows 11 and 18 carry the ￥-prefixed income
        // subtotal and net, matching monthAll.
        QCOMPARE(report.rows.size(), 19);
        QCOMPARE(report.rows[1], QStringList({"零售总额：", "62.00", "0.00", "62.00"}));
        QCOMPARE(report.rows[11], QStringList({"小    计", "￥628.56", "￥66.00", "￥709.06"}));
        QCOMPARE(report.rows[18], QStringList({"合    计", "￥430.36", "￥66.00", "￥510.86"}));
        QCOMPARE(report.footLines, QStringList({"销售数量：25", "租出数量：3", "证件数量：1", "办卡数量：2",
                                                "销售成本：176.00", "销售利润：38.50"}));

        QTemporaryDir dir;
        const QString pdf = dir.filePath("statement.pdf");
        QVERIFY(ui::writeReportPdf(pdf, report));
        PDFTEXT_REQUIRE();
        QCOMPARE(pdftext::pages(pdf), 1);
        const QString text = pdftext::text(pdf);
        for (const QString &piece : QStringList{"岚溪书店", "帐目清单", "2026-03-01 到 2026-03-10", "打印日期：2026-03-10",
                                     "操作员：全部", "现金金额", "资金总额", "额外支出：", "￥510.86", "销售利润：38.50",
                                     "第 1 页，共 1 页"})
            QVERIFY2(pdftext::contains(text, piece), qPrintable(piece + QStringLiteral(" missing from:\n") + text));
        // The shop name must come before the title in the extracted text, as well as both being
        // present.
        QVERIFY2(text.indexOf(QStringLiteral("岚溪书店")) < text.indexOf(QStringLiteral("帐目清单")), qPrintable(text));

        // The columns reach the right edge of the printable width; the rows are 10 points or more.
        QPrinter printer(QPrinter::HighResolution);
        // The right edge is that of the default high-resolution printer's paint rectangle in
        // points, and the net figure's box must end within 8 points of it.
        const qreal right = printer.pageLayout().paintRect(QPageLayout::Point).right();
        const pdftext::Word net = pdftext::words(pdf, 1).find(QStringLiteral("￥510.86"));
        QVERIFY2(qAbs(net.box.right() - right) < 8, qPrintable(QStringLiteral("%1 / %2").arg(net.box.right()).arg(right)));
        QVERIFY2(net.box.height() >= 11.5, qPrintable(QString::number(net.box.height())));
    }

    // "任意时间段汇总": the dialog's dates go to the summary, shown over it; closing the summary
    // closes the dialog.
    void periodDialogOpensSummary()
    {
        PinnedClock clock(noon);
        testdb::TestShop shop;
        shop.create();
        fundfixture::fill(shop.db());
        TfrmSelectDate dialog(shop.ctx);
        testdb::show(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("请选择时间段"));
        QCOMPARE(dialog.DateTimePicker1->date(), day);
        dialog.DateTimePicker1->setDate(QDate(2026, 3, 1));
        // Pressing Return in the second picker opens the summary over the dialog, with the dates
        // entered.
        QTest::keyClick(dialog.DateTimePicker2, Qt::Key_Return);
        TfrmMoneyTotal *summary = dialog.summary();
        QVERIFY(summary);
        QCOMPARE(summary->mode(), TfrmMoneyTotal::Mode::Period);
        QVERIFY(summary->isVisible());
        QVERIFY(dialog.isVisible());
        QCOMPARE(figures(*summary), monthAll);
        // Closing the summary must hide the dialog with Accepted and leave it holding no summary.
        summary->btnClose->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.summary());
    }
};

// QTEST_MAIN creates the application and runs every private slot, with each _data slot feeding its
// test.
QTEST_MAIN(TestFundSummary)
#include "tst_fundsummary.moc"
