// The transaction queries on the generated shop: each condition query through its window (the
// totals and the first page of rows, as "开始查询" shows them), a today window opened on a busy
// day, a year of member returns (first rows with totals, and a later page against the first),
// and the combined sales run over a day, each alternating with the bare SQL that reads the same
// page and totals (for the combined sales one select of the same lines) on the same database.
// For the card and name conditions, the grid's reads alone are measured too.
// Usage: bench_tradequery [--postgres]   (the shop from the cache folder; --postgres loads it into
// the server the PG* variables name). Run with QT_QPA_PLATFORM=offscreen.

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Money.h"
#include "reports/TfrmCusReturnQuery.h"
#include "reports/TfrmCusSellQuery.h"
#include "reports/TfrmLingQuery.h"
#include "reports/TfrmLingSellQuery.h"
#include "reports/TfrmTodayCusSell.h"
#include "reports/TfrmZhsell.h"
#include "reports/TradeQueries.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include "Namespaces.h"

using bench::prepared;
using bench::run;

namespace {

const int pageRows = 256;
constexpr int runs = 20;
constexpr int warmup = 3;

// Reads every row of a prepared statement run with the values.
void drain(QSqlQuery &q, Db &db, const QVariantList &values)
{
    run(q, db, values);
    while (q.next()) {
    }
    q.finish();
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
    const bool postgres = placed.postgres;
    const QString &engine = placed.engine;
    ShopGenerator::ProgramShop program(placed.home.path(), std::move(placed.db));
    Db &db = *program.dm.db();
    AppContext &ctx = program.ctx;
    QRandomGenerator rng(23);
    const int n = runs + warmup;

    // "Contains" as the bare SQL writes it: the trigram table's candidates on SQLite, ilike
    // (served by the trigram index) on PostgreSQL.
    const auto contains = [&](const QString &rowExpr, const QString &table, const QString &column, const QString &expr) {
        if (postgres)
            return expr + QStringLiteral(" ilike ?");
        return QStringLiteral("(%1 in (select rowid from \"检索_%2\" where \"%3\" like ?) and %4 like ?)")
            .arg(rowExpr, table, column, expr);
    };
    const auto pattern = [&](const QString &text) {
        const QString p = QLatin1Char('%') + text + QLatin1Char('%');
        return postgres ? QVariantList{p} : QVariantList{p, p};
    };
    const QString saleFrom = QStringLiteral(
        R"( from "会员销售" t join "销售商品" g on t."mainid" = g."id" join "会员管理" m on t."会员卡号" = m."会员卡号")");
    const QString saleColumns = QStringLiteral(
        R"(select t."id", t."会员卡号", m."会员姓名", t."商品编号", g."商品名称", t."定价", t."会员折扣", t."折扣", t."会员价",
                  t."数量", t."合计", t."付款方式", t."销售日期", t."时间", t."操作员")");
    const QString saleTotals = QStringLiteral(R"(select count(*), sum(t."数量"), sum(t."合计"))");
    const QString returnFrom = QStringLiteral(
        R"( from "会员归还" t join "租赁商品" g on t."mainid" = g."id" join "会员管理" m on t."会员卡号" = m."会员卡号")");
    const QString returnColumns = QStringLiteral(
        R"(select t."会员卡号", m."会员姓名", t."商品编号", g."商品名称", t."应收租金", t."退还押金", t."租出日期", t."归还日期",
                  t."时间", t."付款方式", t."操作员")");
    const QString returnTotals = QStringLiteral(R"(select count(*), sum(t."应收租金"), sum(t."退还押金"))");
    const QString returnOrder = QStringLiteral(R"( order by t."会员卡号", t."商品编号", t."归还日期", t."时间", t."租出日期", t."操作员")");

    // The bare side of a condition query: its first page, then its totals.
    struct Bare {
        QSqlQuery page, totals;
    };
    const auto bare = [&](const QString &columns, const QString &sums, const QString &from, const QString &where,
                          const QString &order) {
        return Bare{prepared(db, columns + from + QStringLiteral(" where ") + where + order
                                     + QStringLiteral(" limit %1").arg(pageRows)),
                    prepared(db, sums + from + QStringLiteral(" where ") + where)};
    };
    const auto runBare = [&](Bare &b, const QVariantList &values) {
        drain(b.page, db, values);
        drain(b.totals, db, values);
    };
    const auto measure = [&](const QString &name, const std::function<void(int)> &appSide,
                             const std::function<void(int)> &bareSide, int count = runs, int warm = warmup) {
        bench::Times a, b;
        bench::alternate(warm, count, appSide, bareSide, a, b);
        bench::report(out, name, engine, a, b);
    };
    // A month of the three years before the shop's last sales.
    const auto month = [&](int i) { return QDate(2024 + i % 3, 1 + (i * 5) % 12, 1); };
    const QList<int> members = bench::distinctIndexes(rng, 4 * n, ShopGenerator::sizesFromEnvironment().members);
    const QList<int> goods = bench::distinctIndexes(rng, 2 * n, ShopGenerator::saleGoodsCount);
    const QList<int> copies = bench::distinctIndexes(rng, 2 * n, ShopGenerator::sizesFromEnvironment().rentalCopies);
    const auto card = [&](int i) { return ShopGenerator::memberCard(members[i]); };

    // "开始查询" in a condition window, as the operator presses it.
    const auto query = [&](reports::TradeQueryWindow &w) {
        w.actQuery->trigger();
        QApplication::processEvents();
    };
    // Texts typed into one condition box, against the bare SQL bound with the other half.
    const auto measureText = [&](const QString &name, reports::TradeQueryWindow &w, QLineEdit *box, Bare &b,
                                 const std::function<QString(int)> &text) {
        measure(
            name,
            [&](int i) {
                box->setText(text(i));
                query(w);
            },
            [&](int i) { runBare(b, pattern(text(n + i))); });
        box->clear();
    };
    // The grid's own reads of a condition's result (totals and first page, as the window builds
    // its query) against the same bare: what the window adds is its column fitting and painting.
    const auto measureReads = [&](const QString &name, reports::TradeQueryWindow &w, reports::Trade trade, Bare &b,
                                  QString reports::TradeConditions::*field, const std::function<QString(int)> &text) {
        ui::SqlGridModel *model = w.grid()->model();
        measure(
            name + QStringLiteral(", the grid's reads"),
            [&](int i) {
                reports::TradeConditions c;
                c.*field = text(i);
                model->setQuery(reports::tradeQuery(db.dialect(), trade, c));
            },
            [&](int i) { runBare(b, pattern(text(n + i))); });
        w.grid()->clear();
    };
    // Months chosen in the date condition.
    const auto measureMonths = [&](const QString &name, reports::TradeQueryWindow &w, Bare &b,
                                   const QVariantList &before = {}) {
        w.CheckBox1->setChecked(true);
        measure(
            name,
            [&](int i) {
                w.DateTimePicker1->setDate(month(i));
                w.DateTimePicker2->setDate(month(i).addMonths(1).addDays(-1));
                query(w);
            },
            [&](int i) {
                const QDate m = month(n + i);
                runBare(b, before + QVariantList{m, m.addMonths(1).addDays(-1)});
            });
        w.CheckBox1->setChecked(false);
    };
    const auto containsOn = [&](const char *rowExpr, const char *table, const char *column, const char *expr) {
        return contains(QString::fromUtf8(rowExpr), QString::fromUtf8(table), QString::fromUtf8(column), QString::fromUtf8(expr));
    };
    const QString saleOrder = QStringLiteral(R"( order by t."id")");

    {
        TfrmCusSellQuery w(ctx);
        w.show();
        QApplication::processEvents();
        Bare byCard = bare(saleColumns, saleTotals, saleFrom, containsOn("m.rowid", "会员管理", "会员卡号", R"(m."会员卡号")"), saleOrder);
        measureText(QStringLiteral("member sale query, a card"), w, w.Edit1, byCard, card);
        measureReads(QStringLiteral("member sale query, a card"), w, reports::Trade::MemberSale, byCard,
                     &reports::TradeConditions::card, card);
        QStringList names;
        for (int i = 0; i < 2 * n; ++i)
            names << db.scalar(QStringLiteral(R"(select "会员姓名" from "会员管理" where "会员卡号" = ?)"), {card(2 * n + i)})
                         .toString();
        Bare byName = bare(saleColumns, saleTotals, saleFrom, containsOn("m.rowid", "会员管理", "会员姓名", R"(m."会员姓名")"), saleOrder);
        measureText(QStringLiteral("member sale query, a member name"), w, w.Edit3, byName, [&](int i) { return names[i]; });
        measureReads(QStringLiteral("member sale query, a member name"), w, reports::Trade::MemberSale, byName,
                     &reports::TradeConditions::memberName, [&](int i) { return names[i]; });
        Bare byGoods = bare(saleColumns, saleTotals, saleFrom, containsOn("t.rowid", "会员销售", "商品编号", R"(t."商品编号")"), saleOrder);
        measureText(QStringLiteral("member sale query, a goods number"), w, w.Edit2, byGoods,
                    [&](int i) { return ShopGenerator::saleNumber(goods[i]); });
        Bare byMonth = bare(saleColumns, saleTotals, saleFrom, QStringLiteral(R"(t."销售日期" >= ? and t."销售日期" <= ?)"), saleOrder);
        measureMonths(QStringLiteral("member sale query, a month"), w, byMonth);
        Bare all = bare(saleColumns, saleTotals, saleFrom, QStringLiteral("1 = 1"), saleOrder);
        measure(QStringLiteral("member sale query, no condition (700,000 lines)"), [&](int) { query(w); },
                [&](int) { runBare(all, {}); }, 3, 1);
    }
    {
        TfrmCusReturnQuery w(ctx);
        w.show();
        QApplication::processEvents();
        Bare byCard = bare(returnColumns, returnTotals, returnFrom, containsOn("m.rowid", "会员管理", "会员卡号", R"(m."会员卡号")"), returnOrder);
        measureText(QStringLiteral("member return query, a card"), w, w.Edit1, byCard, card);
        measureReads(QStringLiteral("member return query, a card"), w, reports::Trade::MemberReturn, byCard,
                     &reports::TradeConditions::card, card);
        Bare byMonth = bare(returnColumns, returnTotals, returnFrom, QStringLiteral(R"(t."归还日期" >= ? and t."归还日期" <= ?)"), returnOrder);
        measureMonths(QStringLiteral("member return query, a month"), w, byMonth);

        // A year of returns. The bare page is the best one for the same rows: in the grid's
        // order, ended by the row's address, which an index in that order serves.
        const QString rowAddress = QStringLiteral("t.") + db.dialect().rowAddress();
        const QString keyedOrder = QStringLiteral(
            R"( order by t."会员卡号" nulls first, t."商品编号" nulls first, t."归还日期" nulls first, t."时间" nulls first,
                t."租出日期" nulls first, t."操作员" nulls first, %1)").arg(rowAddress);
        // SQLite reads the period through that index (not the date's, which would sort the
        // whole year) and the totals through the date's index.
        const QString byOrderIndex = db.dialect().withoutIndex(QStringLiteral(R"(t."归还日期")"));
        Bare byYear{prepared(db, returnColumns + returnFrom
                                     + QStringLiteral(" where %1 >= ? and %1 <= ?").arg(byOrderIndex) + keyedOrder
                                     + QStringLiteral(" limit %1").arg(pageRows)),
                    prepared(db, returnTotals + returnFrom + QStringLiteral(R"( where t."归还日期" >= ? and t."归还日期" <= ?)"))};
        const QDate lastReturn = db.scalar(QStringLiteral(R"(select max("归还日期") from "会员归还")")).toDate();
        const auto yearTo = [&](int i) { return lastReturn.addDays(-7 * (i % 20)); };
        const auto pickYear = [&](int i) {
            w.DateTimePicker1->setDate(yearTo(i).addYears(-1).addDays(1));
            w.DateTimePicker2->setDate(yearTo(i));
        };
        w.CheckBox1->setChecked(true);
        measure(
            QStringLiteral("member return query, a year, first rows and totals"),
            [&](int i) {
                pickYear(i);
                query(w);
            },
            [&](int i) { runBare(byYear, {yearTo(n + i).addYears(-1).addDays(1), yearTo(n + i)}); });
        // Later pages of one year's result against the bare first page.
        pickYear(0);
        query(w);
        ui::SqlGridModel *model = w.grid()->model();
        for (int i = 0; i < 10 && model->canFetchMore(); ++i)
            model->fetchMore();
        measure(
            QStringLiteral("member return query, a year, a later page"), [&](int) { model->fetchMore(); },
            [&](int i) { drain(byYear.page, db, {yearTo(n + i).addYears(-1).addDays(1), yearTo(n + i)}); });
        out << "  rows loaded: " << model->loadedRows() << " of " << model->totalRows() << Qt::endl;
        w.CheckBox1->setChecked(false);
    }
    {
        TfrmLingSellQuery w(ctx);
        w.show();
        QApplication::processEvents();
        Bare b = bare(QStringLiteral(R"(select t."id", t."商品编号", g."商品名称", t."定价", t."数量", t."折扣", t."合计",
                                             t."销售日期", t."时间", t."操作员")"),
                      QStringLiteral(R"(select count(*), sum(t."数量"), sum(t."合计"))"),
                      QStringLiteral(R"( from "顾客零售" t join "销售商品" g on t."mainid" = g."id")"),
                      QStringLiteral(R"(t."数量" = ? and t."销售日期" >= ? and t."销售日期" <= ?)"), saleOrder);
        w.Edit3->setText(QStringLiteral("2"));
        measureMonths(QStringLiteral("retail query, a quantity in a month"), w, b, {2});
    }
    {
        TfrmLingQuery w(ctx);
        w.show();
        QApplication::processEvents();
        Bare b = bare(QStringLiteral(R"(select t."商品编号", g."商品名称", t."租出日期", t."归还日期", t."时间", t."租借天数",
                                             t."应收租金", t."退还押金", t."操作员")"),
                      QStringLiteral(R"(select count(*), sum(t."应收租金"), sum(t."退还押金"))"),
                      QStringLiteral(R"( from "零租归还" t join "租赁商品" g on t."mainid" = g."id")"),
                      containsOn("t.rowid", "零租归还", "商品编号", R"(t."商品编号")"),
                      QStringLiteral(R"( order by t."商品编号", t."归还日期", t."时间", t."租出日期", t."操作员")"));
        measureText(QStringLiteral("walk-in return query, a goods number"), w, w.Edit1, b,
                    [&](int i) { return ShopGenerator::copyNumber(copies[i]); });
    }

    // A busy day: the last day with member sales.
    const QDate busy = db.scalar(QStringLiteral(R"(select max("销售日期") from "会员销售")")).toDate();
    {
        PinnedClock clock(QDateTime(busy, QTime(20, 0)));
        Bare b = bare(saleColumns, saleTotals, saleFrom, QStringLiteral(R"(t."销售日期" >= ? and t."销售日期" <= ?)"),
                      QStringLiteral(R"( order by t."id")"));
        QSqlQuery figures = prepared(
            db, QStringLiteral(R"(select count(*), sum("数量"), sum("合计") from "会员销售" where "销售日期" = ?)"));
        measure(
            QStringLiteral("today's member sales window, opened"),
            [&](int) {
                TfrmTodayCusSell w(ctx);
                w.show();
                QApplication::processEvents();
            },
            [&](int) {
                runBare(b, {busy, busy});
                drain(figures, db, {busy});
            });
    }
    {
        TfrmZhsell w(ctx);
        w.show();
        QApplication::processEvents();
        // The bare side: one select of the same lines, retail, member and wholesale in that
        // order, each kind by its line id; the footers' sums come from the rows read.
        QStringList kinds;
        int kind = 0;
        for (const char *table : {"顾客零售", "会员销售", "批发销售"})
            kinds << QStringLiteral(R"(select %1 as "种类", "id", "mainid", "商品编号", "定价", "数量", "折扣", "合计"
                                       from %2 where "销售日期" between ? and ?)")
                         .arg(++kind)
                         .arg(Dialect::quote(QString::fromUtf8(table)));
        QSqlQuery lines = prepared(db, QStringLiteral(R"(select s."商品编号", g."商品名称", s."定价", s."数量", s."折扣", s."合计"
                                                         from (%1) s join "销售商品" g on g."id" = s."mainid"
                                                         order by s."种类", s."id")")
                                           .arg(kinds.join(QStringLiteral(" union all "))));
        const auto day = [&](int i) { return busy.addDays(-7 * i); };
        measure(
            QStringLiteral("combined sales query, a day"),
            [&](int i) {
                w.DateTimePicker1->setDate(day(i));
                w.DateTimePicker2->setDate(day(i));
                w.Button1->click();
                QApplication::processEvents();
            },
            [&](int i) {
                const QDate d = day(n + i);
                run(lines, db, {d, d, d, d, d, d});
                qint64 quantity = 0;
                Money amount;
                while (lines.next()) {
                    quantity += lines.value(3).toLongLong();
                    amount += Money::fromVariant(lines.value(5));
                }
                lines.finish();
                (void)quantity;
                (void)amount;
            });
    }
    if (prompts.count() > 0)
        out << "  prompts: " << prompts.texts().join(QLatin1Char('/')) << Qt::endl;
    return 0;
}
