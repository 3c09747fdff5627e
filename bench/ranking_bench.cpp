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
#include <QTableView>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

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
    if (qEnvironmentVariableIsSet("RANK_GRID")) {
        RowSet set;
        for (const char *f : {"商品编号", "商品名称", "商品类型", "销售数量"})
            set.record.append(QSqlField(QString::fromUtf8(f), QMetaType(QMetaType::QString)));
        for (int i = 0; i < 100000; ++i)
            set.rows.append({QString::number(i), QStringLiteral("名称%1").arg(i), QStringLiteral("影碟"), 100000 - i});
        std::unique_ptr<Db> mem = Db::openSqlite(QStringLiteral(":memory:"));
        ui::DataGrid grid(*mem);
        QTextStream o(stdout);
        o << "model " << bench::timed([&] { grid.model()->setRows(set); }) << Qt::endl;
        o << "grid " << bench::timed([&] { grid.setRows(set); }) << Qt::endl;
        o << "resize " << bench::timed([&] { grid.view()->resizeColumnsToContents(); }) << Qt::endl;
        grid.show();
        o << "grid shown " << bench::timed([&] { grid.setRows(set); }) << Qt::endl;
        return 0;
    }
    const bool postgres = QCoreApplication::arguments().contains(QStringLiteral("--postgres"));
    const QString engine = postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    const QDate today(2026, 12, 13);
    QTemporaryDir home;
    std::unique_ptr<Db> opened = ShopGenerator::openPlacedShop(home.path(), today, postgres);
    if (!opened) {
        out << "no PostgreSQL server named by PG*" << Qt::endl;
        return 1;
    }
    ShopGenerator::ProgramShop program(home.path(), std::move(opened));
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

    if (qEnvironmentVariableIsSet("RANK_PARTS")) {
        const rankings::Period all = rankings::periodOf(rankings::Span::All, today);
        for (int i = 0; i < 3; ++i) {
            RowSet set;
            out << "logic " << bench::timed([&] { set = rankings::saleRanking(db, rankings::Span::All, all); }) << Qt::endl;
            for (const char *t : {"批发销售"})
                out << t << " insert " << bench::timed([&] { db.exec(QStringLiteral("insert into \"销售排名\" (\"销售数量\", \"mainid\") select sum(\"数量\"), \"mainid\" from \"%1\" group by \"mainid\"").arg(QString::fromUtf8(t))); }) << Qt::endl;
            out << "bare " << bench::timed([&] { readAll(candidates[best], db); }) << " best " << best << Qt::endl;
            TfrmSellSort w(program.ctx);
            out << "model " << bench::timed([&] { w.grid()->model()->setRows(set); }) << Qt::endl;
            out << "grid " << bench::timed([&] { w.grid()->setRows(set); }) << Qt::endl;
            out << "resize " << bench::timed([&] { w.grid()->view()->resizeColumnsToContents(); }) << Qt::endl;
        }
        return 0;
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
