// The fund summary and the profit analysis on the generated shop: a month's summary through the
// logic and through the window (opened for the month), and the profit analysis window run for a month
// and a year, each alternating with the bare SQL computing the same figures or rows on the same database.
// Usage: bench_fund [--postgres]   (the shop from the cache folder; --postgres loads it into the
// server the PG* variables name). Run with QT_QPA_PLATFORM=offscreen.

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "reports/FundSummary.h"
#include "reports/TfrmIiRun.h"
#include "ui/DataGrid.h"
#include "reports/TfrmMoneyTotal.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include "Namespaces.h"

using bench::prepared;
using bench::run;

namespace {

// The best single statement for the summary's figures: one aggregate per table over its date
// index, side by side.
const char *bareSummary = R"(select * from
 (select sum(t."数量") rq, sum(t."合计") rt, sum(t."合计"-t."数量"*g."采购价格") rm
    from "顾客零售" t left join "销售商品" g on g."id"=t."mainid" where t."销售日期" between ?1 and ?2) a,
 (select sum(t."数量") mq, sum(t."合计") mt, sum(t."合计"-t."数量"*g."采购价格") mm,
         sum(case when t."付款方式"=?3 then t."合计" end) mcash, sum(case when t."付款方式"=?4 then t."合计" end) mcard
    from "会员销售" t left join "销售商品" g on g."id"=t."mainid" where t."销售日期" between ?1 and ?2) b,
 (select sum(t."数量") wq, sum(t."合计") wt, sum(t."合计"-t."数量"*g."采购价格") wm
    from "批发销售" t left join "销售商品" g on g."id"=t."mainid" where t."销售日期" between ?1 and ?2) c,
 (select sum("应收租金") walkinrent from "零租归还" where "归还日期" between ?1 and ?2) d,
 (select sum(case when "付款方式"=?3 then "应收租金" end) rentcash, sum(case when "付款方式"=?4 then "应收租金" end) rentcard
    from "会员归还" where "归还日期" between ?1 and ?2) e,
 (select sum(case when "付款方式"=?3 then "包月金额" end) pkcash, sum(case when "付款方式"=?4 then "包月金额" end) pkcard
    from "包月会员" where "起始日期" between ?1 and ?2) f,
 (select sum("押金总额") deposit, count(case when "证件名称"<>?5 then 1 end) documents
    from "零租押金" where "租赁日期" between ?1 and ?2) h,
 (select sum("充值金额") topup from "会员充值" where "充值日期" between ?1 and ?2) i,
 (select sum("开户金额") opening, count(*) cards from "会员开户" where "办卡日期" between ?1 and ?2) j,
 (select sum(case when "收支类型"=?6 then "收支金额" end) otherin, sum(case when "收支类型"=?7 then "收支金额" end) otherout
    from "收支管理" where "日期" between ?1 and ?2) k,
 (select sum("退押金额") depositback from "退押金" where "退还日期" between ?1 and ?2) l,
 (select sum("退货金额") goodsback from "顾客退货" where "退货日期" between ?1 and ?2) m,
 (select sum("退卡金额") cardback from "会员退卡" where "退卡日期" between ?1 and ?2) n,
 (select count(*) memberloans from "会员租赁" where "租出日期" between ?1 and ?2) o,
 (select count(*) walkinloans from "顾客零租" where "租出日期" between ?1 and ?2) p)";

// The profit analysis's result in one select: every sold line of the period with its kind,
// in the order the window lists them; the figures are the sums of the lines per kind.
const char *bareProfitLines = R"(select 0 k, s."id" n, s."商品编号",g."商品名称",s."定价",s."数量",s."折扣",s."合计",
        s."数量"*g."采购价格" c, s."合计"-s."数量"*g."采购价格" p
   from "销售商品" g join "顾客零售" s on g."id"=s."mainid" where s."销售日期" between ? and ?
 union all select 1, s."id", s."商品编号",g."商品名称",s."定价",s."数量",s."折扣",s."合计",
        s."数量"*g."采购价格", s."合计"-s."数量"*g."采购价格"
   from "销售商品" g join "会员销售" s on g."id"=s."mainid" where s."销售日期" between ? and ?
 union all select 2, s."id", s."商品编号",g."商品名称",s."定价",s."数量",s."折扣",s."合计",
        s."数量"*g."采购价格", s."合计"-s."数量"*g."采购价格"
   from "销售商品" g join "批发销售" s on g."id"=s."mainid" where s."销售日期" between ? and ?
 order by 3, 1, 2)";

// Reads the bare profit lines whole and adds up each kind's takings, cost and profit.
int bareProfit(QSqlQuery &q, Db &db, const QDate &from, const QDate &to)
{
    bench::run(q, db, {from, to, from, to, from, to});
    const int columns = q.record().count();
    QVector<QVector<QVariant>> rows;
    Money sums[3][3];
    while (q.next()) {
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = q.value(c);
        Money *kind = sums[row[0].toInt()];
        kind[0] += Money::fromVariant(row[7]);
        kind[1] += Money::fromVariant(row[8]);
        kind[2] += Money::fromVariant(row[9]);
        rows.append(std::move(row));
    }
    q.finish();
    return int(rows.size());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::ScriptedPrompts prompts;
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
    AppContext &ctx = program.ctx;
    PinnedClock clock(QDateTime(today, QTime(18, 0)));

    // Whole months of the history, the latest first; each run takes the next.
    QList<QPair<QDate, QDate>> months;
    for (int i = 1; i <= 24; ++i) {
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-i);
        months << qMakePair(first, first.addMonths(1).addDays(-1));
    }
    const auto month = [&](int i) { return months[i % months.size()]; };
    const int warmup = 6;
    const int runs = 30;

    // The numbered values of the summary become plain placeholders, each value where it goes.
    QString summarySql = QString::fromUtf8(bareSummary);
    QList<int> order;
    static const QRegularExpression numbered(QStringLiteral("\\?(\\d)"));
    for (auto it = numbered.globalMatch(summarySql); it.hasNext();)
        order << it.next().captured(1).toInt() - 1;
    summarySql.replace(numbered, QStringLiteral("?"));
    QSqlQuery bare = prepared(db, summarySql);
    const auto bareRun = [&](const QDate &from, const QDate &to) {
        const QVariantList named{from, to, QStringLiteral("现金支付"), QStringLiteral("卡内扣除"), QStringLiteral("无"),
                                 QStringLiteral("收入"), QStringLiteral("支出")};
        QVariantList values;
        for (int i : order)
            values << named[i];
        run(bare, db, values);
        bare.next();
        QVariantList row;
        for (int c = 0; c < bare.record().count(); ++c)
            row << bare.value(c);
        bare.finish();
        return row;
    };

    bench::Times app1, bare1;
    bench::alternate(
        warmup, runs, [&](int i) { FundSummary::compute(db, month(i).first, month(i).second, FundSummary::allOperators); },
        [&](int i) { bareRun(month(i).first, month(i).second); }, app1, bare1);
    bench::report(out, QStringLiteral("fund summary, a month"), engine, app1, bare1);

    bench::Times app2, bare2;
    bench::alternate(
        warmup, runs,
        [&](int i) { TfrmMoneyTotal w(ctx, nullptr, TfrmMoneyTotal::Mode::Period, month(i).first, month(i).second); },
        [&](int i) { bareRun(month(i).first, month(i).second); }, app2, bare2);
    bench::report(out, QStringLiteral("fund summary window, a month"), engine, app2, bare2);

    // The profit analysis as the window runs it (its figures, the work table filled, the lines
    // shown with their footers) against one select of the same lines with their sums.
    TfrmIiRun profit(ctx);
    QSqlQuery bareLines = prepared(db, QString::fromUtf8(bareProfitLines));
    const auto profitMeasure = [&](const QString &measure, int pairs, const std::function<QPair<QDate, QDate>(int)> &period) {
        bench::Times app, bare;
        int appRows = 0, bareRows = 0;
        bench::alternate(
            2, pairs,
            [&](int i) {
                profit.analyse(period(i).first, period(i).second);
                appRows = profit.DBGrid1->model()->rowCount();
            },
            [&](int i) { bareRows = bareProfit(bareLines, db, period(i).first, period(i).second); }, app, bare);
        if (appRows != bareRows)
            out << "rows differ: app " << appRows << ", bare " << bareRows << Qt::endl;
        bench::report(out, measure, engine, app, bare);
    };
    profitMeasure(QStringLiteral("profit analysis, a month"), 10, month);
    profitMeasure(QStringLiteral("profit analysis, a year"), 4, [&](int i) {
        const int year = today.year() - 1 - i % 3;
        return qMakePair(QDate(year, 1, 1), QDate(year, 12, 31));
    });
    return 0;
}
