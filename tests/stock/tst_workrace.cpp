// Counters racing on PostgreSQL (SQLite serves one counter and holds the whole file per
// booking): one operator's work lines added and booked on several counters at once, each line
// booked once or still waiting; purchases racing sales of the same goods, no deadlock reaching
// the counter.

#include "StockShop.h"
#include "TestDb.h"
#include "core/Db.h"
#include "core/OperatorSession.h"
#include "core/Schema.h"
#include "sales/RetailSale.h"
#include "sales/SaleEngine.h"
#include "stock/Purchasing.h"
#include "wholesale/WholesaleCounter.h"

#include <QMap>
#include <QTest>
#include <latch>
#include <mutex>
#include <thread>
#include "Namespaces.h"

using namespace stock;
using namespace stockshop;

namespace {

const int goodsCount = 4;
const int initialStock = 1000000;

enum class Kind { Purchase, PurchaseReturn, Wholesale };

// Four goods whose numbers run against their ids, so that goods-number order and id order
// are opposite.
QMap<int, QString> addFourGoods(Db &db)
{
    QMap<int, QString> goods;
    for (int i = 0; i < goodsCount; ++i) {
        const QString number = QStringLiteral("G%1").arg(goodsCount - i);
        goods.insert(addGoods(db, number, number, number, initialStock, "6"), number);
    }
    return goods;
}

// What the counters of one kind add, book and leave behind.
struct Counter {
    Kind kind;
    OperatorSession session;

    void add(Db &db, int goodsId, int quantity) const
    {
        if (kind == Kind::Wholesale)
            wholesale::WholesaleCounter(db, session).addLine(goodsId, QString::number(quantity));
        else
            Purchasing(db, session, direction()).addLine(goodsId, QString::number(quantity), "6", "s");
    }
    void book(Db &db) const
    {
        if (kind == Kind::Wholesale)
            wholesale::WholesaleCounter(db, session).book("甲商行", true);
        else
            Purchasing(db, session, direction()).book();
    }
    Direction direction() const { return kind == Kind::PurchaseReturn ? Direction::Return : Direction::Purchase; }
    int stockSign() const { return kind == Kind::Purchase ? 1 : -1; }
    // Quantity and goods number of the booked rows and of the lines still waiting.
    QVector<QVariantMap> booked(Db &db) const
    {
        if (kind == Kind::Wholesale)
            return db.rows(R"(select b."数量" as q, g."商品编号" as n from "批发销售" b join "销售商品" g on g."id" = b."mainid")");
        const DirectionNames &n = names(direction());
        return db.rows(QStringLiteral("select %1 as q, \"商品编号\" as n from %2")
                           .arg(Dialect::quote(n.quantity), Dialect::quote(n.bookTable)));
    }
    QVector<QVariantMap> waiting(Db &db) const
    {
        if (kind == Kind::Wholesale)
            return db.rows(R"(select "数量" as q, "商品编号" as n from "临时批发")");
        const DirectionNames &n = names(direction());
        return db.rows(QStringLiteral("select %1 as q, \"商品编号\" as n from %2")
                           .arg(Dialect::quote(n.quantity), Dialect::quote(n.workTable)));
    }
};

// What reached the counters: database errors by message, and refusals.
struct Outcome {
    std::mutex lock;
    QStringList errors;
    int refusals = 0;
    void error(const QString &message)
    {
        std::lock_guard guard(lock);
        errors << message;
    }
};

QString postgresOrSkip()
{
    return testdb::engines().contains(QStringLiteral("postgres")) ? QStringLiteral("postgres") : QString();
}

} // namespace

class TestWorkRace : public QObject {
    Q_OBJECT

private slots:
    // Counters of one operator each add lines (every quantity used once, so that a line is
    // known by it) and book, all at once: every line added is booked exactly once or still
    // waiting, and each goods' stock moved by exactly its booked rows.
    void oneOperatorManyCounters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("counters");
        QTest::newRow("purchase, two counters") << int(Kind::Purchase) << 2;
        QTest::newRow("purchase, four counters") << int(Kind::Purchase) << 4;
        QTest::newRow("purchase return, four counters") << int(Kind::PurchaseReturn) << 4;
        QTest::newRow("wholesale, four counters") << int(Kind::Wholesale) << 4;
    }
    void oneOperatorManyCounters()
    {
        const QString engine = postgresOrSkip();
        if (engine.isEmpty())
            QSKIP("PostgreSQL only: a SQLite booking holds the whole file");
        QFETCH(int, kind);
        QFETCH(int, counters);
        testdb::Fresh fresh(engine);
        Schema::create(fresh.db());
        const QMap<int, QString> goods = addFourGoods(fresh.db());
        const QList<int> ids = goods.keys();
        Counter counter{Kind(kind), {}};
        counter.session.operatorName = QStringLiteral("张三");

        const int rounds = 100 / counters;
        Outcome outcome;
        std::latch start(counters);
        std::vector<std::thread> threads;
        for (int t = 0; t < counters; ++t) {
            threads.emplace_back([&, t] {
                std::unique_ptr<Db> db = fresh.connectAgain();
                start.arrive_and_wait();
                for (int r = 0; r < rounds; ++r) {
                    try {
                        for (int l = 0; l < 2; ++l)
                            counter.add(*db, ids.at((t + r + l) % goodsCount), (t * rounds + r) * 2 + l + 1);
                        counter.book(*db);
                    } catch (const Refusal &) {
                        std::lock_guard guard(outcome.lock);
                        ++outcome.refusals;
                    } catch (const DbError &e) {
                        outcome.error(e.message());
                    }
                }
            });
        }
        for (std::thread &t : threads)
            t.join();

        // Each quantity 1..lines once: booked or waiting, never both, never twice, never gone.
        const int lines = counters * rounds * 2;
        QMap<int, int> seen;
        QMap<QString, qint64> bookedByGoods;
        for (const QVariantMap &row : counter.booked(fresh.db())) {
            ++seen[row.value("q").toInt()];
            bookedByGoods[row.value("n").toString()] += row.value("q").toLongLong();
        }
        for (const QVariantMap &row : counter.waiting(fresh.db()))
            ++seen[row.value("q").toInt()];
        int lost = 0;
        int twice = 0;
        for (int q = 1; q <= lines; ++q) {
            lost += seen.value(q) == 0;
            twice += seen.value(q) > 1;
        }
        QCOMPARE(outcome.errors, QStringList());
        QCOMPARE(lost, 0);
        QCOMPARE(twice, 0);
        QCOMPARE(seen.size(), lines);
        for (auto g = goods.begin(); g != goods.end(); ++g)
            QCOMPARE(stockOf(fresh.db(), g.key()) - initialStock, counter.stockSign() * bookedByGoods.value(g.value()));
    }

    // Purchases of all four goods (taken in id order) race sales of the same goods (whose
    // lines run in goods-number order) on four counters: no deadlock reaches a counter, and the
    // stock is what was bought less what was sold.
    void purchasesRaceSales()
    {
        const QString engine = postgresOrSkip();
        if (engine.isEmpty())
            QSKIP("PostgreSQL only: a SQLite booking holds the whole file");
        testdb::Fresh fresh(engine);
        Schema::create(fresh.db());
        const QMap<int, QString> goods = addFourGoods(fresh.db());
        const int rounds = 30;
        Outcome outcome;
        std::latch start(4);
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t) {
            threads.emplace_back([&, t] {
                OperatorSession session;
                session.operatorName = QStringLiteral("采购%1").arg(t);
                std::unique_ptr<Db> db = fresh.connectAgain();
                start.arrive_and_wait();
                for (int r = 0; r < rounds; ++r) {
                    try {
                        Purchasing p(*db, session, Direction::Purchase);
                        for (auto g = goods.begin(); g != goods.end(); ++g)
                            p.addLine(g.key(), "2", "6", "s");
                        p.book();
                    } catch (const DbError &e) {
                        outcome.error(e.message());
                    }
                }
            });
            threads.emplace_back([&] {
                sales::SaleBasket basket;
                for (auto g = goods.begin(); g != goods.end(); ++g) {
                    sales::SaleLine line;
                    line.goodsId = g.key();
                    line.goodsNumber = g.value();
                    line.goodsName = g.value();
                    line.quantity = 1;
                    basket.insert(line);
                }
                std::unique_ptr<Db> db = fresh.connectAgain();
                start.arrive_and_wait();
                for (int r = 0; r < rounds; ++r) {
                    try {
                        // As a sale counter books it.
                        retryConflicts(*db, [&] { sales::RetailSale::book(*db, basket, QStringLiteral("收银")); });
                    } catch (const DbError &e) {
                        outcome.error(e.message());
                    }
                }
            });
        }
        for (std::thread &t : threads)
            t.join();

        QCOMPARE(outcome.errors, QStringList());
        for (auto g = goods.begin(); g != goods.end(); ++g)
            QCOMPARE(stockOf(fresh.db(), g.key()), initialStock + 2 * 2 * rounds - 2 * rounds);
    }
};

QTEST_GUILESS_MAIN(TestWorkRace)
#include "tst_workrace.moc"
