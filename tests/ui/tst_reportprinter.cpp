// The report renderer: pages numbered "第 n 页，共 m 页", the heads on every page, the shop,
// title, lines and print date on the first, the lines after the rows on the last, the rows
// across the page width in readable type; the grid's print entry points go through it; the
// preview opens fitting the page width.

#include "PdfText.h"
#include "core/Clock.h"
#include "ui/GridPrint.h"
#include "ui/ModalRunner.h"
#include "ui/ReportPrinter.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

namespace {

const QString shop = QStringLiteral("岚溪书店");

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
        ui::setShopName(shop);
        const ui::PrintedReport report = longReport(rows);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("r.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        const int pages = ui::renderReport(printer, report);
        QCOMPARE(pages > 1, manyPages);
        PDFTEXT_REQUIRE();
        QCOMPARE(pdftext::pages(pdf), pages);
        int rowsSeen = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdftext::text(pdf, page, page);
            const QString where = QStringLiteral("page %1:\n").arg(page) + text;
            QVERIFY2(pdftext::contains(text, QStringLiteral("商品名称")), qPrintable(where));
            QVERIFY2(pdftext::contains(text, QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages)), qPrintable(where));
            QCOMPARE(pdftext::contains(text, shop), page == 1);
            QCOMPARE(pdftext::contains(text, QStringLiteral("租赁排名表")), page == 1);
            QCOMPARE(pdftext::contains(text, QStringLiteral("2026-03-01 到 2026-03-31")), page == 1);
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
        ui::setShopName(shop);
        QVERIFY(ui::writeGridPdf(pdf, model, {QStringLiteral("会员余额"), QStringLiteral("合计：43.50"), false,
                                              {QStringLiteral("2026-03-01 到 2026-03-31")}}));
        PDFTEXT_REQUIRE();
        QCOMPARE(pdftext::pages(pdf), 1);
        const QString text = pdftext::text(pdf);
        for (const QString &piece : QStringList{"岚溪书店", "会员余额", "2026-03-01 到 2026-03-31", "会员卡号", "00013", "35.50",
                                     "合计：43.50", "打印日期：2026-03-31", "第 1 页，共 1 页"})
            QVERIFY2(pdftext::contains(text, piece), qPrintable(piece + QStringLiteral(" missing from:\n") + text));
    }

    // The rows span the printable width in readable type, upright while the columns fit so and
    // landscape when they do not; the first page reads shop, title, period, print date, heads
    // from the top down, the shop and title larger than the rows.
    void rowsSpanThePage_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("three short columns") << 3 << false;
        QTest::newRow("too wide upright") << 9 << true;
    }
    void rowsSpanThePage()
    {
        QFETCH(int, columns);
        QFETCH(bool, landscape);
        PinnedClock clock(QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
        ui::setShopName(QString());
        ui::PrintedReport report;
        report.shop = shop;
        report.title = QStringLiteral("会员余额表");
        report.subtitle << QStringLiteral("2026-03-01 到 2026-03-31");
        for (int c = 0; c < columns; ++c) {
            report.heads << QStringLiteral("项目%1").arg(c);
            report.alignments << int(c + 1 == columns ? Qt::AlignRight : Qt::AlignLeft);
        }
        for (int r = 0; r < 3; ++r) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << (c + 1 == columns ? QStringLiteral("%1.50").arg(r + 7)
                                         : QStringLiteral("甲%1%2").arg(r).arg(QString(columns > 3 ? 8 : 2, QChar('Q'))));
            report.rows << row;
        }
        QTemporaryDir dir;
        const QString pdf = dir.filePath("w.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QCOMPARE(ui::renderReport(printer, report), 1);
        const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);

        PDFTEXT_REQUIRE();
        const pdftext::Page page = pdftext::words(pdf, 1);
        QCOMPARE(page.size.width() > page.size.height(), landscape);
        // The first cell starts at the left edge, the right-aligned last column ends at the right.
        const pdftext::Word first = page.find(QStringLiteral("甲0"));
        const pdftext::Word last = page.find(QStringLiteral("7.50"));
        const QString where = QStringLiteral("printable %1..%2, first cell from %3, last cell to %4")
                                  .arg(paint.left()).arg(paint.right()).arg(first.box.left()).arg(last.box.right());
        QVERIFY2(!first.text.isEmpty() && !last.text.isEmpty(), qPrintable(where));
        QVERIFY2(qAbs(first.box.left() - paint.left()) < 8, qPrintable(where));
        QVERIFY2(qAbs(last.box.right() - paint.right()) < 8, qPrintable(where));
        // Readable rows (10 points or more), a larger shop line and title.
        const qreal rowHeight = last.box.height(); // about 1.17 times the type size
        QVERIFY2(rowHeight >= 11.5, qPrintable(QString::number(rowHeight)));
        const QList<pdftext::Word> top{page.find(shop), page.find(QStringLiteral("会员余额表")),
                                       page.find(QStringLiteral("2026-03-01")), page.find(QStringLiteral("打印日期")),
                                       page.find(QStringLiteral("项目0"))};
        for (int i = 0; i < top.size(); ++i) {
            QVERIFY2(!top[i].text.isEmpty(), qPrintable(QString::number(i)));
            if (i > 0)
                QVERIFY2(top[i - 1].box.bottom() <= top[i].box.top(), qPrintable(top[i - 1].text + " / " + top[i].text));
        }
        QVERIFY(top[0].box.height() > rowHeight);
        QVERIFY(top[1].box.height() > top[0].box.height());
    }

    // The preview shows the page at the width of its window, whatever the dialog does on show.
    void previewOpensFittingTheWidth()
    {
        QPrintPreviewWidget::ZoomMode mode = QPrintPreviewWidget::CustomZoom;
        bool fitWidthChecked = false;
        {
            ui::ScriptedModals modals;
            modals.then([&](QDialog &dialog) {
                QVERIFY(qobject_cast<QPrintPreviewDialog *>(&dialog));
                QCoreApplication::processEvents();
                auto *view = dialog.findChild<QPrintPreviewWidget *>();
                QVERIFY(view);
                mode = view->zoomMode();
                if (auto *fitWidth = dialog.findChild<QAction *>(QStringLiteral("fitWidthAction")))
                    fitWidthChecked = fitWidth->isChecked();
            });
            ui::previewReport(nullptr, longReport(3));
            QCOMPARE(modals.pendingSteps(), 0);
        }
        QCOMPARE(mode, QPrintPreviewWidget::FitToWidth);
        QVERIFY(fitWidthChecked); // the tool bar says so too
    }
};

QTEST_MAIN(TestReportPrinter)
#include "tst_reportprinter.moc"
