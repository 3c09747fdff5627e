// Spreadsheet import on both engines: .xlsx (written here with libxlsxwriter) and .xls (the
// committed fixtures, see fixtures/make_xls.py) of goods and members store exactly the sheet's
// rows; heads match columns trimmed and without regard to case, "id" never; a bad cell, a
// duplicate card number or a cancel stores nothing; damaged, empty and unmatched sheets are
// refused with their message; a workbook that asks for more than a sheet may hold (rows, columns,
// cells, unpacked bytes) is refused before it can take the memory, and nothing is stored.

#include "StockShop.h"
#include "core/Schema.h"
#include "stock/DataImport.h"
#include "stock/SpreadsheetReader.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include "Namespaces.h"

using namespace stock;
using namespace stockshop;

namespace {

using Rows = QList<QVariantList>;

// Writes the rows to a one-sheet .xlsx: texts as strings, numbers as numbers, dates as dates.
QString writeXlsx(const QString &path, const Rows &rows)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            if (v.typeId() == QMetaType::QString) {
                worksheet_write_string(sheet, r, c, v.toString().toUtf8().constData(), nullptr);
            } else if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, r, c, &dt, dateFormat);
            } else if (v.isValid()) {
                worksheet_write_number(sheet, r, c, v.toDouble(), nullptr);
            }
        }
    }
    workbook_close(book);
    return path;
}

// An .xlsx of what the reader needs, written part by part: a workbook without relations (so its
// sheet is xl/worksheets/sheet1.xml), the sheet with `rows` inside its <sheetData>, and shared
// strings when given. `fill` bytes of `filler` follow a part's XML (a zip bomb), deflated as
// they are written.
struct Part {
    QByteArray name;
    QByteArray xml;
    qint64 fill = 0;
    char filler = ' ';
};
QString writeZip(const QString &path, const QList<Part> &parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        qFatal("cannot write %s", qPrintable(path));
    for (const Part &part : parts) {
        const zip_fileinfo info{};
        bool ok = zipOpenNewFileInZip64(zip, part.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_BEST_COMPRESSION, 0) == ZIP_OK
                  && zipWriteInFileInZip(zip, part.xml.constData(), unsigned(part.xml.size())) == ZIP_OK;
        const QByteArray chunk(1 << 20, part.filler);
        for (qint64 left = part.fill; ok && left > 0; left -= chunk.size())
            ok = zipWriteInFileInZip(zip, chunk.constData(), unsigned(std::min<qint64>(left, chunk.size()))) == ZIP_OK;
        if (!ok || zipCloseFileInZip(zip) != ZIP_OK)
            qFatal("cannot write %s", qPrintable(path));
    }
    zipClose(zip, nullptr);
    return path;
}
QString writeSheet(const QString &path, const QByteArray &rows, const QByteArray &shared = {}, qint64 blanks = 0,
                   qint64 zeros = 0)
{
    QList<Part> parts{{"xl/workbook.xml", "<workbook/>"}};
    if (!shared.isEmpty() || zeros > 0)
        parts << Part{"xl/sharedStrings.xml", shared, zeros, '\0'};
    const QByteArray sheet = "<worksheet><sheetData>" + rows + (blanks > 0 ? "" : "</sheetData></worksheet>");
    parts << Part{"xl/worksheets/sheet1.xml", sheet, blanks, ' '};
    return writeZip(path, parts);
}
const QByteArray headRow = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>商品编号</t></is></c></row>)";

QString fixture(const char *name)
{
    return QStringLiteral(LANXI_SOURCE_DIR "/tests/stock/fixtures/") + QString::fromUtf8(name);
}

struct Shop {
    explicit Shop(const QString &engine) : fresh(engine) { Schema::create(db()); }
    Db &db() { return fresh.db(); }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    QStringList goods(const char *table = "销售商品")
    {
        const bool sale = QByteArray(table) == "销售商品";
        QStringList out;
        for (const QVariantMap &r : db().rows(QStringLiteral("select * from %1 order by \"id\"").arg(Dialect::quote(QString::fromUtf8(table))))) {
            const QVariant price = r.value(sale ? "销售价格" : "商品价格");
            out << QStringList{r["商品编号"].toString(), r["商品名称"].toString(),
                               r.value(sale ? "库存总量" : "租出次数").toString(),
                               price.isNull() ? QStringLiteral("-") : Money::fromVariant(price).toString(),
                               r["进货日期"].toString()}
                       .join('|');
        }
        return out;
    }
    QStringList members()
    {
        QStringList out;
        for (const QVariantMap &r : db().rows(R"(select * from "会员管理" order by "会员卡号")"))
            out << QStringList{r["会员卡号"].toString(), r["会员姓名"].toString(), Money::fromVariant(r["卡内金额"]).toString(),
                               r["办卡日期"].toString(), r["会员积分"].toString()}
                       .join('|');
        return out;
    }
    std::optional<int> import(const char *table, const QString &file, const DataImport::Progress &progress = {})
    {
        return DataImport::run(db(), QString::fromUtf8(table), SpreadsheetReader::read(file), progress);
    }

    testdb::Fresh fresh;
    QTemporaryDir dir;
};

const Rows goodsRows{
    {"商品编号", " 商品名称 ", "ID", "库存总量", "销售价格", "进货日期", "备用"},
    {"X1", "英雄", 7, 3, 12.5, QDate(2024, 3, 1), "不导入"},
    {"X2", "无间道", 8, 0, 20, {}, {}},
    {1003, "大话西游", {}, 5, "30.25", "2024-03-03", {}},
};
const QStringList goodsStored{"X1|英雄|3|12.50|2024-03-01", "X2|无间道|0|20.00|", "1003|大话西游|5|30.25|2024-03-03"};

} // namespace

class TestDataImport : public QObject {
    Q_OBJECT
private slots:
    void storesTheSheetRows_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("format");
        for (const QString &e : testdb::engines())
            for (const char *f : {"xlsx", "xls"})
                QTest::newRow(qPrintable(e + ": " + f)) << e << QString::fromLatin1(f);
    }
    void storesTheSheetRows()
    {
        QFETCH(QString, engine);
        QFETCH(QString, format);
        Shop s(engine);
        addGoods(s.db(), "OLD", "旧的", "J", 1, "1", "2");
        const bool xls = format == QLatin1String("xls");
        const QString goodsFile = xls ? fixture("goods.xls") : writeXlsx(s.path("goods.xlsx"), goodsRows);
        QCOMPARE(s.import("销售商品", goodsFile), std::optional<int>(3));
        QCOMPARE(s.goods(), QStringList{"OLD|旧的|1|2.00|"} + goodsStored);
        // The head "ID" fills nothing: the keys are the table's own.
        QCOMPARE(s.db().scalar(R"(select count(*) from "销售商品" where "id" in (7, 8))").toInt(), 0);

        // The rental table takes the heads it has (商品编号, 商品名称, 进货日期); 租出次数 is 0.
        QCOMPARE(s.import("租赁商品", goodsFile), std::optional<int>(3));
        QCOMPARE(s.goods("租赁商品"),
                 (QStringList{"X1|英雄|0|-|2024-03-01", "X2|无间道|0|-|", "1003|大话西游|0|-|2024-03-03"}));
        // Without a 状态 column the copies come in on the shelf.
        QCOMPARE(s.db().scalar(R"(select count(*) from "租赁商品" where "状态" = '待租')").toInt(), 3);

        const Rows memberRows{
            {"会员卡号", "会员姓名", "卡内金额", "办卡日期"},
            {"2001", "王五", 50, "2024-01-05"},
            {2002, "赵六", 0.5, "2024-01-06"},
        };
        const QString membersFile = xls ? fixture("members.xls") : writeXlsx(s.path("members.xlsx"), memberRows);
        QCOMPARE(s.import("会员管理", membersFile), std::optional<int>(2));
        QCOMPARE(s.members(), (QStringList{"2001|王五|50.00|2024-01-05|0", "2002|赵六|0.50|2024-01-06|0"}));
    }

    void headsAndBlankRows_data() { testdb::addEngineRows(); }
    void headsAndBlankRows()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        // Only a head row: nothing appended, still a success.
        QCOMPARE(s.import("销售商品", writeXlsx(s.path("head.xlsx"), {{"商品编号", "商品名称"}})), std::optional<int>(0));
        QCOMPARE(count(s.db(), "销售商品"), 0);
        // Heads in other letter case; a blank row up to the last used row is appended too.
        const QString file = writeXlsx(s.path("case.xlsx"), {{"id", "商品编号"}, {1, "A"}, {}, {3, "C"}});
        QCOMPARE(s.import("租赁商品", file), std::optional<int>(3));
        QCOMPARE(s.db().scalar(R"(select count(*) from "租赁商品" where "商品编号" is null)").toInt(), 1);
        // A 状态 column keeps what it says; an empty cell puts the copy on the shelf.
        const QString states = writeXlsx(s.path("states.xlsx"), {{"商品编号", "状态"}, {"S1", "租出"}, {"S2", ""}});
        QCOMPARE(s.import("租赁商品", states), std::optional<int>(2));
        QCOMPARE(s.db().scalar(R"(select "状态" from "租赁商品" where "商品编号" = 'S1')").toString(), QStringLiteral("租出"));
        QCOMPARE(s.db().scalar(R"(select "状态" from "租赁商品" where "商品编号" = 'S2')").toString(), QStringLiteral("待租"));
        QCOMPARE(DataImport::plan(QStringLiteral("会员管理"), {QStringLiteral("会员卡号"), QStringLiteral(" 会员卡号")}).sheetColumns,
                 QVector<int>{0});
    }

    // Each refused import leaves the tables exactly as they were.
    void refusalsStoreNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("message");
        const QString bad = DataImport::errorMessage();
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name, const char *table, const Rows &rows, const QString &message) {
                QTest::newRow(qPrintable(e + ": " + name)) << e << QString::fromUtf8(table) << rows << message;
            };
            row("text under a number", "销售商品", {{"商品编号", "库存总量"}, {"A", 1}, {"B", "三"}}, bad);
            row("fraction under a number", "销售商品", {{"商品编号", "库存总量"}, {"A", 1.5}}, bad);
            row("text under an amount", "租赁商品", {{"商品编号", "商品价格"}, {"A", "12元"}}, bad);
            row("amount too large", "销售商品", {{"商品编号", "销售折扣"}, {"A", 1e9}}, bad);
            row("not a date", "会员管理", {{"会员卡号", "出生日期"}, {"9", "2024-02-30"}}, bad);
            row("card number twice in the sheet", "会员管理", {{"会员卡号"}, {"7001"}, {"7001"}}, bad);
            row("card number already stored", "会员管理", {{"会员卡号", "会员姓名"}, {"7002", "新"}, {"1001", "重"}}, bad);
            row("no matching head", "会员管理", {{"卡号", "姓名"}, {"7003", "甲"}}, DataImport::noMatchMessage());
        }
    }
    void refusalsStoreNothing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, table);
        QFETCH(Rows, rows);
        QFETCH(QString, message);
        Shop s(engine);
        addGoods(s.db(), "A", "甲", "J", 1, "1");
        s.db().exec(R"(insert into "会员管理" ("会员卡号", "会员姓名") values ('1001', '王五'))");
        const QStringList tables{"销售商品", "租赁商品", "会员管理"};
        const QStringList before = snapshot(s.db(), tables);
        // Many good rows before the bad one: the batches already stored go back too.
        Rows many{rows.first()};
        if (message != DataImport::noMatchMessage())
            for (int i = 0; i < 1000; ++i)
                many << QVariantList{QStringLiteral("N%1").arg(i)};
        many += rows.mid(1);
        const QString file = writeXlsx(s.path("bad.xlsx"), many);
        QCOMPARE(refusalOf([&] { s.import(qPrintable(table), file); }), QStringLiteral("W:") + message);
        QCOMPARE(snapshot(s.db(), tables), before);
    }

    void cancelStoresNothing_data() { testdb::addEngineRows(); }
    void cancelStoresNothing()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        Rows rows{{"商品编号"}};
        for (int i = 0; i < 3000; ++i)
            rows << QVariantList{QStringLiteral("C%1").arg(i)};
        const QString file = writeXlsx(s.path("many.xlsx"), rows);
        int calls = 0;
        QCOMPARE(s.import("销售商品", file, [&](int done, int total) {
            [&] { QCOMPARE(total, 3000); QVERIFY(done > 0 && done <= total); }();
            return ++calls < 3;
        }), std::nullopt);
        QCOMPARE(calls, 3);
        QCOMPARE(count(s.db(), "销售商品"), 0);
        // Without a cancel the same file goes in whole.
        QCOMPARE(s.import("销售商品", file, [](int, int) { return true; }), std::optional<int>(3000));
        QCOMPARE(count(s.db(), "销售商品"), 3000);
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString damaged = SpreadsheetReader::damagedMessage();
        QTest::newRow("empty file") << QByteArray() << SpreadsheetReader::emptyMessage();
        QTest::newRow("text file") << QByteArray("商品编号,商品名称\nA,B\n") << damaged;
        QTest::newRow("zip without a workbook") << QByteArray("PK\x03\x04garbage", 11) << damaged;
        QTest::newRow("compound file cut short") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(100, 0)
                                                 << damaged;
    }
    void unreadableFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile f(dir.filePath("x.xls"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QCOMPARE(refusalOf([&] { SpreadsheetReader::read(f.fileName()); }), QStringLiteral("W:") + message);
    }

    // A workbook cut in the middle of its sheet, and a workbook whose sheet holds no cell.
    void brokenAndEmptyWorkbooks()
    {
        QTemporaryDir dir;
        Rows rows{{"商品编号", "商品名称"}};
        for (int i = 0; i < 2000; ++i)
            rows << QVariantList{QStringLiteral("N%1").arg(i), QStringLiteral("名称%1").arg(i)};
        const QString whole = writeXlsx(dir.filePath("whole.xlsx"), rows);
        QFile in(whole);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        // Damage the compressed data of the entries in the middle of the file.
        for (qsizetype i = bytes.size() / 3; i < bytes.size() / 2; i += 7)
            bytes[i] = char(bytes[i] ^ 0x5A);
        QFile out(dir.filePath("broken.xlsx"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        QCOMPARE(refusalOf([&] { SpreadsheetReader::read(out.fileName()); }), QStringLiteral("W:") + SpreadsheetReader::damagedMessage());

        const QString empty = writeXlsx(dir.filePath("empty.xlsx"), {});
        QCOMPARE(refusalOf([&] { SpreadsheetReader::read(empty); }), QStringLiteral("W:") + SpreadsheetReader::emptyMessage());
    }

    // Files that ask for more than a sheet may hold are refused at once with the message, and
    // nothing is stored; the memory they would take is never asked for.
    void hostileWorkbooksAreRefused_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QByteArray>("shared");
        QTest::addColumn<qint64>("blanks"); // after the sheet's XML
        QTest::addColumn<qint64>("zeros");  // after the shared strings' XML
        const auto row = [](const char *name, const QByteArray &rows, const QByteArray &shared = {}, qint64 blanks = 0,
                            qint64 zeros = 0) { QTest::newRow(name) << headRow + rows << shared << blanks << zeros; };
        const QByteArray longText(32768, 'x');
        row("a row numbered 2000000000", R"(<row r="2000000000"><c r="A2000000000"><v>1</v></c></row>)");
        row("a cell naming row 2000000000", R"(<row><c r="A2000000000"><v>1</v></c></row>)");
        row("the row after the last", R"(<row r="1048577"><c><v>1</v></c></row>)");
        row("a row number beyond any integer", R"(<row r="99999999999999999999999"><c><v>1</v></c></row>)");
        row("an empty cell after the last row", R"(<row r="2"><c r="A1048577"/></row>)");
        row("the column after XFD", R"(<row r="2"><c r="XFE2"><v>1</v></c></row>)");
        row("a column of four letters", R"(<row r="2"><c r="AAAA2"><v>1</v></c></row>)");
        row("text longer than a cell holds", R"(<row r="2"><c r="A2" t="inlineStr"><is><t>)" + longText + "</t></is></c></row>");
        row("a shared string longer than a cell holds", R"(<row r="2"><c r="A2" t="s"><v>0</v></c></row>)",
            "<sst><si><t>" + longText + "</t></si></sst>");
        row("a sheet that unpacks to 300 MiB", {}, {}, qint64(300) << 20);
        row("shared strings that unpack to 300 MiB", {}, "<sst>", 0, qint64(300) << 20);
    }
    void hostileWorkbooksAreRefused()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QByteArray, shared);
        QFETCH(qint64, blanks);
        QFETCH(qint64, zeros);
        Shop s(testdb::engines().first());
        const QString file = writeSheet(s.path("hostile.xlsx"), rows, shared, blanks, zeros);
        QVERIFY(QFileInfo(file).size() < 1 << 20);
        QCOMPARE(refusalOf([&] { s.import("销售商品", file); }), QStringLiteral("W:") + SpreadsheetReader::tooLargeMessage());
        QCOMPARE(count(s.db(), "销售商品"), 0);
    }

    // Up to the limits a sheet is read, and kept by the cells it holds: a cell in the last row
    // and column costs no more than any other. Rows out of order are put in order; a cell named
    // twice counts as named last.
    void withinTheLimits()
    {
        QTemporaryDir dir;
        // The shared strings declare more than any sheet holds: a hint, not a size to reserve.
        const QString corner = writeSheet(dir.filePath("corner.xlsx"),
                                          R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"
                                          R"(<row r="1048576"><c r="XFD1048576"><v>7</v></c></row>)",
                                          R"(<sst count="2000000000" uniqueCount="2000000000"><si><t>商品编号</t></si></sst>)");
        const Sheet sheet = SpreadsheetReader::read(corner);
        QCOMPARE(sheet.lastRow(), 1048576);
        QCOMPARE(sheet.lastColumn(), 16384);
        QCOMPARE(sheet.heads().size(), 16384);
        QCOMPARE(sheet.heads().first(), QStringLiteral("商品编号"));
        QVERIFY(sheet.row(5).isEmpty());
        const QVector<QVariant> last = sheet.row(1048575);
        QCOMPARE(last.size(), 16384);
        QCOMPARE(last.last(), QVariant(7.0));
        QVERIFY(!last.first().isValid());

        Shop s(testdb::engines().first());
        const QString shuffled = writeSheet(s.path("shuffled.xlsx"), R"(<row r="3"><c r="A3"><v>3</v></c></row>)" + headRow
                                                                          + R"(<row r="2"><c r="A2"><v>1</v></c><c r="A2"><v>2</v></c></row>)");
        QCOMPARE(s.import("销售商品", shuffled), std::optional<int>(2));
        QCOMPARE(s.db().rows(R"(select "商品编号" from "销售商品" order by "id")").size(), 2);
        QCOMPARE(s.db().scalar(R"(select "商品编号" from "销售商品" order by "id")").toString(), QStringLiteral("2"));
    }

    // Each limit holds for both kinds of file: the goods sheet (4 rows, 7 columns, 24 cells, the
    // longest text 10 characters) is read at its own size and refused one below it.
    void limitsOfBothFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<SheetLimits>("limits");
        QTest::addColumn<bool>("refused");
        for (const char *format : {"xlsx", "xls"}) {
            const auto row = [&](const char *name, SheetLimits limits, bool refused) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(format, name))) << QString::fromLatin1(format) << limits
                                                                                       << refused;
            };
            const SheetLimits fits{4, 7, 24, 10};
            row("at its size", fits, false);
            SheetLimits l = fits;
            l.rows = 3;
            row("a row too many", l, true);
            l = fits;
            l.columns = 6;
            row("a column too many", l, true);
            l = fits;
            l.cells = 23;
            row("a cell too many", l, true);
            l = fits;
            l.cellText = 9;
            row("a character too many", l, true);
            l = fits;
            l.partBytes = 1000;
            row("parts of 1000 bytes", l, format == QLatin1String("xlsx"));
        }
    }
    void limitsOfBothFormats()
    {
        QFETCH(QString, format);
        QFETCH(SheetLimits, limits);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString file = format == QLatin1String("xls") ? fixture("goods.xls") : writeXlsx(dir.filePath("goods.xlsx"), goodsRows);
        QString message;
        try {
            const Sheet sheet = SpreadsheetReader::read(file, limits);
            QCOMPARE(sheet.lastRow(), 4);
            QCOMPARE(sheet.lastColumn(), 7);
        } catch (const Refusal &r) {
            message = r.message();
        }
        QCOMPARE(message, refused ? SpreadsheetReader::tooLargeMessage() : QString());
    }

    void cellConversions_data()
    {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored"); // "!" when refused, "NULL" for no value
        const auto row = [](const char *name, QVariant cell, ColumnKind kind, const char *stored) {
            QTest::newRow(name) << cell << int(kind) << QString::fromUtf8(stored);
        };
        row("text from a whole number", 1003.0, ColumnKind::Text, "1003");
        row("text from a fraction", 2.5, ColumnKind::Text, "2.5");
        row("text kept as typed", QStringLiteral(" a'b "), ColumnKind::Text, " a'b ");
        row("number from text", QStringLiteral(" 12 "), ColumnKind::Number, "12");
        row("number too large", 3e9, ColumnKind::Number, "!");
        row("amount rounds to four places", 1.23456, ColumnKind::Money, "1.2346");
        row("amount from text", QStringLiteral("-3.5"), ColumnKind::Money, "-3.5000");
        row("date from a serial day", 45352.0, ColumnKind::Date, "2024-03-01");
        row("date with a time", QStringLiteral("2024/3/1 10:00"), ColumnKind::Date, "2024-03-01");
        row("date and time joined by T", QStringLiteral("2024-03-01T10:00:00"), ColumnKind::Date, "2024-03-01");
        row("time", QStringLiteral("9:05"), ColumnKind::Time, "09:05:00");
        row("yes", QStringLiteral("是"), ColumnKind::YesNo, "true");
        row("yes-no refused", QStringLiteral("也许"), ColumnKind::YesNo, "!");
        row("empty number", QVariant(), ColumnKind::Number, "NULL");
        row("blank text under a date", QStringLiteral("  "), ColumnKind::Date, "NULL");
    }
    void cellConversions()
    {
        QFETCH(QVariant, cell);
        QFETCH(int, kind);
        QFETCH(QString, stored);
        const std::optional<QVariant> v = DataImport::convert(cell, ColumnKind(kind), false);
        QString got = !v ? QStringLiteral("!") : v->isNull() ? QStringLiteral("NULL") : v->toString();
        if (v && v->typeId() == QMetaType::QDate)
            got = v->toDate().toString(Qt::ISODate);
        else if (v && v->typeId() == QMetaType::QTime)
            got = v->toTime().toString(QStringLiteral("hh:mm:ss"));
        else if (v && v->canConvert<Money>() && v->userType() == qMetaTypeId<Money>())
            got = v->value<Money>().toString(4);
        QCOMPARE(got, stored);
    }
};

QTEST_GUILESS_MAIN(TestDataImport)
#include "tst_dataimport.moc"
