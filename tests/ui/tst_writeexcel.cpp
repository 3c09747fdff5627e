// Grid export: the written .xlsx is read back (minizip + XML) and compared with the grid.

#include "StrictPrompts.h"
#include "TestDb.h"
#include "core/ShopFolder.h"
#include "core/Money.h"
#include "core/Schema.h"
#include "ui/WriteExcel.h"
#include "ui/DataGrid.h"
#include "ui/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <minizip/unzip.h>
#include <sys/stat.h>
#include "Namespaces.h"

namespace {

// Reads one entry of the archive in 8 KB chunks, using minizip's default name comparison. A
// missing archive or entry gives an empty array.
QByteArray zipEntry(const QString &path, const char *name)
{
    unzFile zip = unzOpen(QFile::encodeName(path).constData());
    if (!zip)
        return {};
    QByteArray data;
    if (unzLocateFile(zip, name, 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[8192];
        int n;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return data;
}

// The first worksheet as read back: cell texts and font sizes by reference, column widths.
struct Sheet {
    bool valid = false;
    QMap<QString, QString> text;
    QMap<QString, double> fontSize;
    QMap<int, double> width; // by column number, 1 = A
    int lastRow = 0;

    QString at(int row, int column) const { return text.value(ref(row, column)); }
    // Turns a column number into letters, counting from 1 with no zero digit. Column 28: (27 % 26)
    // gives 'B', then (28-1)/26 = 1 gives 'A', so "AB". Column 26: 25 gives 'Z', then 25/26 = 0
    // ends the loop, so "Z".
    static QString ref(int row, int column)
    {
        QString letters;
        for (int c = column; c > 0; c = (c - 1) / 26)
            letters.prepend(QChar('A' + (c - 1) % 26));
        return letters + QString::number(row);
    }
    // Texts of one row from column A to the last used column.
    QStringList row(int r, int columns) const
    {
        QStringList list;
        for (int c = 1; c <= columns; ++c)
            list << at(r, c);
        return list;
    }
};

// The worksheet and styles entries are required; without them valid stays false. Shared strings
// may be absent, which leaves the list empty.
Sheet readSheet(const QString &path)
{
    Sheet sheet;
    const QByteArray xml = zipEntry(path, "xl/worksheets/sheet1.xml");
    const QByteArray styles = zipEntry(path, "xl/styles.xml");
    if (xml.isEmpty() || styles.isEmpty())
        return sheet;

    QStringList shared;
    QXmlStreamReader ss(zipEntry(path, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t")
            shared << ss.readElementText();

    // fontSizes follows the order of the <font> elements. xfFonts maps each cellXfs entry to its
    // fontId. The inXfs flag keeps the <xf> entries of other lists out of that mapping.
    QList<double> fontSizes;
    QList<int> xfFonts;
    QXmlStreamReader st(styles);
    bool inFonts = false, inXfs = false;
    while (!st.atEnd()) {
        const auto token = st.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (st.name() == u"fonts") inFonts = true;
            else if (st.name() == u"cellXfs") inXfs = true;
            else if (inFonts && st.name() == u"font") fontSizes << 0;
            else if (inFonts && st.name() == u"sz") fontSizes.last() = st.attributes().value("val").toDouble();
            else if (inXfs && st.name() == u"xf") xfFonts << st.attributes().value("fontId").toInt();
        } else if (token == QXmlStreamReader::EndElement) {
            if (st.name() == u"fonts") inFonts = false;
            if (st.name() == u"cellXfs") inXfs = false;
        }
    }

    QXmlStreamReader r(xml);
    QString ref, type;
    int style = 0;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"col") {
            const int min = r.attributes().value("min").toInt();
            const int max = r.attributes().value("max").toInt();
            for (int c = min; c <= max; ++c)
                sheet.width[c] = r.attributes().value("width").toDouble();
        } else if (r.name() == u"row") {
            sheet.lastRow = qMax(sheet.lastRow, r.attributes().value("r").toInt());
        } else if (r.name() == u"c") {
            ref = r.attributes().value("r").toString();
            type = r.attributes().value("t").toString();
            style = r.attributes().value("s").toInt();
            // The cell's s index picks a cellXfs entry, whose fontId picks a size. With s=2,
            // xfFonts[2]=1 and fontSizes[1]=14, the size is 14. A cell without s uses entry 0.
            sheet.fontSize[ref] = fontSizes.value(xfFonts.value(style));
        } else if (r.name() == u"t" && type == "inlineStr") {
            sheet.text[ref] = r.readElementText();
        } else if (r.name() == u"v") {
            const QString v = r.readElementText();
            // With t="s" the value is an index into the shared strings; otherwise it is the
            // literal text.
            sheet.text[ref] = type == "s" ? shared.value(v.toInt()) : v;
        }
    }
    // valid reflects only parse errors in the worksheet XML.
    sheet.valid = !r.hasError();
    return sheet;
}

// Members are built in declaration order, so home exists before folder takes its path. The schema
// is created on the new database before any test uses it.
struct Shop {
    explicit Shop(const QString &engine) : fresh(engine), folder(home.path())
    {
        Schema::create(fresh.db());
    }
    Db &db() { return fresh.db(); }
    // Path of a file inside the shop's Excel folder.
    QString excel(const QString &file) const { return QDir(folder.excelDir()).filePath(file); }
    testdb::Fresh fresh;
    QTemporaryDir home;
    ShopFolder folder;
};

// Inserts all rows in one transaction. Row i gets code G plus i padded to three digits, stock i%5,
// a price of i*2500 units, and a date i days after the first. Every fourth description is null;
// the others contain <, & and quotes to test XML escaping.
void addGoods(Db &db, int count)
{
    Transaction tx(db);
    for (int i = 0; i < count; ++i)
        db.exec(R"(insert into "销售商品" ("商品编号", "商品名称", "库存总量", "销售价格", "进货日期", "内容简介") values (?, ?, ?, ?, ?, ?))",
                {QString("G%1").arg(i, 3, 10, QChar('0')), QString("名称%1").arg(i), i % 5,
                 Money::fromUnits(qint64(i) * 2500).toVariant(), QDate(2026, 2, 1).addDays(i),
                 i % 4 == 0 ? QVariant() : QVariant(QString("<简介> & \"%1\"").arg(i))});
    tx.commit();
}

// Takes the first value of each row from the dialect's column listing as the column name.
QStringList columnsOf(Db &db, const QString &table)
{
    QStringList names;
    for (const QVariantMap &row : db.rows(db.dialect().listColumnsSql(), {table}))
        names << row.first().toString();
    return names;
}

} // namespace

class TestWriteExcel : public QObject {
    Q_OBJECT

private slots:
    void exportedFileMatchesTheGrid_data() { testdb::addEngineRows(); }
    // 120 rows are loaded in pages of 25, and fewer than 120 are loaded when exporting, so the
    // export must read the whole query. The grid shows three columns, yet every field is expected.
    void exportedFileMatchesTheGrid()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        addGoods(shop.db(), 120);
        // Removed so the export must create the folder itself.
        QDir(shop.folder.excelDir()).removeRecursively(); // created when missing

        ui::DataGrid grid(shop.db());
        grid.model()->setPageSize(25);
        grid.setColumns({{"商品编号"}, {"商品名称"}, {"销售价格", "定价", FooterKind::None, {}, 2}});
        grid.setQuery({R"(select * from "销售商品")", {}, R"("商品编号")", R"("id")"});
        // Sorted descending, so the first data row is G119.
        QVERIFY(grid.sortBy("商品编号", Qt::DescendingOrder));
        QVERIFY(grid.model()->loadedRows() < 120);

        const QString title = "销售商品资料（全部商品的清单，用于盘点）";
        testdb::StrictPrompts prompts;
        QVERIFY(ui::WriteExcel(nullptr, shop.folder, grid, title));
        const QString file = title + ".xlsx";
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        // The success message names the file and the absolute home path.
        QCOMPARE(prompts.texts().first(), QString("数据已经成功导出，文件名为：<%1>,存放在%2/Excel文件夹中！")
                                              .arg(file, QDir(shop.home.path()).absolutePath()));

        const Sheet sheet = readSheet(shop.excel(file));
        QVERIFY(sheet.valid);
        // The title goes in D1 at size 14, and row 2 is left empty.
        QCOMPARE(sheet.at(1, 4), title);
        QCOMPARE(sheet.fontSize.value("D1"), 14.0);
        QCOMPARE(sheet.row(2, 4), QStringList({"", "", "", ""}));
        // Every field of the result, hidden ones too, in field order.
        const QStringList fields = columnsOf(shop.db(), "销售商品");
        // One extra column is compared so an empty cell proves nothing follows the headers.
        QCOMPARE(sheet.row(3, int(fields.size()) + 1), fields + QStringList{""});
        QCOMPARE(sheet.fontSize.value("A3"), 10.0);
        // Every row, in the grid's order, as the grid shows it.
        grid.model()->fetchAll();
        // The three rows before the data (title, blank, headers) plus 120 data rows.
        QCOMPARE(sheet.lastRow, 3 + 120);
        for (int r = 0; r < 120; ++r) {
            QStringList shown;
            for (int c = 0; c < fields.size(); ++c)
                shown << grid.model()->text(r, c);
            QCOMPARE(sheet.row(4 + r, int(fields.size())), shown);
        }
        QCOMPARE(sheet.at(4, fields.indexOf("商品编号") + 1), QString("G119"));
        // Row 4 is i=119: 297500 units, shown as 29.75.
        QCOMPARE(sheet.at(4, fields.indexOf("销售价格") + 1), QString("29.75"));
        QCOMPARE(sheet.at(4, fields.indexOf("进货日期") + 1), QString("2026-05-31"));
        // Row 5 is i=118; 118%4 is 2, so its description is present and must come back unescaped.
        QCOMPARE(sheet.at(5, fields.indexOf("内容简介") + 1), QString("<简介> & \"118\""));
        QCOMPARE(sheet.fontSize.value(Sheet::ref(4, 2)), 10.0);
        // Columns fit their contents; the long title does not widen column D.
        QVERIFY(sheet.width.value(4) > 0 && sheet.width.value(4) < 20);
        QVERIFY(sheet.width.value(fields.indexOf("内容简介") + 1) >= 14);
        // No hidden ".export-*" file may be left in the folder after the export.
        QVERIFY(QDir(shop.folder.excelDir()).entryList({".export-*"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void passwordIsNeverExported_data() { testdb::addEngineRows(); }
    // The 密码 column is left out of the header row, and the next cell is empty. No cell may contain
    // the stored value. 卡内金额 of 50 yuan is shown as "50".
    void passwordIsNeverExported()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.db().exec(R"(insert into "会员管理" ("会员卡号", "会员姓名", "密码", "卡内金额") values (?, ?, ?, ?))",
                       {"0001", "张三", "secret-123", Money::fromYuan(50).toVariant()});
        ui::DataGrid grid(shop.db());
        grid.setQuery({R"(select * from "会员管理")", {}, R"("会员卡号")", {}});
        testdb::StrictPrompts prompts;
        QVERIFY(ui::WriteExcel(nullptr, shop.folder, grid, "会员资料管理"));
        const Sheet sheet = readSheet(shop.excel("会员资料管理.xlsx"));
        QVERIFY(sheet.valid);
        QStringList expected = columnsOf(shop.db(), "会员管理");
        expected.removeAll("密码");
        QCOMPARE(sheet.row(3, int(expected.size())), expected);
        QCOMPARE(sheet.at(3, int(expected.size()) + 1), QString());
        for (const QString &value : sheet.text)
            QVERIFY(!value.contains("secret"));
        QCOMPARE(sheet.at(4, expected.indexOf("会员姓名") + 1), QString("张三"));
        QCOMPARE(sheet.at(4, expected.indexOf("卡内金额") + 1), QString("50"));

        // A joined, table-qualified name is dropped as well.
        ui::QueryExportSource joined(shop.db(), {R"(select "会员卡号", "密码" as "会员管理.密码" from "会员管理")", {}, {}, {}});
        const QString path = shop.excel("joined.xlsx");
        QVERIFY(ui::ExcelWriter::write(path, "t", joined).ok());
        QCOMPARE(readSheet(path).row(3, 2), QStringList({"会员卡号", ""}));
    }

    // An empty table exports only the title and headers, so the last row is 3.
    void emptyResultAndSameTitleTwice()
    {
        Shop shop("sqlite");
        ui::DataGrid grid(shop.db());
        grid.setQuery({R"(select * from "存放位置")", {}, R"("位置名称")", {}});
        testdb::StrictPrompts prompts;
        QVERIFY(ui::WriteExcel(nullptr, shop.folder, grid, "存放位置"));
        Sheet sheet = readSheet(shop.excel("存放位置.xlsx"));
        QCOMPARE(sheet.at(1, 4), QString("存放位置"));
        QCOMPARE(sheet.row(3, 2), QStringList({"位置名称", ""}));
        QCOMPARE(sheet.lastRow, 3);

        // The same title again replaces the file.
        shop.db().exec(R"(insert into "存放位置" ("位置名称") values (?))", {"A架"});
        // Reloads the grid so the new row appears in the second export.
        grid.refresh();
        QVERIFY(ui::WriteExcel(nullptr, shop.folder, grid, "存放位置"));
        sheet = readSheet(shop.excel("存放位置.xlsx"));
        QCOMPARE(sheet.at(4, 1), QString("A架"));
        // The second export replaces the file, and nothing else, hidden or not, stays in the
        // folder.
        QCOMPARE(QDir(shop.folder.excelDir()).entryList(QDir::Files | QDir::Hidden), QStringList({"存放位置.xlsx"}));
    }

    void titleThatAFileNameCannotHold()
    {
        Shop shop("sqlite");
        ui::DataGrid grid(shop.db());
        grid.setQuery({R"(select * from "存放位置")", {}, {}, {}});
        testdb::StrictPrompts prompts;
        // The characters /, : and * become _ in the file name, while the title cell keeps them.
        QVERIFY(ui::WriteExcel(nullptr, shop.folder, grid, "2026/05 报表:A*"));
        QVERIFY(QFile::exists(shop.excel("2026_05 报表_A_.xlsx")));
        QVERIFY(prompts.texts().first().contains("<2026_05 报表_A_.xlsx>"));
        QCOMPARE(readSheet(shop.excel("2026_05 报表_A_.xlsx")).at(1, 4), QString("2026/05 报表:A*"));
        QCOMPARE(ui::ExcelWriter::fileNameFor("  ../.. "), QString("_...xlsx")); // no folder, not hidden
        // A title of only blanks gets the default file name.
        QCOMPARE(ui::ExcelWriter::fileNameFor(" "), QString("导出数据.xlsx"));
    }

    // Two failures, each with its own StrictPrompts in a block so each expects exactly one Error
    // prompt. The blocking file is removed before the second case so the folder can be made.
    void failuresAreReportedAndNothingIsClaimed()
    {
        Shop shop("sqlite");
        addGoods(shop.db(), 3);
        ui::DataGrid grid(shop.db());
        grid.setQuery({R"(select * from "销售商品")", {}, R"("id")", {}});

        // The Excel folder cannot be made: a file stands in its place.
        QDir(shop.folder.excelDir()).removeRecursively();
        QFile blocker(shop.folder.excelDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        {
            testdb::StrictPrompts prompts;
            QVERIFY(!ui::WriteExcel(nullptr, shop.folder, grid, "销售商品资料"));
            QCOMPARE(prompts.count(), 1);
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
            QVERIFY(!prompts.texts().first().contains("成功"));
        }
        QVERIFY(QFile::remove(shop.folder.excelDir()));

        // The target name is taken by a folder: the file cannot be put there.
        QVERIFY(QDir().mkpath(shop.excel("销售商品资料.xlsx")));
        {
            testdb::StrictPrompts prompts;
            QVERIFY(!ui::WriteExcel(nullptr, shop.folder, grid, "销售商品资料"));
            QCOMPARE(prompts.count(), 1);
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
            // This error must begin with "导出失败".
            QVERIFY(prompts.texts().first().startsWith("导出失败"));
        }
        // Neither failure may leave a hidden temporary file behind.
        QCOMPARE(QDir(shop.folder.excelDir()).entryList({".export-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // An export holds member data: readable by its owner only from the start, in a folder of
    // the owner's own when the export makes it; a second export of the title keeps it so.
    void exportIsOwnerOnly_data()
    {
        QTest::addColumn<bool>("folderThere");
        QTest::newRow("folder made") << false;
        QTest::newRow("file replaced") << true;
    }
    // The old file is given group and other read first, so its replacement must drop them.
    void exportIsOwnerOnly()
    {
        QFETCH(bool, folderThere);
        Shop shop("sqlite");
        addGoods(shop.db(), 3);
        ui::DataGrid grid(shop.db());
        grid.setQuery({R"(select * from "销售商品")", {}, R"("id")", {}});
        // The mask is restored right after the export and before any check, so a failing check
        // cannot leave it changed.
        const mode_t saved = ::umask(022); // the usual mask: plain creates would be 0644 and 0755
        if (folderThere) {
            QVERIFY(QDir().mkpath(shop.folder.excelDir()));
            QFile old(shop.excel("会员资料.xlsx"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            QVERIFY(old.setPermissions(old.permissions() | QFile::ReadOther | QFile::ReadGroup));
        }
        testdb::StrictPrompts prompts;
        const bool written = ui::WriteExcel(nullptr, shop.folder, grid, "会员资料");
        ::umask(saved);
        QVERIFY(written);
        // Qt's user flags describe the current user, so they are masked out and only the owner,
        // group and other bits are compared.
        const auto user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser; // the owner's again, on Unix
        QCOMPARE(QFileInfo(shop.excel("会员资料.xlsx")).permissions() & ~user, QFile::ReadOwner | QFile::WriteOwner);
        if (!folderThere)
            QCOMPARE(QFileInfo(shop.folder.excelDir()).permissions() & ~user,
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Title, blank row, names and three goods give a last row of 6.
        QCOMPARE(readSheet(shop.excel("会员资料.xlsx")).lastRow, 6); // title, names, three rows
    }

    // 25 rows export under the default limit. One more row is then added, and a limit of 25 is
    // passed explicitly, so 26 rows are refused.
    void tooManyRowsIsRefusedWithoutLosingRows()
    {
        Shop shop("sqlite");
        addGoods(shop.db(), 25);
        ui::DataGrid grid(shop.db());
        grid.setQuery({R"(select * from "销售商品")", {}, R"("id")", {}});
        testdb::StrictPrompts prompts;
        QVERIFY(ui::WriteExcel(nullptr, shop.folder, grid, "销售商品资料"));
        const QByteArray before = zipEntry(shop.excel("销售商品资料.xlsx"), "xl/worksheets/sheet1.xml");

        shop.db().exec(R"(insert into "销售商品" ("商品编号") values (?))", {"NEW"});
        prompts.clear();
        // Built from the grid's current query, so the new row is counted.
        ui::QueryExportSource source(shop.db(), grid.model()->currentQuery());
        QVERIFY(!ui::WriteExcel(nullptr, shop.folder, source, "销售商品资料", 25));
        QCOMPARE(prompts.texts(), QStringList({"共有26条记录，超过了Excel工作表最多能存放的25条记录，无法导出！请缩小查询范围后分批导出。"}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
        // The earlier file is left as it was.
        QCOMPARE(zipEntry(shop.excel("销售商品资料.xlsx"), "xl/worksheets/sheet1.xml"), before);
        // The sheet's 1048576 rows less the title, blank and header rows.
        QCOMPARE(ui::ExcelWriter::sheetRowLimit(), qint64(1048576 - 3));
    }

    // 1200 rows are read in chunks of 100. Progress is reported at 500 and 1000. The callback
    // returns true to continue while done is below 1000, so the export is cancelled at 1000. No
    // file, finished or temporary, may remain.
    void cancelledExportWritesNothing()
    {
        Shop shop("sqlite");
        addGoods(shop.db(), 1200);
        // The source's last argument is the chunk size of 100.
        ui::QueryExportSource source(shop.db(), {R"(select * from "销售商品")", {}, R"("id")", {}}, {}, 100);
        QVERIFY(QDir().mkpath(shop.folder.excelDir()));
        QList<qint64> seen;
        const auto result = ui::ExcelWriter::write(shop.excel("x.xlsx"), "x", source, [&](qint64 done, qint64 total) {
            seen << done;
            return total == 1200 && done < 1000;
        });
        QCOMPARE(result.status, ui::ExcelResult::Status::Cancelled);
        QCOMPARE(seen, QList<qint64>({500, 1000}));
        QCOMPARE(QDir(shop.folder.excelDir()).entryList(QDir::Files | QDir::Hidden), QStringList());

        // Read in chunks of 100, the whole result arrives once.
        ui::QueryExportSource again(shop.db(), {R"(select * from "销售商品")", {}, R"("id")", {}}, {}, 100);
        // A second source of the same query with the same chunk size.
        const auto written = ui::ExcelWriter::write(shop.excel("x.xlsx"), "x", again);
        QVERIFY(written.ok());
        QCOMPARE(written.rows, qint64(1200));
        const Sheet sheet = readSheet(shop.excel("x.xlsx"));
        // 1200 data rows after three leading rows end at row 1203. Ordered by id, that last row
        // holds G1199 in column B.
        QCOMPARE(sheet.lastRow, 1203);
        QCOMPARE(sheet.at(1203, 2), QString("G1199"));
    }
};

QTEST_MAIN(TestWriteExcel)
#include "tst_writeexcel.moc"
