// The all-time sales ranking on the generated shop: the window's run (work tables filled and read
// in one exclusive transaction, the list held by the grid and the chart of the top ten drawn),
// alternating with the best single query giving the same ranked list read whole.
// Usage: bench_ranking [--postgres]   (the shop from the cache folder; --postgres loads it into the
// server the PG* variables name). Run with QT_QPA_PLATFORM=offscreen.

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "reports/TfrmSellSort.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include "Namespaces.h"

namespace {

// Two ways to rank in one statement: grouping the three histories together, or each first.
const char *const bareRankings[] = {
    R"(select g."商品编号", g."商品名称", g."商品类型", s."销售数量"
       from (select "mainid", sum("数量") as "销售数量"
             from (select "mainid", "数量" from "会员销售" union all select "mainid", "数量" from "顾客零售"
                   union all select "mainid", "数量" from "批发销售") u
             group by "mainid") s
       join "销售商品" g on g."id" = s."mainid" order by s."销售数量" desc, g."id")",
    R"(select g."商品编号", g."商品名称", g."商品类型", s."销售数量"
       from (select "mainid", sum("n") as "销售数量"
             from (select "mainid", sum("数量") as "n" from "会员销售" group by "mainid"
                   union all select "mainid", sum("数量") from "顾客零售" group by "mainid"
                   union all select "mainid", sum("数量") from "批发销售" group by "mainid") u
             group by "mainid") s
       join "销售商品" g on g."id" = s."mainid" order by s."销售数量" desc, g."id")",
};

// Reads the whole result, as the window holds it; the number of rows.
int readAll(QSqlQuery &q, Db &db)
{
    bench::run(q, db, {});
    const int columns = q.record().count();
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = q.value(c);
        rows.append(std::move(row));
    }
    q.finish();
    return int(rows.size());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::ScriptedPrompts prompts; // no dialog may block a benchmark
    ui::ScriptedModals modals;
    QTextStream out(stdout);
    const QDate today(2026, 12, 13);
    // Writes go to a copy of the shop, never the cached file.
    ShopGenerator::PlacedShop placed(today, out);
    if (!placed.db)
        return 1;
    const QString &engine = placed.engine;
    ShopGenerator::ProgramShop program(placed.home.path(), std::move(placed.db));
    Db &db = *program.dm.db();
    PinnedClock clock(QDateTime(today, QTime(10, 0)));
    const int runs = 7;
    const int warmup = 2;

    // The bare side is whichever single statement is faster here.
    QList<QSqlQuery> candidates;
    for (const char *sql : bareRankings)
        candidates << bench::prepared(db, QString::fromUtf8(sql));
    int best = 0;
    double bestMs = -1;
    for (int c = 0; c < candidates.size(); ++c) {
        readAll(candidates[c], db);
        const double ms = bench::timed([&] { readAll(candidates[c], db); });
        if (bestMs < 0 || ms < bestMs) {
            best = c;
            bestMs = ms;
        }
    }

    TfrmSellSort window(program.ctx);
    window.show();
    int appRows = 0, bareRows = 0;
    bench::Times appTimes, bareTimes;
    bench::alternate(
        warmup, runs,
        [&](int) {
            window.showSpan(rankings::Span::All);
            appRows = window.grid()->model()->rowCount();
        },
        [&](int) { bareRows = readAll(candidates[best], db); }, appTimes, bareTimes);
    if (appRows != bareRows || window.chartBars().size() != 10)
        out << "rows differ: app " << appRows << ", bare " << bareRows << Qt::endl;
    bench::report(out, QStringLiteral("all-time sales ranking with its chart"), engine, appTimes, bareTimes);
    return 0;
}
