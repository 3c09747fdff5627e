// Walk-in return logic: the days charged with rest days and the rent in once and per-day mode,
// the lookups by goods number (the copy or its rental), by customer and by series, the booking
// with its refund and the document record on both engines, a loan returned meanwhile, and the
// receipt.

#include "TestDb.h"
#include "WalkInShop.h"
#include "core/Clock.h"
#include "core/Refusal.h"
#include "devices/ReceiptFrame.h"
#include "rental/WalkInRental.h"
#include "rental/WalkInReturn.h"

#include <QTest>
#include "Namespaces.h"

using namespace counter;
using namespace countershop;
using namespace walkinshop;

namespace {

// Every loan that Shop books is dated rentDay, because the clock is pinned there while it books.
// Each lookup and booking below takes returnDay as its own argument.
const QDate rentDay(2024, 5, 10);   // a Friday
const QDate returnDay(2024, 5, 15); // five days later

// Rentals made through WalkInRental on rentDay: ticket 1 王五 A1 (影碟, 30) and B1 (图书, 40) by
// price; ticket 2 李四 C1 (影碟, 20) with a 学生证.
struct Shop {
    // Each test builds a new database on the named engine, so the two bookings always receive
    // tickets 1 and 2. The lookups rely on this through single.ticket == 1 and customer.ticket ==
    // 2.
    explicit Shop(const QString &engine) : fresh(engine)
    {
        Schema::create(db());
        fillGoodsTypes(db());
        a = addCopy(db(), "A1", "大话西游", "影碟", "30");
        b = addCopy(db(), "B1", "红楼梦", "图书", "40");
        c = addCopy(db(), "C1", "水浒传", "影碟", "20");
        // The pin lasts only as long as the constructor. Both bookings carry 09:00 on rentDay, and
        // each test is then free to pin its own return time.
        PinnedClock clock(QDateTime(rentDay, QTime(9, 0)));
        WalkInRental rental(db());
        WalkInBasket first, second;
        // Each line is made against the basket it will join and then inserted. A1 and B1 therefore
        // share the first ticket, with deposits 30 and 40 taken from their prices.
        first.insert(rental.lineFor(a, AddWay::ByNumber, {}, first));
        first.insert(rental.lineFor(b, AddWay::ByNumber, {}, first));
        rental.book("王五", {}, first, "张三");
        // This is a document deposit with amount "0". The lookups later expect C1's loan to carry
        // a zero deposit, Money().
        const WalkInDeposit card{DepositMode::Document, "0", "学生证"};
        second.insert(rental.lineFor(c, AddWay::ByNumber, card, second));
        rental.book("李四", card, second, "张三");
    }
    Db &db() { return fresh.db(); }
    // The table name is quoted through Dialect::quote, so the same count statement works for the
    // non-ASCII table names on each engine.
    int count(const char *table)
    {
        return db().scalar(QStringLiteral("select count(*) from %1").arg(Dialect::quote(QString::fromUtf8(table)))).toInt();
    }
    // fresh owns the database that db() hands out. a, b and c keep the copy ids from addCopy,
    // which appear as the mainid cell of each listed loan.
    testdb::Fresh fresh;
    int a = 0, b = 0, c = 0;
};

// Each loan's cells are joined with '|', so a whole listed row compares as one string against
// templates such as a1 and b1 in lookups.
QStringList cellsOf(const WalkInReturnBasket &basket)
{
    QStringList out;
    for (const WalkInLoan &l : basket)
        out << l.cells().join(QLatin1Char('|'));
    return out;
}

} // namespace

class TestWalkInReturn : public QObject {
    Q_OBJECT

private slots:
    // d = 2, P = 3, o = 1; rented 05-10.
    void rent_data()
    {
        // Each row gives the return date, the rest days, the expected days, and the rent in once
        // mode and in per-day mode.
        QTest::addColumn<QDate>("returned");
        QTest::addColumn<QList<QDate>>("restDays");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("once");
        QTest::addColumn<QString>("perDay");
        const auto d = [](int dd) { return QDate(2024, 5, dd); };
        // Rent 2, period 3, overdue 1 a day, over 5 days. Once mode gives 2 + (5 − 3) × 1 = 4, and
        // per-day mode gives 2 × 3 + 2 × 1 = 8.
        QTest::newRow("five days, no rest day") << d(15) << QList<QDate>{} << 5 << "4.00" << "8.00";
        // A return on the rental day itself is charged as one day, although the dates differ by
        // zero.
        QTest::newRow("the rental day counts one") << d(10) << QList<QDate>{} << 1 << "2.00" << "2.00";
        QTest::newRow("within the period") << d(12) << QList<QDate>{} << 2 << "2.00" << "4.00";
        QTest::newRow("on the last day of the period") << d(13) << QList<QDate>{} << 3 << "2.00" << "6.00";
        QTest::newRow("a rest day between") << d(13) << QList<QDate>{d(11)} << 2 << "2.00" << "4.00";
        // The rows show that rest days are counted from the rental day to the return day, both
        // ends included. A rest day on 05-10 or on 05-13 lowers the three days to two.
        QTest::newRow("a rest day on the rental day") << d(13) << QList<QDate>{d(10)} << 2 << "2.00" << "4.00";
        QTest::newRow("a rest day on the return day") << d(13) << QList<QDate>{d(13)} << 2 << "2.00" << "4.00";
        QTest::newRow("rest days outside do not count") << d(13) << QList<QDate>{d(9), d(14)} << 3 << "2.00" << "6.00";
        // Six days less two rest days leaves 4. Once mode gives 2 + 1 × 1 = 3, and per-day mode
        // gives 2 × 3 + 1 = 7.
        QTest::newRow("late, less the rest days") << d(16) << QList<QDate>{d(11), d(12)} << 4 << "3.00" << "7.00";
        // One day less one rest day gives 0 days. Once mode still charges the flat 2, while
        // per-day mode charges nothing.
        QTest::newRow("back the same rest day: 0 days") << d(10) << QList<QDate>{d(10)} << 0 << "2.00" << "0.00";
        // One day less two rest days would be −1, so the row expects the count to stop at 0.
        QTest::newRow("rest day and the next: never below 0") << d(11) << QList<QDate>{d(10), d(11)} << 0 << "2.00"
                                                              << "0.00";
    }
    void rent()
    {
        QFETCH(QDate, returned);
        QFETCH(QList<QDate>, restDays);
        QFETCH(int, days);
        QFETCH(QString, once);
        QFETCH(QString, perDay);
        // RestDays counts the rest days in the range, and walkInDays turns the two dates and that
        // count into the charged days.
        const int n = walkInDays(rentDay, returned, RentRules::RestDays(restDays).count(rentDay, returned));
        QCOMPARE(n, days);
        // The arguments are the daily rent 2, the overdue rate 1, the period 3, the days, and then
        // true for once mode or false for per-day mode.
        QCOMPARE(walkInRent(Money::fromYuan(2), Money::fromYuan(1), 3, n, true).toString(2), once);
        QCOMPARE(walkInRent(Money::fromYuan(2), Money::fromYuan(1), 3, n, false).toString(2), perDay);
    }

    // A percentage rent is rounded to cents only at the end: 0.995 × 3 = 2.985 gives 2.99.
    void rentRoundsOnce()
    {
        // Three days with a period of 3 leave no overdue day. The result is therefore 0.995 × 3 =
        // 2.985, formatted with two decimals.
        QCOMPARE(walkInRent(Money::parse("0.995").value(), Money(), 3, 3, false).toString(2), QStringLiteral("2.99"));
    }

    // Every engine runs twice, once with the rent charged once and once with it charged per day.
    void lookups_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("once");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": once")) << e << true;
            QTest::newRow(qPrintable(e + ": per day")) << e << false;
        }
    }
    void lookups()
    {
        QFETCH(QString, engine);
        QFETCH(bool, once);
        Shop shop(engine);
        addRestDay(shop.db(), QDate(2024, 5, 11));
        // The second argument selects the rent mode for every loan this object lists.
        WalkInReturn ret(shop.db(), once);
        // A1: 2 a day; B1: 5 % of 40 = 2 a day, overdue 10 % = 4; C1: 2 a day. Five days less
        // one rest day: 4 days, one over the period.
        const QString a1 = once ? "A1|大话西游|2.00|2024-05-10|3|4|3.00|王五|%1|30"
                                : "A1|大话西游|2.00|2024-05-10|3|4|7.00|王五|%1|30";
        // B1 runs per day as 2 × 3 + 1 × 4 = 10, and once as 2 + 4 = 6. A1 likewise gives 7 and 3.
        // The trailing cells are the customer, the copy id and the deposit.
        const QString b1 = once ? "B1|红楼梦|2.00|2024-05-10|3|4|6.00|王五|%1|40"
                                : "B1|红楼梦|2.00|2024-05-10|3|4|10.00|王五|%1|40";

        // The surrounding spaces are trimmed. With false only the copy typed is listed, so the
        // basket holds B1 alone but still carries its rental's ticket.
        const WalkInReturnBasket single = ret.byGoodsNumber(" B1 ", false, returnDay);
        QCOMPARE(cellsOf(single), QStringList{b1.arg(shop.b)});
        QCOMPARE(single.ticket, 1);

        // With true, the scan of B1 lists its whole rental, so A1 comes back too. The rent total
        // is 3 + 6 = 9 in once mode or 7 + 10 = 17 per day, and the deposits add up to 30 + 40 =
        // 70.
        const WalkInReturnBasket rental = ret.byGoodsNumber("B1", true, returnDay);
        QCOMPARE(cellsOf(rental), (QStringList{a1.arg(shop.a), b1.arg(shop.b)}));
        QCOMPARE(rental.rentTotal().plainText(), once ? QStringLiteral("9") : QStringLiteral("17"));
        QCOMPARE(rental.depositTotal().plainText(), QStringLiteral("70"));

        // Looking up by customer finds 李四's only loan, the document rental on ticket 2, which has
        // no money deposit.
        const WalkInReturnBasket customer = ret.byCustomer("李四", returnDay);
        QCOMPARE(goodsNumbers(customer), QStringList{"C1"});
        QCOMPARE(customer.ticket, 2);
        QCOMPARE(customer.at(0).deposit, Money());

        // A series does not lower the days by rest days, and appends.
        WalkInReturnBasket series = single;
        // C1's loan row is renamed to S9-1, so the series S9 with bounds 1 to 1 finds an open loan
        // under that number.
        shop.db().exec(R"(update "顾客零租" set "商品编号" = 'S9-1' where "mainid" = ?)", {shop.c});
        ret.addRange(series, "S9", "1", "1", returnDay);
        QCOMPARE(goodsNumbers(series), (QStringList{"B1", "S9-1"}));
        // The series loan counts all five days, even though 05-11 is a rest day in this test.
        QCOMPARE(series.at(1).days, 5);
        // After the append the basket takes the ticket of the appended loan, 2, in place of B1's
        // ticket 1.
        QCOMPARE(series.ticket, 2);
        // Adding the same range again finds S9-1 already in the basket and leaves the size at 2.
        ret.addRange(series, "S9", "1", "1", returnDay); // already listed: not twice
        QCOMPARE(series.size(), 2);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("field");
        // Each row gives the action, the expected refusal text with its prefix, and the name of
        // the field the refusal points at. An empty field means the refusal points at no field.
        QTest::newRow("unknown number") << "number ZZ" << "E:没有找到该商品，请检查商品编号是否正确！" << "Edit6";
        // D1 exists but was never rented, so looking it up gives the same refusal as an unknown
        // number.
        QTest::newRow("a copy not out") << "number D1" << "E:没有找到该商品，请检查商品编号是否正确！" << "Edit6";
        QTest::newRow("unknown customer") << "customer 赵六" << "E:该读者还没有租借记录！" << "Edit1";
        QTest::newRow("series without a number") << "series" << "W:请先输入商品编号！" << "Edit6";
        QTest::newRow("series episode missing") << "series A" << "E:没有找到该商品，请检查商品编号是否正确！" << "Edit6";
        // A series with an empty upper bound is refused before any lookup, and the refusal names
        // no field.
        QTest::newRow("series without bounds") << "bounds A" << "E:请输入集数或套数！" << "";
        QTest::newRow("nothing listed") << "return empty" << "E:请输入要归还的商品编号或顾客姓名！" << "Edit6";
        QTest::newRow("nothing ticked") << "return unticked" << "E:请在要归还的商品编号前选勾！" << "";
    }
    void refusals()
    {
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        QFETCH(QString, field);
        Shop shop("sqlite");
        // This copy stays on the shelf. It gives the "a copy not out" row a number that exists but
        // has no loan.
        addCopy(shop.db(), "D1", "在架", "影碟", "10");
        WalkInReturn ret(shop.db(), true);
        // The snapshot taken before is compared at the end, so every refusal must leave the
        // database exactly as it was.
        const QStringList before = walkInSnapshot(shop.db());
        // The text before the first space is the verb and the rest is its argument. For "series"
        // the argument is empty, which is what the "series without a number" row needs.
        const QString verb = action.section(' ', 0, 0), arg = action.section(' ', 1);
        QString got;
        WalkInReturnBasket basket;
        // refusalOf runs the action, returns the refusal text and writes the field name into got.
        const QString message = refusalOf(
            [&] {
                // The series rows pass bounds 1..2, and the bounds row leaves the upper bound
                // empty. The last two rows book either an empty basket or a listed basket with
                // nothing ticked.
                if (verb == "number")
                    ret.byGoodsNumber(arg, true, returnDay);
                else if (verb == "customer")
                    ret.byCustomer(arg, returnDay);
                else if (verb == "series")
                    ret.addRange(basket, arg, "1", "2", returnDay);
                else if (verb == "bounds")
                    ret.addRange(basket, arg, "1", "", returnDay);
                else if (arg == "empty")
                    ret.book(basket, "张三");
                else {
                    // A1's whole rental is listed and then every line is unticked, so the booking
                    // has lines but none of them counts.
                    basket = ret.byGoodsNumber("A1", true, returnDay);
                    basket.tickAll(false);
                    ret.book(basket, "张三");
                }
            },
            &got);
        QCOMPARE(message, refusal);
        QCOMPARE(got, field);
        QCOMPARE(walkInSnapshot(shop.db()), before);
    }

    // The whole money rental back: history rows, copies back, loans gone, the refund, the
    // deposit record kept. Then the document rental back: its record goes.
    void book_data() { testdb::addEngineRows(); }
    void book()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // The pinned time 16:05:09 is what the history rows record as their time.
        PinnedClock clock(QDateTime(returnDay, QTime(16, 5, 9)));
        // Per-day mode is used here, so B1's rent below comes out as 2 × 3 + 2 × 4 = 14 over five
        // days with no rest day.
        WalkInReturn ret(shop.db(), false);
        WalkInReturnBasket basket = ret.byGoodsNumber("A1", true, returnDay);
        // The booking stores this edited rent as given, not the rent computed for the loan.
        basket[0].rent = Money::parse("1.5").value(); // changed by the operator
        ret.book(basket, "李四");
        // Once book returns, no transaction may remain open.
        QVERIFY(!shop.db().inTransaction());

        // The rows are ordered by goods number, so history[0] is A1 and history[1] is B1.
        const auto history = rowsOf(shop.db(), "零租归还", R"("商品编号")");
        QCOMPARE(history.size(), 2);
        QCOMPARE(history[0].value("商品编号").toString(), QStringLiteral("A1"));
        QCOMPARE(history[0].value("租出日期").toDate(), rentDay);
        QCOMPARE(history[0].value("归还日期").toDate(), returnDay);
        QCOMPARE(history[0].value("时间").toTime(), QTime(16, 5, 9));
        QCOMPARE(history[0].value("租借天数").toInt(), 5);
        QCOMPARE(Money::fromVariant(history[0].value("应收租金")).plainText(), QStringLiteral("1.5"));
        QCOMPARE(Money::fromVariant(history[0].value("退还押金")).plainText(), QStringLiteral("30"));
        QCOMPARE(history[0].value("操作员").toString(), QStringLiteral("李四"));
        QCOMPARE(history[0].value("mainid").toInt(), shop.a);
        QCOMPARE(Money::fromVariant(history[1].value("应收租金")).plainText(), QStringLiteral("14"));
        // A1 and B1 are back on the shelf with the 待租 state. C1's loan is the one still open.
        QCOMPARE(shop.db().scalar(R"(select count(*) from "租赁商品" where "状态" = '待租')").toInt(), 2);
        QCOMPARE(shop.count("顾客零租"), 1);
        // The one refund covers the whole basket, 30 + 40 = 70. The money rental's deposit record
        // on ticket 1 stays in place.
        const auto refunds = rowsOf(shop.db(), "退押金", R"("退还日期")");
        QCOMPARE(refunds.size(), 1);
        QCOMPARE(Money::fromVariant(refunds[0].value("退押金额")).plainText(), QStringLiteral("70"));
        QCOMPARE(refunds[0].value("退还日期").toDate(), returnDay);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "零租押金" where "随机号" = 1)").toInt(), 1);
        // This takes the highest log entry by text and checks that the booking logged the return.
        QCOMPARE(shop.db().scalar(R"(select "操作内容" from "考勤日志" order by "操作内容" desc)").toString(),
                 QStringLiteral("零租归还"));

        // Returning 李四's document rental removes its record for ticket 2 and writes a refund of 0.
        ret.book(ret.byCustomer("李四", returnDay), "李四");
        QCOMPARE(shop.count("顾客零租"), 0);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "零租押金" where "随机号" = 2)").toInt(), 0);
        QCOMPARE(Money::fromVariant(shop.db().scalar(R"(select "退押金额" from "退押金" where "退押金额" = 0)")).plainText(),
                 QStringLiteral("0"));
    }

    // A document is handed back only with the last copy of its rental; copies of two document
    // rentals returned together hand back both documents.
    void documentRecord_data() { testdb::addEngineRows(); }
    void documentRecord()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // D1 and E1 are rented together on one 身份证 deposit, which becomes the third ticket after
        // Shop's two.
        const int d = addCopy(shop.db(), "D1", "西游记", "影碟", "20");
        const int e = addCopy(shop.db(), "E1", "三国", "影碟", "20");
        {
            PinnedClock clock(QDateTime(rentDay, QTime(9, 0)));
            WalkInRental rental(shop.db());
            const WalkInDeposit id{DepositMode::Document, "0", "身份证"};
            WalkInBasket basket;
            basket.insert(rental.lineFor(d, AddWay::ByNumber, id, basket));
            basket.insert(rental.lineFor(e, AddWay::ByNumber, id, basket));
            QCOMPARE(rental.book("李四", id, basket, "张三").ticket, 3);
        }
        PinnedClock clock(QDateTime(returnDay, QTime(16, 0)));
        WalkInReturn ret(shop.db(), true);
        const auto documentRows = [&] {
            QList<int> out;
            for (const QVariantMap &r : rowsOf(shop.db(), "零租押金", R"("随机号")"))
                out << r.value("随机号").toInt();
            return out;
        };
        // Only D1 comes back. Record 3 stays because E1 of the same rental is still out.
        ret.book(ret.byGoodsNumber("D1", false, returnDay), "李四");
        QCOMPARE(documentRows(), (QList<int>{1, 2, 3}));
        // E1 still open: it is found through its rental's record.
        WalkInReturnBasket both = ret.byCustomer("李四", returnDay);
        QCOMPARE(goodsNumbers(both), (QStringList{"C1", "E1"}));
        // C1 (ticket 2) and E1 (ticket 3) are returned in one booking. This removes both document
        // records and leaves only ticket 1, the money rental.
        ret.book(both, "李四");
        QCOMPARE(documentRows(), QList<int>{1});
    }

    // Two counters return the same loan: the second booking is refused and leaves nothing.
    void returnedMeanwhile_data() { testdb::addEngineRows(); }
    void returnedMeanwhile()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        PinnedClock clock(QDateTime(returnDay, QTime(16, 0)));
        WalkInReturn ret(shop.db(), true);
        // The basket lists A1 and B1 of ticket 1 before the other counter acts.
        const WalkInReturnBasket mine = ret.byGoodsNumber("A1", true, returnDay);
        // A second connection to the same database stands in for another counter.
        std::unique_ptr<Db> other = shop.fresh.connectAgain();
        WalkInReturn theirs(*other, true);
        theirs.book(theirs.byGoodsNumber("B1", false, returnDay), "李四");
        const QStringList before = walkInSnapshot(shop.db());
        // The booking finds B1 already returned, is refused as a whole and names B1. A1 is not
        // returned either.
        QCOMPARE(refusalOf([&] { ret.book(mine, "张三"); }), QStringLiteral("E:商品【B1】已经归还，本次归还没有保存！"));
        QVERIFY(!shop.db().inTransaction());
        // The snapshot is unchanged, so nothing from the refused booking was kept.
        QCOMPARE(walkInSnapshot(shop.db()), before);
    }

    void receipt()
    {
        Shop shop("sqlite");
        PinnedClock clock(QDateTime(returnDay, QTime(16, 5, 9)));
        WalkInReturn ret(shop.db(), true);
        WalkInReturnBasket basket = ret.byGoodsNumber("A1", true, returnDay);
        // B1 is still printed with its rent of 2 + 2 × 4 = 10, but the total counts only ticked
        // lines. In once mode A1 alone gives 2 + 2 × 1 = 4.
        basket[1].ticked = false; // listed, printed, not counted
        devices::ReceiptFrame session;
        session.title = "岚溪书屋";
        session.end1 = "欢迎光临";
        session.end2 = "电话: 123";
        // receipt is static and builds its bytes from the session's title and end lines, the
        // basket and the operator.
        const QByteArray bytes = WalkInReturn::receipt(session, basket, "张三").bytes();
        QByteArray expected;
        // Each expected line is encoded the same way the receipt does it and ended with CR LF.
        for (const char *line :
             {"     岚溪书屋", "\n", "操作类型: 零租归还", "================================", "商品名            租出日期  租金",
              "大话西游        2024-05-10  4.00", "红楼梦          2024-05-10  10.00", "--------------------------------",
              "租金总额: 4", "操作员:   张三", "归还日期: 2024-05-15 16:05:09", "\n", "欢迎光临", "电话: 123",
              "--------------------------------", "    \xE3\x80\x80 谢谢惠顾  欢迎再来       ", "\n", "\n"})
            expected += devices::Receipt::encode(QString::fromUtf8(line)) + "\r\n";
        QCOMPARE(bytes, expected);
    }
};

// These tests create no widgets, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(TestWalkInReturn)
#include "tst_walkinreturn.moc"
