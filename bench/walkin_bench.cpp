// Walk-in return at the counter on the generated shop: the open loans looked up by goods number
// (the copy, and its whole rental by ticket) and by customer name, each with its goods type's
// terms and the rest days of the loan, and a confirmed return of five copies (also with every
// copy's title reserved, so each is held for a member), each alternating with the best bare SQL
// giving the same rows on the same database.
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
    // A rental of five copies not used before, as the return counter finds it.
    const auto bookFive = [&](const QString &customer) {
        rental::WalkInBasket basket;
        while (basket.size() < 5) {
            const int id = int(rng.bounded(sizes.rentalCopies)) + 1;
            if (used.contains(id))
                continue;
            used.insert(id);
            basket.insert(rental.lineFor(id, rental::AddWay::ByNumber, {}, basket));
        }
        rental.book(customer, {}, basket, QStringLiteral("bench"));
        return ret.byCustomer(customer, today);
    };
    QList<rental::WalkInReturnBasket> baskets;
    for (int r = 0; r < 2 * bookings; ++r)
        baskets << bookFive(QStringLiteral("基准%1").arg(r));
    QSqlQuery gone = prepared(db, QStringLiteral(R"(delete from "顾客零租" where "mainid" = ? and "随机号" = ?)"));
    QSqlQuery history = prepared(db, QStringLiteral(R"(insert into "零租归还" ("商品编号", "租出日期", "归还日期", "时间", "租借天数",
                                                       "应收租金", "退还押金", "操作员", "mainid") values (?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    QSqlQuery back = prepared(db, QStringLiteral(R"(update "租赁商品" set "状态" = '待租' where "id" = ?)"));
    QSqlQuery refund = prepared(db, QStringLiteral(R"(insert into "退押金" ("退押金额", "操作员", "退还日期") values (?, ?, ?))"));
    QSqlQuery document = prepared(db, QStringLiteral(R"(delete from "零租押金" where "随机号" = ? and "证件名称" <> '无'
                                                       and not exists (select 1 from "顾客零租" where "随机号" = ?))"));
    QSqlQuery log = prepared(db, QStringLiteral(R"(insert into "考勤日志" ("日期", "时间", "操作员", "操作内容", "结果")
                                                   values (?, ?, ?, ?, ?))"));
    const QDate holdUntil = today.addDays(rental::Reservations::defaultHoldDays);
    // The oldest waiting reservation of the title, taken only while it still waits.
    QSqlQuery hold = prepared(db, QStringLiteral(R"(update "会员预约" set "状态" = '预留', "商品编号" = ?, "mainid" = ?, "保留到" = ?
                                                   where "id" = (select "id" from "会员预约" where "商品名称" = ? and "状态" = '等待'
                                                                 order by "预约日期", "时间", "id" limit 1)
                                                   and "状态" = '等待')"));
    QSqlQuery shelve = prepared(db, QStringLiteral(R"(update "租赁商品" set "状态" = ? where "id" = ?)"));
    // A bare return of the basket; `holds`: each copy held for the oldest waiting reservation of
    // its title when there is one.
    const auto bareReturnOf = [&](const rental::WalkInReturnBasket &basket, bool holds) {
        const QTime now = Clock::now();
        db.connection().transaction();
        for (const rental::WalkInLoan &l : basket) {
            run(gone, db, {l.mainid, l.ticket});
            if (gone.numRowsAffected() != 1)
                throw DbError(QStringLiteral("loan gone"));
            run(history, db, {l.goodsNumber, l.rentDate, today, now, l.days, l.rent.toVariant(), l.deposit.toVariant(),
                              QStringLiteral("bench"), l.mainid});
            if (holds) {
                run(hold, db, {l.goodsNumber, l.mainid, holdUntil, l.goodsName});
                run(shelve, db, {hold.numRowsAffected() == 1 ? rental::heldCopyState() : QStringLiteral("待租"), l.mainid});
            } else {
                run(back, db, {l.mainid});
            }
        }
        run(refund, db, {basket.depositTotal().toVariant(), QStringLiteral("bench"), today});
        run(document, db, {basket.ticket, basket.ticket});
        run(log, db, {today, now, QStringLiteral("bench"), QStringLiteral("零租归还"), QStringLiteral("成功")});
        db.connection().commit();
    };
    const auto bareReturn = [&](int i) { bareReturnOf(baskets[bookings + i], false); };
    bench::Times book, bookBare;
    bench::alternate(
        bookingWarmup, bookings - bookingWarmup, [&](int i) { ret.book(baskets[i], QStringLiteral("bench")); }, bareReturn,
        book, bookBare);
    bench::report(out, QStringLiteral("walk-in return of five copies"), engine, book, bookBare);

    // Returns of five copies whose titles members wait for: rentals booked on copies no other
    // measure uses, then a waiting reservation of each copy's title by a member of the shop.
    QList<rental::WalkInReturnBasket> reserved;
    for (int r = 0; r < 2 * bookings; ++r)
        reserved << bookFive(QStringLiteral("基准预约%1").arg(r));
    const qint64 firstReservation =
        db.scalar(QStringLiteral(R"(select coalesce(max("id"), 0) from "会员预约")")).toLongLong() + 1;
    int reservations = 0;
    {
        Transaction tx(db);
        // A member queues once for a title, as the reservation window allows.
        QSet<QString> queued;
        for (const rental::WalkInReturnBasket &basket : std::as_const(reserved))
            for (const rental::WalkInLoan &l : basket) {
                QString card;
                do
                    card = ShopGenerator::memberCard(int(rng.bounded(sizes.members)));
                while (queued.contains(card + QLatin1Char('\n') + l.goodsName));
                queued.insert(card + QLatin1Char('\n') + l.goodsName);
                const QVariant name = db.scalar(QStringLiteral(R"(select "会员姓名" from "会员管理" where "会员卡号" = ?)"), {card});
                if (!name.isValid()) {
                    out << "  (member " << card << " is not in the shop)" << Qt::endl;
                    return 1;
                }
                db.exec(QStringLiteral(R"(insert into "会员预约" ("会员卡号", "会员姓名", "商品名称", "预约日期", "状态", "操作员", "时间")
                                          values (?, ?, ?, ?, ?, ?, ?))"),
                        {card, name, l.goodsName, today.addDays(-1 - int(rng.bounded(10))), rental::ReservationState::waiting(),
                         QStringLiteral("bench"), QTime(9, 0).addSecs(int(rng.bounded(10 * 3600)))});
                ++reservations;
            }
        tx.commit();
    }
    const auto bareHeldReturn = [&](int i) { bareReturnOf(reserved[bookings + i], true); };
    bench::Times held, heldBare;
    bench::alternate(
        bookingWarmup, bookings - bookingWarmup, [&](int i) { ret.book(reserved[i], QStringLiteral("bench")); },
        bareHeldReturn, held, heldBare);
    // Every reservation made above holds a copy, and every copy returned on either side is held
    // for one of them: otherwise the figures measure something else.
    const int holding = db.scalar(QStringLiteral(R"(select count(*) from "会员预约" where "id" >= ? and "状态" = '预留'
                                                    and "mainid" is not null)"),
                                  {firstReservation})
                            .toInt();
    QSqlQuery heldFor = prepared(db, QStringLiteral(R"(select count(*) from "会员预约" r join "租赁商品" c on c."id" = r."mainid"
                                                      where r."mainid" = ? and r."id" >= ? and r."状态" = '预留'
                                                      and r."商品编号" = c."商品编号" and r."保留到" = ? and c."状态" = '预留')"));
    int notHeld[2] = {0, 0}; // app, bare
    for (int i = 0; i < reserved.size(); ++i)
        for (const rental::WalkInLoan &l : reserved[i]) {
            run(heldFor, db, {l.mainid, firstReservation, holdUntil});
            if (!heldFor.next() || heldFor.value(0).toInt() != 1)
                ++notHeld[i < bookings ? 0 : 1];
            heldFor.finish();
        }
    if (holding != reservations || notHeld[0] > 0 || notHeld[1] > 0) {
        out << "walk-in return of five copies held for reservations (" << engine << "): " << reservations - holding << " of "
            << reservations << " reservations hold no copy; copies not held: app " << notHeld[0] << ", bare " << notHeld[1]
            << Qt::endl;
        return 1;
    }
    bench::report(out, QStringLiteral("walk-in return of five copies held for reservations"), engine, held, heldBare);
    if (found == 0)
        out << "  (no open walk-in loan was found)" << Qt::endl;
    return 0;
}
