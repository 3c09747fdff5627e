// Spreadsheet import: 100,000 sale goods rows written to an .xlsx with libxlsxwriter, then read
// and stored by the import (reading, converting per column kind, one transaction, the progress
// steps) against the same rows bound into multi-row inserts in one transaction (of the batch size
// that is fastest here). A second line times the reading of the file alone.
// Usage: bench_import [--postgres] [rows]   (an empty shop of its own: a temporary SQLite file,
// or a new database on the server the PG* variables name). Run with QT_QPA_PLATFORM=offscreen.

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/Db.h"
#include "core/Money.h"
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
    int rows = 100000;
    for (const QString &a : args.mid(1))
        if (a.toInt() > 0)
            rows = a.toInt();
    // A shop of its own with empty tables: a new SQLite file, or a new database on the server.
    ShopGenerator::PlacedShop placed(QDate(2026, 12, 13), out, ShopGenerator::Contents::Empty);
    if (!placed.db)
        return 1;
    const QString &engine = placed.engine;
    Db &db = *placed.db;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("goods.xlsx"));
    writeSheet(file, rows);

    QList<QVariantList> values;
    values.reserve(rows);
    for (int i = 1; i <= rows; ++i)
        values << rowValues(i);
    QStringList columns;
    for (const char *h : heads)
        columns << Dialect::quote(QString::fromUtf8(h));
    const QString head = QStringLiteral("insert into \"销售商品\" (%1) values ").arg(columns.join(QStringLiteral(", ")));
    const QString oneRow = QStringLiteral("(%1)").arg(QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")));
    const auto empty = [&] { db.exec(QStringLiteral("delete from \"销售商品\"")); };

    const auto importFile = [&] {
        const stock::Sheet sheet = stock::SpreadsheetReader::read(file);
        const std::optional<int> stored = stock::DataImport::run(db, QStringLiteral("销售商品"), sheet, [](int, int) { return true; });
        if (stored != rows)
            qFatal("the import stored %d rows", stored.value_or(-1));
    };
    // The bare side: the rows bound into multi-row inserts of `batch` rows each (one prepared
    // statement for the full batches), in one transaction.
    const auto bareLoop = [&](int batch) {
        Transaction tx(db);
        QSqlQuery full = bench::prepared(db, head + QStringList(batch, oneRow).join(QStringLiteral(", ")));
        QVariantList bound;
        for (int i = 0; i < rows; i += batch) {
            const int n = std::min(batch, rows - i);
            bound.clear();
            for (int k = 0; k < n; ++k)
                bound << values[i + k];
            if (n == batch) {
                bench::run(full, db, bound);
            } else {
                QSqlQuery last = bench::prepared(db, head + QStringList(n, oneRow).join(QStringLiteral(", ")));
                bench::run(last, db, bound);
            }
        }
        tx.commit();
    };
    // The bare batch is whichever of these sizes stores the rows fastest here.
    int bareBatch = 0;
    {
        double bestMs = -1;
        for (const int batch : {50, 250, 1000}) {
            empty();
            const double ms = bench::timed([&] { bareLoop(batch); });
            if (bestMs < 0 || ms < bestMs) {
                bareBatch = batch;
                bestMs = ms;
            }
        }
    }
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
                b = bench::timed([&] { bareLoop(bareBatch); });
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
    out << QString::asprintf("  bare inserts of %d rows each (%s)", bareBatch, qPrintable(engine)) << Qt::endl;
    const double ratio = bareTimes.median() > 0 ? readTimes.median() / bareTimes.median() : 0;
    out << QString::asprintf("  reading the .xlsx alone (%s): %.3f ms (%.2f of bare)", qPrintable(engine), readTimes.median(), ratio)
        << Qt::endl;
    return 0;
}
