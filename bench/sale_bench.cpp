// The sale counters on the generated shop: goods scans (an article looked up by its whole number
// and by part of its name code, and the same through the member sale window until its line
// shows) and confirmed five-line sales (member by card, walk-in), each alternating with the bare
// SQL giving the same rows or doing the same writes on the same database.
// Usage: bench_sale [--postgres]   (the shop from the cache folder; --postgres loads it into the
// server the PG* variables name). Run with QT_QPA_PLATFORM=offscreen.

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Schema.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"
#include "counter/CounterList.h"
#include "counter/MemberCheck.h"
#include "sales/MemberSale.h"
#include "sales/RetailSale.h"
#include "sales/TfrmSellCustomer.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include "Namespaces.h"

using bench::prepared;
using bench::run;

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
    const OperatorSession &session = program.session;
    PinnedClock clock(QDateTime(today, QTime(10, 0)));
    QRandomGenerator rng(11);
    const int runs = 200;
    const int warmup = 20;
    const int n = runs + warmup;

    const QList<int> goods = bench::distinctIndexes(rng, 8 * n, ShopGenerator::saleGoodsCount);
    const auto number = [](int i) { return ShopGenerator::saleNumber(i); };

    // The bare side of a scan: the ids on the number's index, or those whose name code contains
    // the typed letters, then the article's row.
    QSqlQuery bareExact = prepared(db, QStringLiteral(R"(select "id" from "销售商品" where "商品编号" = ?
                                                         order by "商品编号", "id" limit 2)"));
    // The name code: the trigram search (SQLite's trigram table with the column's like deciding,
    // PostgreSQL's trigram index for ilike, taken first) or the like in the order of the
    // number's index, its limit written or bound; the bare side takes the fastest here.
    const QString codeLike = QStringLiteral(R"("名称拼音" %1 ?)").arg(db.dialect().likeOperator());
    QList<QSqlQuery> codeWays;
    codeWays << prepared(db, postgres ? QStringLiteral(R"(with m as materialized (select "id", "商品编号" from "销售商品" where %1)
                                                          select "id" from m order by "商品编号", "id" limit 2)")
                                                .arg(codeLike)
                                      : QStringLiteral(R"(select "id" from "销售商品" where "id" in
                                                          (select rowid from "检索_销售商品" where "名称拼音" like ?) and %1
                                                          order by "商品编号", "id" limit 2)")
                                                .arg(codeLike))
             << prepared(db, QStringLiteral(R"(select "id" from "销售商品" where %1 order by "商品编号", "id" limit 2)").arg(codeLike))
             // The limit bound: PostgreSQL's plan for the statement then does not count on two
             // rows turning up early in the number's order.
             << prepared(db, QStringLiteral(R"(select "id" from "销售商品" where %1 order by "商品编号", "id" limit ?)").arg(codeLike));
    const QStringList codeWayNames{QStringLiteral("trigram search"), QStringLiteral("like in number order"),
                                   QStringLiteral("like with the limit bound")};
    QSqlQuery bareArticle = prepared(db, QStringLiteral(R"(select "id", "商品编号", "商品名称", "商品类型", "库存总量", "销售价格",
                                                           "会员售价", "销售折扣" from "销售商品" where "id" = ?)"));
    const auto bareScan = [&](QSqlQuery &find, const QVariantList &key) {
        run(find, db, key);
        const int id = find.next() ? find.value(0).toInt() : 0;
        find.finish();
        run(bareArticle, db, {id});
        bareArticle.next();
        bareArticle.finish();
    };
    const auto appScan = [&](sales::GoodsWay way, const QString &text) {
        const QList<int> ids = sales::SaleGoods::find(db, way, text);
        sales::SaleGoods::article(db, ids.value(0));
    };
    {
        bench::Times app, bare;
        bench::alternate(
            warmup, runs, [&](int i) { appScan(sales::GoodsWay::ByNumber, number(goods[i])); },
            [&](int i) { bareScan(bareExact, {number(goods[n + i])}); }, app, bare);
        bench::report(out, QStringLiteral("sale goods scan, whole number"), engine, app, bare);
    }
    {
        // Four letters of an article's name code, as typed at the counter.
        const auto code = [&](int i) {
            return db.scalar(QStringLiteral(R"(select "名称拼音" from "销售商品" where "商品编号" = ?)"), {number(i)})
                .toString()
                .left(4);
        };
        QStringList appCodes, bareCodes;
        for (int i = 0; i < n; ++i) {
            appCodes << code(goods[2 * n + i]);
            bareCodes << code(goods[3 * n + i]);
        }
        // The trigram table needs three letters; a shorter code has only the like (on SQLite).
        const auto bareCode = [&](int way, const QString &c) {
            const QString pattern = QLatin1Char('%') + c + QLatin1Char('%');
            if (way == 2)
                bareScan(codeWays[2], {pattern, 2});
            else if (way == 1 || postgres)
                bareScan(codeWays[way], {pattern});
            else if (c.size() < 3)
                bareScan(codeWays[1], {pattern});
            else
                bareScan(codeWays[0], {pattern, pattern});
        };
        const int way = bench::fastest(int(codeWays.size()), warmup, [&](int w, int t) { bareCode(w, bareCodes[t]); });
        bench::Times app, bare;
        bench::alternate(
            warmup, runs, [&](int i) { appScan(sales::GoodsWay::ByNameCode, appCodes[i]); },
            [&](int i) { bareCode(way, bareCodes[i]); }, app, bare);
        bench::report(out, QStringLiteral("sale goods scan, part of the name code"), engine, app, bare);
        out << "  bare: " << codeWayNames[way] << Qt::endl;
    }

    // Through the member sale window: the goods number scanned, until the line shows.
    {
        TfrmSellCustomer w(ctx);
        if (!bench::showWithMember(w, ShopGenerator::memberCard(1))) {
            out << "  (the window refused the member: " << prompts.texts().join(QLatin1Char('/')) << ")" << Qt::endl;
        } else {
            bench::Times app, bare;
            bench::alternate(
                warmup, runs,
                [&](int i) {
                    bench::dropLinesAtFive(w);
                    w.Edit5->setText(number(goods[4 * n + i]));
                    w.lookupGoods(sales::GoodsWay::ByNumber);
                    QApplication::processEvents();
                },
                [&](int i) { bareScan(bareExact, {number(goods[5 * n + i])}); }, app, bare);
            bench::report(out, QStringLiteral("sale goods scan in the member sale window"), engine, app, bare);
        }
        if (prompts.count() > 0)
            out << "  prompts: " << prompts.texts().join(QLatin1Char('/')) << Qt::endl;
    }

    // Confirmed sales of five lines each, on baskets made beforehand.
    const int bookings = 110;
    const int bookingWarmup = 10;
    int next = 6 * n;
    QList<sales::SaleBasket> baskets;
    QList<members::Member> buyers;
    sales::MemberSale sale(db);
    for (int b = 0; b < 4 * bookings; ++b) {
        sales::SaleBasket basket;
        for (int k = 0; k < 5; ++k)
            basket.insert(sales::SaleGoods::retailLine(sales::SaleGoods::article(db, goods[next++ % goods.size()] + 1),
                                                       Money::fromYuan(1), 1, false));
        baskets << basket;
        buyers << sale.findMember(ShopGenerator::memberCard(2000 + b));
    }
    const int unit = counter::MemberCheck::pointsDivisor(db, buyers.first().type);

    QSqlQuery lock = prepared(db, QStringLiteral(R"(update "会员管理" set "状态" = "状态" where "会员卡号" = ?)"));
    QSqlQuery member = prepared(db, QStringLiteral(R"(select m."状态", m."卡内金额", t."最低金额" from "会员管理" m
                                                      join "会员类型" t on t."类型名称" = m."会员类型" where m."会员卡号" = ?)"));
    QSqlQuery stock = prepared(db, QStringLiteral(R"(update "销售商品" set "库存总量" = "库存总量" - ?
                                                     where "id" = ? and "库存总量" >= ?)"));
    QSqlQuery line = prepared(db, QStringLiteral(R"(insert into "会员销售" ("会员卡号", "商品编号", "定价", "会员折扣", "折扣", "会员价",
                                                    "数量", "合计", "销售日期", "时间", "操作员", "mainid", "付款方式")
                                                    values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    QSqlQuery charge = prepared(db, QStringLiteral(R"(update "会员管理" set "卡内金额" = "卡内金额" - ? where "会员卡号" = ?)"));
    QSqlQuery points = prepared(db, QStringLiteral(R"(update "会员管理" set "会员积分" = "会员积分" + ? where "会员卡号" = ?)"));
    QSqlQuery retailLine = prepared(db, QStringLiteral(R"(insert into "顾客零售" ("商品编号", "定价", "数量", "折扣", "合计",
                                                          "销售日期", "时间", "操作员", "mainid") values (?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    QSqlQuery log = prepared(db, QStringLiteral(R"(insert into "考勤日志" ("日期", "时间", "操作员", "操作内容", "结果")
                                                   values (?, ?, ?, ?, ?))"));
    const auto takeStock = [&](const sales::SaleLine &l) {
        run(stock, db, {l.quantity, l.goodsId, l.quantity});
        if (stock.numRowsAffected() != 1)
            throw DbError(QStringLiteral("sold out"));
    };
    const auto bareMemberSale = [&](int i) {
        const sales::SaleBasket &basket = baskets[bookings + i];
        const QString card = buyers[bookings + i].card;
        const QDate day = Clock::today();
        const QTime now = Clock::now();
        db.connection().transaction();
        run(lock, db, {card});
        run(member, db, {card});
        member.next();
        member.finish();
        for (const sales::SaleLine &l : basket) {
            takeStock(l);
            run(line, db, {card, l.goodsNumber, l.listPrice.toVariant(), l.memberDiscount.toVariant(), l.discount.toVariant(),
                           l.unitPrice.toVariant(), l.quantity, l.total.toVariant(), day, now, session.operatorName,
                           l.goodsId, QStringLiteral("卡内扣除")});
        }
        run(charge, db, {basket.total().toVariant(), card});
        run(points, db, {sales::MemberSale::pointsFor(basket.total(), unit), card});
        run(log, db, {day, now, session.operatorName, QStringLiteral("会员销售"), QStringLiteral("成功")});
        db.connection().commit();
    };
    {
        bench::Times book, bare;
        bench::alternate(
            bookingWarmup, bookings - bookingWarmup,
            [&](int b) { sale.book(buyers[b], baskets[b], counter::PayChoice::Card, unit, session.operatorName); },
            bareMemberSale, book, bare);
        bench::report(out, QStringLiteral("member sale of five lines by card"), engine, book, bare);
    }
    const auto bareRetail = [&](int i) {
        const sales::SaleBasket &basket = baskets[3 * bookings + i];
        const QDate day = Clock::today();
        const QTime now = Clock::now();
        db.connection().transaction();
        for (const sales::SaleLine &l : basket) {
            takeStock(l);
            run(retailLine, db, {l.goodsNumber, l.listPrice.toVariant(), l.quantity, l.discount.toVariant(),
                                 l.total.toVariant(), day, now, session.operatorName, l.goodsId});
        }
        run(log, db, {day, now, session.operatorName, QStringLiteral("商品零售"), QStringLiteral("成功")});
        db.connection().commit();
    };
    {
        bench::Times book, bare;
        bench::alternate(
            bookingWarmup, bookings - bookingWarmup,
            [&](int b) { sales::RetailSale::book(db, baskets[2 * bookings + b], session.operatorName); }, bareRetail, book,
            bare);
        bench::report(out, QStringLiteral("walk-in sale of five lines"), engine, book, bare);
    }
    return 0;
}
