// Goods labels: five labels written to a PDF whose barcodes, rendered (pdftoppm) and read back
// (zbarimg), are the goods numbers; a number Code 39 cannot carry gets no bars at all; one
// label per row whatever the stock; prices as stored.

#include "PdfText.h"
#include "TestDb.h"
#include "core/Money.h"
#include "core/Schema.h"
#include "goods/GoodsLabels.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

using namespace goods;

namespace {

// The Code 39 symbols zbar finds on the PDF's pages, sorted; nullopt when the tools are missing.
std::optional<QStringList> decodePdf(const QString &pdf)
{
    // Both tools are looked up on PATH; if either is absent the helper returns nullopt, so each
    // caller skips its bar check instead of failing.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (pdftoppm.isEmpty() || zbarimg.isEmpty())
        return std::nullopt;
    // The page images go beside the PDF, inside the test's temporary folder, under the prefix
    // "page". pdftoppm adds a page number and ".png", which is what the glob below matches.
    const QString prefix = QFileInfo(pdf).absolutePath() + QStringLiteral("/page");
    // Renders at 200 dpi. A failed render returns a one-item list holding a marker text, so the
    // caller's comparison fails visibly instead of being skipped.
    if (QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdf, prefix}) != 0)
        return QStringList{QStringLiteral("pdftoppm failed")};
    QStringList found;
    // Every rendered page is scanned; when many labels run over several pages, there are several
    // images.
    const QFileInfoList pages = QDir(QFileInfo(pdf).absolutePath()).entryInfoList({QStringLiteral("page*.png")});
    for (const QFileInfo &page : pages) {
        QProcess zbar;
        // -Sdisable turns every symbology off and -Scode39.enable turns Code 39 back on, so no
        // other kind of bar code can add entries. --raw prints only each symbol's data, one per
        // line, and -q drops the summary.
        zbar.start(zbarimg, {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                             QStringLiteral("-Scode39.enable"), page.absoluteFilePath()});
        // Waits up to 60 seconds per page. Whatever zbarimg printed by then is read, even if it is
        // still running.
        zbar.waitForFinished(60000);
        for (const QString &line : QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            found << line;
    }
    // Sorting makes the result independent of page order and of the order zbar finds symbols
    // within a page.
    found.sort();
    return found;
}

} // namespace

class TestGoodsLabels : public QObject {
    Q_OBJECT
private slots:
    void labelsDecodeToTheNumbers_data() { testdb::addEngineRows(); }
    void labelsDecodeToTheNumbers()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // Every number uses only Code 39 characters (capitals, digits, "-", ".", "/", "$" and
        // space), so unencodable() must return an empty list for them.
        const QStringList numbers{"A1001", "B-20", "C3.5", "9787020002207", "ZX/9 $"};
        const QStringList prices{"20", "12.5", "0.05", "100", "7.25"};
        // The first row has stock 0 and the others 5. It still gets a label, which is how the test
        // shows one label per row whatever the stock.
        for (int i = 0; i < numbers.size(); ++i)
            db.exec(R"(insert into "销售商品" ("商品编号", "商品名称", "库存总量", "销售价格") values (?, ?, ?, ?))",
                    {numbers[i], QStringLiteral("商品%1号，名字很长很长的一本书").arg(i), i == 0 ? 0 : 5,
                     Money::parse(prices[i])->toVariant()});
        // The third field orders by "商品编号". That is why the labels come back in sorted number
        // order: "9787020002207" first, then "A1001", "B-20", "C3.5", "ZX/9 $".
        const QVector<GoodsLabel> labels = GoodsLabels::read(
            db, LabelStock::Sale, {QStringLiteral(R"(select * from "销售商品")"), {}, QStringLiteral("\"商品编号\""), {}});
        // One label per row, in the query's order, prices as stored.
        QCOMPARE(labels.size(), 5);
        QStringList sortedNumbers = numbers;
        sortedNumbers.sort();
        QStringList read;
        for (const GoodsLabel &l : labels)
            read << l.number;
        QCOMPARE(read, sortedNumbers);
        // Each price is looked up through its number and compared as text. "12.5" must come back
        // as "12.5", not re-formatted as "12.50".
        for (const GoodsLabel &l : labels)
            QCOMPARE(l.price, prices[numbers.indexOf(l.number)]);
        QVERIFY(GoodsLabels::unencodable(labels).isEmpty());

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        QVERIFY(GoodsLabels::writePdf(pdf, labels));
        const std::optional<QStringList> decoded = decodePdf(pdf);
        if (!decoded)
            QSKIP("pdftoppm or zbarimg is missing (scripts/setup installs them)");
        // The decoded symbols must equal the numbers exactly, so each label carries its own number
        // as bars.
        QCOMPARE(*decoded, sortedNumbers);
    }

    // A number Code 39 cannot carry is not drawn as bars (zint would draw "a1" as "A1").
    void unencodableNumbersGetNoBars()
    {
        // Each label is number, name and price. "a1" appears twice, and "光盘1" has characters
        // outside Code 39.
        const QVector<GoodsLabel> labels{{QStringLiteral("a1"), QStringLiteral("甲"), QStringLiteral("1")},
                                         {QStringLiteral("Q7"), QStringLiteral("乙"), QStringLiteral("2")},
                                         {QStringLiteral("光盘1"), QStringLiteral("丙"), QStringLiteral("3")},
                                         {QStringLiteral("a1"), QStringLiteral("丁"), QStringLiteral("4")}};
        // "a1" is reported only once although two labels carry it; "Q7" is encodable and so
        // absent.
        QCOMPARE(GoodsLabels::unencodable(labels), (QStringList{"a1", "光盘1"}));
        // The message quotes each number in “ ” and joins them with "、".
        QVERIFY(GoodsLabels::unencodableMessage({"a1", "光盘1"}).contains(QStringLiteral("“a1”、“光盘1”")));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("mixed.pdf"));
        QVERIFY(GoodsLabels::writePdf(pdf, labels));
        const std::optional<QStringList> decoded = decodePdf(pdf);
        if (!decoded)
            QSKIP("pdftoppm or zbarimg is missing (scripts/setup installs them)");
        // Only Q7 yields a symbol. Neither "a1" label decodes, not even as an upper-cased "A1".
        QCOMPARE(*decoded, QStringList{"Q7"});
    }

    void encodable_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("encodable");
        QTest::newRow("digits and capitals") << "AZ09" << true;
        // These are the seven non-alphanumeric characters that Code 39 carries.
        QTest::newRow("the seven signs") << " -.$/+%" << true;
        QTest::newRow("lower case") << "a1" << false;
        // "*" is Code 39's start and stop character, so a number containing it is refused.
        QTest::newRow("start character") << "A*1" << false;
        QTest::newRow("Chinese") << "光盘" << false;
        QTest::newRow("full-width digit") << "１" << false;
        // An empty number is not encodable, so a label without a number gets no bars.
        QTest::newRow("empty") << "" << false;
    }
    void encodable()
    {
        QFETCH(QString, number);
        QFETCH(bool, encodable);
        QCOMPARE(GoodsLabels::encodable(number), encodable);
    }

    // The PDF's text is the text on the label (金 and 目 stay ideographs, not radicals).
    void labelTextReadsBack()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
        // One label whose name contains 金 and 目, the two ideographs the text check below must find
        // unchanged.
        QVERIFY(GoodsLabels::writePdf(pdf, {{QStringLiteral("A1"), QStringLiteral("金陵书目"), QStringLiteral("8")}}));
        PDFTEXT_REQUIRE();
        const QString text = pdftext::text(pdf);
        // The price is read back with the "RMB￥" prefix, next to the "名称" and "价格" captions.
        for (const QString &piece : QStringList{"金陵书目", "名称", "价格", "RMB￥8"})
            QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" missing from:\n") + text));
    }

    void unwritablePdf()
    {
        // The folder does not exist, so the write must report failure by returning false.
        QVERIFY(!GoodsLabels::writePdf(QStringLiteral("/nonexistent-folder/x.pdf"), {{"A", "B", "1"}}));
    }

    // Many labels run onto further pages, three to a line.
    void pagesFollow()
    {
        QVector<GoodsLabel> labels;
        // Forty labels, P0 to P39, all encodable.
        for (int i = 0; i < 40; ++i)
            labels.append({QStringLiteral("P%1").arg(i), QStringLiteral("名"), QStringLiteral("1")});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("many.pdf"));
        QVERIFY(GoodsLabels::writePdf(pdf, labels));
        const std::optional<QStringList> decoded = decodePdf(pdf);
        if (!decoded)
            QSKIP("pdftoppm or zbarimg is missing (scripts/setup installs them)");
        // All forty symbols must decode, whichever page each one landed on.
        QCOMPARE(decoded->size(), 40);
        // At least two page images show that the labels ran past the first page.
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("page*.png")}).size() >= 2);
    }
};

QTEST_MAIN(TestGoodsLabels)
#include "tst_goodslabels.moc"
