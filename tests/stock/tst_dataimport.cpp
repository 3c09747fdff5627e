// Spreadsheet import on both engines: .xlsx (written here with libxlsxwriter) and .xls (the
// committed fixtures, see fixtures/make_xls.py) of goods and members store exactly the sheet's
// rows; heads match columns trimmed and without regard to case, "id" never; a bad cell, a
// duplicate card number or a cancel stores nothing; damaged, empty and unmatched sheets are
// refused with their message.

#include "StockShop.h"
#include "core/Schema.h"
#include "stock/DataImport.h"
#include "stock/SpreadsheetReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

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
