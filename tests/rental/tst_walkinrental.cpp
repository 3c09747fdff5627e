// Walk-in rental logic: the daily rent of a copy, the three deposit modes with the typed total
// spread over the lines, the lookups and their refusals, series, the booking with its ticket
// number on both engines, two counters renting at once, and the receipt.

#include "TestDb.h"
#include "WalkInShop.h"
#include "core/Clock.h"
#include "core/Refusal.h"
#include "devices/ReceiptFrame.h"
#include "rental/WalkInRental.h"

#include <QTest>
#include <atomic>
#include <thread>
#include "Namespaces.h"

using namespace counter;
using namespace countershop;
using namespace walkinshop;

namespace {

// Every Shop pins its clock on this day, so the loan rows, the deposit record and the receipt can
// be compared against it.
const QDate rentDay(2024, 5, 10);

// A fresh database on the named engine with schema and goods types, plus a pinned clock. Each test
// builds its own, so no rows carry over between tests or data rows.
struct Shop {
    // The clock stays at 10:30:15, which is the time bookEachMode expects on every loan row.
    explicit Shop(const QString &engine) : fresh(engine), clock(QDateTime(rentDay, QTime(10, 30, 15)))
    {
        Schema::create(db());
        // The type names passed to addCopy must be among these goods types: wholeNumberFirst shows
        // that a copy of a type outside them is not found, even by its whole number.
        fillGoodsTypes(db());
    }
    // The test thread's connection. A second thread opens its own through fresh.connectAgain(), as
    // twoCounters does.
    Db &db() { return fresh.db(); }
    testdb::Fresh fresh;
    PinnedClock clock;
};

// The default deposit is the by-price mode: each line's deposit is the copy's price, as dailyRent
// checks.
WalkInDeposit byPrice()
{
    return {};
}

// The total stays unparsed text here. A bad text such as "abc" or "-5" is refused only when book
// parses it.
WalkInDeposit typed(const QString &total)
{
    return {DepositMode::TypedTotal, total, {}};
}

WalkInDeposit byDocument(const QString &name)
{
    // The amount is "0", so every line and the deposit record hold 0. The name is stored on each
    // loan row and on the deposit record.
    return {DepositMode::Document, QStringLiteral("0"), name};
}

// Each lineFor sees the basket built so far, which is what lets it refuse a copy already listed.
// The insertion order does not set the list order: bookEachMode adds in reverse and still finds A1
// first.
WalkInBasket basketOf(WalkInRental &rental, const QList<int> &ids, const WalkInDeposit &deposit = byPrice())
{
    WalkInBasket basket;
    for (int id : ids)
        basket.insert(rental.lineFor(id, AddWay::ByNumber, deposit, basket));
    return basket;
}

// Two decimals make the comparisons exact: "7.5" is compared as "7.50".
QStringList texts(const QList<Money> &amounts)
{
    QStringList out;
    for (const Money &m : amounts)
        out << m.toString(2);
    return out;
}

} // namespace

class TestWalkInRental : public QObject {
    Q_OBJECT

private slots:
    // The rows show the split rule. The stored total goes in equal whole-cent shares to the
    // largest number of leading lines that divides it, and the other lines get 0. For example, 100
    // over 3 does not give whole cents, but 2 lines do, so the shares are 50, 50, 0.
    void spread_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("shares");
        QTest::newRow("100 over 3") << "100" << 3 << QStringList{"50.00", "50.00", "0.00"};
        QTest::newRow("100 over 4") << "100" << 4 << QStringList{"25.00", "25.00", "25.00", "25.00"};
        // 1001 cents is odd, so no two lines can share it equally and the first line carries it
        // all.
        QTest::newRow("10.01 over 2") << "10.01" << 2 << QStringList{"10.01", "0.00"};
        QTest::newRow("one line") << "7.5" << 1 << QStringList{"7.50"};
        QTest::newRow("0 over 3") << "0" << 3 << QStringList{"0.00", "0.00", "0.00"};
        // 100 cents over 6 or 7 lines does not give whole cents, but over 5 it gives 20 cents
        // each.
        QTest::newRow("1 over 7: six lines would not divide, five do") << "1" << 7
                                                                     << QStringList{"0.20", "0.20", "0.20", "0.20", "0.20",
                                                                                    "0.00", "0.00"};
        // The total is rounded to cents before the split: 10.005 becomes 10.01, which is odd in
        // cents, so one line holds it.
        QTest::newRow("more than two decimals: cents first") << "10.005" << 2 << QStringList{"10.01", "0.00"};
        // 0.035 rounds half up to 4 cents. Three lines cannot share that equally and two can, so
        // the shares are 0.02, 0.02, 0.00.
        QTest::newRow("more than two decimals, rounded half up") << "0.035" << 3
                                                                 << QStringList{"0.02", "0.02", "0.00"};
    }
    void spread()
    {
        QFETCH(QString, total);
        QFETCH(int, lines);
        QFETCH(QStringList, shares);
        // The sum is checked against the stored value, not the typed text, because the two differ
        // whenever rounding to cents applies.
        const Money stored = WalkInRental::typedTotal(total);
        const QList<Money> got = WalkInRental::spread(stored, lines);
        QCOMPARE(texts(got), shares);
        Money sum;
        for (const Money &m : got)
            sum += m;
        // The shares must add back to exactly the stored total, so no cent is lost or created by
        // the split.
        QCOMPARE(sum, stored);
    }

    // Whatever the total and the count, the shares are whole cents and add up to the total.
    void spreadAlwaysSumsToTheTotal()
    {
        // Totals from one cent upward over 1 to 12 lines, including many pairs where the cents do
        // not divide by the line count.
        for (int cents : {1, 7, 99, 100, 101, 997, 1000, 123457})
            for (int lines = 1; lines <= 12; ++lines) {
                // Money::scale units make one yuan, so scale/100 units make one cent. This builds
                // an exact total without parsing text.
                const Money total = Money::fromUnits(qint64(cents) * (Money::scale / 100));
                Money sum;
                for (const Money &m : WalkInRental::spread(total, lines)) {
                    // Each share must be a whole number of cents in Money's units.
                    QCOMPARE(m.units() % (Money::scale / 100), 0);
                    sum += m;
                }
                QCOMPARE(sum, total);
            }
    }

    // The daily rent by the goods type's walk-in terms through the rate rule.
    void dailyRent_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("shown");
        // A type with a fixed rent shows 2.00 whatever the price.
        QTest::newRow("fixed") << "影碟" << "30" << "2.00";
        // This type rents at 5 % of the price: 30 gives 1.50.
        QTest::newRow("5 % of 30") << "图书" << "30" << "1.50";
        // 5 % of 19.9 is 0.995, which is shown rounded to 1.00.
        QTest::newRow("5 % of 19.9") << "图书" << "19.9" << "1.00";
    }
    void dailyRent()
    {
        QFETCH(QString, type);
        QFETCH(QString, price);
        QFETCH(QString, shown);
        Shop shop("sqlite");
        // addCopy takes the goods number, name, type and price, and optionally a name code and a
        // status, as later calls show.
        const int id = addCopy(shop.db(), "A1", "甲", type, price.toUtf8().constData());
        WalkInRental rental(shop.db());
        const WalkInLine line = rental.lineFor(id, AddWay::ByNumber, byPrice(), {});
        // Cell 2 is the shown daily rent. Cell 3 holds the same text the price-mode rows of
        // bookEachMode expect as the document.
        QCOMPARE(line.cells().at(2), shown);
        QCOMPARE(line.cells().at(3), QStringLiteral("无"));
        // In price mode the line's deposit is the copy's price.
        QCOMPARE(line.deposit, Money::parse(price).value());
    }

    // A rental in each deposit mode: the loan rows in list order, the deposit record, the copies
    // out, the ticket advanced and the log row.
    void bookEachMode_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("typedTotal");
        QTest::addColumn<QStringList>("lineDeposits");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("document");
        // One block of rows for each engine, with the engine prefixed so that row names stay
        // unique.
        for (const QString &e : testdb::engines()) {
            // Returning the QTestData lets each row chain its remaining columns after the engine.
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            row("by price 30 + 45") << "price" << QStringList{"30", "45"} << "" << QStringList{"30", "45"} << "75" << "无";
            row("by price 19.9 + 29.9") << "price" << QStringList{"19.9", "29.9"} << "" << QStringList{"19.9", "29.9"}
                                        << "49.8" << "无";
            // In typed mode the prices are ignored. 100 is spread over three lines as 50, 50, 0,
            // and the deposit record holds the 100.
            row("typed 100 over 3") << "typed" << QStringList{"30", "45", "10"} << "100" << QStringList{"50", "50", "0"}
                                    << "100" << "无";
            row("typed 100 over 4") << "typed" << QStringList{"30", "45", "10", "5"} << "100"
                                    << QStringList{"25", "25", "25", "25"} << "100" << "无";
            row("typed 10.01 over 2") << "typed" << QStringList{"30", "45"} << "10.01" << QStringList{"10.01", "0"}
                                      << "10.01" << "无";
            // The typed 10.005 is stored as 10.01, both on the first line and as the deposit
            // total.
            row("typed 10.005 stored in cents") << "typed" << QStringList{"30", "45"} << "10.005"
                                                << QStringList{"10.01", "0"} << "10.01" << "无";
            // In document mode every line and the total are 0, and the document name is stored on
            // the loan rows and on the deposit record.
            row("student card") << "document" << QStringList{"30", "45"} << "" << QStringList{"0", "0"} << "0" << "学生证";
        }
    }
    void bookEachMode()
    {
        QFETCH(QString, engine);
        QFETCH(QString, mode);
        QFETCH(QStringList, prices);
        QFETCH(QString, typedTotal);
        QFETCH(QStringList, lineDeposits);
        QFETCH(QString, total);
        QFETCH(QString, document);
        Shop shop(engine);
        QList<int> ids;
        for (int i = 0; i < prices.size(); ++i)
            ids << addCopy(shop.db(), QStringLiteral("A%1").arg(i + 1), QStringLiteral("片%1").arg(i + 1), "影碟",
                           prices[i].toUtf8().constData());
        const WalkInDeposit deposit = mode == "price" ? byPrice() : mode == "typed" ? typed(typedTotal) : byDocument(document);
        WalkInRental rental(shop.db());
        // Added in reverse: the list keeps goods-number order.
        QList<int> reversed(ids.rbegin(), ids.rend());
        const WalkInBasket basket = basketOf(rental, reversed, deposit);
        QCOMPARE(goodsNumbers(basket).first(), QStringLiteral("A1"));
        // The customer name is given with blanks around it and stored trimmed, as the loan rows
        // show.
        const WalkInBooked booked = rental.book(" 王五 ", deposit, basket, "张三");
        // A fresh shop's ticket counter starts at 1, and book returns the ticket it used.
        QCOMPARE(booked.ticket, 1);
        // A successful booking leaves no transaction open on the connection.
        QVERIFY(!shop.db().inTransaction());

        // Ordering by goods number lines up loans[i] with copy A(i+1) and ids[i].
        const auto loans = rowsOf(shop.db(), "顾客零租", R"("商品编号")");
        QCOMPARE(loans.size(), prices.size());
        for (int i = 0; i < loans.size(); ++i) {
            const QVariantMap &l = loans[i];
            QCOMPARE(l.value("商品编号").toString(), QStringLiteral("A%1").arg(i + 1));
            QCOMPARE(l.value("顾客姓名").toString(), QStringLiteral("王五"));
            QCOMPARE(l.value("租出日期").toDate(), rentDay);
            QCOMPARE(l.value("时间").toTime(), QTime(10, 30, 15));
            // plainText drops trailing zeros, so the expected texts are "30", "49.8", "10.01" and
            // "0", not two-decimal strings.
            QCOMPARE(Money::fromVariant(l.value("押金")).plainText(), lineDeposits[i]);
            QCOMPARE(l.value("证件").toString(), document);
            QCOMPARE(l.value("操作员").toString(), QStringLiteral("张三"));
            // Every loan row of one booking carries the same ticket, the one that book returned.
            QCOMPARE(l.value("随机号").toInt(), 1);
            QCOMPARE(l.value("mainid").toInt(), ids[i]);
        }
        const auto deposits = rowsOf(shop.db(), "零租押金", R"("随机号")");
        QCOMPARE(deposits.size(), 1);
        QCOMPARE(deposits[0].value("随机号").toInt(), 1);
        QCOMPARE(Money::fromVariant(deposits[0].value("押金总额")).plainText(), total);
        QCOMPARE(deposits[0].value("证件名称").toString(), document);
        QCOMPARE(deposits[0].value("操作员").toString(), QStringLiteral("张三"));
        QCOMPARE(deposits[0].value("租赁日期").toDate(), rentDay);
        // The counter was advanced by one for this single booking.
        QCOMPARE(nextTicket(shop.db()), 2);
        // Every booked copy is now out with a rent count of 1.
        QCOMPARE(shop.db().scalar(R"(select count(*) from "租赁商品" where "状态" = '租出' and "租出次数" = 1)").toInt(),
                 prices.size());
        // The booking writes one log row carrying the operation's text.
        QCOMPARE(shop.db().scalar(R"(select "操作内容" from "考勤日志")").toString(), QStringLiteral("商品零租"));
    }

    void consecutiveTickets_data() { testdb::addEngineRows(); }
    void consecutiveTickets()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = addCopy(shop.db(), "A1", "甲", "影碟", "30");
        const int b = addCopy(shop.db(), "B1", "乙", "影碟", "30");
        // Setting the counter directly shows that book uses its current value and then advances it
        // by one: 41, then 42, leaving 43.
        shop.db().exec(R"(update "零租号" set "ln" = 41)");
        WalkInRental rental(shop.db());
        QCOMPARE(rental.book("甲", byPrice(), basketOf(rental, {a}), "张三").ticket, 41);
        QCOMPARE(rental.book("乙", byPrice(), basketOf(rental, {b}), "张三").ticket, 42);
        QCOMPARE(nextTicket(shop.db()), 43);
        // Only b's loan row carries the second ticket.
        QCOMPARE(shop.db().scalar(R"(select "随机号" from "顾客零租" where "mainid" = ?)", {b}).toInt(), 42);
    }

    // Refusals of the lookups and of the rental, each leaving the list and the database alone.
    void refusals_data()
    {
        // The action is a verb and an argument separated at the first blank. The field is the
        // input the refusal points to, or empty when it names none.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("field");
        QTest::newRow("unknown number") << "find ZZ" << "E:没有找到该商品！请检查商品编号输入是否正确！" << "Edit6";
        QTest::newRow("unknown name code") << "code ZZ" << "E:没有找到该商品！请检查商品编号输入是否正确！" << "Edit7";
        QTest::newRow("copy already out") << "find OUT1" << "W:该商品已经借出！" << "Edit6";
        // "OUT" matches only the copy that is out, so the lookup reports nothing found rather than
        // a copy out.
        QTest::newRow("part of an out copy's number") << "find OUT" << "E:没有找到该商品！请检查商品编号输入是否正确！" << "Edit6";
        // The copy goes out in the database after the basket was built, and lineFor checks its
        // status again.
        QTest::newRow("copy taken since the lookup") << "line taken" << "W:该商品已经借出！" << "Edit6";
        QTest::newRow("copy twice") << "line twice" << "E:此商品已经被选中！" << "Edit6";
        QTest::newRow("typed mode, empty amount") << "choice typed" << "E:您选择了输入押金，请输入押金金额！" << "Edit10";
        QTest::newRow("document mode, no document") << "choice document" << "E:请选择证件！" << "ComboBox1";
        QTest::newRow("blank customer") << "rent blank" << "E:请先输入要零租的商品编号或顾客姓名！" << "Edit6";
        QTest::newRow("no lines") << "rent empty" << "E:请先输入要零租的商品编号或顾客姓名！" << "Edit6";
        QTest::newRow("typed total empty") << "rent typed-empty" << "E:总押金不能为空！" << "Edit10";
        // The refusal quotes the typed text and names no field.
        QTest::newRow("typed total not a number") << "rent typed-abc" << "E:'abc'不是有效的数值！" << "";
        QTest::newRow("typed total negative") << "rent typed-neg" << "E:'-5'不是有效的数值！" << "";
        QTest::newRow("series without bounds") << "series" << "E:请输入集数或套数！" << "";
    }
    void refusals()
    {
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        QFETCH(QString, field);
        Shop shop("sqlite");
        // A1 is to rent with a name code. OUT1 is created already out and has no name code.
        const int a = addCopy(shop.db(), "A1", "甲", "影碟", "30", "JIA");
        addCopy(shop.db(), "OUT1", "外", "影碟", "30", {}, "租出");
        WalkInRental rental(shop.db());
        WalkInBasket basket = basketOf(rental, {a});
        // The snapshot is taken after the basket was built, so it compares only what the refused
        // action might write.
        const QStringList before = walkInSnapshot(shop.db());
        QString got;
        // For "rent typed-abc", verb is "rent" and arg is "typed-abc". For "series", arg is empty.
        const QString verb = action.section(' ', 0, 0), arg = action.section(' ', 1);
        // refusalOf runs the action and returns the refusal's text, with its kind prefix, for
        // comparison with the expected text. It puts the field into got.
        const QString message = refusalOf(
            [&] {
                if (verb == "find")
                    rental.findCopies(AddWay::ByNumber, arg);
                else if (verb == "code")
                    rental.findCopies(AddWay::ByNameCode, arg);
                else if (arg == "taken") {
                    shop.db().exec(R"(update "租赁商品" set "状态" = '租出' where "id" = ?)", {a});
                    rental.lineFor(a, AddWay::ByNumber, byPrice(), {});
                } else if (arg == "twice")
                    rental.lineFor(a, AddWay::ByNumber, byPrice(), basket);
                else if (arg == "typed")
                    WalkInRental::checkDepositChoice(typed(" "));
                else if (arg == "document")
                    WalkInRental::checkDepositChoice(byDocument({}));
                else if (arg == "blank")
                    rental.book("  ", byPrice(), basket, "张三");
                else if (arg == "empty")
                    rental.book("王五", byPrice(), {}, "张三");
                else if (arg == "typed-empty")
                    rental.book("王五", typed(""), basket, "张三");
                else if (arg == "typed-abc")
                    rental.book("王五", typed("abc"), basket, "张三");
                else if (arg == "typed-neg")
                    rental.book("王五", typed("-5"), basket, "张三");
                else if (verb == "series")
                    rental.addRange(basket, "A", "", "3", byPrice());
            },
            &got);
        QCOMPARE(message, refusal);
        QCOMPARE(got, field);
        // lineFor returns a line without inserting it and a refusal stops book, so the basket
        // still holds its one line.
        QCOMPARE(basket.size(), 1);
        // The taken case itself changed the database, so its snapshot comparison is skipped.
        if (arg != "taken")
            QCOMPARE(walkInSnapshot(shop.db()), before);
    }

    // checkRental is true only for a typed total that is zero, whether written "0" or "0.00". It
    // is false for 5 and for the by-price mode.
    void typedTotalZeroAsks()
    {
        Shop shop("sqlite");
        const int a = addCopy(shop.db(), "A1", "甲", "影碟", "30");
        WalkInRental rental(shop.db());
        const WalkInBasket basket = basketOf(rental, {a}, typed("0"));
        QVERIFY(WalkInRental::checkRental("王五", basket, typed("0")));
        QVERIFY(WalkInRental::checkRental("王五", basket, typed("0.00")));
        QVERIFY(!WalkInRental::checkRental("王五", basket, typed("5")));
        QVERIFY(!WalkInRental::checkRental("王五", basket, byPrice()));
    }

    // A100 from 1 to 3 with A100-2 out: A100-1 stays, the series stops at A100-2. A copy
    // already listed is passed over, not added twice.
    void series_data() { testdb::addEngineRows(); }
    // addRange lists prefix-e for each e from start to end, with the prefix trimmed.
    void series()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        for (int e = 1; e <= 3; ++e)
            addCopy(shop.db(), QStringLiteral("A100-%1").arg(e), QStringLiteral("剧%1").arg(e), "影碟", "10");
        WalkInRental rental(shop.db());
        WalkInBasket basket;
        rental.addRange(basket, " A100 ", "1", "3", byPrice());
        QCOMPARE(goodsNumbers(basket), (QStringList{"A100-1", "A100-2", "A100-3"}));
        // Both copies in 2..3 are already listed and are passed over, so the size stays 3.
        rental.addRange(basket, "A100", "2", "3", byPrice());
        QCOMPARE(basket.size(), 3);
        // With the end below the start, no number is tried at all.
        rental.addRange(basket, "A100", "3", "1", byPrice()); // b < a: nothing
        QCOMPARE(basket.size(), 3);

        WalkInBasket partial;
        // With A100-2 out, the series is refused at A100-2. A100-1 stays in partial, and A100-3 is
        // never reached.
        shop.db().exec(R"(update "租赁商品" set "状态" = '租出' where "商品编号" = 'A100-2')");
        QCOMPARE(refusalOf([&] { rental.addRange(partial, "A100", "1", "3", byPrice()); }),
                 QStringLiteral("E:没有找到该商品！请检查商品编号输入是否正确！"));
        QCOMPARE(goodsNumbers(partial), QStringList{"A100-1"});
        // In price mode the total is the sum of the line deposits: only A100-1, at 10.
        QCOMPARE(WalkInRental::depositTotal(byPrice(), partial).plainText(), QStringLiteral("10"));
    }

    // Lookups: a part of the number, the name code, only copies still to rent, ordered.
    void findCopies_data() { testdb::addEngineRows(); }
    void findCopies()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // X200 is added before X100, so the id order differs from the goods-number order that the
        // results follow.
        const int b = addCopy(shop.db(), "X200", "乙", "影碟", "30", "YI");
        const int a = addCopy(shop.db(), "X100", "甲", "影碟", "30", "JIA");
        addCopy(shop.db(), "X300", "丙", "影碟", "30", "BING", "租出");
        WalkInRental rental(shop.db());
        // " x1 " is trimmed and still matches X100, so case does not matter on either engine.
        QCOMPARE(rental.findCopies(AddWay::ByNumber, " x1 "), QList<int>{a});
        QCOMPARE(rental.findCopies(AddWay::ByNumber, "X", 0), (QList<int>{a, b}));
        // The name code "ji" matches JIA only. X300 is out and is never listed.
        QCOMPARE(rental.findCopies(AddWay::ByNameCode, "ji"), QList<int>{a});
        QString sql;
        QVariantList params;
        // choiceQuery fills in the SQL and parameters for the choice window. Run here, it finds
        // the same two copies to rent.
        rental.choiceQuery(AddWay::ByNumber, "X", &sql, &params);
        QCOMPARE(shop.db().rows(sql, params).size(), 2);
    }

    // A whole number takes its own copy, never one whose number merely contains it: a copy of
    // that number that is out is refused as out. A part still lists every copy to rent with it.
    void wholeNumberFirst_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("status"); // of A001
        QTest::addColumn<QString>("goodsType"); // of A001
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            row("whole number") << "待租" << "影碟" << "A001" << QStringList{"A001"} << "";
            row("whole number, blanks around") << "待租" << "影碟" << " A001 " << QStringList{"A001"} << "";
            // A0010 is a whole number of its own and takes only its copy, not A001.
            row("the longer number") << "待租" << "影碟" << "A0010" << QStringList{"A0010"} << "";
            row("part of both") << "待租" << "影碟" << "A00" << QStringList{"A001", "A0010"} << "";
            row("whole number out") << "租出" << "影碟" << "A001" << QStringList{} << "W:该商品已经借出！";
            // With A001 out, the part "A00" lists only A0010, without refusing.
            row("part, one copy out") << "租出" << "影碟" << "A00" << QStringList{"A0010"} << "";
            // A copy whose type is outside the goods types is not found even by its whole number,
            // and is refused as unknown.
            row("whole number of an unknown type") << "待租" << "光碟" << "A001" << QStringList{}
                                                   << "E:没有找到该商品！请检查商品编号输入是否正确！";
        }
    }
    void wholeNumberFirst()
    {
        QFETCH(QString, engine);
        QFETCH(QString, status);
        QFETCH(QString, goodsType);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QFETCH(QString, refusal);
        Shop shop(engine);
        addCopy(shop.db(), "A0010", "大话西游2", "影碟", "30");
        addCopy(shop.db(), "A001", "大话西游", goodsType, "30", {}, status);
        WalkInRental rental(shop.db());
        QList<int> ids;
        QString field;
        // When the lookup is refused, ids stays empty, so got must be empty too.
        QCOMPARE(refusalOf([&] { ids = rental.findCopies(AddWay::ByNumber, text, 0); }, &field), refusal);
        QStringList got;
        for (int id : ids)
            got << shop.db().scalar(R"(select "商品编号" from "租赁商品" where "id" = ?)", {id}).toString();
        QCOMPARE(got, found);
        if (!refusal.isEmpty())
            QCOMPARE(field, QStringLiteral("Edit6"));
        // The choice window lists the same copies.
        QString sql;
        QVariantList params;
        rental.choiceQuery(AddWay::ByNumber, text, &sql, &params);
        QStringList listed;
        // The SQL takes an order by clause on the copy table aliased c, which gives a fixed order
        // for the comparison.
        for (const QVariantMap &row : shop.db().rows(sql + R"( order by c."商品编号")", params))
            listed << row.value("商品编号").toString();
        QCOMPARE(listed, found);
    }

    // Two counters rent at once: the first holds its booking open while the second books. The
    // tickets differ; the copy both listed goes to the first, and the second leaves nothing.
    void twoCounters_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("sameCopy");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": different copies")) << e << false;
            QTest::newRow(qPrintable(e + ": the same copy")) << e << true;
        }
    }
    void twoCounters()
    {
        QFETCH(QString, engine);
        QFETCH(bool, sameCopy);
        Shop shop(engine);
        const int a = addCopy(shop.db(), "A1", "甲", "影碟", "30");
        const int b = addCopy(shop.db(), "B1", "乙", "影碟", "30");
        WalkInRental first(shop.db());
        const WalkInBasket basket1 = basketOf(first, {a});
        // Both baskets are built before any booking. With sameCopy, the second basket also holds
        // A1, which the first basket books.
        const WalkInBasket basket2 = basketOf(first, sameCopy ? QList<int>{b, a} : QList<int>{b});

        std::atomic<int> state{0}; // 1 started, 2 booked, 3 refused, 4 other error
        QString message;
        int secondTicket = 0;
        {
            // The outer transaction keeps the first booking uncommitted while the second counter
            // tries to book.
            Transaction outer(shop.db());
            // A booking inside an open transaction still takes ticket 1 and returns it.
            QCOMPARE(first.book("甲", byPrice(), basket1, "一号").ticket, 1);
            std::thread other([&] {
                // The thread opens its own connection, so the two bookings run on separate
                // connections to the same database.
                std::unique_ptr<Db> db = shop.fresh.connectAgain();
                WalkInRental rental(*db);
                state = 1;
                try {
                    secondTicket = rental.book("乙", byPrice(), basket2, "二号").ticket;
                    state = 2;
                } catch (const Refusal &r) {
                    message = r.message();
                    state = 3;
                } catch (const DbError &e) {
                    message = e.message();
                    state = 4;
                }
            });
            // Once the thread has started, the wait gives its booking time to run against the
            // still-open first booking before the commit.
            QTRY_VERIFY(state >= 1);
            QTest::qWait(200);
            outer.commit();
            // join comes after commit, so the thread can finish even if it waits on the first
            // booking.
            other.join();
        }
        // With the same copy, the second booking is refused, naming A1, and leaves nothing behind:
        // B1 stays to rent, there is one loan and one deposit record, A1 was rented once, there is
        // one log row, and the counter is at 2.
        if (sameCopy) {
            QCOMPARE(int(state), 3);
            QCOMPARE(message, QStringLiteral("商品【A1】已经借出，本次零租没有保存！"));
            QCOMPARE(shop.db().scalar(R"(select count(*) from "顾客零租")").toInt(), 1);
            QCOMPARE(shop.db().scalar(R"(select count(*) from "零租押金")").toInt(), 1);
            QCOMPARE(shop.db().scalar(R"(select "状态" from "租赁商品" where "id" = ?)", {b}).toString(), QStringLiteral("待租"));
            QCOMPARE(shop.db().scalar(R"(select "租出次数" from "租赁商品" where "id" = ?)", {a}).toInt(), 1);
            QCOMPARE(shop.db().scalar(R"(select count(*) from "考勤日志")").toInt(), 1);
            QCOMPARE(nextTicket(shop.db()), 2);
        } else {
            // With different copies, the second booking takes ticket 2 and both tickets appear on
            // the loan rows.
            QCOMPARE(int(state), 2);
            QCOMPARE(secondTicket, 2);
            QCOMPARE(shop.db().scalar(R"(select count(distinct "随机号") from "顾客零租")").toInt(), 2);
            QCOMPARE(nextTicket(shop.db()), 3);
        }
    }

    void receipt()
    {
        Shop shop("sqlite");
        const int a = addCopy(shop.db(), "A1", "大话西游之月光宝盒", "影碟", "30");
        const int b = addCopy(shop.db(), "B1", "红楼梦", "图书", "40");
        WalkInRental rental(shop.db());
        // The basket is built from B1 and then A1, but the receipt lists A1 first.
        const WalkInBasket basket = basketOf(rental, {b, a});
        devices::ReceiptFrame session;
        session.title = "岚溪书屋";
        session.end1 = "欢迎光临";
        session.end2 = "电话: 123";
        // The arguments are the frame with its title and two closing lines, the basket, a deposit
        // of 70, the paid and change texts, and the operator.
        const QByteArray bytes = WalkInRental::receipt(session, basket, Money::fromYuan(70), "100", "30", "张三").bytes();
        QByteArray expected;
        // The long name is cut to fit before the rent column. B1 rents at 5 % of 40, giving 2.00,
        // the same as A1's fixed rent.
        for (const char *line :
             {"     岚溪书屋", "\n", "操作类型: 商品零租", "================================", "编号          名称        日租金",
              "A1            大话西游之月光2.00", "B1            红楼梦        2.00", "--------------------------------",
              "共计数量: 2", "押金总额: 70", "顾客支付: 100", "找赎金额: 30", "操作类型: 商品零租", "操作员:   张三",
              "租赁日期: 2024-05-10 10:30:15", "\n", "欢迎光临", "电话: 123", "--------------------------------",
              "    \xE3\x80\x80 谢谢惠顾  欢迎再来       ", "\n", "\n"})
            expected += devices::Receipt::encode(QString::fromUtf8(line)) + "\r\n";
        QCOMPARE(bytes, expected);
    }
};

// The tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestWalkInRental)
#include "tst_walkinrental.moc"
