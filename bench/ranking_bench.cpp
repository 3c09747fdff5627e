// The goods rankings on the generated shop: the window's run (work tables filled in one exclusive
// transaction, the list held by the grid and the chart of the top ten drawn) for all time and for
// a month, alternating with the best single query giving the same ranked list read whole.
// Usage: bench_ranking [--postgres]   (the shop from the cache folder; --postgres loads it into the
// server the PG* variables name). Run with QT_QPA_PLATFORM=offscreen.

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "reports/TfrmBorrowSort.h"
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

// Two ways to rank in one statement: grouping the three histories together, or each first;
// %1 is the condition on the sale date (empty for all time).
const char *const bareRankings[] = {
    R"(select g."商品编号", g."商品名称", g."商品类型", s."销售数量"
       from (select "mainid", sum("数量") as "销售数量"
             from (select "mainid", "数量" from "会员销售"%1 union all select "mainid", "数量" from "顾客零售"%1
                   union all select "mainid", "数量" from "批发销售"%1) u
             group by "mainid") s
       join "销售商品" g on g."id" = s."mainid" order by s."销售数量" desc, g."id")",
    R"(select g."商品编号", g."商品名称", g."商品类型", s."销售数量"
       from (select "mainid", sum("n") as "销售数量"
             from (select "mainid", sum("数量") as "n" from "会员销售"%1 group by "mainid"
                   union all select "mainid", sum("数量") from "顾客零售"%1 group by "mainid"
                   union all select "mainid", sum("数量") from "批发销售"%1 group by "mainid") u
             group by "mainid") s
       join "销售商品" g on g."id" = s."mainid" order by s."销售数量" desc, g."id")",
};

// The month's rental ranking in one statement: returned rentals of both histories by the day rented.
const char *const bareRentalMonth = R"(select g."商品编号", g."商品名称", g."商品类型", s."租出次数"
       from (select "mainid", count(*) as "租出次数"
             from (select "mainid" from "会员归还" where "租出日期" between ? and ?
                   union all select "mainid" from "零租归还" where "租出日期" between ? and ?) u
             group by "mainid") s
       join "租赁商品" g on g."id" = s."mainid" order by s."租出次数" desc, g."id")";

// Reads the whole result, as the window holds it; the number of rows.
int readAll(QSqlQuery &q, Db &db, const QVariantList &values = {})
{
    bench::run(q, db, values);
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
    const auto fastest = [&](const QString &where, const QVariantList &values) {
        QList<QSqlQuery> candidates;
        for (const char *sql : bareRankings)
            candidates << bench::prepared(db, QString::fromUtf8(sql).arg(where));
        int best = 0;
        double bestMs = -1;
        for (int c = 0; c < candidates.size(); ++c) {
            readAll(candidates[c], db, values);
            const double ms = bench::timed([&] { readAll(candidates[c], db, values); });
            if (bestMs < 0 || ms < bestMs) {
                best = c;
                bestMs = ms;
            }
        }
        return std::move(candidates[best]);
    };

    // The window's whole run against the bare list; the rows must agree.
    const auto measure = [&](const QString &name, GoodsRankingWindow &window, rankings::Span span, QSqlQuery &bare,
                             const QVariantList &values, int pairs) {
        int appRows = 0, bareRows = 0;
        bench::Times appTimes, bareTimes;
        bench::alternate(
            warmup, pairs,
            [&](int) {
                window.showSpan(span);
                appRows = window.grid()->model()->rowCount();
            },
            [&](int) { bareRows = readAll(bare, db, values); }, appTimes, bareTimes);
        if (appRows != bareRows || window.chartBars().size() != std::min(10, bareRows))
            out << "rows differ: app " << appRows << ", bare " << bareRows << Qt::endl;
        bench::report(out, name, engine, appTimes, bareTimes);
    };

    TfrmSellSort window(program.ctx);
    window.show();
    QSqlQuery allTime = fastest({}, {});
    measure(QStringLiteral("all-time sales ranking with its chart"), window, rankings::Span::All, allTime, {}, runs);

    // This month's rankings on the last whole month of the history.
    const QDate monthEnd(2026, 10, 31);
    Clock::pin(QDateTime(monthEnd, QTime(10, 0)));
    const QVariantList month{QDate(2026, 10, 1), monthEnd};
    QSqlQuery saleMonth = fastest(QStringLiteral(R"( where "销售日期" between ? and ?)"), month + month + month);
    measure(QStringLiteral("sales ranking, a month"), window, rankings::Span::Month, saleMonth, month + month + month,
            20);
    TfrmBorrowSort rentals(program.ctx);
    rentals.show();
    QSqlQuery rentalMonth = bench::prepared(db, QString::fromUtf8(bareRentalMonth));
    measure(QStringLiteral("rental ranking, a month"), rentals, rankings::Span::Month, rentalMonth, month + month, 20);
    return 0;
}
