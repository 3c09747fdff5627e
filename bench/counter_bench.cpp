// Member rental at the counter on the generated shop: goods scans (a copy looked up by its whole
// number and by part of it, with its rental terms and the rest days of the loan, and the same
// through the rental window until its line shows) and a confirmed booking of five copies, each
// alternating with the best bare SQL giving the same rows on the same database.
// Usage: bench_counter [--postgres]   (sizes from LANXI_BENCH_*; the shop from the cache folder;
// --postgres loads it into the server the PG* variables name). Run with QT_QPA_PLATFORM=offscreen.

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/AppContext.h"
#include "core/OperationLog.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"
#include "counter/CounterList.h"
#include "rental/MemberRental.h"
#include "rental/TfrmCusBorrow.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Schema.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include "Namespaces.h"

using bench::prepared;
using bench::run;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::ScriptedPrompts prompts; // no dialog may block a benchmark
    ui::ScriptedModals modals;
    QTextStream out(stdout);
    const ShopGenerator::Sizes sizes = ShopGenerator::sizesFromEnvironment();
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
    QRandomGenerator rng(7);
    const int runs = 200;
    const int warmup = 20;

    // Copies for the scans, members and copies for the bookings: all different.
    const QList<int> copies = bench::distinctIndexes(rng, (runs + warmup) * 22, sizes.rentalCopies);
    const auto number = [](int i) { return ShopGenerator::copyNumber(i); };
    const QString type = ShopGenerator::memberTypeName(0);
    rental::MemberRental rental(db, true);

    const int n = runs + warmup;
    // The bare side: an exact lookup on the number's index, the copy with its terms, and the
    // indexed count of rest days in the loan period.
    QSqlQuery bareExact = prepared(db, QStringLiteral(R"(select c."id" from "租赁商品" c where c."商品编号" = ?
                                                         and exists (select 1 from "会员设置" s where s."商品类型" = c."商品类型"
                                                                     and s."会员类型" = ?)
                                                         order by c."商品编号", c."id" limit 2)"));
    // A part of the number: on PostgreSQL the range of the number's suffixes that start with it
    // (the part is digits, so its own lower case), on SQLite the trigram table's candidates.
    QSqlQuery barePartial = prepared(
        db, postgres ? QStringLiteral(R"(select c."id" from "租赁商品" c where c."id" in
                                         (select "id" from "后缀_租赁商品_商品编号" where "后缀" >= ? and "后缀" < ?)
                                         and exists (select 1 from "会员设置" s where s."商品类型" = c."商品类型"
                                                     and s."会员类型" = ?)
                                         order by c."商品编号", c."id" limit 2)")
                     : QStringLiteral(R"(select c."id" from "租赁商品" c where c."id" in
                                         (select rowid from "检索_租赁商品" where "商品编号" like ?) and c."商品编号" like ?
                                         and exists (select 1 from "会员设置" s where s."商品类型" = c."商品类型"
                                                     and s."会员类型" = ?)
                                         order by c."商品编号", c."id" limit 2)"));
    QSqlQuery bareCopy = prepared(db, QStringLiteral(R"(select c."id", c."商品编号", c."商品名称", c."商品价格", c."状态",
                                                        s."租借期限", s."每天租金", s."价格百分比", s."isZcBai", s."超期租金",
                                                        s."超期价格百分比", s."isZcChaoBai", s."允许租借"
                                                        from "租赁商品" c join "会员设置" s on s."商品类型" = c."商品类型"
                                                        where c."id" = ? and s."会员类型" = ?)"));
    QSqlQuery bareRest = prepared(db, QStringLiteral(R"(select count(*) from "公休日" where "日期" >= ? and "日期" <= ?)"));
    const auto bareScan = [&](QSqlQuery &find, const QVariantList &key) {
        run(find, db, key + QVariantList{type});
        const int id = find.next() ? find.value(0).toInt() : 0;
        find.finish();
        run(bareCopy, db, {id, type});
        bareCopy.next();
        bareCopy.finish();
        run(bareRest, db, {Clock::today(), Clock::today().addDays(3)});
        bareRest.next();
        bareRest.finish();
    };
    const auto appScan = [&](const QString &text) {
        const QList<int> ids = rental.findCopies(rental::AddWay::ByNumber, text, type);
        rental::RentalBasket none;
        rental.lineFor(ids.value(0), type, rental::AddWay::ByNumber, rental::DepositChoice::Price, {}, none,
                       Clock::today());
    };
    {
        bench::Times app, bare;
        bench::alternate(
            warmup, runs, [&](int i) { appScan(number(copies[i])); }, [&](int i) { bareScan(bareExact, {number(copies[n + i])}); },
            app, bare);
        bench::report(out, QStringLiteral("goods scan, whole number"), engine, app, bare);
    }
    {
        // The number without its letter: still one copy, found by a partial match.
        const auto part = [&](int i) { return number(i).mid(1); };
        bench::Times app, bare;
        bench::alternate(
            warmup, runs, [&](int i) { appScan(part(copies[2 * n + i])); },
            [&](int i) {
                const QString p = part(copies[3 * n + i]);
                if (postgres) // up to the part with its last digit one higher (9 is followed by ':')
                    bareScan(barePartial, {p, p.chopped(1) + QChar(p.back().unicode() + 1)});
                else
                    bareScan(barePartial, {QLatin1Char('%') + p + QLatin1Char('%'), QLatin1Char('%') + p + QLatin1Char('%')});
            },
            app, bare);
        bench::report(out, QStringLiteral("goods scan, part of the number"), engine, app, bare);
    }

    // The same scan through the window: Enter in the goods field until the line is listed.
    {
        TfrmCusBorrow w(ctx);
        if (!bench::showWithMember(w, ShopGenerator::memberCard(1))) {
            out << "  (the window refused the member: " << prompts.texts().join(QLatin1Char('/')) << ")" << Qt::endl;
        } else {
            bench::Times app, bare;
            bench::alternate(
                warmup, runs,
                [&](int i) {
                    bench::dropLinesAtFive(w);
                    w.Edit6->setText(number(copies[4 * n + i]));
                    w.addByNumber();
                    QApplication::processEvents();
                },
                [&](int i) { bareScan(bareExact, {number(copies[5 * n + i])}); }, app, bare);
            bench::report(out, QStringLiteral("goods scan in the rental window"), engine, app, bare);
        }
        if (prompts.count() > 0)
            out << "  prompts: " << prompts.texts().join(QLatin1Char('/')) << Qt::endl;
    }

    int next = 6 * n;
    const int bookings = 110;
    const int bookingWarmup = 10;
    QList<rental::RentalBasket> baskets;
    QList<members::Member> members;
    for (int b = 0; b < 2 * bookings; ++b) {
        rental::RentalBasket basket;
        for (int k = 0; k < 5; ++k) {
            const int id = copies[next++] + 1;
            basket.insert(rental.lineFor(id, type, rental::AddWay::ByNumber, rental::DepositChoice::Price, {}, basket,
                                         Clock::today()));
        }
        baskets << basket;
        members::Member m;
        m.card = ShopGenerator::memberCard(1000 + b);
        members << m;
    }

    QSqlQuery take = prepared(db, QStringLiteral(R"(update "租赁商品" set "状态" = '租出', "租出次数" = "租出次数" + 1
                                                    where "id" = ? and "状态" = '待租')"));
    QSqlQuery loan = prepared(db, QStringLiteral(R"(insert into "会员租赁" ("会员卡号", "商品编号", "租出日期", "应还日期", "押金",
                                                    "租金", "付款方式", "操作员", "每天租金", "超期租金", "mainid", "时间")
                                                    values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    QSqlQuery deposit = prepared(db, QStringLiteral(R"(insert into "零租押金" ("押金总额", "证件名称", "操作员", "租赁日期")
                                                       values (?, ?, ?, ?))"));
    QSqlQuery log = prepared(db, QStringLiteral(R"(insert into "考勤日志" ("日期", "时间", "操作员", "操作内容", "结果")
                                                   values (?, ?, ?, ?, ?))"));
    const auto bareBook = [&](int i) {
        const int b = bookings + i;
        db.connection().transaction();
        const QDate today = Clock::today();
        const QTime now = Clock::now();
        for (const rental::RentalLine &l : baskets[b]) {
            run(take, db, {l.copyId});
            if (take.numRowsAffected() != 1)
                throw DbError(QStringLiteral("copy taken"));
            run(loan, db, {members[b].card, l.goodsNumber, today, l.due, l.deposit.toVariant(), l.rent.toVariant(),
                           QStringLiteral("归还时付款"), session.operatorName, l.dailyRent.toVariant(),
                           l.overdueRent.toVariant(), l.copyId, now});
        }
        run(deposit, db, {baskets[b].depositTotal().toVariant(), QStringLiteral("无"), session.operatorName, today});
        run(log, db, {today, now, session.operatorName, QStringLiteral("会员租赁"), QStringLiteral("成功")});
        db.connection().commit();
    };
    bench::Times book, bookBare;
    bench::alternate(
        bookingWarmup, bookings - bookingWarmup, [&](int b) { rental.book(members[b], baskets[b], session.operatorName); },
        bareBook, book, bookBare);
    bench::report(out, QStringLiteral("booking of five copies"), engine, book, bookBare);
    return 0;
}
