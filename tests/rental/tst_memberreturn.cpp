// Member return logic: rent and overdue rent of a loan from the frozen amounts, the dates,
// the rest days and the rent mode; points; the booking paid by card, in cash and as debt on
// both engines; two counters returning one loan; a booking failing halfway; the receipt.

#include "CounterShop.h"
#include "TestDb.h"
#include "counter/Amounts.h"
#include "rental/MemberReturn.h"
#include "core/Refusal.h"
#include "core/Clock.h"
#include "devices/ReceiptFrame.h"

#include <QTest>
#include <atomic>
#include <thread>
#include "Namespaces.h"

using namespace counter;
using namespace countershop;

namespace {

// Rented on the 10th, due on the 13th and back on the 16th. Every late case below therefore starts
// from three days past the due date, before any rest days are taken off.
const QDate rented(2024, 5, 10);
const QDate due(2024, 5, 13);
const QDate returned(2024, 5, 16);

// Sets up a loan as a rental would leave it. The copy is set to 租出, and a 会员租赁 row freezes the
// daily, overdue, deposit and rent amounts, each parsed from text by money(). The operator and
// time are fixed. The pay word defaults to 归还时付款; a loan given another word keeps it through the
// return, as partialAndFree shows with 包月.
void addLoan(Db &db, const QString &card, int copyId, const QString &number, const char *daily, const char *overdue,
             const char *deposit, const char *rent, const QString &pay = QStringLiteral("归还时付款"))
{
    db.exec(R"(update "租赁商品" set "状态" = '租出' where "id" = ?)", {copyId});
    db.exec(R"(insert into "会员租赁" ("会员卡号", "商品编号", "mainid", "租出日期", "应还日期", "押金", "租金", "每天租金",
               "超期租金", "付款方式", "操作员", "时间") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '张三', '10:00:00'))",
            {card, number, copyId, rented, due, money(deposit), money(rent), money(daily), money(overdue), pay});
}

// Member 1001 with two loans returned three days late, once per period: 1 + 3 x 2 = 7 and
// 2.5 + 3 x 3 = 11.5, charge 18.5, deposits 30 + 0.
struct Shop {
    // Pins the clock to the return day at 16:05:09, so booked dates, times and the receipt's date
    // line compare exactly. B1's loan is written before A1's, yet every lookup lists A1 first: the
    // basket sorts by goods number, not by insertion order.
    explicit Shop(const QString &engine, const char *balance = "100", const char *debt = "0")
        : fresh(engine), clock(QDateTime(returned, QTime(16, 5, 9)))
    {
        Schema::create(db());
        fillTerms(db());
        addMember(db(), "1001", balance, "普通", "正常", {}, {}, debt);
        a = addCopy(db(), "A1", "大话西游", "影碟", "30");
        b = addCopy(db(), "B1", "红楼梦", "图书", "40");
        addLoan(db(), "1001", b, "B1", "2.5", "3", "0", "2.5");
        addLoan(db(), "1001", a, "A1", "1", "2", "30", "1");
    }
    Db &db() { return fresh.db(); }
    // Reads one money column of member 1001. The column name is quoted by Dialect::quote for the
    // engine in use before it is put into the query text; the card number is fixed in the text.
    Money memberMoney(const char *column)
    {
        return Money::fromVariant(db().scalar(QString("select %1 from \"会员管理\" where \"会员卡号\" = '1001'")
                                                  .arg(Dialect::quote(QString::fromUtf8(column)))));
    }
    // fresh is declared before clock, and members are built in declaration order, so the database
    // exists before anything reads it.
    testdb::Fresh fresh;
    PinnedClock clock;
    // Copy ids of A1 and B1. They are kept to check the mainid column of history rows and the last
    // cell of a returned line.
    int a = 0;
    int b = 0;
};

} // namespace

class TestMemberReturn : public QObject {
    Q_OBJECT

private slots:
    // d = 1, o = 2, rented 05-10, due 05-13.
    void rentOfALoan_data()
    {
        // The rows fit one rule. Rent days run from the rent date to the earlier of today and the
        // due date; a span of 0 counts as 1. From these, the rest days between those two dates
        // (both ends included) are taken off, stopping at 0. Overdue days run from the due date to
        // today, less the rest days in that span, both ends counted. With once set, the rent is
        // the daily amount once and rest days do not touch it.
        QTest::addColumn<bool>("once");
        QTest::addColumn<QDate>("rentDate");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QList<QDate>>("restDays");
        QTest::addColumn<QString>("rent");
        // The overdue text is "0.0" while today is not past the due date. Once the loan is late it
        // has two decimals, even when the amount comes to 0.
        QTest::addColumn<QString>("overdue");
        const auto d = [](int dd) { return QDate(2024, 5, dd); };
        QTest::newRow("same day") << false << rented << d(10) << QList<QDate>{} << "1" << "0.0";
        QTest::newRow("next day") << false << rented << d(11) << QList<QDate>{} << "1" << "0.0";
        QTest::newRow("two days, one rest day") << false << rented << d(12) << QList<QDate>{d(11)} << "1" << "0.0";
        QTest::newRow("on the due day") << false << rented << d(13) << QList<QDate>{} << "3" << "0.0";
        // Rent stops at the due date: 3 days × 1 = 3. Then 3 late days × 2 = 6.00.
        QTest::newRow("three days late") << false << rented << d(16) << QList<QDate>{} << "3" << "6.00";
        // The 13th is a rest day in both spans. Rent is 3 − 1 = 2. Overdue days are 3 − 2 (the
        // 13th and the 15th) = 1, and 1 × 2 = 2.00.
        QTest::newRow("late, rest days in both intervals") << false << rented << d(16) << QList<QDate>{d(13), d(15)} << "2"
                                                           << "2.00";
        QTest::newRow("rented on a rest day, back that day") << false << rented << d(10) << QList<QDate>{d(10)} << "0"
                                                             << "0.0";
        // One day less two rest days would be −1, so the rent stops at 0.
        QTest::newRow("more rest days than days: never negative") << false << rented << d(11)
                                                                  << QList<QDate>{d(10), d(11)} << "0" << "0.0";
        // Rent is 3 − 1 (the 13th) = 2. Late days are 1 − 2 rest days, which stops at 0, printed
        // 0.00 because the loan is past due.
        QTest::newRow("every late day a rest day") << false << rented << d(14) << QList<QDate>{d(13), d(14)} << "2"
                                                   << "0.00";
        QTest::newRow("returned on a rest day") << false << rented << d(12) << QList<QDate>{d(12)} << "1" << "0.0";
        // Once per period, the rent is the daily 1 however long the loan ran. Late days are 3 less
        // the rest day on the 13th = 2, and 2 × 2 = 4.00.
        QTest::newRow("once per period, late") << true << rented << d(16) << QList<QDate>{d(13)} << "1" << "4.00";
        QTest::newRow("once per period, same day on a rest day") << true << rented << d(10) << QList<QDate>{d(10)} << "1"
                                                                 << "0.0";
    }
    void rentOfALoan()
    {
        QFETCH(bool, once);
        QFETCH(QDate, rentDate);
        QFETCH(QDate, today);
        QFETCH(QList<QDate>, restDays);
        QFETCH(QString, rent);
        QFETCH(QString, overdue);
        // rentOf takes no database. The daily 1 and overdue 2 are passed in as a loan freezes
        // them, together with the dates and the rest days.
        const LoanRent r = rentOf(Money::fromYuan(1), Money::fromYuan(2), rentDate, due, today, once, RestDays(restDays));
        QCOMPARE(r.rentText, rent);
        QCOMPARE(r.overdueText, overdue);
        // The text columns must match the Money values' own rendering, so a grid cell and a booked
        // amount cannot drift apart.
        QCOMPARE(r.rent.plainText(), rent);
        QCOMPARE(r.overdue, Money::parse(overdue).value());
        // Fractional rents are exact.
        const LoanRent half = rentOf(Money::parse("0.35").value(), Money::parse("1.25").value(), rented, due,
                                     QDate(2024, 5, 17), false, RestDays());
        QCOMPARE(half.rentText, QStringLiteral("1.05"));
        QCOMPARE(half.overdueText, QStringLiteral("5.00"));
    }

    void points_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<int>("points");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            // The divisor is 消费金额 / 积分数 in whole yuan. Points are the charge divided by the
            // divisor, rounded down: 25.5 / 10 gives 2.
            row("10 yuan a point") << QVariant(10) << QVariant(1) << 10 << "25.5" << 2;
            // 1 / 2 is 0 in whole numbers, and a divisor of 0 yields 0 points.
            row("divisor below 1") << QVariant(1) << QVariant(2) << 0 << "25.5" << 0;
            // A NULL 积分数 counts as 1, so the divisor is the amount itself, 5, and 10 / 5 = 2
            // points.
            row("积分数 missing counts 1") << QVariant(5) << QVariant() << 5 << "10" << 2;
            // A count of 0 gives divisor 0, so even a charge of 100 earns nothing.
            row("积分数 0: no points") << QVariant(10) << QVariant(0) << 0 << "100" << 0;
            row("消费金额 missing") << QVariant() << QVariant(1) << 0 << "100" << 0;
            // 20 / 3 = 6, with the fraction dropped. Then 17.99 / 6 ≈ 2.998, rounded down to 2.
            row("20 yuan for 3 points") << QVariant(20) << QVariant(3) << 6 << "17.99" << 2;
        }
    }
    void points()
    {
        QFETCH(QString, engine);
        QFETCH(QVariant, amount);
        QFETCH(QVariant, count);
        QFETCH(int, divisor);
        QFETCH(QString, charge);
        QFETCH(int, points);
        testdb::Fresh fresh(engine);
        Schema::create(fresh.db());
        // A missing amount or count is bound as a null of a set type, so the column is NULL. A
        // present amount goes in as Money's stored form.
        fresh.db().exec(R"(insert into "会员类型" ("类型名称", "消费金额", "积分数") values ('t', ?, ?))",
                        {amount.isValid() ? Money::fromYuan(amount.toInt()).toVariant() : QVariant(QMetaType::fromType<QString>()),
                         count.isValid() ? count : QVariant(QMetaType::fromType<int>())});
        QCOMPARE(MemberCheck::pointsDivisor(fresh.db(), "t"), divisor);
        QCOMPARE(MemberReturn::pointsFor(Money::parse(charge).value(), divisor), points);
    }

    void loansAndLookups_data() { testdb::addEngineRows(); }
    void loansAndLookups()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        addRestDay(shop.db(), QDate(2024, 5, 15));
        // Passing false charges each rent day: A1 gets 3 × 1 = 3. The booking tests pass true,
        // where the same loan is charged 1 + 3 × 2 = 7.
        MemberReturn ret(shop.db(), false);
        const members::Member m = ret.findMember("1001");
        const ReturnBasket basket = ret.loansOf(m, returned);
        QCOMPARE(basket.size(), 2);
        // In goods-number order, ticked, rent per day to the due date, overdue less the rest day.
        QCOMPARE(basket.at(0).cells(), (QStringList{"A1", "大话西游", "1.00", "30", "2024-05-10", "2024-05-13", "3", "4.00",
                                                     "归还时付款", QString::number(shop.a)}));
        // For B1, 3 × 2.5 = 7.5 and 2 × 3 = 6.00. The basket total is 3 + 4 + 7.5 + 6 = 20.5, and
        // only A1 holds a deposit (30).
        QCOMPARE(basket.at(1).cells().mid(6, 2), (QStringList{"7.5", "6.00"}));
        QVERIFY(basket.at(0).ticked && basket.at(1).ticked);
        QCOMPARE(basket.chargeTotal().plainText(), QStringLiteral("20.5"));
        QCOMPARE(basket.depositTotal().plainText(), QStringLiteral("30"));
        // Totals count ticked lines only. Without A1 the charge is 7.5 + 6 = 13.5, and B1's
        // deposit is 0.
        ReturnBasket some = basket;
        some[0].ticked = false;
        QCOMPARE(some.chargeTotal().plainText(), QStringLiteral("13.5"));
        QCOMPARE(some.depositTotal().plainText(), QStringLiteral("0"));

        addMember(shop.db(), "1002", "10");
        // A member with no loans is refused at W level rather than given an empty basket.
        QCOMPARE(refusalOf([&] { ret.loansOf(ret.findMember("1002"), returned); }), QStringLiteral("W:该会员还没有租借商品！"));

        // Find by copy: exact number, every member's loan of it.
        QCOMPARE(ret.loansOfCopy(" A1 ").size(), 1);
        QCOMPARE(ret.loansOfCopy("A1").first().card, QStringLiteral("1001"));
        QCOMPARE(refusalOf([&] { ret.loansOfCopy("A"); }), QStringLiteral("W:没有找到该商品！"));
        // Text full of quotes is looked up as a plain value and matches nothing.
        QCOMPARE(refusalOf([&] { ret.loansOfCopy("' or '1'='1"); }), QStringLiteral("W:没有找到该商品！"));
        // A second copy also numbered A1, lent to 1002, means two members each hold a loan of that
        // number, and both are found.
        const int a2 = addCopy(shop.db(), "A1", "大话西游", "影碟", "30");
        addLoan(shop.db(), "1002", a2, "A1", "1", "2", "0", "1");
        QCOMPARE(ret.loansOfCopy("A1").size(), 2);
        QString sql;
        QVariantList params;
        // copyLoansQuery hands out the query text and its bound values separately. A caller can
        // append its own order by and run it directly.
        MemberReturn::copyLoansQuery("A1", &sql, &params);
        QCOMPARE(shop.db().rows(sql + R"( order by "会员卡号")", params).size(), 2);

        // A range line: the stored rent, overdue by days without rest days.
        const int s = addCopy(shop.db(), "S9-2", "连续剧", "影碟", "10");
        addLoan(shop.db(), "1002", s, "S9-2", "1", "2", "5", "3");
        const std::optional<ReturnLine> range = ret.rangeLine("S9-2", returned);
        QVERIFY(range);
        QCOMPARE(range->card, QStringLiteral("1002"));
        QCOMPARE(range->cells().mid(6, 2), (QStringList{"3", "6"}));
        QVERIFY(!ret.rangeLine("S9-3", returned));
        // On the due date a range line carries no overdue, shown as "0.0".
        QCOMPARE(ret.rangeLine("S9-2", due)->charge.overdueText, QStringLiteral("0.0"));

        // Card and debt need the member looked up and loans of that member only.
        ReturnBasket mixed = basket;
        // S9-2 belongs to 1002. A card payment by 1001 for this basket is refused, and the message
        // names the foreign copy.
        mixed.insert(*range);
        QCOMPARE(refusalOf([&] { MemberReturn::checkPayment(m, mixed, PayChoice::Card); }),
                 QStringLiteral("E:商品【S9-2】不是该会员租借的，不能卡内扣除！请选择现金支付。"));
        // Debt needs a looked-up member. Cash needs neither a member nor loans all of one member.
        QCOMPARE(refusalOf([&] { MemberReturn::checkPayment(std::nullopt, basket, PayChoice::Debt); }),
                 QStringLiteral("E:请先输入会员卡号！"));
        QCOMPARE(refusalOf([&] { MemberReturn::checkPayment(std::nullopt, mixed, PayChoice::Cash); }), QString());
        QCOMPARE(refusalOf([&] { MemberReturn::checkPayment(m, basket, PayChoice::Debt); }), QString());
    }

    // "连续剧归还从" … "到": every member's loan of each episode, listed once; the range stops at
    // an episode without a loan, keeping those before it. "after" is the field the refusal selects.
    void episodeRange_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("listed");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            // The number is trimmed. S8-1 is already listed from 1001's loans and is not added
            // twice. S8-2, 1002's loan, joins the basket.
            row("two members' episodes, each once") << " S8 " << "1" << "2" << "" << "" << QStringList{"A1", "B1", "S8-1", "S8-2"};
            // S8-2 is added. S8-3 has no loan, so the range stops there and refuses, selecting
            // Edit6, while S8-2 stays listed.
            row("stops at an episode not lent") << "S8" << "2" << "4" << "W:没有找到该商品！" << "Edit6"
                                                << QStringList{"A1", "B1", "S8-1", "S8-2"};
            // A last episode below the first adds nothing and is not refused.
            row("last below first") << "S8" << "2" << "1" << "" << "" << QStringList{"A1", "B1", "S8-1"};
            row("no goods number") << " " << "1" << "2" << "W:请先输入商品编号！" << "Edit1" << QStringList{"A1", "B1", "S8-1"};
            // Bound errors are refused at E level and select no field.
            row("a bound missing") << "S8" << "1" << " " << "E:请输入集数或套数！" << "" << QStringList{"A1", "B1", "S8-1"};
            row("a bound not a number") << "S8" << "一" << "2" << "E:'一'不是有效的数值！" << "" << QStringList{"A1", "B1", "S8-1"};
        }
    }
    void episodeRange()
    {
        QFETCH(QString, engine);
        QFETCH(QString, number);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, refusal);
        QFETCH(QString, after);
        QFETCH(QStringList, listed);
        Shop shop(engine);
        addMember(shop.db(), "1002", "10");
        const int s1 = addCopy(shop.db(), "S8-1", "剧一", "影碟", "10");
        const int s2 = addCopy(shop.db(), "S8-2", "剧二", "影碟", "10");
        addLoan(shop.db(), "1001", s1, "S8-1", "1", "2", "0", "1");
        addLoan(shop.db(), "1002", s2, "S8-2", "1", "2", "0", "1");
        MemberReturn ret(shop.db(), true);
        ReturnBasket basket = ret.loansOf(ret.findMember("1001"), returned); // A1, B1 and S8-1 listed
        QString field;
        // refusalOf gives the level and text of a Refusal, or an empty string on success, and
        // fills field with the field the refusal selects.
        QCOMPARE(refusalOf([&] { ret.addRange(basket, number, first, last, returned); }, &field), refusal);
        QCOMPARE(field, after);
        QCOMPARE(goodsNumbers(basket), listed);
    }

    // The same two loans paid each way: history rows, copies, balance, debt and points.
    void booking_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("pay");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("debt");
        QTest::addColumn<bool>("settle");
        QTest::addColumn<QString>("balanceAfter");
        QTest::addColumn<QString>("debtAfter");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            // Paying by card: 100 − 18.5 = 81.5, and the debt is untouched.
            row("card") << int(PayChoice::Card) << "100" << "0" << false << "81.5" << "0";
            // The card may go below zero: 5 − 18.5 = −13.5.
            row("card below the charge") << int(PayChoice::Card) << "5" << "0" << false << "-13.5" << "0";
            // Settling the debt by card takes it from the balance as well: 0 − 18.5 − 3 = −21.5,
            // and the debt becomes 0.
            row("card with the debt settled") << int(PayChoice::Card) << "0" << "3" << true << "-21.5" << "0";
            row("card, debt left") << int(PayChoice::Card) << "50" << "3" << false << "31.5" << "3";
            // Cash leaves the balance alone. Settling in cash only clears the debt.
            row("cash") << int(PayChoice::Cash) << "100" << "3" << false << "100" << "3";
            row("cash with the debt settled") << int(PayChoice::Cash) << "100" << "3" << true << "100" << "0";
            // Paying by debt adds the charge to what is owed: 3 + 18.5 = 21.5.
            row("debt") << int(PayChoice::Debt) << "100" << "3" << false << "100" << "21.5";
        }
    }
    void booking()
    {
        QFETCH(QString, engine);
        QFETCH(int, pay);
        QFETCH(QString, balance);
        QFETCH(QString, debt);
        QFETCH(bool, settle);
        QFETCH(QString, balanceAfter);
        QFETCH(QString, debtAfter);
        Shop shop(engine, balance.toUtf8().constData(), debt.toUtf8().constData());
        MemberReturn ret(shop.db(), true);
        const members::Member m = ret.findMember("1001");
        const ReturnBasket basket = ret.loansOf(m, returned);
        // A1 is 1 + 3 × 2 = 7 and B1 is 2.5 + 3 × 3 = 11.5. No rest day is set here.
        QCOMPARE(basket.chargeTotal().plainText(), QStringLiteral("18.5"));
        MemberReturn::Settlement s;
        s.pay = PayChoice(pay);
        // The divisor comes from the member's type. Every pay choice below books the same one
        // point for this charge.
        s.pointsDivisor = ret.pointsDivisor(m);
        if (settle)
            s.debtSettled = Money::parse(debt).value();
        // One call writes everything checked below: balance and debt, points, the loans removed,
        // the copies set to 待租, one history row per loan, the refund row and a log row.
        ret.book(m, basket, s, "李四");

        QCOMPARE((shop.memberMoney("卡内金额")).plainText(), balanceAfter);
        QCOMPARE((shop.memberMoney("欠帐金额")).plainText(), debtAfter);
        QCOMPARE(shop.db().scalar(R"(select "会员积分" from "会员管理" where "会员卡号" = '1001')").toInt(), 1);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "会员租赁")").toInt(), 0);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "租赁商品" where "状态" = '待租')").toInt(), 2);
        const auto history = shop.db().rows(R"(select * from "会员归还" order by "商品编号")");
        QCOMPARE(history.size(), 2);
        const QVariantMap &h = history[0];
        QCOMPARE(h.value("会员卡号").toString(), QStringLiteral("1001"));
        QCOMPARE(h.value("商品编号").toString(), QStringLiteral("A1"));
        QCOMPARE(h.value("mainid").toInt(), shop.a);
        QCOMPARE(h.value("租出日期").toDate(), rented);
        QCOMPARE(h.value("归还日期").toDate(), returned);
        QCOMPARE(Money::fromVariant(h.value("应收租金")), Money::fromYuan(7));
        QCOMPARE(Money::fromVariant(h.value("退还押金")), Money::fromYuan(30));
        QCOMPARE(h.value("付款方式").toString(), payWord(PayChoice(pay)));
        QCOMPARE(h.value("操作员").toString(), QStringLiteral("李四"));
        QCOMPARE(h.value("时间").toTime(), QTime(16, 5, 9));
        QCOMPARE(Money::fromVariant(history[1].value("应收租金")), Money::parse("11.5").value());
        // Only A1 holds a deposit, so a single refund row of 30 is written. B1's deposit of 0
        // writes none.
        const auto refunds = shop.db().rows(R"(select * from "退押金")");
        QCOMPARE(refunds.size(), 1);
        QCOMPARE(Money::fromVariant(refunds[0].value("退押金额")), Money::fromYuan(30));
        QCOMPARE(refunds[0].value("退还日期").toDate(), returned);
        QCOMPARE(shop.db().scalar(R"(select "操作内容" from "考勤日志")").toString(), QStringLiteral("会员归还"));
    }

    // Only the ticked loans go; a loan with a payment of its own keeps it; a charge of 0 still
    // writes the rows and frees the copies.
    void partialAndFree_data() { testdb::addEngineRows(); }
    void partialAndFree()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int c = addCopy(shop.db(), "C1", "免费片", "影碟", "10");
        // C1 has rent, daily and overdue all 0, a deposit of 5 and the pay word 包月.
        addLoan(shop.db(), "1001", c, "C1", "0", "0", "5", "0", "包月");
        MemberReturn ret(shop.db(), true);
        const members::Member m = ret.findMember("1001");
        // The loans are listed on the due date, so no line is late. C1 comes third in goods-number
        // order.
        ReturnBasket basket = ret.loansOf(m, due);
        basket.tickAll(false);
        basket[2].ticked = true;
        QCOMPARE(basket.at(2).goodsNumber, QStringLiteral("C1"));
        QVERIFY(basket.chargeTotal().isZero());
        MemberReturn::Settlement s;
        s.pay = PayChoice::Card;
        s.pointsDivisor = 10;
        // The charge is zero, so no member is passed and the card pay choice is still accepted.
        ret.book(std::nullopt, basket, s, "李四"); // no member needed without a charge
        // The history row keeps the loan's own pay word, not the chosen card.
        QCOMPARE(shop.db().scalar(R"(select "付款方式" from "会员归还")").toString(), QStringLiteral("包月"));
        QCOMPARE(shop.db().scalar(R"(select "状态" from "租赁商品" where "id" = ?)", {c}).toString(), QStringLiteral("待租"));
        // A1 and B1 were unticked, so their loans stay.
        QCOMPARE(shop.db().scalar(R"(select count(*) from "会员租赁")").toInt(), 2);
        // The deposit is refunded although nothing is charged, and the card balance stays at 100.
        QCOMPARE(Money::fromVariant(shop.db().scalar(R"(select "退押金额" from "退押金")")), Money::fromYuan(5));
        QCOMPARE(shop.memberMoney("卡内金额"), Money::fromYuan(100));
        QCOMPARE(shop.db().scalar(R"(select count(*) from "考勤日志")").toInt(), 1);
    }

    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("failure");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": second loan returned meanwhile")) << e << "gone";
            QTest::newRow(qPrintable(e + ": card reported lost meanwhile")) << e << "lost";
            QTest::newRow(qPrintable(e + ": refund table fails")) << e << "退押金";
            QTest::newRow(qPrintable(e + ": log table fails")) << e << "考勤日志";
        }
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, failure);
        Shop shop(engine, "100", "3");
        MemberReturn ret(shop.db(), false);
        const members::Member m = ret.findMember("1001");
        // The basket is read before the change below, so book works from stale lines and has to
        // find the change itself.
        const ReturnBasket basket = ret.loansOf(m, returned);
        if (failure == "gone")
            shop.db().exec(R"(delete from "会员租赁" where "商品编号" = 'B1')");
        if (failure == "lost")
            shop.db().exec(R"(update "会员管理" set "状态" = '挂失' where "会员卡号" = '1001')");
        const bool refusedByRule = failure == "gone" || failure == "lost";
        // The snapshot is taken before any table is renamed and compared after the name is
        // restored, so only the booking's own writes could differ.
        const QStringList before = snapshot(shop.db());
        if (!refusedByRule)
            shop.db().exec(QString("alter table %1 rename to %2").arg(Dialect::quote(failure), Dialect::quote(failure + "x")));
        MemberReturn::Settlement s;
        s.pay = PayChoice::Card;
        // The card pays with the debt of 3 settled and a divisor of 1. Balance, debt and points
        // would all move if any write stayed.
        s.debtSettled = Money::fromYuan(3);
        s.pointsDivisor = 1;
        bool refused = false;
        try {
            ret.book(m, basket, s, "李四");
        } catch (const Refusal &r) {
            refused = true;
            QCOMPARE(r.message(), failure == "lost" ? QStringLiteral("1001卡号已经挂失，不能操作！")
                                                    : QStringLiteral("商品【B1】已经归还，本次归还没有保存！"));
        } catch (const DbError &) {
            // A DbError counts only in the renamed-table cases. In the rule cases a Refusal is
            // expected.
            refused = !refusedByRule;
        }
        QVERIFY(refused);
        if (!refusedByRule)
            shop.db().exec(QString("alter table %1 rename to %2").arg(Dialect::quote(failure + "x"), Dialect::quote(failure)));
        // Everything the snapshot covers is as before, so any writes made before the failure were
        // rolled back.
        QCOMPARE(snapshot(shop.db()), before);
    }

    // Two counters return the same loans: the second waits for the first and is refused.
    void twoCountersOneLoan_data() { testdb::addEngineRows(); }
    void twoCountersOneLoan()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        MemberReturn first(shop.db(), true);
        const members::Member m = first.findMember("1001");
        const ReturnBasket basket = first.loansOf(m, returned);
        MemberReturn::Settlement s;
        s.pay = PayChoice::Card;
        std::atomic<int> state{0};
        QString message;
        {
            // The first booking runs inside an outer transaction on the shop's connection. It
            // stays uncommitted until the other thread has started.
            Transaction outer(shop.db());
            first.book(m, basket, s, "一号");
            std::thread other([&] {
                // The second counter books on a connection of its own, so it cannot share the
                // first booking's transaction.
                std::unique_ptr<Db> db = shop.fresh.connectAgain();
                MemberReturn ret(*db, true);
                // This is set before book, so the main thread knows the second booking is under
                // way before it commits.
                state = 1;
                try {
                    ret.book(m, basket, s, "二号");
                    state = 2;
                } catch (const Refusal &r) {
                    message = r.message();
                    state = 3;
                } catch (const DbError &e) {
                    message = e.message();
                    state = 4;
                }
            });
            QTRY_VERIFY(state >= 1);
            // Gives the second booking time to reach the rows the first one holds before the
            // commit releases them.
            QTest::qWait(200);
            outer.commit();
            other.join();
        }
        // State 3 is a Refusal: after the commit the second booking finds A1's loan gone. The
        // charge, history, refund and log were each written once.
        QCOMPARE(int(state), 3);
        QCOMPARE(message, QStringLiteral("商品【A1】已经归还，本次归还没有保存！"));
        QCOMPARE(shop.memberMoney("卡内金额"), Money::parse("81.5").value());
        QCOMPARE(shop.db().scalar(R"(select count(*) from "会员归还")").toInt(), 2);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "退押金")").toInt(), 1);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "考勤日志")").toInt(), 1);
    }

    void receipt_data()
    {
        QTest::addColumn<int>("pay");
        QTest::addColumn<bool>("settle");
        QTest::addColumn<QString>("payLine");
        QTest::addColumn<QString>("balanceLine");
        QTest::newRow("card") << int(PayChoice::Card) << false << "付款方式: 卡内扣除" << "卡内金额: 81.5";
        QTest::newRow("card, debt settled") << int(PayChoice::Card) << true << "付款方式: 卡内扣除" << "卡内金额: 78.5";
        QTest::newRow("cash") << int(PayChoice::Cash) << true << "付款方式: 现金支付" << "卡内金额: 100";
        QTest::newRow("debt") << int(PayChoice::Debt) << false << "付款方式: 欠账" << "卡内金额: 100";
    }
    void receipt()
    {
        QFETCH(int, pay);
        QFETCH(bool, settle);
        QFETCH(QString, payLine);
        QFETCH(QString, balanceLine);
        Shop shop("sqlite");
        MemberReturn ret(shop.db(), true);
        // The basket is listed once, then again after a third loan is added, so it holds A1, B1
        // and C1.
        ReturnBasket basket = ret.loansOf(ret.findMember("1001"), returned);
        const int c = addCopy(shop.db(), "C1", "不还的", "影碟", "10");
        addLoan(shop.db(), "1001", c, "C1", "1", "1", "0", "1");
        basket = ret.loansOf(ret.findMember("1001"), returned);
        basket[2].ticked = false; // not returned, not printed
        devices::ReceiptFrame session;
        session.title = "岚溪书屋";
        MemberReturn::Settlement s;
        s.pay = PayChoice(pay);
        if (settle)
            s.debtSettled = Money::fromYuan(3);
        // The balance passed in is the one before the return, and the receipt prints it after the
        // charge. By card that is 100 − 18.5 = 81.5, or 78.5 with the debt of 3 settled. Cash and
        // debt leave 100.
        const QByteArray bytes = MemberReturn::receipt(session, basket, s, "1001", Money::fromYuan(100), "李四").bytes();
        QByteArray expected;
        // Each line is encoded for the printer and ended with CR LF. The 租金 column shows each
        // line's rent (1 and 2.5), while the total, 18.5, includes the overdue rents of the ticked
        // lines only.
        for (const QString &line :
             QStringList{"     岚溪书屋", "\n", "操作类型: 会员归还", "================================",
                         "商品名            租出日期  租金", "大话西游        2024-05-10  1", "红楼梦          2024-05-10  2.5",
                         "--------------------------------", "租金总额: 18.5", payLine, "会员卡号: 1001", balanceLine,
                         "操作员:   李四", "归还日期: 2024-05-16 16:05:09", "\n", "", "", "--------------------------------",
                         "    \u3000 谢谢惠顾  欢迎再来       ", "\n", "\n"})
            expected += devices::Receipt::encode(line) + "\r\n";
        QCOMPARE(bytes, expected);
    }
};

QTEST_GUILESS_MAIN(TestMemberReturn)
#include "tst_memberreturn.moc"
