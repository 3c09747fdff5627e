// Purchasing and purchase returns: the lines an operator collects, their refusals, the booking
// into the book and the stock on both engines and in both directions, one operator's lines
// kept apart from another's, a booking failing halfway, a second booking of the same lines,
// the goods search and the booked lists.

#include "StockShop.h"
#include "TestDb.h"
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "core/Schema.h"
#include "stock/Purchasing.h"

#include <QTest>
#include "Namespaces.h"

using namespace stock;
using namespace stockshop;

namespace {

const QDate today(2024, 6, 3);

// Goods A1 (stock 10, bought at 6) and B1 (stock 5, bought at 12, initials HLM); operator 张三.
struct Shop {
    explicit Shop(const QString &engine) : fresh(engine), clock(QDateTime(today, QTime(9, 30)))
    {
        Schema::create(db());
        a = addGoods(db(), "A1", "大话西游", "DHXY", 10, "6");
        b = addGoods(db(), "B1", "红楼梦", "HLM", 5, "12");
        session.operatorName = "张三";
    }
    Db &db() { return fresh.db(); }
    QStringList state(Direction d)
    {
        return snapshot(db(), {"销售商品", names(d).workTable, names(d).bookTable, "考勤日志"});
    }
    testdb::Fresh fresh;
    PinnedClock clock;
    OperatorSession session;
    int a = 0;
    int b = 0;
};

QStringList fieldsOf(const QVariantMap &row, const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields) {
        const QVariant v = row.value(f);
        const bool amount = f.contains("价格") || f.contains("金额") || f == "定价" || f == "会员售价" || f.contains("折扣");
        out << (amount ? Money::fromVariant(v).plainText() : v.toString());
    }
    return out;
}

} // namespace

class TestPurchasing : public QObject {
    Q_OBJECT

private slots:
    // Three lines (two of A1, a negative one of B1) are booked: the book rows carry every
    // column of the lines but kcid, each item's stock moves by the sum of its lines in the
    // direction's sense, prices and stock value stay, the lines are gone and the log says so.
    // Another operator's lines stay untouched throughout.
    void bookMovesStockAndWritesRows_data() { addDirectionRows(); }
    void bookMovesStockAndWritesRows()
    {
        QFETCH(QString, engine);
        QFETCH(int, direction);
        const Direction d = Direction(direction);
        const DirectionNames &n = names(d);
        Shop shop(engine);
        Purchasing p(shop.db(), shop.session, d);
        OperatorSession other;
        other.operatorName = "李四";
        Purchasing theirs(shop.db(), other, d);
        theirs.addLine(shop.a, "7", "5", "别家");

        p.addLine(shop.a, "3", "6.5", "新华书店");
        p.addLine(shop.a, " 2 ", "6.5", "新华书店"); // booked in goods number order, then by the columns
        p.addLine(shop.b, "-1", "0.3333", "");
        QCOMPARE(p.lineCount(), 3);
        QCOMPARE(theirs.lineCount(), 1);
        QCOMPARE(shop.db().rows(p.linesQuery().orderedSql(), p.linesQuery().params).size(), 3);

        p.book();

        const int sign = n.stockSign;
        QCOMPARE(stockOf(shop.db(), shop.a), 10 + sign * 5);
        QCOMPARE(stockOf(shop.db(), shop.b), 5 - sign * 1);
        const auto goods = shop.db().rows(R"(select "采购价格", "销售价格", "总金额" from "销售商品" order by "id")");
        for (const QVariantMap &g : goods)
            QCOMPARE(Money::fromVariant(g.value("总金额")), yuan("100"));
        QCOMPARE(Money::fromVariant(goods[0].value("采购价格")), yuan("6"));

        const QStringList fields{"商品编号", "商品名称", "商品类型", n.quantity, n.price, n.amount, "定价", n.date,
                                 "供货商",  "操作员",   "进货折扣", "会员售价", "销售折扣", "批发折扣"};
        const auto rows =
            shop.db().rows(QString("select * from %1 order by \"id\"").arg(Dialect::quote(n.bookTable)));
        QCOMPARE(rows.size(), 3);
        QVERIFY(!rows[0].contains("kcid"));
        QCOMPARE(fieldsOf(rows[0], fields), QStringList({"A1", "大话西游", "图书", "2", "6.5", "13", "20", "2024-06-03",
                                                        "新华书店", "张三", "0.8", "18", "0.95", "0.7"}));
        QCOMPARE(fieldsOf(rows[1], fields).mid(3, 3), QStringList({"3", "6.5", "19.5"}));
        QCOMPARE(fieldsOf(rows[2], fields).mid(0, 6), QStringList({"B1", "红楼梦", "图书", "-1", "0.3333", "-0.3333"}));

        QCOMPARE(p.lineCount(), 0);
        QCOMPARE(theirs.lineCount(), 1);
        QCOMPARE(shop.db().scalar(R"(select "操作内容" from "考勤日志")").toString(), n.logText);
        QCOMPARE(shop.db().scalar(R"(select "操作员" from "考勤日志")").toString(), QStringLiteral("张三"));

        // A second booking finds nothing to book.
        QCOMPARE(refusalOf([&] { p.book(); }), "W:" + n.noLines);
        QCOMPARE(count(shop.db(), "考勤日志"), 1);
    }

    // Wrong input is refused with the direction's message, names the field and adds nothing.
    void addRefusals_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        const auto P = int(Direction::Purchase);
        const auto R = int(Direction::Return);
        QTest::newRow("nothing found") << P << false << "1" << "5" << "请查找要进货的商品！" << "Edit3";
        QTest::newRow("return: nothing found") << R << false << "1" << "5" << "请查找要退货的商品！" << "Edit3";
        QTest::newRow("quantity a decimal") << P << true << "1.5" << "5" << "进货数量输入错误！" << "Edit1";
        QTest::newRow("quantity empty") << P << true << "" << "5" << "进货数量输入错误！" << "Edit1";
        QTest::newRow("return: quantity text") << R << true << "abc" << "5" << "退货数量输入错误！" << "Edit1";
        QTest::newRow("price text") << P << true << "2" << "abc" << "进货价格输入错误！" << "Edit2";
        QTest::newRow("price empty") << P << true << "2" << "" << "进货价格输入错误！" << "Edit2";
        QTest::newRow("return: price text") << R << true << "2" << "1,5" << "退货价格输入错误！" << "Edit2";
        QTest::newRow("quantity beyond its column") << P << true << "2147483648" << "5" << "进货数量输入错误！" << "Edit1";
    }
    void addRefusals()
    {
        QFETCH(int, direction);
        QFETCH(bool, found);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QFETCH(QString, field);
        Shop shop("sqlite");
        Purchasing p(shop.db(), shop.session, Direction(direction));
        QString named;
        QCOMPARE(refusalOf([&] { p.addLine(found ? QVariant(shop.a) : QVariant(), quantity, price, "s"); }, &named),
                 "W:" + message);
        QCOMPARE(named, field);
        QCOMPARE(p.lineCount(), 0);
    }

    // A purchase that would take the stock beyond its column is refused on both engines and
    // leaves stock, book and lines as they were; one that stays within it books.
    void stockWithinItsColumn_data() { testdb::addEngineRows(); }
    void stockWithinItsColumn()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.db().exec(R"(update "销售商品" set "库存总量" = 2147483000 where "id" = ?)", {shop.a});
        Purchasing p(shop.db(), shop.session, Direction::Purchase);
        p.addLine(shop.a, "1000", "5", "s");
        QCOMPARE(refusalOf([&] { p.book(); }), "W:商品【A1】的库存数量将超出能够保存的范围，本次没有保存！");
        QCOMPARE(shop.db().scalar(R"(select "库存总量" from "销售商品" where "id" = ?)", {shop.a}).toLongLong(), 2147483000);
        QCOMPARE(p.lineCount(), 1);
        p.removeAll();
        p.addLine(shop.a, "647", "5", "s");
        p.book();
        QCOMPARE(shop.db().scalar(R"(select "库存总量" from "销售商品" where "id" = ?)", {shop.a}).toLongLong(), 2147483647);
    }

    // A booking that fails halfway (a line's goods deleted meanwhile, after the first item's
    // stock changed; the log failing after everything else) leaves stock, book and lines as
    // they were; the retry then books once.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("failure");
        for (const QString &e : testdb::engines())
            for (int d : {int(Direction::Purchase), int(Direction::Return)}) {
                const QString name = e + (d == int(Direction::Purchase) ? ": purchase, " : ": return, ");
                QTest::newRow(qPrintable(name + "second goods gone")) << e << d << "gone";
                QTest::newRow(qPrintable(name + "log table fails")) << e << d << "考勤日志";
                QTest::newRow(qPrintable(name + "book table fails")) << e << d << "book";
            }
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, engine);
        QFETCH(int, direction);
        QFETCH(QString, failure);
        const Direction d = Direction(direction);
        Shop shop(engine);
        Purchasing p(shop.db(), shop.session, d);
        p.addLine(shop.a, "3", "6", "s");
        p.addLine(shop.b, "4", "12", "s");
        if (failure == "gone") {
            shop.db().exec(R"(delete from "销售商品" where "id" = ?)", {shop.b});
            const QStringList before = shop.state(d);
            QCOMPARE(refusalOf([&] { p.book(); }), "W:" + Purchasing::goodsGoneMessage("B1"));
            QCOMPARE(shop.state(d), before);
            return;
        }
        const QStringList before = shop.state(d);
        {
            BrokenTable broken(shop.db(), failure == "book" ? names(d).bookTable : failure);
            QVERIFY_THROWS_EXCEPTION(DbError, p.book());
        }
        QCOMPARE(shop.state(d), before);
        p.book();
        QCOMPARE(stockOf(shop.db(), shop.a), 10 + names(d).stockSign * 3);
        QCOMPARE(count(shop.db(), names(d).bookTable.toUtf8().constData()), 2);
    }

    // The same operator books the same lines on two counters at once: the second waits for
    // the first and finds nothing left to book.
    void twoCountersOneSet_data() { addDirectionRows(); }
    void twoCountersOneSet()
    {
        QFETCH(QString, engine);
        QFETCH(int, direction);
        const Direction d = Direction(direction);
        Shop shop(engine);
        Purchasing(shop.db(), shop.session, d).addLine(shop.a, "3", "6", "s");
        const QString second = secondCounter(
            shop.db(), [&] { return shop.fresh.connectAgain(); },
            [&](Db &db) { Purchasing(db, shop.session, d).book(); },
            [&](Db &db) { Purchasing(db, shop.session, d).book(); });
        QCOMPARE(second, "W:" + names(d).noLines);
        QCOMPARE(stockOf(shop.db(), shop.a), 10 + names(d).stockSign * 3);
        QCOMPARE(count(shop.db(), names(d).bookTable.toUtf8().constData()), 1);
    }

    // Delete one takes one of two identical lines; delete all takes only the operator's own.
    void removeLines()
    {
        Shop shop("sqlite");
        Purchasing p(shop.db(), shop.session, Direction::Purchase);
        OperatorSession other;
        other.operatorName = "李四";
        Purchasing theirs(shop.db(), other, Direction::Purchase);
        p.addLine(shop.a, "1", "6", "s");
        p.addLine(shop.a, "1", "6", "s");
        theirs.addLine(shop.a, "1", "6", "s");
        const QVariantMap line = shop.db().rows(p.linesQuery().orderedSql(), p.linesQuery().params).first();
        p.removeLine(line);
        QCOMPARE(p.lineCount(), 1);
        theirs.removeLine(line); // not theirs
        QCOMPARE(p.lineCount(), 1);
        p.removeAll();
        QCOMPARE(p.lineCount(), 0);
        QCOMPARE(theirs.lineCount(), 1);
    }

    // The search takes the whole goods number, else a part of the goods number, else the
    // initials, else the name; the name query is shown even when empty; typed quotes are values.
    void findGoods_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": number")) << e << " 1 " << QStringList{"A001", "A0010", "A1", "B1", "HL1"};
            QTest::newRow(qPrintable(e + ": whole number")) << e << " A001 " << QStringList{"A001"};
            QTest::newRow(qPrintable(e + ": part of both")) << e << "A00" << QStringList{"A001", "A0010"};
            QTest::newRow(qPrintable(e + ": initials before name")) << e << "hlm" << QStringList{"B1"};
            QTest::newRow(qPrintable(e + ": name")) << e << "西游" << QStringList{"A1"};
            QTest::newRow(qPrintable(e + ": nothing")) << e << "x'y" << QStringList{};
        }
    }
    void findGoods()
    {
        QFETCH(QString, engine);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Shop shop(engine);
        addGoods(shop.db(), "HL1", "hlm 合集", "HJ", 1, "1");
        addGoods(shop.db(), "A0010", "三国二", "SGE", 1, "1");
        addGoods(shop.db(), "A001", "三国", "SG", 1, "1");
        Purchasing p(shop.db(), shop.session, Direction::Purchase);
        const GridQuery q = p.findGoods(text);
        QStringList numbers;
        for (const QVariantMap &row : shop.db().rows(q.orderedSql(), q.params))
            numbers << row.value("商品编号").toString();
        QCOMPARE(numbers, found);
    }

    // The booked lists: all (newest day first, then goods number), of one day, by a condition.
    void bookedLists_data() { addDirectionRows(); }
    void bookedLists()
    {
        QFETCH(QString, engine);
        QFETCH(int, direction);
        const Direction d = Direction(direction);
        Shop shop(engine);
        Purchasing p(shop.db(), shop.session, d);
        p.addLine(shop.b, "1", "1", "s");
        p.addLine(shop.a, "1", "1", "s");
        p.book();
        Clock::pin(QDateTime(today.addDays(1), QTime(8, 0)));
        p.addLine(shop.b, "2", "1", "s");
        p.book();
        const auto numbers = [&](const GridQuery &q) {
            QStringList out;
            for (const QVariantMap &row : shop.db().rows(q.orderedSql(), q.params))
                out << row.value("商品编号").toString() + "/" + row.value(names(d).quantity).toString();
            return out;
        };
        QCOMPARE(numbers(Purchasing::bookAll(d)), QStringList({"B1/2", "A1/1", "B1/1"}));
        QCOMPARE(numbers(Purchasing::bookOfDay(d, today)), QStringList({"A1/1", "B1/1"}));
        query::ConditionBuilder builder;
        builder.setFields(shop.db(), names(d).bookTable, Purchasing::bookTextFields(), Purchasing::bookNumberFields(d),
                          {names(d).date}, Purchasing::bookSortFields(d));
        QVERIFY(!builder.addNumber(names(d).quantity, ">", "1", "并且"));
        QCOMPARE(numbers(Purchasing::bookWhere(d, *builder.compose())), QStringList({"B1/2"}));
    }
};

QTEST_GUILESS_MAIN(TestPurchasing)
#include "tst_purchasing.moc"
