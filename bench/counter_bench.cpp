// Member rental at the counter on a generated shop (SQLite): a goods scan (one copy looked up
// with its rental terms, and the same through the rental window until its line shows), and a
// confirmed booking of five copies, each next to the bare SQL doing the same work.
// Usage: bench_counter [copies members history]   (default: 200000 50000 1000000).
// Run with QT_QPA_PLATFORM=offscreen. Prints milliseconds and ratios; it does not pass or fail.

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
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

struct Figures {
    double mean = 0;
    double median = 0;
    double worst = 0;
};

// Runs `op` `runs` times and gives its times in milliseconds.
Figures measure(int runs, const std::function<void(int)> &op)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        op(i);
        times << double(t.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    Figures f;
    for (double t : times)
        f.mean += t;
    f.mean /= double(times.size());
    f.median = times[times.size() / 2];
    f.worst = times.last();
    return f;
}

void print(QTextStream &out, const char *what, const Figures &f)
{
    out << QString::asprintf("  %-44s mean %8.3f ms  median %8.3f ms  worst %8.3f ms", what, f.mean, f.median, f.worst)
        << Qt::endl;
}

void ratio(QTextStream &out, const char *what, const Figures &a, const Figures &b)
{
    out << QString::asprintf("  %-44s %.2f (median %.2f)", what, a.mean / b.mean, a.median / b.median) << Qt::endl;
}

QSqlQuery prepared(Db &db, const QString &sql)
{
    QSqlQuery q(db.connection());
    if (!q.prepare(sql))
        throw DbError(q.lastError().text(), sql);
    return q;
}

void run(QSqlQuery &q, Db &db, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, db.bindable(values[i]));
    if (!q.exec())
        throw DbError(q.lastError().text());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::ScriptedPrompts prompts; // no dialog may block a benchmark
    ui::ScriptedModals modals;
    QTextStream out(stdout);
    ShopGenerator::Sizes sizes;
    if (argc >= 4) {
        sizes.rentalCopies = QString::fromLocal8Bit(argv[1]).toInt();
        sizes.members = QString::fromLocal8Bit(argv[2]).toInt();
        sizes.historyRows = QString::fromLocal8Bit(argv[3]).toInt();
    }

    QTemporaryDir home;
    const ShopFolder folder(home.path());
    folder.ensure();
    QElapsedTimer total;
    total.start();
    {
        auto db = Db::openSqlite(folder.databaseFile());
        Schema::create(*db);
        ShopGenerator::fill(*db, sizes);
        db->exec(QStringLiteral("analyze"));
    }
    out << "Generated " << sizes.rentalCopies << " copies, " << sizes.members << " members, " << sizes.historyRows
        << " history rows in " << total.elapsed() / 1000 << " s" << Qt::endl;

    TDataModule1 dm(folder);
    dm.setDb(Db::openSqlite(folder.databaseFile()));
    Db &db = *dm.db();
    OperatorSession session;
    session.operatorName = QStringLiteral("bench");
    AppContext ctx{dm, session};
    PinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    QRandomGenerator rng(7);
    const int runs = 200;

    // Copies for the scans, members and copies for the bookings: all different.
    QList<int> copies;
    while (copies.size() < runs * 22) {
        const int i = rng.bounded(sizes.rentalCopies);
        if (!copies.contains(i))
            copies << i;
    }
    const auto number = [](int i) { return ShopGenerator::copyNumber(i); };
    const QString type = ShopGenerator::memberTypeName(0);
    counter::MemberRental rental(db, true);

    out << "Goods scan (one copy by its number, with its terms):" << Qt::endl;
    const Figures scan = measure(runs, [&](int i) {
        const QList<int> ids = rental.findCopies(counter::AddWay::ByNumber, number(copies[i]), type);
        counter::RentalBasket none;
        rental.lineFor(ids.value(0), type, counter::AddWay::ByNumber, counter::DepositChoice::Price, {}, none,
                       Clock::today());
    });
    // The same three statements, prepared once: the copies matching the number, the copy with
    // its terms, the rest days of the loan period.
    QSqlQuery bareFind = prepared(db, QStringLiteral(R"(select c."id" from "租赁商品" c join "会员设置" s on s."商品类型" = c."商品类型"
                                                        where s."会员类型" = ? and c."id" in (select c."id" from "租赁商品" c
                                                                                             where c."商品编号" like ?)
                                                        order by c."商品编号", c."id" limit ?)"));
    QSqlQuery bareCopy = prepared(db, QStringLiteral(R"(select c."id", c."商品编号", c."商品名称", c."商品价格", c."状态",
                                                        s."租借期限", s."每天租金", s."价格百分比", s."isZcBai", s."超期租金",
                                                        s."超期价格百分比", s."isZcChaoBai", s."允许租借"
                                                        from "租赁商品" c join "会员设置" s on s."商品类型" = c."商品类型"
                                                        where c."id" = ? and s."会员类型" = ?)"));
    QSqlQuery bareRest = prepared(db, QStringLiteral(R"(select count(*) from "公休日" where "日期" >= ? and "日期" <= ?)"));
    const Figures scanBare = measure(runs, [&](int i) {
        run(bareFind, db, {type, QLatin1Char('%') + number(copies[runs + i]) + QLatin1Char('%'), 2});
        const int id = bareFind.next() ? bareFind.value(0).toInt() : 0;
        bareFind.finish();
        run(bareCopy, db, {id, type});
        bareCopy.next();
        bareCopy.finish();
        run(bareRest, db, {Clock::today(), Clock::today().addDays(3)});
        bareRest.next();
        bareRest.finish();
    });
    print(out, "MemberRental lookup", scan);
    print(out, "bare SQL, the same three statements", scanBare);
    ratio(out, "ratio lookup / bare SQL", scan, scanBare);

    // The same scan through the window: Enter in the goods field until the line is listed.
    {
        TfrmCusBorrow w(ctx);
        w.show();
        QApplication::processEvents();
        w.Edit1->setText(ShopGenerator::memberCard(1));
        w.lookupMember();
        if (!w.member()) {
            out << "  (the window refused the member: " << prompts.texts().join(QLatin1Char('/')) << ")" << Qt::endl;
        } else {
            const Figures window = measure(runs, [&](int i) {
                if (w.lines().size() >= 5) {
                    // Keep the member, drop the lines (the loan limit is 10).
                    while (!w.lines().isEmpty()) {
                        w.ListView1->setCurrentLine(0);
                        w.removeLine();
                    }
                }
                w.Edit6->setText(number(copies[2 * runs + i]));
                w.addByNumber();
                QApplication::processEvents();
            });
            print(out, "TfrmCusBorrow: Enter until the line shows", window);
            ratio(out, "ratio window / bare SQL", window, scanBare);
        }
        if (prompts.count() > 0)
            out << "  prompts: " << prompts.texts().join(QLatin1Char('/')) << Qt::endl;
    }

    out << "Confirmed booking of five copies (one transaction with its log row):" << Qt::endl;
    int next = 3 * runs;
    const int bookings = 100;
    QList<counter::RentalBasket> baskets;
    QList<members::Member> members;
    for (int b = 0; b < 2 * bookings; ++b) {
        counter::RentalBasket basket;
        for (int k = 0; k < 5; ++k) {
            const int id = copies[next++] + 1;
            basket.insert(rental.lineFor(id, type, counter::AddWay::ByNumber, counter::DepositChoice::Price, {}, basket,
                                         Clock::today()));
        }
        baskets << basket;
        members::Member m;
        m.card = ShopGenerator::memberCard(1000 + b);
        members << m;
    }
    const Figures booking = measure(bookings, [&](int b) { rental.book(members[b], baskets[b], session.operatorName); });

    QSqlQuery take = prepared(db, QStringLiteral(R"(update "租赁商品" set "状态" = '租出', "租出次数" = "租出次数" + 1
                                                    where "id" = ? and "状态" = '待租')"));
    QSqlQuery loan = prepared(db, QStringLiteral(R"(insert into "会员租赁" ("会员卡号", "商品编号", "租出日期", "应还日期", "押金",
                                                    "租金", "付款方式", "操作员", "每天租金", "超期租金", "mainid", "时间")
                                                    values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    QSqlQuery deposit = prepared(db, QStringLiteral(R"(insert into "零租押金" ("押金总额", "证件名称", "操作员", "租赁日期")
                                                       values (?, ?, ?, ?))"));
    QSqlQuery log = prepared(db, QStringLiteral(R"(insert into "考勤日志" ("日期", "时间", "操作员", "操作内容", "结果")
                                                   values (?, ?, ?, ?, ?))"));
    const Figures bare = measure(bookings, [&](int i) {
        const int b = bookings + i;
        db.exec(QStringLiteral("begin immediate"));
        const QDate today = Clock::today();
        const QTime now = Clock::now();
        for (const counter::RentalLine &l : baskets[b]) {
            run(take, db, {l.copyId});
            if (take.numRowsAffected() != 1)
                throw DbError(QStringLiteral("copy taken"));
            run(loan, db, {members[b].card, l.goodsNumber, today, l.due, l.deposit.toVariant(), l.rent.toVariant(),
                           QStringLiteral("归还时付款"), session.operatorName, l.dailyRent.toVariant(),
                           l.overdueRent.toVariant(), l.copyId, now});
        }
        run(deposit, db, {baskets[b].depositTotal().toVariant(), QStringLiteral("无"), session.operatorName, today});
        run(log, db, {today, now, session.operatorName, QStringLiteral("会员租赁"), QStringLiteral("成功")});
        db.exec(QStringLiteral("commit"));
    });
    print(out, "MemberRental::book", booking);
    print(out, "bare SQL transaction, same writes", bare);
    ratio(out, "ratio book / bare SQL", booking, bare);
    return 0;
}
