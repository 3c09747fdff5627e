// Spreadsheet import: 100,000 sale goods rows written to an .xlsx with libxlsxwriter, then read
// and stored by the import (reading, converting per column kind, one transaction, the progress
// steps) against a plain bound-insert loop of the same rows in one transaction. A second line
// times the reading of the file alone.
// Usage: bench_import [--postgres] [rows]   (a fresh database: a temporary SQLite file, or the
// server the PG* variables name). Run with QT_QPA_PLATFORM=offscreen.

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/Schema.h"
#include "stock/DataImport.h"
#include "stock/SpreadsheetReader.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>
#include "Namespaces.h"

namespace {

const char *const heads[] = {"商品编号", "商品名称", "商品类型", "区域类型", "存放位置", "主演", "导演",
                             "供货商",   "库存总量", "采购价格", "销售价格", "进货折扣", "进货日期"};
constexpr int width = int(std::size(heads));

// Row i of the sheet as the bare loop binds it.
QVariantList rowValues(int i)
{
    return {QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("商品名称%1").arg(i),
            i % 3 ? QStringLiteral("图书") : QStringLiteral("影碟"), QStringLiteral("A区"), QStringLiteral("%1号架").arg(i % 40),
            QStringLiteral("主演%1").arg(i % 500), QStringLiteral("导演%1").arg(i % 300), QStringLiteral("新华书店"),
            i % 50, Money::fromUnits(120000 + (i % 997) * 100).toVariant(),
            Money::fromUnits(200000 + (i % 991) * 100).toVariant(), Money::fromUnits(8000).toVariant(),
            QDate(2024, 1, 1).addDays(i % 700)};
}

void writeSheet(const QString &path, int rows)
{
    // Shared strings, as a spreadsheet program writes them.
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    for (int c = 0; c < width; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), heads[c], nullptr);
    for (int i = 1; i <= rows; ++i) {
        const QVariantList v = rowValues(i);
        for (int c = 0; c < 8; ++c)
            worksheet_write_string(sheet, lxw_row_t(i), lxw_col_t(c), v[c].toString().toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, i, 8, v[8].toInt(), nullptr);
        for (int c = 9; c < 12; ++c)
            worksheet_write_number(sheet, i, lxw_col_t(c), double(Money::fromVariant(v[c]).units()) / Money::scale, nullptr);
        const QDate d = v[12].toDate();
        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
        worksheet_write_datetime(sheet, i, 12, &dt, date);
    }
    workbook_close(book);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments();
    const bool postgres = args.contains(QStringLiteral("--postgres"));
    int rows = 100000;
    for (const QString &a : args.mid(1))
        if (a.toInt() > 0)
            rows = a.toInt();
    const QString engine = postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    QTemporaryDir dir;
    std::unique_ptr<Db> opened = postgres ? ShopGenerator::serverFromEnvironment()
                                          : Db::openSqlite(dir.filePath(QStringLiteral("shop.db")));
    if (!opened) {
        out << "no PostgreSQL server named by PG*" << Qt::endl;
        return 1;
    }
    Db &db = *opened;
    if (Schema::isEmpty(db))
        Schema::create(db);
    const QString file = dir.filePath(QStringLiteral("goods.xlsx"));
    writeSheet(file, rows);

    QList<QVariantList> values;
    values.reserve(rows);
    for (int i = 1; i <= rows; ++i)
        values << rowValues(i);
    QStringList columns;
    for (const char *h : heads)
        columns << Dialect::quote(QString::fromUtf8(h));
    const QString insert = QStringLiteral("insert into \"销售商品\" (%1) values (%2)")
                               .arg(columns.join(QStringLiteral(", ")), QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")));
    const auto empty = [&] { db.exec(QStringLiteral("delete from \"销售商品\"")); };

    const auto importFile = [&] {
        const stock::Sheet sheet = stock::SpreadsheetReader::read(file);
        const std::optional<int> stored = stock::DataImport::run(db, QStringLiteral("销售商品"), sheet, [](int, int) { return true; });
        if (stored != rows)
            qFatal("the import stored %d rows", stored.value_or(-1));
    };
    const auto bareLoop = [&] {
        Transaction tx(db);
        QSqlQuery q = bench::prepared(db, insert);
        for (const QVariantList &v : values)
            bench::run(q, db, v);
        tx.commit();
    };
    // The sides alternate which goes first; each starts on an empty table.
    bench::Times appTimes, bareTimes, readTimes;
    const int warmup = 1;
    const int runs = 3;
    for (int i = 0; i < warmup + runs; ++i) {
        double a = 0, b = 0;
        for (int side = 0; side < 2; ++side) {
            empty();
            if ((side == 0) == (i % 2 == 0))
                a = bench::timed(importFile);
            else
                b = bench::timed(bareLoop);
        }
        if (i >= warmup) {
            appTimes.ms << a;
            bareTimes.ms << b;
        }
    }
    for (int i = 0; i < runs; ++i)
        readTimes.ms << bench::timed([&] { stock::SpreadsheetReader::read(file); });
    empty();
    bench::report(out, QStringLiteral("import %1 goods rows from .xlsx").arg(rows), engine, appTimes, bareTimes);
    const double ratio = bareTimes.median() > 0 ? readTimes.median() / bareTimes.median() : 0;
    out << QString::asprintf("  reading the .xlsx alone (%s): %.3f ms (%.2f of bare)", qPrintable(engine), readTimes.median(), ratio)
        << Qt::endl;
    return 0;
}
