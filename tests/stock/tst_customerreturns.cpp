// Customer returns: the sale lines found by goods number, card and date; the quantity checks,
// the refund of a walk-in and of a member line, the rows written on both engines, a line that
// cannot come back more often than it was sold, a booking failing halfway, the return list.

#include "StockShop.h"
#include "TestDb.h"
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "core/Schema.h"
#include "stock/CustomerReturns.h"

#include <QTest>
#include "Namespaces.h"

using namespace stock;
using namespace stockshop;

namespace {

// The sale lines are dated two days before the pinned clock, so a date search on soldDay finds
// them, a search on today finds none, and every return row carries 2024-06-03.
const QDate soldDay(2024, 6, 1);
const QDate today(2024, 6, 3);

// Goods A1 (stock 10) and B1 (stock 5); a walk-in line of 3 x A1 at 10.00 with discount 0.9,
// a member line of 2 x B1 by member 1001 (会员价 15.5), operator 张三.
struct Shop {
    // Each Shop opens its own database for the engine and pins the clock at 09:30 on today. The
    // schema must exist before the goods rows, whose ids then serve as the "mainid" of the two
    // sale lines.
    explicit Shop(const QString &engine) : fresh(engine), clock(QDateTime(today, QTime(9, 30)))
    {
        Schema::create(db());
        a = addGoods(db(), "A1", "大话西游", "DHXY", 10, "6");
        b = addGoods(db(), "B1", "红楼梦", "HLM", 5, "12");
        db().exec(R"(insert into "会员管理" ("会员卡号", "会员姓名", "卡内金额") values ('1001', '王五', 50))");
        // Walk-in line: 3 pieces at 10.00 with discount 0.9, so its 合计 is 3 × 10 × 0.9 = 27.
        walkIn = db().scalar(R"(insert into "顾客零售" ("商品编号", "mainid", "定价", "数量", "折扣", "合计", "销售日期", "操作员")
                                values ('A1', ?, ?, 3, ?, ?, ?, '李四') returning "id")",
                             {a, money("10"), money("0.9"), money("27"), soldDay})
                     .toInt();
        // Member line: list price 20 at member discount 0.775 gives 会员价 15.5, and 2 pieces come to
        // 31, paid from the card.
        member = db().scalar(R"(insert into "会员销售" ("会员卡号", "商品编号", "mainid", "定价", "会员折扣", "折扣", "会员价", "数量",
                                "合计", "销售日期", "操作员", "付款方式") values ('1001', 'B1', ?, ?, ?, ?, ?, 2, ?, ?, '李四', '卡内扣除')
                                returning "id")",
                             {b, money("20"), money("0.775"), money("0.95"), money("15.5"), money("31"), soldDay})
                     .toInt();
        // The booking operator differs from the seller 李四, so the return rows show whose session
        // booked them.
        session.operatorName = "张三";
    }
    Db &db() { return fresh.db(); }
    // Always searches with soldDay as the date and dereferences the query without a check, so it
    // suits only fields that yield one. It gives the first row found, or an empty map when the
    // search finds nothing.
    QVariantMap line(ReturnType type, SaleField field, const QString &value)
    {
        CustomerReturns r(db(), session);
        const GridQuery q = *r.search(type, field, value, soldDay);
        return db().rows(q.orderedSql(), q.params).value(0);
    }
    // Refused or failing bookings are checked by comparing this snapshot before and after.
    QStringList state() { return snapshot(db(), {"销售商品", "顾客退货", "考勤日志"}); }
    testdb::Fresh fresh;
    PinnedClock clock;
    OperatorSession session;
    int a = 0;
    int b = 0;
    int walkIn = 0;
    int member = 0;
};

} // namespace

// Every test is data-driven per engine and builds a fresh Shop, so no state carries over between
// rows.
class TestCustomerReturns : public QObject {
    Q_OBJECT

private slots:
    // A walk-in line (3 at 10.00, discount 0.9) and a member line (2 at 会员价 15.5) come back:
    // the refund, the stock and the return row with the sale line it names.
    void returnBooksRowAndStock_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("row");
        for (const QString &e : testdb::engines()) {
            // Walk-in refund is 2 × 10 × 0.9 = 18, and its card and name cells hold "零售退货". Member
            // refund is 2 × 15.5 = 31, at the member price rather than the list price.
            QTest::newRow(qPrintable(e + ": walk-in")) << e << int(ReturnType::WalkIn) << 2 << "18"
                << QStringList{"A1", "大话西游", "2", "10", "0.9", "18", "零售退货", "零售退货", "2024-06-03", "张三", "顾客零售"};
            QTest::newRow(qPrintable(e + ": member")) << e << int(ReturnType::Member) << 2 << "31"
                << QStringList{"B1", "红楼梦", "2", "20", "0.95", "31", "1001", "王五", "2024-06-03", "张三", "会员销售"};
        }
    }
    void returnBooksRowAndStock()
    {
        QFETCH(QString, engine);
        QFETCH(int, type);
        QFETCH(int, quantity);
        QFETCH(QString, amount);
        QFETCH(QStringList, row);
        Shop shop(engine);
        const ReturnType t = ReturnType(type);
        // "a1" in lower case still finds A1, and "B" as a part finds B1, so the goods number
        // search here ignores case and matches parts.
        const QVariantMap line = shop.line(t, SaleField::GoodsNumber, t == ReturnType::WalkIn ? "a1" : "B");
        QVERIFY(!line.isEmpty());
        CustomerReturns r(shop.db(), shop.session);
        // checkQuantity parses the typed text and gives back the accepted count; amount() is
        // static and only computes the refund.
        QCOMPARE(r.checkQuantity(t, line, QString::number(quantity)), std::optional<qint64>(quantity));
        QCOMPARE(CustomerReturns::amount(t, line, quantity).plainText(), amount);
        r.book(t, line, quantity);

        const int goods = t == ReturnType::WalkIn ? shop.a : shop.b;
        // Stock rises by the returned pieces: 10 + 2 = 12 for A1, 5 + 2 = 7 for B1.
        QCOMPARE(stockOf(shop.db(), goods), (t == ReturnType::WalkIn ? 10 : 5) + quantity);
        const QVariantMap back = *shop.db().row(R"(select * from "顾客退货")");
        QStringList cells;
        for (const char *f : {"商品编号", "商品名称", "退货数量", "退货单价", "折扣", "退货金额", "会员卡号", "会员姓名", "退货日期",
                              "操作员", "销售来源"}) {
            const QString name = QString::fromUtf8(f);
            // Decimal columns go through Money so that each engine's own decimal text compares
            // alike.
            const bool decimal = name == "退货单价" || name == "折扣" || name == "退货金额";
            cells << (decimal ? Money::fromVariant(back.value(name)).plainText() : back.value(name).toString());
        }
        QCOMPARE(cells, row);
        // The return row points back to the sale line it came from.
        QCOMPARE(back.value("销售id").toInt(), t == ReturnType::WalkIn ? shop.walkIn : shop.member);
        QCOMPARE(shop.db().scalar(R"(select "操作内容" from "考勤日志")").toString(), QStringLiteral("顾客退货"));
        // The sale line stays as it was.
        QCOMPARE(shop.db().scalar(QString(R"(select "数量" from %1 where "id" = ?)").arg(Dialect::quote(saleTable(t))),
                                  {line.value("id")}).toInt(),
                 t == ReturnType::WalkIn ? 3 : 2);
    }

    // The quantity typed: not a whole number, below 1, above the line, above what is left
    // after earlier returns of the same line.
    void quantityChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("returnedBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("accepted");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": text")) << e << 0 << "two" << "W:退货数量输入错误！" << -1;
            QTest::newRow(qPrintable(e + ": decimal")) << e << 0 << "1.5" << "W:退货数量输入错误！" << -1;
            // Zero passes with no refusal and no count; the check below reads that as 0 through
            // value_or.
            QTest::newRow(qPrintable(e + ": zero does nothing")) << e << 0 << "0" << "" << 0;
            // Blanks around the typed number are ignored.
            QTest::newRow(qPrintable(e + ": all of it")) << e << 0 << " 3 " << "" << 3;
            QTest::newRow(qPrintable(e + ": more than sold")) << e << 0 << "4" << "W:退货数量大于购买数量！" << -1;
            // After 2 of the 3 pieces came back, only 1 more is accepted.
            QTest::newRow(qPrintable(e + ": rest after a return")) << e << 2 << "1" << "" << 1;
            QTest::newRow(qPrintable(e + ": beyond the rest")) << e << 2 << "2"
                                                               << "W:此商品已退货2件，最多还可退1件！" << -1;
        }
    }
    void quantityChecks()
    {
        QFETCH(QString, engine);
        QFETCH(int, returnedBefore);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(int, accepted);
        Shop shop(engine);
        // A date search with an empty value finds the one walk-in line sold on soldDay.
        const QVariantMap line = shop.line(ReturnType::WalkIn, SaleField::SaleDate, {});
        CustomerReturns r(shop.db(), shop.session);
        // Earlier returns are booked first, so that checkQuantity counts them against the line's 3
        // pieces.
        if (returnedBefore)
            r.book(ReturnType::WalkIn, line, returnedBefore);
        std::optional<qint64> got;
        QString field;
        QCOMPARE(refusalOf([&] { got = r.checkQuantity(ReturnType::WalkIn, line, typed); }, &field), refusal);
        // Every refusal of the quantity names the input field "Edit1".
        if (!refusal.isEmpty())
            QCOMPARE(field, QStringLiteral("Edit1"));
        // An accepted value of -1 marks rows where the call is refused and gives no count.
        if (accepted >= 0)
            QCOMPARE(got.value_or(0), qint64(accepted));
    }

    // The booking checks again: a second return of the whole line is refused there too and
    // changes nothing; a member line's returns count apart from a walk-in line of the same id.
    void secondReturnRefused_data() { testdb::addEngineRows(); }
    void secondReturnRefused()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const QVariantMap line = shop.line(ReturnType::WalkIn, SaleField::GoodsNumber, "A1");
        CustomerReturns r(shop.db(), shop.session);
        // The whole line comes back, so a further piece leaves 0 allowed and book itself refuses
        // it, not only checkQuantity.
        r.book(ReturnType::WalkIn, line, 3);
        const QStringList before = shop.state();
        QCOMPARE(refusalOf([&] { r.book(ReturnType::WalkIn, line, 1); }), "W:此商品已退货3件，最多还可退0件！");
        QCOMPARE(shop.state(), before);
        // Returns are counted per sale table, so the member table shows none for the same id.
        QCOMPARE(r.returnedOf(ReturnType::Member, line.value("id")), 0);
    }

    // Two counters return 2 of the 3 pieces of one line at once: the second waits for the
    // first and is refused.
    void twoCountersOneLine_data() { testdb::addEngineRows(); }
    void twoCountersOneLine()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const QVariantMap line = shop.line(ReturnType::WalkIn, SaleField::GoodsNumber, "A1");
        // The first counter books 2 inside a transaction held open while the second connects and
        // tries 2 more. Once the first commits, the second sees 2 of 3 already returned and is
        // refused. Only the first return shows: stock 10 + 2 = 12 and one return row.
        const QString second = secondCounter(
            shop.db(), [&] { return shop.fresh.connectAgain(); },
            [&](Db &db) { CustomerReturns(db, shop.session).book(ReturnType::WalkIn, line, 2); },
            [&](Db &db) { CustomerReturns(db, shop.session).book(ReturnType::WalkIn, line, 2); });
        QCOMPARE(second, QStringLiteral("W:此商品已退货2件，最多还可退1件！"));
        QCOMPARE(stockOf(shop.db(), shop.a), 12);
        QCOMPARE(count(shop.db(), "顾客退货"), 1);
    }

    // A failure after the stock update (the return row or the log cannot be written) leaves
    // the stock and the tables as they were.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("failure");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": log table fails")) << e << "考勤日志";
            QTest::newRow(qPrintable(e + ": goods gone")) << e << "gone";
        }
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, failure);
        Shop shop(engine);
        // Card part "100" finds the member line of card 1001.
        const QVariantMap line = shop.line(ReturnType::Member, SaleField::Card, "100");
        CustomerReturns r(shop.db(), shop.session);
        // With the goods row deleted, the stock update has nothing to change and the booking must
        // refuse. The snapshot is taken after the delete, so the comparison covers only what the
        // booking did.
        if (failure == "gone") {
            shop.db().exec(R"(delete from "销售商品" where "id" = ?)", {shop.b});
            const QStringList before = shop.state();
            QVERIFY(!refusalOf([&] { r.book(ReturnType::Member, line, 1); }).isEmpty());
            QCOMPARE(shop.state(), before);
            return;
        }
        const QStringList before = shop.state();
        {
            // The rename lasts only for this scope. The booking throws DbError after its stock
            // update, and the snapshot after the table is named back shows that the update was
            // undone.
            BrokenTable broken(shop.db(), failure);
            QVERIFY_THROWS_EXCEPTION(DbError, r.book(ReturnType::Member, line, 1));
        }
        QCOMPARE(shop.state(), before);
    }

    // The searches: by goods number, card and date per type; a walk-in search by card is refused;
    // no field chosen gives no query.
    void search_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("found");
        // Short names keep the data rows readable.
        const int W = int(ReturnType::WalkIn);
        const int M = int(ReturnType::Member);
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": walk-in by number")) << e << W << int(SaleField::GoodsNumber) << "a" << QDate() << "A1 大话西游";
            QTest::newRow(qPrintable(e + ": walk-in by number, none")) << e << W << int(SaleField::GoodsNumber) << "B" << QDate() << "";
            QTest::newRow(qPrintable(e + ": walk-in by date")) << e << W << int(SaleField::SaleDate) << "" << soldDay << "A1 大话西游";
            QTest::newRow(qPrintable(e + ": walk-in by other date")) << e << W << int(SaleField::SaleDate) << "" << today << "";
            // Walk-in lines have no card, so a card search is refused rather than run.
            QTest::newRow(qPrintable(e + ": walk-in by card")) << e << W << int(SaleField::Card) << "1001" << QDate()
                                                              << "W:零售退货无法按会员卡号查找！";
            // "00" is part of the card 1001 and finds the member line.
            QTest::newRow(qPrintable(e + ": member by card")) << e << M << int(SaleField::Card) << "00" << QDate() << "B1 红楼梦 王五";
            QTest::newRow(qPrintable(e + ": member by number")) << e << M << int(SaleField::GoodsNumber) << "b1" << QDate() << "B1 红楼梦 王五";
            QTest::newRow(qPrintable(e + ": member by date")) << e << M << int(SaleField::SaleDate) << "" << soldDay << "B1 红楼梦 王五";
            // A quote in the value is matched as text, so it finds nothing and raises no database
            // error.
            QTest::newRow(qPrintable(e + ": quote is a value")) << e << M << int(SaleField::Card) << "1'" << QDate() << "";
            // SaleField::None gives no query at all, which the test records as "none".
            QTest::newRow(qPrintable(e + ": no field")) << e << M << int(SaleField::None) << "1" << QDate() << "none";
        }
    }
    void search()
    {
        QFETCH(QString, engine);
        QFETCH(int, type);
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QDate, date);
        QFETCH(QString, found);
        Shop shop(engine);
        CustomerReturns r(shop.db(), shop.session);
        QString got;
        // got keeps the last row's text; trimmed drops the trailing blank left by a walk-in row's
        // empty 会员姓名.
        const QString refusal = refusalOf([&] {
            const std::optional<GridQuery> q = r.search(ReturnType(type), SaleField(field), value, date);
            if (!q) {
                got = "none";
                return;
            }
            for (const QVariantMap &row : shop.db().rows(q->orderedSql(), q->params))
                got = QStringList({row.value("商品编号").toString(), row.value("商品名称").toString(),
                                   row.value("会员姓名").toString()})
                          .join(' ')
                          .trimmed();
        });
        // A refusal outranks the rows found, so the expected text is either the refusal or the
        // row.
        QCOMPARE(refusal.isEmpty() ? got : refusal, found);
    }

    // By goods number the lines of that whole number come first; a part lists the lines of every
    // number that contains it.
    void wholeNumberFirst_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("found");
        for (const QString &e : testdb::engines())
            for (const ReturnType type : {ReturnType::WalkIn, ReturnType::Member}) {
                const QString kind = type == ReturnType::WalkIn ? "walk-in" : "member";
                // Returning the QTestData reference lets each call append the value and expected
                // numbers.
                const auto row = [&](const char *name) -> QTestData & {
                    return QTest::newRow(qPrintable(e + ": " + kind + ", " + name)) << e << int(type);
                };
                row("whole number") << "A001" << QStringList{"A001"};
                row("whole number, blanks around") << " A001 " << QStringList{"A001"};
                row("part of both") << "A00" << QStringList{"A001", "A0010"};
            }
    }
    void wholeNumberFirst()
    {
        QFETCH(QString, engine);
        QFETCH(int, type);
        QFETCH(QString, value);
        QFETCH(QStringList, found);
        Shop shop(engine);
        // A0010 is inserted before A001. Each number gets both a walk-in and a member line sold on
        // soldDay; the Shop's own A1 and B1 lines contain neither searched value.
        for (const char *number : {"A0010", "A001"}) {
            const int goods = addGoods(shop.db(), number, "三国", "SG", 5, "6");
            shop.db().exec(R"(insert into "顾客零售" ("商品编号", "mainid", "定价", "数量", "折扣", "合计", "销售日期", "操作员")
                              values (?, ?, 10, 1, 1, 10, ?, '李四'))",
                           {number, goods, soldDay});
            shop.db().exec(R"(insert into "会员销售" ("会员卡号", "商品编号", "mainid", "定价", "会员折扣", "折扣", "会员价", "数量",
                              "合计", "销售日期", "操作员", "付款方式") values ('1001', ?, ?, 10, 1, 1, 10, 1, 10, ?, '李四', '卡内扣除'))",
                           {number, goods, soldDay});
        }
        // An invalid date is passed because the goods number search does not use it.
        const GridQuery q = *CustomerReturns(shop.db(), shop.session)
                                 .search(ReturnType(type), SaleField::GoodsNumber, value, QDate());
        QStringList numbers;
        for (const QVariantMap &row : shop.db().rows(q.orderedSql(), q.params))
            numbers << row.value("商品编号").toString();
        // The result is sorted, so the test checks which lines come back and not their order. A
        // whole number gives only its own line, while "A00" gives both.
        numbers.sort();
        QCOMPARE(numbers, found);
    }

    // The return list by its conditions and of one day, ordered by goods number.
    void returnList_data() { testdb::addEngineRows(); }
    void returnList()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        CustomerReturns r(shop.db(), shop.session);
        // The member return is booked on today. The clock is then pinned a day later, so the
        // walk-in return falls on the next day.
        r.book(ReturnType::Member, shop.line(ReturnType::Member, SaleField::Card, "1001"), 1);
        Clock::pin(QDateTime(today.addDays(1), QTime(8, 0)));
        r.book(ReturnType::WalkIn, shop.line(ReturnType::WalkIn, SaleField::GoodsNumber, "A1"), 1);
        const auto numbers = [&](const GridQuery &q) {
            QStringList out;
            for (const QVariantMap &row : shop.db().rows(q.orderedSql(), q.params))
                out << row.value("商品编号").toString();
            return out;
        };
        const Dialect &d = shop.db().dialect();
        // Empty conditions list both returns, ordered by goods number.
        QCOMPARE(numbers(CustomerReturns::listQuery(d, {})), QStringList({"A1", "B1"}));
        // Only the member return was booked on today.
        QCOMPARE(numbers(CustomerReturns::ofDay(d, today)), QStringList({"B1"}));
        // The blanks around " 红楼 " do not stop it matching 红楼梦.
        QCOMPARE(numbers(CustomerReturns::listQuery(d, {{}, " 红楼 ", {}, false, {}, {}})), QStringList({"B1"}));
        // "a", "张" and the next day as both ends of the range together pick only the walk-in
        // return of A1.
        QCOMPARE(numbers(CustomerReturns::listQuery(d, {"a", {}, "张", true, today.addDays(1), today.addDays(1)})),
                 QStringList({"A1"}));
        // A quote as a condition is matched as text and finds nothing.
        QCOMPARE(numbers(CustomerReturns::listQuery(d, {{}, {}, "'", false, {}, {}})), QStringList());
    }
};

// The tests need no GUI, so they run in a core application.
QTEST_GUILESS_MAIN(TestCustomerReturns)
#include "tst_customerreturns.moc"
