// The report renderer: pages numbered "第 n 页，共 m 页", the heads on every page, the title,
// lines and print date on the first, the lines after the rows on the last; the grid's print
// entry points go through it.

#include "PdfText.h"
#include "core/Clock.h"
#include "ui/GridPrint.h"
#include "ui/ReportPrinter.h"

#include <QPrinter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

namespace {

ui::PrintedReport longReport(int rows)
{
    ui::PrintedReport r;
    r.title = QStringLiteral("租赁排名表");
    r.subtitle << QStringLiteral("2026-03-01 到 2026-03-31");
    r.heads << QStringLiteral("商品编号") << QStringLiteral("商品名称") << QStringLiteral("次数");
    r.alignments << int(Qt::AlignLeft) << int(Qt::AlignLeft) << int(Qt::AlignRight);
    for (int i = 1; i <= rows; ++i)
        r.rows << QStringList{QStringLiteral("G%1").arg(i, 5, 10, QChar('0')), QStringLiteral("光盘%1").arg(i),
                              QString::number(i)};
    r.footLines << QStringLiteral("合计次数：%1").arg(rows * (rows + 1) / 2);
    return r;
}

} // namespace

class TestReportPrinter : public QObject {
    Q_OBJECT

private slots:
    void pagesAndTheirParts_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("manyPages");
        QTest::newRow("no rows") << 0 << false;
        QTest::newRow("a few rows") << 5 << false;
        QTest::newRow("several pages") << 200 << true;
    }
    void pagesAndTheirParts()
    {
        QFETCH(int, rows);
        QFETCH(bool, manyPages);
        PinnedClock clock(QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
        const ui::PrintedReport report = longReport(rows);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("r.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        const int pages = ui::renderReport(printer, report);
        QCOMPARE(pages > 1, manyPages);
        if (!pdftext::available())
            QSKIP("pdftotext is not installed");
        QCOMPARE(pdftext::pages(pdf), pages);
        int rowsSeen = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdftext::text(pdf, page, page);
            const QString where = QStringLiteral("page %1:\n").arg(page) + text;
            QVERIFY2(pdftext::contains(text, QStringLiteral("商品名称")), qPrintable(where));
            QVERIFY2(pdftext::contains(text, QStringLiteral("第 %1 ").arg(page)), qPrintable(where));
            QVERIFY2(pdftext::contains(text, QStringLiteral("共 %1 ").arg(pages)), qPrintable(where));
            QCOMPARE(pdftext::contains(text, QStringLiteral("租赁排名表")), page == 1);
            QCOMPARE(pdftext::contains(text, QStringLiteral("打印日期：2026-03-31")), page == 1);
            QCOMPARE(pdftext::contains(text, QStringLiteral("合计次数：")), page == pages);
            rowsSeen += int(text.count(QRegularExpression(QStringLiteral("\\bG\\d{5}\\b"))));
        }
        QCOMPARE(rowsSeen, rows); // every row once
    }

    // The grid entry points print the model through the renderer: heads, cells, footer line,
    // print date and page numbers.
    void gridPrintUsesTheRenderer()
    {
        PinnedClock clock(QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
        QStandardItemModel model(2, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("会员卡号"), QStringLiteral("余额")});
        model.setItem(0, 0, new QStandardItem(QStringLiteral("00012")));
        model.setItem(0, 1, new QStandardItem(QStringLiteral("35.50")));
        model.setItem(1, 0, new QStandardItem(QStringLiteral("00013")));
        model.setItem(1, 1, new QStandardItem(QStringLiteral("8.00")));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("g.pdf");
        QVERIFY(ui::writeGridPdf(pdf, model, {QStringLiteral("会员余额"), QStringLiteral("合计：43.50"), false}));
        if (!pdftext::available())
            QSKIP("pdftotext is not installed");
        QCOMPARE(pdftext::pages(pdf), 1);
        const QString text = pdftext::text(pdf);
        for (const QString &piece : {"会员余额", "会员卡号", "00013", "35.50", "合计：43.50", "打印日期：2026-03-31", "共 1 "})
            QVERIFY2(pdftext::contains(text, piece), qPrintable(piece + QStringLiteral(" missing from:\n") + text));
    }
};

QTEST_MAIN(TestReportPrinter)
#include "tst_reportprinter.moc"
