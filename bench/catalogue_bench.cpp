// The rental catalogue on the generated shop: the window's first rows with the count and
// footers (the whole window, and the grid's reads alone), later pages after a sort by name (the next ones and those past row 190,000),
// scrolling the sorted catalogue to its end and exporting it, each alternating with the bare
// SQL reading the same rows on the same database.
// Usage: bench_catalogue [--postgres]   (sizes from LANXI_BENCH_*; --postgres loads the shop into
// the server the PG* variables name). Run with QT_QPA_PLATFORM=offscreen.

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/AppContext.h"
#include "goods/TfrmBorrow.h"
#include "ui/Prompts.h"
#include "ui/WriteExcel.h"

#include <QApplication>
#include <algorithm>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>
#include <QTemporaryDir>
#include <QTextStream>
#include "Namespaces.h"

namespace {

void readAll(Db &db, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q = db.exec(sql, params);
    const int columns = q.record().count();
    QVector<QVariant> row(columns);
    while (q.next())
        for (int c = 0; c < columns; ++c)
            row[c] = q.value(c);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::ScriptedPrompts prompts;
    QTextStream out(stdout);
    ShopGenerator::PlacedShop placed(QDate(2026, 12, 13), out);
    if (!placed.db)
        return 1;
    const QString &engine = placed.engine;
    ShopGenerator::ProgramShop program(placed.home.path(), std::move(placed.db));
    Db &db = *program.dm.db();
    AppContext &ctx = program.ctx;

    // Both sides read from a warm cache: the bare reads its first page again and again, while
    // later pages reach rows (scattered over the table in name order) read for the first time.
    // A sequential scan does not keep a large table in PostgreSQL's buffers, so it is prewarmed.
    if (placed.postgres) {
        db.exec(QStringLiteral("create extension if not exists pg_prewarm"));
        db.exec(QStringLiteral(R"(select pg_prewarm(c.oid) from pg_class c
                                  where c.oid = '"租赁商品"'::regclass
                                     or c.oid in (select indexrelid from pg_index where indrelid = '"租赁商品"'::regclass))"));
    } else {
        readAll(db, QStringLiteral(R"(select * from "租赁商品" order by "商品名称", "id")"));
    }

    // The bare reads: count and sums, then the first page in the catalogue's order.
    const QString first = QStringLiteral(R"(select * from "租赁商品" order by "商品编号", "id" limit 256)");
    const QString totals = QStringLiteral(R"(select count(*), sum("商品价格"), sum("租出次数") from "租赁商品")");
    {
        bench::Times a, b;
        bench::alternate(
            2, 9,
            [&](int) {
                TfrmBorrow w(ctx);
                w.show();
                QApplication::processEvents();
            },
            [&](int) {
                readAll(db, totals);
                readAll(db, first);
            },
            a, b);
        bench::report(out, QStringLiteral("catalogue first rows and totals"), engine, a, b);
    }
    {
        // The grid's own reads of the same result (count, footers, first page) against the same
        // bare: the measure above adds the window's construction, column fitting and painting.
        TfrmBorrow w(ctx);
        w.show();
        QApplication::processEvents();
        ui::SqlGridModel *model = w.grid()->model();
        const GridQuery query = model->query();
        bench::Times a, b;
        bench::alternate(
            2, 20, [&](int) { model->setQuery(query); },
            [&](int) {
                readAll(db, totals);
                readAll(db, first);
            },
            a, b);
        bench::report(out, QStringLiteral("catalogue first rows and totals, the grid's reads"), engine, a, b);
    }

    TfrmBorrow w(ctx);
    w.show();
    QApplication::processEvents();
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        const QString name = order == Qt::AscendingOrder ? QStringLiteral("up") : QStringLiteral("down");
        w.grid()->sortBy(QStringLiteral("商品名称"), order);
        ui::SqlGridModel *model = w.grid()->model();
        const QString firstSorted = QStringLiteral(R"(select * from "租赁商品" order by %1, "id" limit 256)")
                                        .arg(order == Qt::AscendingOrder ? QStringLiteral(R"("商品名称" asc nulls first)")
                                                                         : QStringLiteral(R"("商品名称" desc nulls last)"));
        // Later pages against the first page of the same order: the app reads page after page.
        bench::Times a, b;
        bench::alternate(
            5, 40, [&](int) { model->fetchMore(); }, [&](int) { readAll(db, firstSorted); }, a, b);
        bench::report(out, QStringLiteral("catalogue later page after a sort by name %1").arg(name), engine, a, b);
    }
    {
        // Pages past row 190,000 (on a smaller shop, its last pages) against the first page.
        w.grid()->sortBy(QStringLiteral("商品名称"), Qt::AscendingOrder);
        ui::SqlGridModel *model = w.grid()->model();
        const int runs = 20;
        const int past = std::max(0, std::min(190000, model->totalRows() - (runs + 6) * model->pageSize()));
        while (model->loadedRows() < past && model->canFetchMore())
            model->fetchMore();
        const QString firstSorted = QStringLiteral(R"(select * from "租赁商品" order by "商品名称" asc nulls first, "id" limit 256)");
        bench::Times a, b;
        bench::alternate(
            5, runs, [&](int) { model->fetchMore(); }, [&](int) { readAll(db, firstSorted); }, a, b);
        bench::report(out, QStringLiteral("catalogue page past row 190,000 after a sort by name"), engine, a, b);
        out << "  pages from row " << past << " of " << model->totalRows() << Qt::endl;
    }
    {
        // The export of the sorted catalogue (every row as the sheet's texts) against one
        // ordered read of the same rows.
        w.grid()->sortBy(QStringLiteral("商品名称"), Qt::AscendingOrder);
        const ui::SqlGridModel *model = w.grid()->model();
        bench::Times a, b;
        bench::alternate(
            1, 5,
            [&](int) {
                ui::QueryExportSource source(db, model->currentQuery(), model->columns());
                source.setRowCount(model->totalRows());
                QStringList cells;
                source.fieldNames();
                while (source.next(cells)) {
                }
            },
            [&](int) {
                // The same rows as texts, each value as it converts plainly.
                QSqlQuery q = db.exec(QStringLiteral(R"(select * from "租赁商品" order by "商品名称" asc nulls first, "id")"));
                const int columns = q.record().count();
                QStringList cells;
                while (q.next()) {
                    cells.clear();
                    for (int c = 0; c < columns; ++c)
                        cells << q.value(c).toString();
                }
            },
            a, b);
        bench::report(out, QStringLiteral("catalogue export after a sort by name"), engine, a, b);
    }
    {
        // Scrolling to the end: every page of the sorted catalogue, against one read of all rows.
        bench::Times a, b;
        bench::alternate(
            0, 1,
            [&](int) {
                w.grid()->sortBy(QStringLiteral("商品名称"), Qt::AscendingOrder);
                while (w.grid()->model()->canFetchMore())
                    w.grid()->model()->fetchMore();
            },
            [&](int) { readAll(db, QStringLiteral(R"(select * from "租赁商品" order by "商品名称" asc nulls first, "id")")); },
            a, b);
        bench::report(out, QStringLiteral("catalogue scrolled to its end after a sort by name"), engine, a, b);
        out << "  rows loaded: " << w.grid()->model()->loadedRows() << " of " << w.grid()->model()->totalRows() << Qt::endl;
    }
    return 0;
}
