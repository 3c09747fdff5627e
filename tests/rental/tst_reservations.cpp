// Member reservations: what a reservation refuses, the queue of a title, the copy held at every
// return counter for the oldest reservation and refused to anyone else, collected by its member,
// expiry passing the copy on, cancelling, two counters returning copies of one title at once, and
// a reservation made while a copy of its title comes back.

#include "CounterShop.h"
#include "TestDb.h"
#include "core/Clock.h"
#include "core/Refusal.h"
#include "devices/ReceiptFrame.h"
#include "rental/MemberRental.h"
#include "rental/MemberReturn.h"
#include "rental/MonthlyPackage.h"
#include "rental/Reservations.h"
#include "rental/WalkInRental.h"
#include "rental/WalkInReturn.h"

#include <QTest>
#include <atomic>
#include <latch>
#include <mutex>
#include <thread>
#include "Namespaces.h"

using namespace counter;
using namespace countershop;

namespace {

const QDate day(2024, 5, 10);

// Members 1001 (M), 1002 (N), 1003 lost, 2001 with a monthly package. Title 英雄 has one
// copy, T1 (影碟); 红楼梦 has B1 (图书) on the shelf.
struct Shop {
    explicit Shop(const QString &engine) : fresh(engine), clock(QDateTime(day, QTime(10, 0)))
    {
        Schema::create(db());
        fillTerms(db());
        addMember(db(), "1001", "100");
        addMember(db(), "1002", "100");
        addMember(db(), "1003", "100", "普通", "挂失");
        addMember(db(), "2001", "100");
        db().exec(R"(insert into "包月会员" ("会员卡号", "包月类型", "包月金额", "起始日期", "截止日期", "付款方式", "isUse",
                     "允许借阅数量", "累计借阅数量", "操作员") values ('2001', '包月', ?, ?, ?, '现金支付', ?, 0, 0, 'x'))",
                  {money("30"), day.addDays(-5), day.addDays(60), false});
        t1 = addCopy(db(), "T1", "英雄", "影碟", "30");
        b1 = addCopy(db(), "B1", "红楼梦", "图书", "40");
    }
    Db &db() { return fresh.db(); }
    void pin(const QDate &d) { Clock::pin(QDateTime(d, QTime(10, 0))); }

    void rentWalkIn(int copy)
    {
        WalkInRental rental(db());
        WalkInBasket basket;
        basket.insert(rental.lineFor(copy, AddWay::ByNumber, {}, basket));
        rental.book("王五", {}, basket, "张三");
    }
    QList<Hold> returnWalkIn(const QString &number)
    {
        WalkInReturn ret(db(), true);
        return ret.book(ret.byGoodsNumber(number, false, Clock::today()), "张三");
    }
    RentalLine memberLine(const QString &card, int copy)
    {
        MemberRental rental(db(), true);
        const members::Member m = rental.findMember(card);
        RentalBasket basket;
        return rental.lineFor(copy, m.type, AddWay::ByNumber, DepositChoice::Zero, "0", basket, Clock::today(), card);
    }
    void rentMember(const QString &card, int copy)
    {
        MemberRental rental(db(), true);
        const members::Member m = rental.findMember(card);
        RentalBasket basket;
        basket.insert(rental.lineFor(copy, m.type, AddWay::ByNumber, DepositChoice::Zero, "0", basket, Clock::today(), card));
        rental.book(m, basket, "张三");
    }
    QList<Hold> returnMember(const QString &card)
    {
        MemberReturn ret(db(), true);
        const members::Member m = ret.findMember(card);
        return ret.book(m, ret.loansOf(m, Clock::today()), {}, "张三");
    }
    void rentPackage(int copy)
    {
        MonthlyPackage package(db());
        const PackageMember m = package.findMember("2001", true, Clock::today());
        PackageBasket basket;
        basket.insert(package.lineFor(copy, "普通", false, basket, "2001"));
        package.bookRental(m, basket, "张三");
    }
    QList<Hold> returnPackage()
    {
        MonthlyPackage package(db());
        const PackageMember m = package.findMember("2001", false, Clock::today());
        return package.bookReturn(m, package.loansOf(m.member, Clock::today()), PayChoice::Cash, "张三");
    }
    QString copyState(int copy)
    {
        return db().scalar(R"(select "状态" from "租赁商品" where "id" = ?)", {copy}).toString();
    }
    // card|state|goods number|mainid|hold until, in id order.
    QStringList reservations()
    {
        QStringList out;
        for (const QVariantMap &r : db().rows(R"(select * from "会员预约" order by "id")"))
            out << QStringList{r.value("会员卡号").toString(), r.value("状态").toString(), r.value("商品编号").toString(),
                               r.value("mainid").isNull() ? QString() : r.value("mainid").toString(),
                               r.value("保留到").toDate().toString("MM-dd")}
                       .join('|');
        return out;
    }
    QStringList log()
    {
        QStringList out;
        for (const QVariantMap &row : db().rows(R"(select "操作内容" from "考勤日志" order by "编号")"))
            out << row.value("操作内容").toString();
        return out;
    }

    testdb::Fresh fresh;
    PinnedClock clock;
    int t1 = 0, b1 = 0;
};

QString places(const QList<Reservation> &list)
{
    QStringList out;
    for (const Reservation &r : list)
        out << r.title + ':' + r.state + ':' + QString::number(r.place);
    return out.join(',');
}

} // namespace

class TestReservations : public QObject {
    Q_OBJECT

private slots:
    // Each refusal stores nothing; the one accepted reservation is stored once.
    void reserveRefuses_data() { testdb::addEngineRows(); }
    void reserveRefuses()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.rentWalkIn(shop.t1);
        Reservations res(shop.db());
        const struct {
            const char *card;
            const char *title;
            const char *refusal;
        } cases[] = {
            {"", "英雄", "W:请先输入会员卡号！"},
            {"9999", "英雄", "E:没有找到该会员，请检查会员卡号输入是否正确！"},
            {"1003", "英雄", "E:1003卡号已经挂失，不能操作！"},
            {"1001", "", "W:请输入要预约的商品编号或商品名称！"},
            {"1001", "无此片", "E:没有找到该商品，请检查商品编号或商品名称是否正确！"},
            {"1001", "红楼梦", "W:此商品还有待租的库存，请直接租借，不需要预约！"},
            {"1001", "B1", "W:此商品还有待租的库存，请直接租借，不需要预约！"},
        };
        for (const auto &c : cases)
            QCOMPARE(refusalOf([&] { res.reserve(c.card, c.title, "张三"); }), QString::fromUtf8(c.refusal));
        QCOMPARE(shop.reservations(), QStringList());

        // A copy's code stands for its title; a second reservation of it by the member is refused.
        const Reservation r = res.reserve(" 1001 ", "T1", "张三");
        QCOMPARE(r.title, QStringLiteral("英雄"));
        QCOMPARE(refusalOf([&] { res.reserve("1001", "英雄", "张三"); }), QStringLiteral("W:该会员已经预约了此商品！"));
        QCOMPARE(shop.reservations(), QStringList{"1001|等待|||"});
        QCOMPARE(shop.log(), (QStringList{"商品零租", "会员预约"}));
    }

    // M and then N queue for 英雄; the copy comes back at the walk-in return: held for M, the
    // receipt and the message name M, N moves up; N, a walk-in customer and a package member are
    // refused the copy; M renting it collects the reservation.
    void heldForTheOldest_data() { testdb::addEngineRows(); }
    void heldForTheOldest()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.rentWalkIn(shop.t1);
        Reservations res(shop.db());
        res.reserve("1001", "T1", "张三");
        Clock::pin(QDateTime(day, QTime(10, 5)));
        res.reserve("1002", "英雄", "张三");
        QCOMPARE(places(res.ofMember("1002")), QStringLiteral("英雄:等待:2"));

        WalkInReturn ret(shop.db(), true);
        const WalkInReturnBasket basket = ret.byGoodsNumber("T1", false, day);
        const QList<Hold> expected = res.preview({shop.t1});
        QCOMPARE(expected.size(), 1);
        QCOMPARE(expected.first().card, QStringLiteral("1001"));
        const QList<Hold> holds = ret.book(basket, "张三");
        QCOMPARE(holds.size(), 1);
        QCOMPARE(holds.first().message(), QStringLiteral("此商品已被会员【1001 会员1001】预约，请留存！"));
        const QByteArray receipt = WalkInReturn::receipt(devices::ReceiptFrame{}, basket, "张三", holds).bytes();
        QVERIFY(receipt.contains(devices::Receipt::encode("预约留存: T1\r\n预约会员: 1001 会员1001")));
        QCOMPARE(shop.copyState(shop.t1), QStringLiteral("预留"));
        QCOMPARE(shop.reservations(), (QStringList{"1001|预留|T1|" + QString::number(shop.t1) + "|05-13", "1002|等待|||"}));
        QCOMPARE(places(res.ofMember("1002")), QStringLiteral("英雄:等待:1"));
        QCOMPARE(Reservations::readyMessage(res.readyFor("1001")), QStringLiteral("该会员预约的商品已到：【T1 英雄】保留到2024-05-13！"));
        QCOMPARE(res.readyFor("1002").size(), 0);

        const QString held = QStringLiteral("W:此商品已为其他会员预留！");
        QCOMPARE(refusalOf([&] { shop.memberLine("1002", shop.t1); }), held);
        QCOMPARE(refusalOf([&] { WalkInRental(shop.db()).findCopies(AddWay::ByNumber, "T1"); }), held);
        QCOMPARE(refusalOf([&] {
                     WalkInBasket b;
                     WalkInRental(shop.db()).lineFor(shop.t1, AddWay::ByNumber, {}, b);
                 }),
                 held);
        QCOMPARE(refusalOf([&] {
                     PackageBasket b;
                     MonthlyPackage(shop.db()).lineFor(shop.t1, "普通", false, b, "2001");
                 }),
                 held);
        // A booking of a list that holds the copy, for someone else, is refused whole.
        {
            MemberRental rental(shop.db(), true);
            const members::Member n = rental.findMember("1002");
            RentalBasket b;
            RentalLine line = shop.memberLine("1001", shop.t1);
            b.insert(line);
            QCOMPARE(refusalOf([&] { rental.book(n, b, "张三"); }), held);
            // So is a line looked up while the copy was still on the shelf.
            line.held = false;
            RentalBasket shelf;
            shelf.insert(line);
            QCOMPARE(refusalOf([&] { rental.book(n, shelf, "张三"); }), held);
            QCOMPARE(shop.copyState(shop.t1), QStringLiteral("预留"));
        }

        shop.rentMember("1001", shop.t1);
        QCOMPARE(shop.copyState(shop.t1), QStringLiteral("租出"));
        QCOMPARE(shop.reservations(), (QStringList{"1001|已取|T1|" + QString::number(shop.t1) + "|05-13", "1002|等待|||"}));
        QCOMPARE(shop.db().scalar(R"(select "会员卡号" from "会员租赁" where "mainid" = ?)", {shop.t1}).toString(),
                 QStringLiteral("1001"));
        QCOMPARE(places(res.ofMember("1001")), QStringLiteral("英雄:已取:0"));
    }

    // Every return counter holds the copy for a waiting reservation; without one the copy goes
    // back on the shelf.
    void everyReturnCounter_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("counter");
        for (const QString &engine : testdb::engines())
            for (const char *counter : {"walk-in", "member", "package"})
                QTest::newRow(qPrintable(engine + ' ' + counter)) << engine << QString::fromLatin1(counter);
    }
    void everyReturnCounter()
    {
        QFETCH(QString, engine);
        QFETCH(QString, counter);
        for (const bool reserved : {false, true}) {
            Shop shop(engine);
            if (counter == "walk-in")
                shop.rentWalkIn(shop.t1);
            else if (counter == "member")
                shop.rentMember("1002", shop.t1);
            else
                shop.rentPackage(shop.t1);
            if (reserved)
                Reservations(shop.db()).reserve("1001", "英雄", "张三");
            const QList<Hold> holds = counter == "walk-in"  ? shop.returnWalkIn("T1")
                                      : counter == "member" ? shop.returnMember("1002")
                                                            : shop.returnPackage();
            QCOMPARE(holds.size(), reserved ? 1 : 0);
            QCOMPARE(shop.copyState(shop.t1), reserved ? QStringLiteral("预留") : QStringLiteral("待租"));
            QCOMPARE(shop.reservations(), reserved ? QStringList{"1001|预留|T1|" + QString::number(shop.t1) + "|05-13"}
                                                   : QStringList());
            if (reserved)
                QCOMPARE(holds.first().message(), QStringLiteral("此商品已被会员【1001 会员1001】预约，请留存！"));
        }
    }

    // Two copies of the title come back together for one reservation: the lower id is held,
    // the other goes on the shelf; the member and package receipts name the member.
    void twoCopiesOneReservation_data() { testdb::addEngineRows(); }
    void twoCopiesOneReservation()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int t2 = addCopy(shop.db(), "T2", "英雄", "影碟", "30");
        shop.rentMember("1002", t2);
        shop.rentMember("1002", shop.t1);
        Reservations(shop.db()).reserve("1001", "英雄", "张三");
        QCOMPARE(Reservations(shop.db()).preview({qint64(t2), qint64(shop.t1)}).size(), 1);
        const QList<Hold> holds = shop.returnMember("1002");
        QCOMPARE(holds.size(), 1);
        QCOMPARE(holds.first().copyId, qint64(shop.t1));
        QCOMPARE(shop.copyState(t2), QStringLiteral("待租"));
        const QByteArray member = MemberReturn::receipt(devices::ReceiptFrame{}, {}, {}, "1002", Money(), "张三", holds).bytes();
        const QByteArray package = MonthlyPackage::returnReceipt(devices::ReceiptFrame{}, members::Member{}, {}, "张三", holds).bytes();
        for (const QByteArray &receipt : {member, package})
            QVERIFY(receipt.contains(devices::Receipt::encode("预约留存: T1\r\n预约会员: 1001 会员1001")));
    }

    // Held three days: on the fourth the copy passes to the next in the queue (found so at a
    // lookup), then, with nobody waiting, back to the shelf.
    void expiry_data() { testdb::addEngineRows(); }
    void expiry()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.rentWalkIn(shop.t1);
        Reservations(shop.db()).reserve("1001", "英雄", "张三");
        Clock::pin(QDateTime(day, QTime(10, 5)));
        Reservations(shop.db()).reserve("1002", "英雄", "张三");
        shop.returnWalkIn("T1");
        const QString id = QString::number(shop.t1);

        shop.pin(day.addDays(3));
        QCOMPARE(Reservations(shop.db()).expire().size(), 0);
        QCOMPARE(shop.copyState(shop.t1), QStringLiteral("预留"));

        shop.pin(day.addDays(4));
        // The lookup of the copy by N finds the hold passed on to N.
        QCOMPARE(shop.memberLine("1002", shop.t1).goodsNumber, QStringLiteral("T1"));
        QCOMPARE(shop.reservations(), (QStringList{"1001|过期|T1|" + id + "|05-13", "1002|预留|T1|" + id + "|05-17"}));
        QCOMPARE(refusalOf([&] { shop.memberLine("1001", shop.t1); }), QStringLiteral("W:此商品已为其他会员预留！"));

        shop.pin(day.addDays(8));
        QCOMPARE(Reservations(shop.db(), 5).expire().size(), 0);
        QCOMPARE(shop.copyState(shop.t1), QStringLiteral("待租"));
        QCOMPARE(shop.reservations().last(), "1002|过期|T1|" + id + "|05-17");
    }

    // A member gone (deleted, card lost, card returned and its number issued again) leaves the
    // queue: the returned copy is held for the next member, and a hold of a member gone
    // passes the copy on at the next lookup.
    void memberGone_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("how");
        for (const QString &engine : testdb::engines())
            for (const char *how : {"deleted", "lost", "returned"})
                QTest::newRow(qPrintable(engine + ' ' + how)) << engine << QString::fromLatin1(how);
    }
    void memberGone()
    {
        QFETCH(QString, engine);
        QFETCH(QString, how);
        Shop shop(engine);
        const auto goes = [&](const QString &card) {
            Db &db = shop.db();
            if (how == "lost") {
                db.exec(R"(update "会员管理" set "状态" = '挂失' where "会员卡号" = ?)", {card});
            } else {
                db.exec(R"(delete from "会员管理" where "会员卡号" = ?)", {card});
                if (how == "returned") {
                    db.exec(R"(insert into "会员退卡" ("会员卡号", "退卡日期", "时间") values (?, ?, ?))",
                            {card, Clock::today(), Clock::now()});
                    addMember(db, card, "100");
                }
            }
        };
        shop.rentWalkIn(shop.t1);
        Reservations res(shop.db());
        res.reserve("1001", "英雄", "张三");
        Clock::pin(QDateTime(day, QTime(10, 5)));
        res.reserve("1002", "英雄", "张三");
        Clock::pin(QDateTime(day, QTime(10, 10)));
        goes("1001");
        const QString id = QString::number(shop.t1);
        QCOMPARE(places(res.ofMember("1002")), QStringLiteral("英雄:等待:1")); // the member gone is not ahead

        QCOMPARE(res.preview({shop.t1}).first().card, QStringLiteral("1002"));
        const QList<Hold> holds = shop.returnWalkIn("T1");
        QCOMPARE(holds.size(), 1);
        QCOMPARE(holds.first().card, QStringLiteral("1002"));
        QCOMPARE(shop.reservations(), (QStringList{"1001|取消|||", "1002|预留|T1|" + id + "|05-13"}));

        goes("1002");
        QCOMPARE(res.expire().size(), 0);
        QCOMPARE(shop.copyState(shop.t1), QStringLiteral("待租"));
        QCOMPARE(shop.reservations(), (QStringList{"1001|取消|||", "1002|取消|T1|" + id + "|05-13"}));
    }

    // A held reservation cancelled passes its copy on; a waiting one leaves the queue; a closed
    // one cannot be cancelled, nor another member's.
    void cancel_data() { testdb::addEngineRows(); }
    void cancel()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.rentWalkIn(shop.t1);
        Reservations res(shop.db());
        const qint64 m = res.reserve("1001", "英雄", "张三").id;
        Clock::pin(QDateTime(day, QTime(10, 5)));
        const qint64 n = res.reserve("1002", "英雄", "张三").id;
        shop.returnWalkIn("T1");
        QCOMPARE(refusalOf([&] { res.cancel(m, "1002", "张三"); }), QStringLiteral("W:此预约已经不能取消！"));
        res.cancel(m, "1001", "张三");
        QCOMPARE(shop.copyState(shop.t1), QStringLiteral("预留"));
        QVERIFY(shop.reservations().last().startsWith("1002|预留|T1|"));
        res.cancel(n, "1002", "张三");
        QCOMPARE(shop.copyState(shop.t1), QStringLiteral("待租"));
        QCOMPARE(refusalOf([&] { res.cancel(n, "1002", "张三"); }), QStringLiteral("W:此预约已经不能取消！"));
        QCOMPARE(shop.reservations().first().section('|', 0, 1), QStringLiteral("1001|取消"));
        QCOMPARE(shop.log().filter("预约"), (QStringList{"会员预约", "会员预约", "取消预约", "取消预约"}));
    }

    // A reservation made while another counter is taking the title's only copy back: it either
    // sees the copy on the shelf once that return commits, or the return holds the copy for it.
    // Here the return goes first and is still open when the reservation starts.
    void reserveWhileACopyComesBack()
    {
        if (!testdb::engines().contains(QStringLiteral("postgres")))
            QSKIP("PostgreSQL only: a SQLite booking holds the whole file");
        Shop shop(QStringLiteral("postgres"));
        shop.rentWalkIn(shop.t1);
        std::unique_ptr<Db> other = shop.fresh.connectAgain();
        Transaction back(*other);
        other->exec(R"(update "租赁商品" set "状态" = '待租' where "id" = ?)", {shop.t1});
        const QString returning = other->scalar("select pg_current_xact_id()::xid::text").toString();

        std::atomic<bool> done = false;
        QString refusal;
        std::thread counter([&] {
            std::unique_ptr<Db> db = shop.fresh.connectAgain();
            refusal = refusalOf([&] { Reservations(*db).reserve("1001", "英雄", "张三"); });
            done = true;
        });
        // Until the reservation waits for the return's lock, or has finished without waiting.
        while (!done && shop.db().scalar(R"(select count(*) from pg_locks where locktype = 'transactionid' and not granted
                                              and transactionid::text = ?)",
                                          {returning})
                                .toInt()
                            == 0)
            std::this_thread::yield();
        back.commit();
        counter.join();
        QCOMPARE(refusal, QStringLiteral("W:此商品还有待租的库存，请直接租借，不需要预约！"));
        QCOMPARE(shop.reservations(), QStringList());
    }

    // Two counters return two copies of one title at once, many times over: no reservation
    // gets two copies, no copy is held for nobody, and the oldest reservations are served.
    void twoCountersReturnAtOnce()
    {
        if (!testdb::engines().contains(QStringLiteral("postgres")))
            QSKIP("PostgreSQL only: a SQLite booking holds the whole file");
        Shop shop(QStringLiteral("postgres"));
        const int rounds = 12;
        QList<QPair<QString, QString>> pairs; // the two copies of each round's title
        {
            WalkInRental rental(shop.db());
            for (int r = 0; r < rounds; ++r) {
                const QString title = QStringLiteral("片%1").arg(r);
                const QString a = QStringLiteral("R%1A").arg(r), b = QStringLiteral("R%1B").arg(r);
                for (const QString &n : {a, b}) {
                    WalkInBasket basket;
                    basket.insert(rental.lineFor(addCopy(shop.db(), n, title, "影碟", "10"), AddWay::ByNumber, {}, basket));
                    rental.book("王五", {}, basket, "张三");
                }
                pairs << qMakePair(a, b);
                // Odd rounds: one reservation for two copies; even rounds: three for two.
                const int waiting = r % 2 ? 1 : 3;
                for (int w = 0; w < waiting; ++w) {
                    Clock::pin(QDateTime(day, QTime(11, r, w)));
                    Reservations(shop.db()).reserve(QStringList{"1001", "1002", "2001"}.at(w), title, "张三");
                }
            }
        }
        std::latch start(2);
        std::mutex lock;
        QStringList errors;
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t) {
            threads.emplace_back([&, t] {
                std::unique_ptr<Db> db = shop.fresh.connectAgain();
                start.arrive_and_wait();
                for (int r = 0; r < rounds; ++r) {
                    try {
                        const QString number = t == 0 ? pairs.at(r).first : pairs.at(r).second;
                        retryConflicts(*db, [&] {
                            WalkInReturn ret(*db, true);
                            ret.book(ret.byGoodsNumber(number, false, day), "张三");
                        });
                    } catch (const std::exception &e) {
                        std::lock_guard guard(lock);
                        errors << QString::fromUtf8(e.what());
                    }
                }
            });
        }
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(errors, QStringList());

        Db &db = shop.db();
        // Each held copy has exactly one held reservation, and each held reservation one copy.
        QCOMPARE(db.scalar(R"(select count(*) from "租赁商品" c where c."状态" = '预留' and
                              (select count(*) from "会员预约" r where r."mainid" = c."id" and r."状态" = '预留') <> 1)")
                     .toInt(),
                 0);
        QCOMPARE(db.scalar(R"(select count(*) from "会员预约" r where r."状态" = '预留' and not exists
                              (select 1 from "租赁商品" c where c."id" = r."mainid" and c."状态" = '预留'))")
                     .toInt(),
                 0);
        QCOMPARE(db.scalar(R"(select count(distinct "mainid") from "会员预约" where "状态" = '预留')").toInt(),
                 db.scalar(R"(select count(*) from "会员预约" where "状态" = '预留')").toInt());
        for (int r = 0; r < rounds; ++r) {
            const QString title = QStringLiteral("片%1").arg(r);
            const QString states = [&] {
                QStringList s;
                for (const QVariantMap &row : db.rows(R"(select "状态" from "会员预约" where "商品名称" = ? order by "id")", {title}))
                    s << row.value("状态").toString();
                return s.join(',');
            }();
            QCOMPARE(states, r % 2 ? QStringLiteral("预留") : QStringLiteral("预留,预留,等待"));
            QCOMPARE(db.scalar(R"(select count(*) from "租赁商品" where "商品名称" = ? and "状态" = '待租')", {title}).toInt(),
                     r % 2 ? 1 : 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestReservations)
#include "tst_reservations.moc"
