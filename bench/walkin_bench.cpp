// Walk-in return at the counter on the generated shop: the open loans looked up by goods number
// (the copy, and its whole rental by ticket) and by customer name, each with its goods type's
// terms and the rest days of the loan, and a confirmed return of five copies, each alternating
// with the best bare SQL giving the same rows on the same database.
// Usage: bench_walkin [--postgres]   (sizes from LANXI_BENCH_*; the shop from the cache folder;
// --postgres loads it into the server the PG* variables name). Run with QT_QPA_PLATFORM=offscreen.

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperationLog.h"
#include "core/Refusal.h"
#include "core/Schema.h"
#include "core/ShopFolder.h"
#include "rental/WalkInRental.h"
#include "rental/WalkInReturn.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include "Namespaces.h"

namespace {

using bench::prepared;
using bench::run;

// The open loans with the columns a return line needs, as the counter reads them.
const char *const bareSelect =
    R"(select l."mainid", l."随机号", l."商品编号", l."顾客姓名", l."租出日期", l."押金", c."商品名称", c."商品价格",
              t."租借期限", t."每天租金", t."租金百分比", t."isZuBai", t."超期租金", t."超期百分比", t."isChaoZuBai"
       from "顾客零租" l join "租赁商品" c on l."mainid" = c."id" join "商品类型" t on c."商品类型" = t."类型名称"
       join "零租押金" d on l."随机号" = d."随机号" where )";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const ShopGenerator::Sizes sizes = ShopGenerator::sizesFromEnvironment();
    const QDate today(2026, 12, 13);
    // Writes go to a copy of the shop, never the cached file.
    ShopGenerator::PlacedShop placed(today, out);
    if (!placed.db)
        return 1;
    const QString &engine = placed.engine;
    Db &db = *placed.db;
    PinnedClock clock(QDateTime(today, QTime(15, 0)));
    QRandomGenerator rng(11);
    const int runs = 200;
    const int warmup = 20;
    const int open = ShopGenerator::walkInOpenLoans;
    rental::WalkInReturn ret(db, false);

    QSqlQuery bareCopy = prepared(db, QString::fromUtf8(bareSelect) + QStringLiteral(R"(l."商品编号" = ? order by l."商品编号", l."mainid")"));
    QSqlQuery bareTicket = prepared(db, QString::fromUtf8(bareSelect)
                                            + QStringLiteral(R"(l."随机号" in (select "随机号" from "顾客零租" where "商品编号" = ?)
                                                                order by l."商品编号", l."mainid")"));
    QSqlQuery bareCustomer =
        prepared(db, QString::fromUtf8(bareSelect) + QStringLiteral(R"(l."顾客姓名" = ? order by l."商品编号", l."mainid")"));
    QSqlQuery bareRest = prepared(db, QStringLiteral(R"(select count(*) from "公休日" where "日期" >= ? and "日期" <= ?)"));
    // The bare side reads every row and counts the rest days of each loan.
    const auto bareLookup = [&](QSqlQuery &q, const QString &key) {
        run(q, db, {key});
        QList<QDate> rented;
        while (q.next())
            rented << q.value(4).toDate();
        q.finish();
        for (const QDate &d : rented) {
            run(bareRest, db, {d, today});
            bareRest.next();
            bareRest.finish();
        }
    };
    const auto copyAt = [&](int) { return ShopGenerator::walkInCopyNumber(rng.bounded(open)); };
    const auto customerAt = [&](int) { return ShopGenerator::walkInCustomer(rng.bounded(open / 2)); };
    int found = 0;
    {
        bench::Times a, b;
        bench::alternate(
            warmup, runs, [&](int i) { found += ret.byGoodsNumber(copyAt(i), false, today).size(); },
            [&](int i) { bareLookup(bareCopy, copyAt(i)); }, a, b);
        bench::report(out, QStringLiteral("walk-in lookup by goods number"), engine, a, b);
    }
    {
        bench::Times a, b;
        bench::alternate(
            warmup, runs, [&](int i) { found += ret.byGoodsNumber(copyAt(i), true, today).size(); },
            [&](int i) { bareLookup(bareTicket, copyAt(i)); }, a, b);
        bench::report(out, QStringLiteral("walk-in lookup by ticket (whole rental)"), engine, a, b);
    }
    {
        // Customers are drawn from twice as many names as there are rentals: some have none.
        bench::Times a, b;
        bench::alternate(
            warmup, runs,
            [&](int i) {
                try {
                    found += ret.byCustomer(customerAt(i), today).size();
                } catch (const Refusal &) {
                }
            },
            [&](int i) { bareLookup(bareCustomer, customerAt(i)); }, a, b);
        bench::report(out, QStringLiteral("walk-in lookup by customer name"), engine, a, b);
    }

    // Returns of five copies: rentals booked beforehand on copies of the main stock.
    const int bookings = 110;
    const int bookingWarmup = 10;
    QSet<int> used;
    rental::WalkInRental rental(db);
    QList<rental::WalkInReturnBasket> baskets;
    for (int r = 0; r < 2 * bookings; ++r) {
        rental::WalkInBasket basket;
        while (basket.size() < 5) {
            const int id = int(rng.bounded(sizes.rentalCopies)) + 1;
            if (used.contains(id))
                continue;
            used.insert(id);
            basket.insert(rental.lineFor(id, rental::AddWay::ByNumber, {}, basket));
        }
        const QString customer = QStringLiteral("基准%1").arg(r);
        rental.book(customer, {}, basket, QStringLiteral("bench"));
        baskets << ret.byCustomer(customer, today);
    }
    QSqlQuery gone = prepared(db, QStringLiteral(R"(delete from "顾客零租" where "mainid" = ? and "随机号" = ?)"));
    QSqlQuery history = prepared(db, QStringLiteral(R"(insert into "零租归还" ("商品编号", "租出日期", "归还日期", "时间", "租借天数",
                                                       "应收租金", "退还押金", "操作员", "mainid") values (?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    QSqlQuery back = prepared(db, QStringLiteral(R"(update "租赁商品" set "状态" = '待租' where "id" = ?)"));
    QSqlQuery refund = prepared(db, QStringLiteral(R"(insert into "退押金" ("退押金额", "操作员", "退还日期") values (?, ?, ?))"));
    QSqlQuery document = prepared(db, QStringLiteral(R"(delete from "零租押金" where "随机号" = ? and "证件名称" <> '无'
                                                       and not exists (select 1 from "顾客零租" where "随机号" = ?))"));
    QSqlQuery log = prepared(db, QStringLiteral(R"(insert into "考勤日志" ("日期", "时间", "操作员", "操作内容", "结果")
                                                   values (?, ?, ?, ?, ?))"));
    const auto bareReturn = [&](int i) {
        const rental::WalkInReturnBasket &basket = baskets[bookings + i];
        const QTime now = Clock::now();
        db.connection().transaction();
        for (const rental::WalkInLoan &l : basket) {
            run(gone, db, {l.mainid, l.ticket});
            if (gone.numRowsAffected() != 1)
                throw DbError(QStringLiteral("loan gone"));
            run(history, db, {l.goodsNumber, l.rentDate, today, now, l.days, l.rent.toVariant(), l.deposit.toVariant(),
                              QStringLiteral("bench"), l.mainid});
            run(back, db, {l.mainid});
        }
        run(refund, db, {basket.depositTotal().toVariant(), QStringLiteral("bench"), today});
        run(document, db, {basket.ticket, basket.ticket});
        run(log, db, {today, now, QStringLiteral("bench"), QStringLiteral("零租归还"), QStringLiteral("成功")});
        db.connection().commit();
    };
    bench::Times book, bookBare;
    bench::alternate(
        bookingWarmup, bookings - bookingWarmup, [&](int i) { ret.book(baskets[i], QStringLiteral("bench")); }, bareReturn,
        book, bookBare);
    bench::report(out, QStringLiteral("walk-in return of five copies"), engine, book, bookBare);
    if (found == 0)
        out << "  (no open walk-in loan was found)" << Qt::endl;
    return 0;
}
