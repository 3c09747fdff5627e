// The sale engine: line prices by each pricing mode with the rounding to four decimals and to a
// whole yuan (both half to even), the refusals of quantities and rates, a member booking's rows
// and balances, a booking refused halfway leaving nothing, and two counters selling the last
// item at once.

#include "SaleShop.h"
#include "TestDb.h"
#include "core/Clock.h"
#include "core/OperationLog.h"
#include "sales/MemberSale.h"
#include "sales/RetailSale.h"

#include <QTest>
#include <atomic>
#include <thread>
#include "Namespaces.h"

using namespace sales;
using namespace saleshop;
using countershop::refusalOf;

Q_DECLARE_METATYPE(SalePriceRule::Rule)

namespace {

Money m(const char *text)
{
    return Money::parse(QString::fromUtf8(text)).value();
}

struct Shop {
    explicit Shop(const QString &engine) : fresh(engine), clock(QDateTime(QDate(2024, 5, 10), QTime(10, 30, 15)))
    {
        Schema::create(db());
        countershop::fillTerms(db());
        countershop::addMember(db(), "1001", "100");
    }
    Db &db() { return fresh.db(); }
    testdb::Fresh fresh;
    PinnedClock clock;
};

SaleBasket retailBasket(Db &db, const QList<QPair<int, int>> &idAndQuantity)
{
    SaleBasket basket;
    for (const auto &[id, q] : idAndQuantity)
        basket.insert(SaleGoods::retailLine(SaleGoods::article(db, id), Money::fromYuan(1), q, false));
    return basket;
}

} // namespace

class TestSaleEngine : public QObject {
    Q_OBJECT

private slots:
    // rule "retail" prices a walk-in line at the rate in column d.
    void linePrices_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("memberPrice");
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("saleDiscount");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<bool>("round");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("total");
        QTest::newRow("list x discount") << "cusZhekou" << "20" << "0" << "0.8" << "1" << 3 << false << "16" << "48";
        QTest::newRow("half to even at four decimals") << "cusZhekou" << "19.99" << "0" << "0.875" << "1" << 2 << false
                                                       << "17.4912" << "34.9824";
        QTest::newRow("each product rounded, total whole yuan")
            << "lingZhekou" << "20" << "0" << "0.9" << "0.85" << 1 << true << "15.3" << "15";
        QTest::newRow("two roundings in a row") << "lingZhekou" << "19.99" << "0" << "0.875" << "0.85" << 1 << false
                                                << "14.8675" << "14.8675";
        QTest::newRow("member price") << "cusPrice" << "20" << "18.5" << "0.8" << "0.5" << 2 << false << "18.5" << "37";
        QTest::newRow("12.5 rounds to 12") << "cusPrice" << "20" << "12.5" << "1" << "1" << 1 << true << "12.5" << "12";
        QTest::newRow("13.5 rounds to 14") << "cusPrice" << "20" << "13.5" << "1" << "1" << 1 << true << "13.5" << "14";
        QTest::newRow("retail changed discount") << "retail" << "25" << "0" << "0.8" << "1" << 2 << false << "20" << "40";
        QTest::newRow("retail four decimals") << "retail" << "19.99" << "0" << "0.875" << "1" << 2 << false << "17.4912"
                                              << "34.9824";
        QTest::newRow("retail 9.405 rounds to 9") << "retail" << "9.9" << "0" << "0.95" << "1" << 1 << true << "9.405"
                                                  << "9";
        QTest::newRow("retail 12.5 rounds to 12") << "retail" << "5" << "0" << "0.5" << "1" << 5 << true << "2.5" << "12";
        QTest::newRow("retail half ten-thousandth to even") << "retail" << "0.0003" << "0" << "0.5" << "1" << 1 << false
                                                            << "0.0002" << "0.0002";
    }
    void linePrices()
    {
        QFETCH(QString, rule);
        QFETCH(QString, list);
        QFETCH(QString, memberPrice);
        QFETCH(QString, d);
        QFETCH(QString, saleDiscount);
        QFETCH(int, quantity);
        QFETCH(bool, round);
        Article a;
        a.id = 7;
        a.number = "S1";
        a.stock = 10;
        a.listPrice = *Money::parse(list);
        a.memberPrice = *Money::parse(memberPrice);
        a.saleDiscount = *Money::parse(saleDiscount);
        const Money factor = *Money::parse(d);
        SaleLine line;
        if (rule == "retail") {
            line = SaleGoods::retailLine(a, factor, quantity, round);
        } else {
            const auto r = rule == "cusPrice"    ? SalePriceRule::Rule::MemberPrice
                           : rule == "cusZhekou" ? SalePriceRule::Rule::ListTimesDiscount
                                                 : SalePriceRule::Rule::ListTimesSaleAndMemberDiscount;
            line = SaleGoods::memberLine(a, r, factor, quantity, round);
            QCOMPARE(line.memberDiscount, factor);
            QCOMPARE(line.discount, a.saleDiscount);
        }
        QTEST(line.unitPrice.plainText(), "unit");
        QTEST(line.total.plainText(), "total");
    }

    void wholeYuan_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rounded");
        for (auto [a, r] : {std::pair{"0.5", "0"}, {"1.5", "2"}, {"2.5", "2"}, {"2.5001", "3"}, {"2.4999", "2"},
                            {"-2.5", "-2"}, {"-3.5", "-4"}, {"48", "48"}})
            QTest::newRow(a) << QString(a) << QString(r);
    }
    void wholeYuan()
    {
        QFETCH(QString, amount);
        QTEST(Pricing::wholeYuan(*Money::parse(amount)).plainText(), "rounded");
    }

    void badEntries_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("quantity empty") << "quantity" << " " << "W[提示]:输入数量！";
        QTest::newRow("quantity text") << "quantity" << "abc" << "E:'abc'不是有效的数值！";
        QTest::newRow("quantity fraction") << "quantity" << "1.5" << "E:'1.5'不是有效的数值！";
        QTest::newRow("quantity zero") << "quantity" << "0" << "E:销售数量必须大于0！";
        QTest::newRow("quantity negative") << "quantity" << "-2" << "E:销售数量必须大于0！";
        QTest::newRow("quantity above stock") << "quantity" << "4" << "E:该商品库存量为3,少与要销售的数量！";
        QTest::newRow("quantity all of the stock") << "quantity" << "3" << "";
        QTest::newRow("rate text") << "rate" << "九折" << "E:'九折'不是有效的数值！";
        QTest::newRow("rate zero") << "rate" << "0" << "E:折扣必须大于0且不能大于1！";
        QTest::newRow("rate above 1") << "rate" << "1.01" << "E:折扣必须大于0且不能大于1！";
        QTest::newRow("rate negative") << "rate" << "-0.5" << "E:折扣必须大于0且不能大于1！";
        QTest::newRow("rate 1") << "rate" << "1" << "";
    }
    void badEntries()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QString focus;
        const QString refusal = refusalOf(
            [&] {
                if (field == "rate") {
                    SaleGoods::rate(text, "Edit8");
                } else {
                    SaleGoods::checkStock(3, SaleGoods::quantity(text, "Edit6"), "Edit6");
                }
            },
            &focus);
        QTEST(refusal, "refusal");
        if (!refusal.isEmpty())
            QCOMPARE(focus, field == "rate" ? QString("Edit8") : QString("Edit6"));
    }

    // A relative stock step stays within the 32-bit column on both engines; a step that would
    // leave it changes nothing.
    void stockSteps_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<int>("result");
        QTest::addColumn<qint64>("after");
        using sales::SaleGoods::StockStep;
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) { return &QTest::newRow(qPrintable(e + ": " + name)); };
            *row("up to the top") << e << qint64(2147483000) << qint64(647) << int(StockStep::Done) << qint64(2147483647);
            *row("past the top") << e << qint64(2147483000) << qint64(648) << int(StockStep::OutOfRange) << qint64(2147483000);
            *row("down to the bottom") << e << qint64(-2147483000) << qint64(-648) << int(StockStep::Done)
                                        << qint64(-2147483648LL);
            *row("past the bottom") << e << qint64(-2147483000) << qint64(-649) << int(StockStep::OutOfRange)
                                     << qint64(-2147483000);
        }
    }
    void stockSteps()
    {
        QFETCH(QString, engine);
        QFETCH(qint64, from);
        QFETCH(qint64, step);
        QFETCH(int, result);
        QFETCH(qint64, after);
        Shop shop(engine);
        const int a = addArticle(shop.db(), "A1", "大话西游", "影碟", 0, "20");
        shop.db().exec(R"(update "销售商品" set "库存总量" = ? where "id" = ?)", {from, a});
        QCOMPARE(int(sales::SaleGoods::addStock(shop.db(), a, step)), result);
        QCOMPARE(shop.db().scalar(R"(select "库存总量" from "销售商品" where "id" = ?)", {a}).toLongLong(), after);
        QCOMPARE(int(sales::SaleGoods::addStock(shop.db(), a + 1000, 1)), int(sales::SaleGoods::StockStep::Gone));
    }

    void lookups_data() { testdb::addEngineRows(); }
    void lookups()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = addArticle(shop.db(), "A1", "大话西游", "影碟", 3, "20", "1", "0", "DHXY");
        const int b = addArticle(shop.db(), "A10", "大话西游二", "影碟", 3, "20", "1", "0", "DHXYE");
        QCOMPARE(SaleGoods::find(shop.db(), GoodsWay::ByNumber, " A1 "), QList<int>{a}); // whole number only
        QCOMPARE(SaleGoods::find(shop.db(), GoodsWay::ByNameCode, "dhxy"), (QList<int>{a, b}));
        QCOMPARE(SaleGoods::find(shop.db(), GoodsWay::ByNameCode, "XYE"), QList<int>{b});
        QCOMPARE(SaleGoods::find(shop.db(), GoodsWay::ByNumber, "A2"), QList<int>());
        QCOMPARE(SaleGoods::find(shop.db(), GoodsWay::ByNumber, "  "), QList<int>());
        QString sql;
        QVariantList params;
        SaleGoods::choiceQuery(shop.db(), GoodsWay::ByNameCode, "dhxy", &sql, &params);
        QCOMPARE(shop.db().rows(sql, params).size(), 2);

        MemberSale sale(shop.db());
        QCOMPARE(sale.memberDiscount("普通", "影碟"), Money::fromYuan(1));
        setMemberDiscount(shop.db(), "普通", "影碟", "0.85");
        QCOMPARE(sale.memberDiscount("普通", "影碟"), m("0.85"));
        QCOMPARE(sale.memberDiscount("普通", "无此类型"), Money::fromYuan(1));
        QCOMPARE(refusalOf([&] { sale.findMember("9999"); }), QString("E:没有找到该会员！请检查会员卡号是否输入正确！"));
    }

    void memberBooking_data() { testdb::addEngineRows(); }
    void memberBooking()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        Db &db = shop.db();
        const int a = addArticle(db, "A1", "大话西游", "影碟", 5, "19.99");
        const int b = addArticle(db, "B1", "红楼梦", "图书", 2, "40");
        db.exec(R"(insert into "会员升级" ("升级前类型", "升级后类型", "金额标准") values ('普通', '贵宾', 60))");
        MemberSale sale(db);
        const members::Member member = sale.findMember("1001");
        SaleBasket basket;
        basket.insert(SaleGoods::memberLine(SaleGoods::article(db, b), SalePriceRule::Rule::ListTimesDiscount, m("0.8"), 2, false));
        basket.insert(SaleGoods::memberLine(SaleGoods::article(db, a), SalePriceRule::Rule::ListTimesDiscount, m("0.875"), 1, false));
        QCOMPARE(basket.total(), m("81.4912")); // 64 + 17.4912
        const MemberSaleResult result = sale.book(member, basket, counter::PayChoice::Card, 10, "张三");
        QCOMPARE(result.pointsEarned, 8);
        QCOMPARE(result.upgradedTo, std::optional<QString>("贵宾"));

        QCOMPARE(stockOf(db, a), 4);
        QCOMPARE(stockOf(db, b), 0);
        const auto rows = db.rows(R"(select * from "会员销售" order by "id")");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("商品编号").toString(), QString("A1")); // list order
        QCOMPARE(Money::fromVariant(rows[0].value("会员价")), m("17.4912"));
        QCOMPARE(Money::fromVariant(rows[0].value("会员折扣")), m("0.875"));
        QCOMPARE(Money::fromVariant(rows[1].value("合计")), m("64"));
        QCOMPARE(rows[1].value("数量").toInt(), 2);
        QCOMPARE(rows[1].value("mainid").toInt(), b);
        QCOMPARE(rows[1].value("付款方式").toString(), QString("卡内扣除"));
        QCOMPARE(rows[1].value("销售日期").toDate(), QDate(2024, 5, 10));
        const auto mem = db.row(R"(select * from "会员管理" where "会员卡号" = '1001')");
        QCOMPARE(Money::fromVariant(mem->value("卡内金额")), m("18.5088"));
        QCOMPARE(mem->value("会员积分").toInt(), 8);
        QCOMPARE(mem->value("会员类型").toString(), QString("贵宾"));
        QCOMPARE(db.scalar(R"(select "操作内容" from "考勤日志")").toString(), QString("会员销售"));
    }

    // The member is checked again when the sale is booked: a card returned, reported lost or
    // run below its minimum since the lookup gets no sale and nothing is written; a card that
    // became a package card still buys.
    void bookingRechecksMember_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            row("card returned") << "returned" << "E:没有找到该会员！请检查会员卡号是否输入正确！";
            row("card reported lost") << "lost" << "E:1001卡号已经挂失，不能操作！";
            row("balance below minimum") << "charged" << "W:会员卡内金额低于最低限额，请充值！";
            row("package member") << "package" << "";
        }
    }
    void bookingRechecksMember()
    {
        QFETCH(QString, engine);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        Shop shop(engine);
        Db &db = shop.db();
        const int a = addArticle(db, "A1", "甲", "影碟", 5, "10");
        MemberSale sale(db);
        const members::Member member = sale.findMember("1001");
        SaleBasket basket;
        basket.insert(SaleGoods::memberLine(SaleGoods::article(db, a), SalePriceRule::Rule::ListTimesDiscount, m("1"), 1, false));
        if (change == "returned")
            db.exec(R"(delete from "会员管理" where "会员卡号" = '1001')");
        if (change == "lost")
            db.exec(R"(update "会员管理" set "状态" = '挂失' where "会员卡号" = '1001')");
        if (change == "charged")
            db.exec(R"(update "会员管理" set "卡内金额" = ? where "会员卡号" = '1001')", {money("9.99")});
        if (change == "package")
            db.exec(R"(insert into "包月会员" ("会员卡号") values ('1001'))");
        const QStringList before = snapshot(db);
        QCOMPARE(refusalOf([&] { sale.book(member, basket, counter::PayChoice::Card, 10, "张三"); }), refusal);
        QVERIFY(!db.inTransaction());
        if (refusal.isEmpty())
            QCOMPARE(stockOf(db, a), 4);
        else
            QCOMPARE(snapshot(db), before);
    }

    // The second line's article was sold out meanwhile: nothing of the sale stays.
    void refusedHalfwayLeavesNothing_data() { testdb::addEngineRows(); }
    void refusedHalfwayLeavesNothing()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        Db &db = shop.db();
        const int a = addArticle(db, "A1", "甲", "影碟", 5, "10");
        const int b = addArticle(db, "B1", "乙", "影碟", 2, "10");
        const SaleBasket basket = retailBasket(db, {{a, 1}, {b, 2}});
        db.exec(R"(update "销售商品" set "库存总量" = 1 where "id" = ?)", {b});
        const QStringList before = snapshot(db);
        QCOMPARE(refusalOf([&] { RetailSale::book(db, basket, "张三"); }),
                 QString("E:商品【B1，乙】库存量不足，本次销售没有保存！"));
        QCOMPARE(refusalOf([&] {
                     MemberSale(db).book(MemberSale(db).findMember("1001"), basket, counter::PayChoice::Card, 10, "张三");
                 }),
                 QString("E:商品【B1，乙】库存量不足，本次销售没有保存！"));
        QCOMPARE(snapshot(db), before);
    }

    // Two counters sell the last item at once: one wins, the other is refused, the stock is 0.
    void twoCountersLastItem_data() { testdb::addEngineRows(); }
    void twoCountersLastItem()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = addArticle(shop.db(), "A1", "最后一张", "影碟", 1, "10");
        const SaleBasket basket = retailBasket(shop.db(), {{a, 1}});
        const members::Member member = MemberSale(shop.db()).findMember("1001");

        std::atomic<int> secondState{0}; // 1 started, 2 booked, 3 refused, 4 other error
        QString secondMessage;
        {
            Transaction outer(shop.db());
            RetailSale::book(shop.db(), basket, "一号");
            std::thread other([&] {
                std::unique_ptr<Db> db = shop.fresh.connectAgain();
                secondState = 1;
                try {
                    MemberSale(*db).book(member, basket, counter::PayChoice::Card, 10, "二号");
                    secondState = 2;
                } catch (const Refusal &r) {
                    secondMessage = r.message();
                    secondState = 3;
                } catch (const DbError &e) {
                    secondMessage = e.message();
                    secondState = 4;
                }
            });
            // The second counter reaches the article while the first still holds it.
            QTRY_VERIFY(secondState >= 1);
            QTest::qWait(200);
            outer.commit();
            other.join();
        }
        QCOMPARE(secondMessage, QString("商品【A1，最后一张】库存量不足，本次销售没有保存！"));
        QCOMPARE(int(secondState), 3);
        QCOMPARE(stockOf(shop.db(), a), 0);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "顾客零售")").toInt(), 1);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "会员销售")").toInt(), 0);
        QCOMPARE(Money::fromVariant(shop.db().scalar(R"(select "卡内金额" from "会员管理" where "会员卡号" = '1001')")),
                 m("100"));
        QCOMPARE(shop.db().scalar(R"(select count(*) from "考勤日志")").toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSaleEngine)
#include "tst_saleengine.moc"
