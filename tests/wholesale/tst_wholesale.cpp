// Wholesale logic on both engines: line totals, finding goods, work lines per operator, the
// booking's rows and stock, a booking failing halfway, dealer balances and payments, the
// deleted payment, the query's conditions and the sales voucher.

#include "TestDb.h"
#include "WholesaleShop.h"
#include "core/OperatorSession.h"
#include "devices/ReceiptFrame.h"
#include "wholesale/Dealers.h"
#include "wholesale/WholesaleCounter.h"
#include "wholesale/WholesaleQuery.h"

#include <QTest>
#include <atomic>
#include <thread>
#include "Namespaces.h"

using namespace wholesaleshop;
using wholesale::Dealers;
using wholesale::WholesaleCounter;

namespace {

// Runs a single-value query and gives the sum as Money plain text; bookAndPay expects "0" when no
// row matches, so a null sum from an empty match reads as zero.
QString sumOf(Db &db, const char *sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(QString::fromUtf8(sql), params)).plainText();
}

} // namespace

// Every slot with a _data partner runs once per engine: the data functions either loop over
// testdb::engines() or call testdb::addEngineRows(), and each slot fetches the "engine" column to
// build its own fresh Shop.
class TestWholesale : public QObject {
    Q_OBJECT

private slots:
    // price × quantity × discount, the discount's product rounded to four decimals, half to even.
    void lineTotal_data()
    {
        // The amounts are given as text and parsed with Money::parse in the test, so each row
        // states its decimals exactly, without binary floating point.
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("total");
        QTest::newRow("plain") << "25" << 4 << "0.8" << "80";
        // 19.99 × 2 = 39.98, and 39.98 × 0.875 = 34.9825 exactly. Applying the discount first
        // would give 17.49125, rounded half to even to 17.4912, and doubled 34.9824, so this row
        // pins the order.
        QTest::newRow("quantity before the discount") << "19.99" << 2 << "0.875" << "34.9825";
        // 10.0001 × 0.5 = 5.00005, a tie at the fifth decimal; the even neighbour is 5.0000,
        // printed as plain text "5".
        QTest::newRow("half to the even neighbour, down") << "10.0001" << 1 << "0.5" << "5";
        // 10.0003 × 0.5 = 5.00015, a tie whose even neighbour lies upward, 5.0002.
        QTest::newRow("half to the even neighbour, up") << "10.0003" << 1 << "0.5" << "5.0002";
        // 0.0003 × 0.55 = 0.000165, above the half, so it rounds up to 0.0002 in any rounding
        // mode.
        QTest::newRow("above half") << "0.0003" << 1 << "0.55" << "0.0002";
        // -10.0001 × 0.5 = -5.00005 rounds to the even neighbour -5.0000, so the rounding is
        // symmetric around zero.
        QTest::newRow("negative quantity") << "10.0001" << -1 << "0.5" << "-5";
        QTest::newRow("no discount") << "12.3456" << 3 << "1" << "37.0368";
    }
    void lineTotal()
    {
        QFETCH(QString, price);
        QFETCH(int, quantity);
        QFETCH(QString, discount);
        QFETCH(QString, total);
        QCOMPARE(WholesaleCounter::lineTotal(*Money::parse(price), quantity, *Money::parse(discount)).plainText(), total);
    }

    void changeText_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("change");
        // The change is paid minus due with two decimals: 120 - 100.00 = 20.00, and a short
        // payment goes negative instead of being refused.
        QTest::newRow("change") << "120" << "100.00" << "20.00";
        QTest::newRow("short") << "50" << "100.00" << "-50.00";
        QTest::newRow("due as shown after show") << "0" << "0.0" << "0.00";
        // Paid text that is not a number, or empty, gives "0.0" and not a two-decimal figure; no
        // refusal is thrown here.
        QTest::newRow("paid not a number") << "abc" << "100.00" << "0.0";
        QTest::newRow("paid empty") << "" << "100.00" << "0.0";
    }
    void changeText()
    {
        QFETCH(QString, paid);
        QFETCH(QString, due);
        QFETCH(QString, change);
        QCOMPARE(WholesaleCounter::changeText(paid, due), change);
    }

    // The goods text is the whole goods number of an item, else looked for in the goods number,
    // then in the initial letters.
    void findGoods_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        for (const QString &e : testdb::engines()) {
            // Each row's name is prefixed with the engine and its first column is the engine, so
            // every case below runs once per engine under a distinct name.
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            row("part of a number") << "A1" << QStringList{"A1"};
            // A001 is also a prefix of A0010, yet only A001 is expected: a whole-number match
            // replaces the partial matches.
            row("whole number, not the longer one") << "A001" << QStringList{"A001"};
            row("whole number, blanks around") << " A001 " << QStringList{"A001"};
            // A0010 is added before A001, so the expected order A001, A0010 is not the order in
            // which the goods were added.
            row("part of both") << "A00" << QStringList{"A001", "A0010"};
            row("several numbers") << "B" << QStringList{"B1", "B2"};
            // The initial letters are stored as "HLM", so "hlm" matching them shows the search
            // ignores case there.
            row("initial letters when no number matches") << "hlm" << QStringList{"A1"};
            // "x" also occurs in the initial letters of B2, A0010 and A001, but only X9 is
            // expected: once a goods number matches, the initial letters are not searched.
            row("numbers first") << "x" << QStringList{"X9"};
            row("nothing") << "ZZ" << QStringList{};
            // The quote and the or-condition would match every row if spliced into SQL; finding
            // nothing shows the text reaches the query only as a bound value.
            row("a quote finds nothing") << "A1' or '1'='1" << QStringList{};
        }
    }
    void findGoods()
    {
        QFETCH(QString, engine);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Shop shop(engine);
        shop.addGoods("A1", "红楼梦", "25", "0.8", 5, "HLM");
        shop.addGoods("B1", "水浒传", "20", "0.8", 5, "SHZ");
        shop.addGoods("B2", "西游记", "12.5", "0.8", 5, "XYJX");
        shop.addGoods("X9", "三国演义", "30", "0.8", 5, "SGYY");
        shop.addGoods("A0010", "大话西游二", "30", "0.8", 5, "DHXYE");
        shop.addGoods("A001", "大话西游", "30", "0.8", 5, "DHXY");
        // Goods are added before find is called because the match reads the table at that moment;
        // the result carries the matched ids and also the SQL with parameters that produced them.
        const wholesale::GoodsMatch match = WholesaleCounter(shop.db(), shop.session).find(text);
        QStringList numbers;
        for (int id : match.ids)
            numbers << shop.db().scalar(R"(select "商品编号" from "销售商品" where "id" = ?)", {id}).toString();
        QCOMPARE(numbers, found);
        // Running the returned SQL again with its parameters must give as many rows as the id
        // list, so a grid built from that query shows the same goods.
        QCOMPARE(shop.db().rows(match.sql, match.params).size(), found.size());
    }

    // A line copies the goods, prices it and keeps the operator; a quantity above the stock or
    // no whole number is refused and adds nothing.
    void addLine_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            row("all of the stock") << "5" << "";
            // The stock is 5, so 6 is refused with the stock refusal while 5, all of it, is
            // accepted.
            row("one more than the stock") << "6" << "E:库存量不足！";
            row("blanks around") << " 2 " << "";
            row("not a number") << "abc" << "E:'abc'不是有效的数值！";
            row("not a whole number") << "2.5" << "E:'2.5'不是有效的数值！";
            // A quantity with trailing SQL must be refused as not a number, like "2.5"; only a
            // whole number, blanks allowed, gets through.
            row("a condition") << "3 or 1=1" << "E:'3 or 1=1'不是有效的数值！";
        }
    }
    void addLine()
    {
        QFETCH(QString, engine);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        Shop shop(engine);
        const int id = shop.addGoods("A1", "红楼梦", "25", "0.8", 5, "HLM", "小说");
        WholesaleCounter sale(shop.db(), shop.session);
        QCOMPARE(refusalOf([&] { sale.addLine(id, quantity); }), refusal);
        if (!refusal.isEmpty()) {
            // A refused line must add no row to 临时批发, so the check counts the table directly
            // rather than asking the counter.
            QCOMPARE(shop.count("临时批发"), 0);
            return;
        }
        const QVector<QVariantMap> lines = sale.lines();
        QCOMPARE(lines.size(), 1);
        const QVariantMap &l = lines.first();
        // The expected quantity is derived the same way the accepted input is, trimmed then read
        // as an integer, so " 2 " gives 2.
        const int q = quantity.trimmed().toInt();
        QCOMPARE(l.value("商品编号").toString(), QStringLiteral("A1"));
        QCOMPARE(l.value("商品名称").toString(), QStringLiteral("红楼梦"));
        QCOMPARE(l.value("商品类型").toString(), QStringLiteral("小说"));
        QCOMPARE(Money::fromVariant(l.value("定价")).plainText(), QStringLiteral("25"));
        QCOMPARE(l.value("数量").toInt(), q);
        QCOMPARE(Money::fromVariant(l.value("折扣")).plainText(), QStringLiteral("0.8"));
        // Price 25 at discount 0.8 gives 20 per item, so the line total and the due amount are 20
        // × quantity, for example 40 for " 2 ".
        QCOMPARE(Money::fromVariant(l.value("合计")).plainText(), QString::number(20 * q));
        QCOMPARE(l.value("mainid").toInt(), id);
        QCOMPARE(l.value("操作员").toString(), QStringLiteral("张三"));
        QCOMPARE(sale.due().plainText(), QString::number(20 * q));
        // The quantity on other lines of the same goods is not counted; the stock is untouched.
        sale.addLine(id, "5");
        QCOMPARE(sale.lines().size(), 2);
        // Adding lines does not touch 库存总量; stock moves only when book succeeds.
        QCOMPARE(shop.stock(id), 5);
    }

    // Each operator has his own lines: another's are neither shown, discarded nor booked.
    void linesPerOperator()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int id = shop.addGoods("A1", "红楼梦", "25", "0.8", 10);
        OperatorSession other;
        // The other operator's name contains a quote and an or-condition; the separation between
        // operators must hold with it, so the name is bound, not spliced.
        other.operatorName = "李四' or '1'='1";
        WholesaleCounter mine(shop.db(), shop.session);
        WholesaleCounter theirs(shop.db(), other);
        mine.addLine(id, "2");
        theirs.addLine(id, "3");
        QCOMPARE(mine.lines().size(), 1);
        // Only this operator's line of 2 counts: 25 × 0.8 × 2 = 40, not the 100 that both lines
        // together would give.
        QCOMPARE(mine.due().plainText(), QStringLiteral("40"));
        // linesQuery of the other counter returns its SQL and parameters; run directly, it finds
        // exactly its one line.
        QCOMPARE(shop.db().rows(theirs.linesQuery().sql, theirs.linesQuery().params).size(), 1);
        QVERIFY(mine.book("甲商行", false));
        QCOMPARE(theirs.lines().size(), 1);
        // Stock 10 minus the 2 booked by this operator; the other operator's 3 are still only a
        // work line.
        QCOMPARE(shop.stock(id), 8);
        theirs.discardLines();
        // Discarding the other operator's lines empties 临时批发, since this operator's line was
        // already moved out by the booking.
        QCOMPARE(shop.count("临时批发"), 0);
        QCOMPARE(shop.count("批发销售"), 1);
    }
    void linesPerOperator_data() { testdb::addEngineRows(); }

    // A changed line takes the values as they are, the quantity unchecked against the stock.
    // A deleted line goes alone, also among identical lines.
    void changeAndRemoveLines()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int id = shop.addGoods("A1", "红楼梦", "25", "0.8", 5);
        WholesaleCounter sale(shop.db(), shop.session);
        sale.addLine(id, "2");
        sale.addLine(id, "2");
        const QVariantMap line = sale.lines().first();
        // The typed total 150 is deliberately unrelated to 22.5 × 9 × 0.9, so the checks show
        // changeLine stores the given total instead of recomputing it.
        const wholesale::LineValues typed{"A1", "红楼梦", *Money::parse("22.5"), 9, *Money::parse("0.9"),
                                          *Money::parse("150")};
        // Two identical lines of 2 at 25 × 0.8: 40 + 40 = 80.
        QCOMPARE(sale.due().plainText(), QStringLiteral("80"));
        sale.changeLine(line, typed);
        // The changed line now counts 150 and the untouched one 40, so 190; only one of the two
        // identical lines was changed.
        QCOMPARE(sale.due().plainText(), QStringLiteral("190"));
        const QVector<QVariantMap> lines = sale.lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1].value("数量").toInt(), 9); // above the stock: not checked here
        QCOMPARE(Money::fromVariant(lines[1].value("定价")).plainText(), QStringLiteral("22.5"));
        QCOMPARE(Money::fromVariant(lines[1].value("折扣")).plainText(), QStringLiteral("0.9"));
        // lines[0] is the unchanged line and has a twin-free match only by row, so the due
        // dropping to exactly 150 shows just that one row went.
        sale.removeLine(lines[0]);
        QCOMPARE(sale.lines().size(), 1);
        QCOMPARE(sale.due().plainText(), QStringLiteral("150"));
    }
    void changeAndRemoveLines_data() { testdb::addEngineRows(); }

    // A credit sale and a paid sale: the rows, the stock and the log; then payments and a
    // deleted payment move the balance.
    void bookAndPay()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = shop.addGoods("A1", "红楼梦", "25", "0.8", 5);
        const int b = shop.addGoods("B2", "西游记", "12.5", "0.8", 3);
        WholesaleCounter sale(shop.db(), shop.session);
        // book returns false when the operator has no work lines, before the dealer name is even
        // looked at.
        QVERIFY(!sale.book("甲商行", false)); // no lines: nothing happens
        sale.addLine(b, "2");
        sale.addLine(a, "4");
        // A blank dealer name is refused with a warning, and the lines stay, as the next booking
        // shows.
        QCOMPARE(refusalOf([&] { sale.book("  ", false); }), QStringLiteral("W[警告]:请选择批发商"));
        // The dealer is given with blanks around it; the stored rows carry the trimmed name.
        QVERIFY(sale.book(" 甲商行 ", false));
        // Stock A1 5 - 4 = 1 and B2 3 - 2 = 1.
        QCOMPARE(shop.stock(a), 1);
        QCOMPARE(shop.stock(b), 1);
        QCOMPARE(shop.count("临时批发"), 0);
        // Ordered by id, A1 comes first although its line was added after B2's, so rows are not
        // written in the order lines were added.
        const QVector<QVariantMap> rows = shop.db().rows(R"(select * from "批发销售" order by "id")");
        QCOMPARE(rows.size(), 2);
        // Each expected total is price × quantity × discount: 25 × 4 × 0.8 = 80 and 12.5 × 2 × 0.8
        // = 20.
        const QStringList expected[] = {{"A1", "25", "4", "0.8", "80"}, {"B2", "12.5", "2", "0.8", "20"}};
        for (int i = 0; i < 2; ++i) {
            const QVariantMap &r = rows[i];
            QCOMPARE(r.value("商品编号").toString(), expected[i][0]);
            QCOMPARE(Money::fromVariant(r.value("定价")).plainText(), expected[i][1]);
            QCOMPARE(r.value("数量").toString(), expected[i][2]);
            QCOMPARE(Money::fromVariant(r.value("折扣")).plainText(), expected[i][3]);
            QCOMPARE(Money::fromVariant(r.value("合计")).plainText(), expected[i][4]);
            QCOMPARE(r.value("mainid").toInt(), i == 0 ? a : b);
            QCOMPARE(r.value("操作员").toString(), QStringLiteral("张三"));
            // Date and time come from the PinnedClock set up in Shop, not from the wall clock, so
            // these values are fixed.
            QCOMPARE(r.value("销售日期").toString(), QStringLiteral("2024-06-03"));
            QCOMPARE(r.value("时间").toTime(), QTime(14, 5, 9));
            QCOMPARE(r.value("批发商").toString(), QStringLiteral("甲商行"));
            QCOMPARE(r.value("是否付款").toString(), QStringLiteral("否"));
        }
        // One booking writes one log entry in 考勤日志, not one per line.
        QCOMPARE(shop.db().scalar(R"(select count(*) from "考勤日志" where "操作内容" = '批发销售' and "操作员" = '张三')").toInt(), 1);
        // A second booking finds no lines: the stock goes down once.
        QVERIFY(!sale.book("甲商行", false));
        QCOMPARE(shop.stock(a), 1);

        // A paid sale never enters the credit total.
        sale.addLine(a, "1");
        QVERIFY(sale.book("甲商行", true));
        // The paid sale is 25 × 0.8 × 1 = 20 and is stored with 是; the credit total below still
        // shows only 100.
        QCOMPARE(sumOf(shop.db(), R"(select sum("合计") from "批发销售" where "是否付款" = ?)", {"是"}), QStringLiteral("20"));

        Dealers dealers(shop.db(), shop.session);
        const auto figures = [&] {
            // The dealer name is padded with blanks on purpose; balance must trim it to find 甲商行.
            const wholesale::DealerBalance bal = dealers.balance(" 甲商行 ");
            return QStringList{bal.credit.toString(2), bal.paid.toString(2), bal.owed().toString(2)};
        };
        // Credit is the two unpaid lines, 80 + 20 = 100, with nothing paid yet, so 100 is owed.
        QCOMPARE(figures(), (QStringList{"100.00", "0.00", "100.00"}));
        // pay returns what is owed after the payment: 100 - 30 = 70, then 70 - 20 = 50.
        QCOMPARE(dealers.pay("P01", "甲商行", "30").plainText(), QStringLiteral("70"));
        QCOMPARE(dealers.pay("P01", " 甲商行", "20").plainText(), QStringLiteral("50"));
        QCOMPARE(figures(), (QStringList{"100.00", "50.00", "50.00"}));
        const QVector<QVariantMap> payments = shop.db().rows(R"(select * from "批发商结帐" order by "id")");
        QCOMPARE(payments.size(), 2);
        QCOMPARE(payments[1].value("批发商编号").toString(), QStringLiteral("P01"));
        QCOMPARE(payments[1].value("批发商名称").toString(), QStringLiteral("甲商行"));
        QCOMPARE(Money::fromVariant(payments[1].value("付款金额")).plainText(), QStringLiteral("20"));
        // Each payment row stores the remainder after itself, so the second one records 50.
        QCOMPARE(Money::fromVariant(payments[1].value("未付金额")).plainText(), QStringLiteral("50"));
        QCOMPARE(payments[1].value("付款日期").toString(), QStringLiteral("2024-06-03"));
        QCOMPARE(payments[1].value("操作员").toString(), QStringLiteral("张三"));

        // Deleting a payment raises what is owed; it needs the right 挂账结账 and is logged.
        shop.session.disabledMenuItems.insert("挂账结账");
        QCOMPARE(refusalOf([&] { dealers.removePayment(payments[1].value("id")); }),
                 QStringLiteral("W:您没有操作此项功能的权限！"));
        QCOMPARE(figures().last(), QStringLiteral("50.00"));
        shop.session.disabledMenuItems.clear();
        dealers.removePayment(payments[1].value("id"));
        // Removing the 20 payment leaves 30 paid, so 100 - 30 = 70 is owed again.
        QCOMPARE(figures(), (QStringList{"100.00", "30.00", "70.00"}));
        QCOMPARE(shop.db().scalar(R"(select count(*) from "考勤日志" where "操作内容" = ?)", {"删除批发商付款记录"}).toInt(), 1);
        // The same id a second time is gone, so removal reports the record as changed or deleted
        // by someone else.
        QCOMPARE(refusalOf([&] { dealers.removePayment(payments[1].value("id")); }),
                 QStringLiteral("E:当前记录已被其他操作员修改或删除，请重新打开本窗口！"));
        // Another dealer's account is apart.
        QCOMPARE(sumOf(shop.db(), R"(select sum("合计") from "批发销售" where "批发商" = ?)", {"乙书社"}), QStringLiteral("0"));
        // A dealer with no sales and no payments owes 0.
        QCOMPARE(dealers.balance("乙书社").owed().plainText(), QStringLiteral("0"));
    }
    void bookAndPay_data() { testdb::addEngineRows(); }

    // A payment is a number other than zero; more than is owed, or a negative one, is taken.
    void payments_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("outcome");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *n) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + n)) << e; };
            row("no dealer") << " " << "10" << "W:请选择批发商！";
            row("empty") << "甲商行" << "  " << "W:输入本次付款金额！";
            row("zero") << "甲商行" << "0.00" << "W:输入本次付款金额！";
            row("not a number") << "甲商行" << "3 or 1=1" << "E:'3 or 1=1'不是有效的数值！";
            // A fresh shop has no sales for 甲商行, so the owed amount before paying is 0; paying 150
            // gives -150, and -10 gives 10.
            row("above what is owed") << "甲商行" << "150" << "-150";
            row("negative") << "甲商行" << "-10" << "10";
            // A dealer name with a quote finds no sales, so the balance is 0 - 5; the condition is
            // not applied as SQL.
            row("a dealer without sales") << "无名' or '1'='1" << "5" << "-5";
        }
    }
    void payments()
    {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        QFETCH(QString, payment);
        QFETCH(QString, outcome);
        Shop shop(engine);
        Dealers dealers(shop.db(), shop.session);
        QString owed;
        // owed is set only when pay returns; on a refusal it stays empty and the refusal text is
        // compared instead.
        const QString refusal = refusalOf([&] { owed = dealers.pay("P01", name, payment).plainText(); });
        QCOMPARE(refusal.isEmpty() ? owed : refusal, outcome);
        // An accepted payment writes exactly one 批发商结帐 row; any refusal writes none.
        QCOMPARE(shop.count("批发商结帐"), refusal.isEmpty() ? 1 : 0);
        // After an accepted payment, balance must agree with what pay returned.
        if (refusal.isEmpty())
            QCOMPARE(dealers.balance(name).owed().plainText(), outcome);
    }

    // A booking that fails halfway leaves stock, sale rows and work lines as they were, and
    // can be tried again once the cause is gone.
    void failureHalfway_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *n) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + n)) << e; };
            row("second goods sold meanwhile") << "sold" << "E:商品【B2】库存量不足，本次批发销售没有保存！";
            row("second goods deleted meanwhile") << "deleted" << "E:商品【B2】已不在销售库存中，本次批发销售没有保存！";
            // Renaming the log table makes the booking fail after the stock has changed, so it
            // raises DbError and the expected refusal text is empty.
            row("log table fails after the stock") << "log" << "";
        }
    }
    void failureHalfway()
    {
        QFETCH(QString, engine);
        QFETCH(QString, failure);
        QFETCH(QString, refusal);
        Shop shop(engine);
        const int a = shop.addGoods("A1", "红楼梦", "25", "0.8", 5);
        const int b = shop.addGoods("B2", "西游记", "12.5", "0.8", 3);
        const int c = shop.addGoods("C3", "水浒传", "20", "1", 9);
        WholesaleCounter sale(shop.db(), shop.session);
        // A is 2 of 5, B is 3 of 3 and C is 1 of 9, so B is the second line and the only one a
        // stock change can break.
        sale.addLine(a, "2");
        sale.addLine(b, "3");
        sale.addLine(c, "1");
        if (failure == "sold")
            shop.db().exec(R"(update "销售商品" set "库存总量" = 2 where "id" = ?)", {b});
        if (failure == "deleted")
            shop.db().exec(R"(delete from "销售商品" where "id" = ?)", {b});
        // The snapshot is taken after the stock of B is changed or deleted, so those changes are
        // part of the state the failed booking must leave.
        const QStringList before = snapshot(shop.db());
        if (failure == "log")
            shop.db().exec(R"(alter table "考勤日志" rename to "考勤日志x")");
        bool failed = false;
        try {
            sale.book("甲商行", false);
        } catch (const Refusal &r) {
            failed = true;
            // The refusal message has no "E:" prefix, so it is added to match the data column.
            QCOMPARE("E:" + r.message(), refusal);
        } catch (const DbError &) {
            // A DbError counts as the expected failure only in the log row, where no refusal text
            // is expected.
            failed = refusal.isEmpty();
        }
        QVERIFY(failed);
        // No transaction may stay open on the connection after the failure, whether it came as
        // Refusal or DbError.
        QVERIFY(!shop.db().inTransaction());
        if (failure == "log")
            shop.db().exec(R"(alter table "考勤日志x" rename to "考勤日志")");
        QCOMPARE(snapshot(shop.db()), before);
        if (failure != "log")
            return;
        QVERIFY(sale.book("甲商行", false));
        // With the cause removed the same lines book: A 5 - 2 = 3, B 3 - 3 = 0, C 9 - 1 = 8, and
        // three sale rows.
        QCOMPARE(shop.stock(a), 3);
        QCOMPARE(shop.stock(b), 0);
        QCOMPARE(shop.stock(c), 8);
        QCOMPARE(shop.count("批发销售"), 3);
    }

    // Two counters of one operator booking the same lines at once: one books, the other finds
    // them gone and books nothing.
    void sameLinesBookedTwice()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = shop.addGoods("A1", "红楼梦", "25", "0.8", 5);
        WholesaleCounter sale(shop.db(), shop.session);
        sale.addLine(a, "2");
        // connectAgain gives a second connection to the same database, so the two counters share
        // the work lines of one operator without sharing a connection.
        std::unique_ptr<Db> second = shop.shop.fresh.connectAgain();
        WholesaleCounter other(*second, shop.session);
        QVERIFY(sale.book("甲商行", false));
        // The first booking moved the shared lines out, so the second finds none and returns false
        // instead of booking twice.
        QVERIFY(!other.book("甲商行", false));
        // Stock 5 - 2 = 3: the goods went down only once.
        QCOMPARE(shop.stock(a), 3);
        QCOMPARE(shop.count("批发销售"), 1);
    }
    void sameLinesBookedTwice_data() { testdb::addEngineRows(); }

    // Two counters sell the last items at once: one booking wins, the other is refused, keeps
    // its work lines and books nothing. The first holds its transaction open while the second
    // starts.
    void twoCountersLastItems_data() { testdb::addEngineRows(); }
    void twoCountersLastItems()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // A has only 3 and the first counter takes all 3, so the other operator's 2 of A cannot be
        // served; B has plenty.
        const int a = shop.addGoods("A1", "红楼梦", "25", "0.8", 3);
        const int b = shop.addGoods("B2", "西游记", "12.5", "0.8", 9);
        OperatorSession other;
        other.operatorName = "李四";
        WholesaleCounter first(shop.db(), shop.session);
        first.addLine(a, "3");
        // Temporary counters are enough to add lines, since work lines live in 临时批发 under the
        // operator's name and not in the counter object.
        WholesaleCounter(shop.db(), other).addLine(b, "1");
        WholesaleCounter(shop.db(), other).addLine(a, "2");

        // Atomic because the thread writes it while the main thread polls it.
        std::atomic<int> state{0}; // 1 started, 2 booked, 3 refused, 4 other error
        // Written by the thread and read only after join, which orders the access.
        QString message;
        {
            // outer is opened on the first counter's connection before it books and committed only
            // after the second thread has started and waited.
            Transaction outer(shop.db());
            QVERIFY(first.book("甲商行", false));
            std::thread second([&] {
                std::unique_ptr<Db> db = shop.shop.fresh.connectAgain();
                WholesaleCounter sale(*db, other);
                state = 1;
                try {
                    sale.book("乙书社", true);
                    state = 2;
                } catch (const Refusal &r) {
                    message = r.message();
                    state = 3;
                } catch (const DbError &e) {
                    message = e.message();
                    state = 4;
                }
            });
            // QTRY_VERIFY spins the event loop until the thread has set state 1.
            QTRY_VERIFY(state >= 1);
            // The pause gives the second booking time to reach the goods while the first is still
            // uncommitted.
            QTest::qWait(200);
            outer.commit();
            second.join();
        }
        // The second booking must end in a Refusal, state 3, not in a database error, state 4.
        QCOMPARE(int(state), 3);
        QCOMPARE(message, QStringLiteral("商品【A1】库存量不足，本次批发销售没有保存！"));
        QCOMPARE(shop.stock(a), 0);
        // B stays at 9 even though its line could be served: the refused booking changes no stock
        // at all.
        QCOMPARE(shop.stock(b), 9);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "批发销售" where "批发商" = '甲商行')").toInt(), 1);
        QCOMPARE(shop.count("批发销售"), 1);
        // The refused operator keeps both work lines, B's and A's.
        QCOMPARE(WholesaleCounter(shop.db(), other).lines().size(), 2);
    }

    // The query's conditions, each bound: the rows they find.
    void query_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("dealer");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("found"); // goods numbers in order, or the refusal
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *n) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + n)) << e; };
            // Three sales: A1 × 4 by 张三 on the sale day to 甲商行 unpaid, A1 × 1 by 李四 a day earlier
            // to 乙书社 unpaid, B2 × 2 by 张三 on the sale day to 甲商行 paid.
            row("everything") << "" << "" << "" << "" << "" << "" << false << "A1 A1 B2";
            row("goods number, any case") << "b" << "" << "" << "" << "" << "" << false << "B2";
            row("goods name") << "" << "楼" << "" << "" << "" << "" << false << "A1 A1";
            row("quantity") << "" << "" << " 2 " << "" << "" << "" << false << "B2";
            row("quantity with a condition") << "" << "" << "3 or 1=1" << "" << "" << "" << false
                                             << "E:'3 or 1=1'不是有效的数值！";
            row("operator") << "" << "" << "" << "李" << "" << "" << false << "A1";
            row("dealer") << "" << "" << "" << "" << "乙" << "" << false << "A1";
            row("paid") << "" << "" << "" << "" << "" << "是" << false << "B2";
            // The range is the sale day alone, so the earlier A1 sale drops out.
            row("date range") << "" << "" << "" << "" << "" << "" << true << "A1 B2";
            row("a quote") << "A1' or '1'='1" << "" << "" << "" << "" << "" << false << "";
            // Only the first sale fits every condition at once: number containing a, name 红,
            // quantity 4, 张, 甲, 否, and the sale day.
            row("together") << "a" << "红" << "4" << "张" << "甲" << "否" << true << "A1";
        }
    }
    void query()
    {
        QFETCH(QString, engine);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, quantity);
        QFETCH(QString, operatorName);
        QFETCH(QString, dealer);
        QFETCH(QString, paid);
        QFETCH(bool, dated);
        QFETCH(QString, found);
        Shop shop(engine);
        const int a = shop.addGoods("A1", "红楼梦", "25", "0.8", 50);
        const int b = shop.addGoods("B2", "西游记", "12.5", "0.8", 50);
        // 定价, 折扣 and 合计 are fixed at 1 because no condition of the query looks at them.
        const QString sql = R"(insert into "批发销售" ("商品编号", "定价", "数量", "折扣", "合计", "mainid", "操作员", "销售日期",
                               "批发商", "时间", "是否付款") values (?, 1, ?, 1, 1, ?, ?, ?, ?, ?, ?))";
        shop.db().exec(sql, {"A1", 4, a, "张三", saleDay, "甲商行", QTime(9, 0), "否"});
        shop.db().exec(sql, {"A1", 1, a, "李四", saleDay.addDays(-1), "乙书社", QTime(9, 0), "否"});
        shop.db().exec(sql, {"B2", 2, b, "张三", saleDay, "甲商行", QTime(9, 0), "是"});
        // Both range ends are saleDay; dated decides whether the range is applied at all.
        wholesale::SaleConditions c{number, name, quantity, operatorName, dealer, paid, dated, saleDay, saleDay};
        QString result;
        const QString refusal = refusalOf([&] {
            // The query is built for the engine's dialect and returns SQL with bound parameters,
            // read through orderedSql so the expected order holds on each engine.
            const GridQuery q = wholesale::salesQuery(shop.db().dialect(), c);
            QStringList numbers;
            for (const QVariantMap &r : shop.db().rows(q.orderedSql(), q.params))
                numbers << r.value("商品编号").toString();
            result = numbers.join(' ');
        });
        QCOMPARE(refusal.isEmpty() ? result : refusal, found);
    }

    // The voucher: header with the dealer, one line per work line cut to its bytes, the amounts
    // as the window shows them, the date, the closing lines.
    void voucher()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = shop.addGoods("A1", "红楼梦", "25", "0.8", 5);
        // The long name tests the cut of the name column in the voucher.
        const int b = shop.addGoods("B2", "西游记注释本全集", "12.5", "0.8", 3);
        WholesaleCounter sale(shop.db(), shop.session);
        sale.addLine(b, "2");
        sale.addLine(a, "4");
        // Due, paid and change are passed as text and printed exactly as given, which is why the
        // due reads 100.00 and the payment 120.
        const devices::Receipt r = sale.voucher(devices::ReceiptFrame::forSession(shop.session), "甲商行", "100.00",
                                                "120", "20.00");
        QCOMPARE(r.bytes(),
                 receiptBytes({"     岚溪书屋", "\n", "操作类型: 批发销售", "批发商名: 甲商行", QString(32, '='),
                               "商品名        售价  数量  合计", "红楼梦        25    4     80",
                               "西游记注释本全12.5  2     20", QString(32, '-'), "共计金额: 100.00", "顾客支付: 120",
                               "找赎金额: 20.00", "销售日期: 2024-06-03 14:05:09", "\n", "欢迎再来", "电话: 123",
                               QString(32, '-'), "    　 谢谢惠顾  欢迎再来       ", "\n", "\n"}));
        // Printing the voucher does not book: both work lines are still in 临时批发.
        QCOMPARE(shop.count("临时批发"), 2);
    }
    void voucher_data() { testdb::addEngineRows(); }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestWholesale)
#include "tst_wholesale.moc"
