// Monthly package logic on both engines: end dates by calendar months, the opening's checks
// and its rows and balance, the package lookup, the quota for single copies and ranges, the
// monthly terms on a line, due dates without rest days, the rental and return bookings with
// their rows, balances and counts, pressing twice and two counters at once, the package list
// commands, a cancelled package's loans coming back through the member return, the receipts.

#include "CounterShop.h"
#include "TestDb.h"
#include "core/Clock.h"
#include "core/OperatorSession.h"
#include "core/Refusal.h"
#include "devices/ReceiptFrame.h"
#include "rental/MemberReturn.h"
#include "rental/MonthlyPackage.h"

#include <QTest>
#include <atomic>
#include <functional>
#include <thread>
#include "Namespaces.h"

using namespace counter;
using namespace countershop;

namespace {

// The counter day for every lookup and booking here. Shop pins the clock to it at 10:30:15 unless
// given another day.
const QDate day(2024, 5, 10);

// The counter shop's terms with monthly overdue rents: 影碟 0.5 a day fixed, 图书 2 % of the
// price; monthly period 7 days. Members 1001 (balance 100), 1002 (100), 1003 lost; 2001 holds a
// package 2024-05-01 to 2024-05-31 limited to 10 loans, 8 used.
struct Shop {
    // Sets the monthly overdue terms. 影碟 gets 0.5 with the flag set, which acts as a fixed amount.
    // 图书 gets 2 with the flag cleared, which acts as a percentage of the price, so a book priced
    // 40 gives 0.80. Member 2001's package runs through May, limited to 10 loans with 8 used; the
    // quota and race tests start from these numbers.
    explicit Shop(const QString &engine, const QDate &today = day)
        : fresh(engine), clock(QDateTime(today, QTime(10, 30, 15)))
    {
        Schema::create(db());
        fillTerms(db());
        db().exec(R"(update "会员设置" set "包月超期租金" = ?, "isBaoChaoBai" = ? where "商品类型" = '影碟')",
                  {money("0.5"), true});
        db().exec(R"(update "会员设置" set "包月价格百分比" = ?, "isBaoChaoBai" = ? where "商品类型" = '图书')",
                  {money("2"), false});
        addMember(db(), "1001", "100");
        addMember(db(), "1002", "100");
        addMember(db(), "1003", "100", "普通", "挂失");
        addMember(db(), "2001", "50");
        addPackage("2001", QDate(2024, 5, 1), QDate(2024, 5, 31), 10, 8);
        // The operator session holds the rights. packageList copies it and clears 删除包月会员 to reach
        // the refusal.
        session.operatorName = QStringLiteral("张三");
    }
    Db &db() { return fresh.db(); }
    // Writes a 包月会员 row directly, bypassing the opening's checks. isUse is written true only for a
    // positive allowed count. The counter-lookup test for 2001 then reads back limited as true.
    void addPackage(const QString &card, const QDate &start, const QDate &end, int allowed = 0, int used = 0)
    {
        db().exec(R"(insert into "包月会员" ("会员卡号", "包月类型", "包月金额", "起始日期", "截止日期", "付款方式", "isUse",
                     "允许借阅数量", "累计借阅数量", "操作员") values (?, '包月', ?, ?, ?, '现金支付', ?, ?, ?, 'x'))",
                  {card, money("30"), start, end, allowed > 0, allowed, used});
    }
    // The current card balance of any member, looked up by card.
    Money balance(const QString &card)
    {
        return Money::fromVariant(db().scalar(R"(select "卡内金额" from "会员管理" where "会员卡号" = ?)", {card}));
    }
    int used(const QString &card)
    {
        return db().scalar(R"(select "累计借阅数量" from "包月会员" where "会员卡号" = ?)", {card}).toInt();
    }
    // Log contents in the order written (by 编号), so a test checks both which operations were
    // logged and in what order.
    QStringList log()
    {
        QStringList out;
        for (const QVariantMap &row : db().rows(R"(select "操作内容" from "考勤日志" order by "编号")"))
            out << row.value("操作内容").toString();
        return out;
    }
    // Returns snapshot plus each 包月会员 row as key=value cells. A before-and-after comparison then
    // also catches any change to a package.
    QStringList tables()
    {
        QStringList out = snapshot(db());
        for (const QVariantMap &row : db().rows(R"(select * from "包月会员" order by "会员卡号")")) {
            QStringList cells;
            for (auto it = row.begin(); it != row.end(); ++it)
                cells << it.key() + '=' + it.value().toString();
            out << cells.join('|');
        }
        return out;
    }

    testdb::Fresh fresh;
    PinnedClock clock;
    OperatorSession session;
};

// Builds an opening through the same parser the form uses: kind 包月, from the counter day to
// 2024-06-10. The limit is ticked only when a quota is given, and the quota goes in as text.
PackageOpening opening(const QString &card, PayChoice pay, const char *fee, std::optional<int> quota = {})
{
    return MonthlyPackage::parseOpening(card, "包月", QString::fromUtf8(fee), day, QDate(2024, 6, 10), pay,
                                        quota.has_value(), quota ? QString::number(*quota) : QString());
}

// Adds each copy as if picked by number (byRange false) for type 普通. The basket built so far is
// passed so lineFor can refuse a copy already listed.
PackageBasket basketOf(MonthlyPackage &package, const QList<int> &ids)
{
    PackageBasket basket;
    for (int id : ids)
        basket.insert(package.lineFor(id, "普通", false, basket));
    return basket;
}

// A second counter books on a connection of its own while the first holds its booking's
// transaction open on the shop's connection: whether the second was still waiting when the
// first committed, and what it met then ("booked", "refused: <text>", "error: <text>").
struct Race {
    // waited is true when the second counter had started but not finished at the moment the first
    // committed.
    bool waited = false;
    QString outcome;
};
// The first booking runs inside an outer transaction, so its writes stay uncommitted while the
// second counter tries. The second can only finish after the commit.
Race whileFirstHolds(Shop &shop, const std::function<void(Db &)> &first, const std::function<void(Db &)> &second)
{
    std::atomic<int> state{0}; // 1 started, 2 done
    Race race;
    {
        Transaction outer(shop.db());
        first(shop.db());
        std::thread other([&] {
            std::unique_ptr<Db> db = shop.fresh.connectAgain();
            // Set before the second booking begins, so the main thread does not commit too early.
            state = 1;
            try {
                second(*db);
                race.outcome = QStringLiteral("booked");
            } catch (const Refusal &r) {
                race.outcome = QStringLiteral("refused: ") + r.message();
            } catch (const DbError &e) {
                race.outcome = QStringLiteral("error: ") + e.message();
            }
            state = 2;
        });
        // Waits up to 10 s for the thread to start. A slow start only warns; waited then reports
        // false.
        if (!QTest::qWaitFor([&] { return state >= 1; }, 10000))
            qWarning("the second counter did not start");
        // Gives the second booking 200 ms to reach what the first holds. If it is still at state 1
        // afterwards, it was waiting.
        QTest::qWait(200);
        race.waited = state == 1;
        outer.commit();
        // Joins before returning, so race is read only after the thread has finished writing it.
        other.join();
    }
    return race;
}

// Builds the expected printer bytes: each line encoded as the receipt encodes it, then ended with
// CR LF.
QByteArray receiptBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += devices::Receipt::encode(l) + "\r\n";
    return out;
}

} // namespace

class TestPackageLogic : public QObject {
    Q_OBJECT

private slots:
    void endDates_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // The end date counts calendar months, not days: it lands on the same day of the later
        // month.
        QTest::newRow("month, same day") << "包月" << QDate(2024, 5, 10) << QDate(2024, 6, 10);
        // February 2024 has no 31st, so the end is clamped to its last day, the 29th.
        QTest::newRow("month from the 31st of January: leap February") << "包月" << QDate(2024, 1, 31) << QDate(2024, 2, 29);
        // Three months from 31 January lands on 30 April, clamped the same way.
        QTest::newRow("quarter to a 30-day month") << "包季" << QDate(2024, 1, 31) << QDate(2024, 4, 30);
        QTest::newRow("half year over the year's end") << "包半年" << QDate(2024, 8, 31) << QDate(2025, 2, 28);
        // Twelve months from 29 February 2024 clamps to 28 February 2025.
        QTest::newRow("year from a leap day") << "包年" << QDate(2024, 2, 29) << QDate(2025, 2, 28);
        // Other kinds have no computed end. endFor gives nothing, and the date is typed by hand.
        QTest::newRow("other: typed") << "其他" << QDate(2024, 5, 10) << QDate();
    }
    void endDates()
    {
        QFETCH(QString, kind);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        // value_or maps a missing end to a null QDate, so the 其他 row can compare.
        QCOMPARE(MonthlyPackage::endFor(kind, start).value_or(QDate()), end);
    }

    // The opening's checks in their order, and input the old checks let through.
    void openingChecks_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("limited");
        QTest::addColumn<QString>("quota");
        QTest::addColumn<QString>("refusal");
        const QDate end(2024, 6, 10);
        // The card is checked first, even though this row also ticks the limit with no quota.
        QTest::newRow("card blank") << " " << "" << "" << end << false << true << "" << "W:请输入会员卡号！|Edit1";
        QTest::newRow("kind blank") << "1001" << " " << "" << end << false << false << "" << "W:请选择包月类型！|ComboBox1";
        // A blank fee is caught here. Its value is only checked later, after the pay choice and
        // the quota.
        QTest::newRow("fee blank") << "1001" << "包月" << " " << end << false << false << "" << "W:请输入包月金额！|Edit5";
        QTest::newRow("payment blank") << "1001" << "包月" << "30" << end << false << false << ""
                                       << "W:请选择付款方式！|ComboBox2";
        // A ticked limit needs a positive quota. Empty and 0 are refused the same way.
        QTest::newRow("limit ticked, empty") << "1001" << "包月" << "30" << end << true << true << ""
                                             << "W:您选择了限制借阅数量，请输入数量！|Edit6";
        QTest::newRow("limit ticked, 0") << "1001" << "包月" << "30" << end << true << true << "0"
                                         << "W:您选择了限制借阅数量，请输入数量！|Edit6";
        QTest::newRow("fee not a number") << "1001" << "包月" << "三十" << end << true << false << ""
                                          << "W:包月金额输入错误！|Edit5";
        // A negative fee fails the value check just as text does.
        QTest::newRow("fee negative") << "1001" << "包月" << "-30" << end << true << false << "" << "W:包月金额输入错误！|Edit5";
        QTest::newRow("quota not a number") << "1001" << "包月" << "30" << end << true << true << "十"
                                            << "W:限制借阅数量输入错误！|Edit6";
        // The end date is checked last. A day before the start is refused; the start day itself is
        // accepted.
        QTest::newRow("end before start") << "1001" << "包月" << "30" << QDate(2024, 5, 9) << true << false << ""
                                          << "W:截止日期不能早于起始日期！|DateTimePicker2";
        QTest::newRow("end on the start day") << "1001" << "包月" << "30" << day << true << false << "" << "";
        // Blanks around the quota are trimmed, so " 5 " gives 5. 80.5 is a valid fee.
        QTest::newRow("limited to 5") << "1001" << "包季" << "80.5" << end << true << true << " 5 " << "";
    }
    void openingChecks()
    {
        QFETCH(QString, card);
        QFETCH(QString, kind);
        QFETCH(QString, fee);
        QFETCH(QDate, end);
        QFETCH(bool, paid);
        QFETCH(bool, limited);
        QFETCH(QString, quota);
        QFETCH(QString, refusal);
        PackageOpening o;
        QString field;
        QString refused = refusalOf(
            [&] {
                // The pay choice is optional: nullopt is what the payment-blank row refuses.
                o = MonthlyPackage::parseOpening(card, kind, fee, day, end,
                                                 paid ? std::optional(PayChoice::Cash) : std::nullopt, limited, quota);
            },
            &field);
        // The selected field is joined to the text, so one expected string checks both.
        if (!refused.isEmpty())
            refused += '|' + field;
        QCOMPARE(refused, refusal);
        if (refusal.isEmpty()) {
            QCOMPARE(o.card, card.trimmed());
            QCOMPARE(o.fee, Money::parse(fee).value());
            // Only the "limited to 5" row succeeds with a quota; every other successful row leaves
            // it empty.
            QCOMPARE(o.quota.value_or(0), limited ? 5 : 0);
        }
    }

    // Card payments against the shop's minimum card balance for packages, and cash.
    void openingBooks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("pay");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("after");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            // Paying by card takes the 60 fee: 100 − 60 = 40 left.
            row("card, no minimum") << int(PayChoice::Card) << "0" << "" << "40";
            // Leaving exactly the minimum is allowed, because 40 is not below 40.
            row("card, exactly the minimum left") << int(PayChoice::Card) << "40" << "" << "40";
            // This would leave 40, which is below 50, so it is refused and the card keeps 100.
            row("card, minimum 50: refused") << int(PayChoice::Card) << "50" << "W:卡内金额低于最低设置金额，不能操作！" << "100";
            // The minimum applies to card payments only. Cash goes through despite a minimum of
            // 500, and the card stays at 100.
            row("cash: the card untouched") << int(PayChoice::Cash) << "500" << "" << "100";
        }
    }
    void openingBooks()
    {
        QFETCH(QString, engine);
        QFETCH(int, pay);
        QFETCH(QString, minimum);
        QFETCH(QString, refusal);
        QFETCH(QString, after);
        Shop shop(engine);
        MonthlyPackage package(shop.db());
        // The card number is trimmed. The lookup gives the balance the opening is later checked
        // against.
        QCOMPARE(package.findForOpening(" 1001 ").balance, Money::fromYuan(100));
        const PackageOpening o = opening("1001", PayChoice(pay), "60", 3);
        const QStringList before = shop.tables();
        Money balance;
        // open returns the balance after the fee. On refusal nothing is assigned, so it is
        // compared only on success.
        QCOMPARE(refusalOf([&] { balance = package.open(o, Money::parse(minimum).value(), "张三"); }), refusal);
        QCOMPARE(shop.balance("1001"), Money::parse(after).value());
        if (!refusal.isEmpty()) {
            // A refused opening leaves every table, packages included, as it was.
            QCOMPARE(shop.tables(), before);
            return;
        }
        QCOMPARE(balance, Money::parse(after).value());
        const auto row = shop.db().row(R"(select * from "包月会员" where "会员卡号" = '1001')");
        QVERIFY(row);
        QCOMPARE(row->value("包月类型").toString(), QStringLiteral("包月"));
        QCOMPARE(Money::fromVariant(row->value("包月金额")), Money::fromYuan(60));
        QCOMPARE(row->value("起始日期").toDate(), day);
        QCOMPARE(row->value("截止日期").toDate(), QDate(2024, 6, 10));
        QCOMPARE(row->value("付款方式").toString(), payWord(PayChoice(pay)));
        QVERIFY(row->value("isUse").toBool());
        // The quota 3 is stored as the allowed count, and the used count starts at 0.
        QCOMPARE(row->value("允许借阅数量").toInt(), 3);
        QCOMPARE(row->value("累计借阅数量").toInt(), 0);
        QCOMPARE(row->value("操作员").toString(), QStringLiteral("张三"));
        QCOMPARE(row->value("时间").toTime(), QTime(10, 30, 15));
        QCOMPARE(shop.log(), QStringList{"包月开户"});
    }

    void openingLookup_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            // Each lookup refusal selects Edit1, the card field.
            row("a package already") << "2001" << "E:该会员已经是包月用户！|Edit1";
            row("unknown card") << "9999" << "E:没有找到该会员，请检查会员卡号输入时候正确！|Edit1";
            row("lost card") << "1003" << "E:1003卡号已经挂失，不能操作！|Edit1";
            row("member") << "1001" << "";
        }
    }
    void openingLookup()
    {
        QFETCH(QString, engine);
        QFETCH(QString, card);
        QFETCH(QString, refusal);
        Shop shop(engine);
        QString field;
        QString refused = refusalOf([&] { MonthlyPackage(shop.db()).findForOpening(card); }, &field);
        QCOMPARE(refused.isEmpty() ? refused : refused + '|' + field, refusal);
        // The booking checks the same again.
        if (!refusal.isEmpty() && card != "9999")
            QCOMPARE(refusalOf([&] { MonthlyPackage(shop.db()).open(opening(card, PayChoice::Cash, "30"), {}, "张三"); }),
                     refusal.section('|', 0, 0));
    }

    // Pressing "确定" twice: the second opening is refused and the fee is taken once.
    void openingTwice_data() { testdb::addEngineRows(); }
    void openingTwice()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        MonthlyPackage package(shop.db());
        const PackageOpening o = opening("1001", PayChoice::Card, "30");
        package.open(o, {}, "张三");
        // The second open finds the package written by the first and is refused. The fee is taken
        // once: 100 − 30 = 70.
        QCOMPARE(refusalOf([&] { package.open(o, {}, "张三"); }), QStringLiteral("E:该会员已经是包月用户！"));
        QCOMPARE(shop.balance("1001"), Money::fromYuan(70));
        QCOMPARE(shop.db().scalar(R"(select count(*) from "包月会员" where "会员卡号" = '1001')").toInt(), 1);
        QCOMPARE(shop.log(), QStringList{"包月开户"});
        // The unique key refuses a second row for the card whoever writes it.
        QVERIFY_THROWS_EXCEPTION(DbError, shop.addPackage("1001", day, day));
    }

    // Two counters open a package for one member at once: the first holds its transaction
    // open while the second starts; the second waits, then is refused; the fee is taken once.
    void twoCountersOpening_data() { testdb::addEngineRows(); }
    void twoCountersOpening()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // The first counter opens with a fee of 30 and the second tries 40 on another connection.
        // After the commit the second sees the package and is refused.
        const Race race = whileFirstHolds(
            shop, [](Db &db) { MonthlyPackage(db).open(opening("1001", PayChoice::Card, "30"), {}, "一号"); },
            [](Db &db) { MonthlyPackage(db).open(opening("1001", PayChoice::Card, "40"), {}, "二号"); });
        QVERIFY(race.waited);
        QCOMPARE(race.outcome, QStringLiteral("refused: 该会员已经是包月用户！"));
        // Only the first fee was taken, and the row's operator is 一号.
        QCOMPARE(shop.balance("1001"), Money::fromYuan(70));
        QCOMPARE(shop.db().scalar(R"(select "操作员" from "包月会员" where "会员卡号" = '1001')").toString(),
                 QStringLiteral("一号"));
        QCOMPARE(shop.log(), QStringList{"包月开户"});
    }

    // Two counters rent for one package at once, each within the quota it saw: the first
    // holds its transaction open; the second waits for the member, then is refused because the
    // package's count moved, and leaves nothing.
    void twoCountersRenting_data() { testdb::addEngineRows(); }
    void twoCountersRenting()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = addCopy(shop.db(), "A1", "甲", "影碟", "30");
        const int b = addCopy(shop.db(), "B1", "乙", "影碟", "30");
        MonthlyPackage first(shop.db());
        // Both bookings work from this lookup, which saw 8 used. Each basket holds one copy,
        // within the quota on its own.
        const PackageMember seen = first.findMember("2001", true, day);
        const PackageBasket basket1 = basketOf(first, {a});
        const PackageBasket basket2 = basketOf(first, {b});
        const Race race = whileFirstHolds(
            shop, [&](Db &db) { MonthlyPackage(db).bookRental(seen, basket1, "一号"); },
            [&](Db &db) { MonthlyPackage(db).bookRental(seen, basket2, "二号"); });
        QVERIFY(race.waited);
        // The first booking raised the used count to 9. The second finds the count it was checked
        // against has moved and refuses with changedMessage.
        QCOMPARE(race.outcome, "refused: " + MonthlyPackage::changedMessage());
        QCOMPARE(shop.used("2001"), 9);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "会员租赁")").toInt(), 1);
        // B1 stays 待租 and only one loan exists, so nothing of the second booking was kept.
        QCOMPARE(shop.db().scalar(R"(select "状态" from "租赁商品" where "id" = ?)", {b}).toString(), QStringLiteral("待租"));
        QCOMPARE(shop.log(), QStringList{"包月租赁"});
    }

    void counterLookup_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("forRental");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            row("package member") << "2001" << true << "";
            row("not a package member") << "1001" << true << "E:没有找到该会员或该会员还没有进行包月开户！";
            // An unknown card gets the same message as a member without a package.
            row("unknown card") << "9999" << false << "E:没有找到该会员或该会员还没有进行包月开户！";
            // A lost card is refused even with a package running.
            row("lost card") << "3001" << true << "E:3001卡号已经挂失，不能操作！";
            // 3002's package ended the day before. A rental is refused, but a return lookup goes
            // on so its loans can still come back.
            row("expired: no rental") << "3002" << true << "E:此包月会员卡已经过期，请重新开户！";
            row("expired: return goes on") << "3002" << false << "";
            // 3003's package ends on the counter day itself, and the end day still counts as
            // valid.
            row("ends today: still valid") << "3003" << true << "";
        }
    }
    void counterLookup()
    {
        QFETCH(QString, engine);
        QFETCH(QString, card);
        QFETCH(bool, forRental);
        QFETCH(QString, refusal);
        Shop shop(engine);
        addMember(shop.db(), "3001", "10", "普通", "挂失");
        shop.addPackage("3001", day, day.addDays(30));
        addMember(shop.db(), "3002", "10");
        shop.addPackage("3002", QDate(2024, 4, 1), day.addDays(-1));
        addMember(shop.db(), "3003", "10");
        shop.addPackage("3003", QDate(2024, 4, 10), day);
        PackageMember m;
        QCOMPARE(refusalOf([&] { m = MonthlyPackage(shop.db()).findMember(card, forRental, day); }), refusal);
        if (refusal.isEmpty()) {
            QCOMPARE(m.member.card, card);
            // expiredOn holds only for 3002, whose end is before the day. An end on the day is not
            // expired.
            QCOMPARE(m.package.expiredOn(day), card == "3002");
        }
        if (card == "2001") {
            // 2001's package reads back as Shop wrote it.
            QCOMPARE(m.package.allowed, 10);
            QCOMPARE(m.package.used, 8);
            QVERIFY(m.package.limited);
            QCOMPARE(m.package.end, QDate(2024, 5, 31));
        }
    }

    // Allowed 10, used 8: by number the third line of a visit is refused (8 + 2 >= 10); a
    // range is checked once at its start (10 < 8 + 0 is false) and adds all its episodes.
    void quota()
    {
        Package p;
        p.limited = true;
        p.allowed = 10;
        p.used = 8;
        // quotaReached(p, n) holds when used + n ≥ allowed, where n is the lines already in the
        // visit. 8 + 1 = 9 passes; 8 + 2 = 10 refuses the third line.
        QVERIFY(!MonthlyPackage::quotaReached(p, 0));
        QVERIFY(!MonthlyPackage::quotaReached(p, 1));
        QVERIFY(MonthlyPackage::quotaReached(p, 2));
        // rangeOverQuota(p, n) holds when allowed < used + n. For n = 2, 10 < 10 is false; for n =
        // 3, 10 < 11 is true.
        QVERIFY(!MonthlyPackage::rangeOverQuota(p, 2));
        QVERIFY(MonthlyPackage::rangeOverQuota(p, 3));
        QCOMPARE(MonthlyPackage::quotaMessage(p),
                 QStringLiteral("该会员有效期内允许借阅数量为：10，已经累计借阅：8，本次操作后将会超出允许范围！"));
        // Without a limit, neither check ever refuses.
        p.limited = false;
        QVERIFY(!MonthlyPackage::quotaReached(p, 50));
        QVERIFY(!MonthlyPackage::rangeOverQuota(p, 50));
    }

    void rangeOverTheQuota_data() { testdb::addEngineRows(); }
    void rangeOverTheQuota()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        for (int e = 1; e <= 4; ++e)
            addCopy(shop.db(), QString("S7-%1").arg(e), QString("第%1集").arg(e), "影碟", "20");
        addCopy(shop.db(), "S7-50", "第50集", "影碟", "20");
        MonthlyPackage package(shop.db());
        const PackageMember m = package.findMember("2001", true, day);
        PackageBasket basket;
        package.addRange(m.package, m.member.type, basket, "S7", "1", "3");
        QCOMPARE(goodsNumbers(basket), (QStringList{"S7-1", "S7-2", "S7-3"}));
        // Now three lines are listed and 10 < 8 + 3, so the next range is refused before adding
        // anything. The quota message comes at W level.
        QCOMPARE(refusalOf([&] { package.addRange(m.package, m.member.type, basket, "S7", "4", "4"); }),
                 MonthlyPackage::quotaMessage(m.package).prepend("W:"));
        // A missing episode stops the range with those before it listed (S7-50 is not S7-5).
        PackageBasket other;
        QCOMPARE(refusalOf([&] { package.addRange(m.package, m.member.type, other, "S7", "3", "6"); }),
                 QStringLiteral("E:没有找到该商品，请检查商品编号是否正确！"));
        // S7-3 and S7-4 were added before S7-5 was missed, and they stay listed although the range
        // was refused.
        QCOMPARE(goodsNumbers(other), (QStringList{"S7-3", "S7-4"}));
    }

    // The line carries the monthly period and the monthly overdue rent by the rate rule.
    void lines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("byRange");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("cells");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            // A1 (影碟) gets the fixed monthly overdue of 0.50 and the monthly period of 7 days.
            row("fixed monthly overdue") << "A1" << false << "" << QStringList{"A1", "大话西游", "影碟", "1", "30", "7", "0.50"};
            // B1 (图书) gets 2 % of its price 40, which is 0.80.
            row("percentage of the price") << "B1" << false << "" << QStringList{"B1", "红楼梦", "图书", "2", "40", "7", "0.80"};
            // A type that 普通 terms do not allow is refused when picked by number, at W[警告] level.
            row("not allowed by number") << "C1" << false << "W[警告]:当前包月会员不允许租借此类商品！" << QStringList{};
            // Picked by range, the same copy is listed without that check, and its overdue shows
            // 0.00.
            row("not allowed is not checked by range") << "C1" << true << ""
                                                        << QStringList{"C1", "禁书", "禁片", "3", "10", "7", "0.00"};
            row("out") << "D1" << false << "W:该商品已经借出！" << QStringList{};
            // The trailing * marks the row where A1 is listed first, so picking it again is
            // refused.
            row("already listed") << "A1*" << false << "E:此商品已经被选中！" << QStringList{};
        }
    }
    void lines()
    {
        QFETCH(QString, engine);
        QFETCH(QString, number);
        QFETCH(bool, byRange);
        QFETCH(QString, refusal);
        QFETCH(QStringList, cells);
        Shop shop(engine);
        const int a = addCopy(shop.db(), "A1", "大话西游", "影碟", "30");
        addCopy(shop.db(), "B1", "红楼梦", "图书", "40");
        addCopy(shop.db(), "C1", "禁书", "禁片", "10");
        addCopy(shop.db(), "D1", "借出", "影碟", "10", {}, "租出");
        MonthlyPackage package(shop.db());
        PackageBasket basket;
        // Lists A1 first for the * row, passing the basket so the second pick sees it.
        if (number.endsWith('*'))
            basket.insert(package.lineFor(a, "普通", false, basket));
        // The asterisk only marks the test row and is cut off before the copy lookup.
        const QList<int> ids = package.findCopies(number.chopped(number.endsWith('*') ? 1 : 0), "普通");
        // Each number here names exactly one copy.
        QCOMPARE(ids.size(), 1);
        PackageLine line;
        QString field;
        QCOMPARE(refusalOf([&] { line = package.lineFor(ids.first(), "普通", byRange, basket); }, &field), refusal);
        if (refusal.isEmpty())
            QCOMPARE(line.cells(), cells);
        else
            QCOMPARE(field, QStringLiteral("Edit6"));
    }

    // The rental: loans "包月" due today + the monthly period (a rest day does not move it),
    // without rent or deposit; the copies out; the package's count raised; one log row. The
    // same booking again (a second press) is refused and changes nothing.
    void rentalBooks_data() { testdb::addEngineRows(); }
    void rentalBooks()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // A rest day on 05-12 falls inside the period but does not move the due date: 05-10 + 7 =
        // 05-17.
        addRestDay(shop.db(), day.addDays(2));
        const int a = addCopy(shop.db(), "A1", "大话西游", "影碟", "30");
        const int b = addCopy(shop.db(), "B1", "红楼梦", "图书", "40");
        MonthlyPackage package(shop.db());
        const PackageMember m = package.findMember("2001", true, day);
        // B1 is picked before A1; the rows are read back by goods number.
        const PackageBasket basket = basketOf(package, {b, a});
        package.bookRental(m, basket, "张三");

        const auto loans = shop.db().rows(R"(select * from "会员租赁" order by "商品编号")");
        QCOMPARE(loans.size(), 2);
        QCOMPARE(loans[0].value("会员卡号").toString(), QStringLiteral("2001"));
        QCOMPARE(loans[0].value("商品编号").toString(), QStringLiteral("A1"));
        QCOMPARE(loans[0].value("mainid").toInt(), a);
        QCOMPARE(loans[0].value("租出日期").toDate(), day);
        QCOMPARE(loans[0].value("应还日期").toDate(), QDate(2024, 5, 17));
        QCOMPARE(loans[0].value("付款方式").toString(), QStringLiteral("包月"));
        // Each loan freezes its monthly overdue rent: 0.5 for A1 and 0.8 for B1.
        QCOMPARE(Money::fromVariant(loans[0].value("超期租金")), Money::parse("0.5").value());
        QCOMPARE(Money::fromVariant(loans[1].value("超期租金")), Money::parse("0.8").value());
        // A package loan stores no deposit, rent or daily rent: these are NULL, not 0.
        for (const char *empty : {"押金", "租金", "每天租金"})
            QVERIFY(loans[0].value(empty).isNull());
        QCOMPARE(loans[0].value("操作员").toString(), QStringLiteral("张三"));
        QCOMPARE(loans[0].value("时间").toTime(), QTime(10, 30, 15));
        // Both copies are out, and each rent count went from 0 to 1.
        QCOMPARE(shop.db().scalar(R"(select count(*) from "租赁商品" where "状态" = '租出' and "租出次数" = 1)").toInt(), 2);
        // The used count rises by the two lines, 8 + 2 = 10. The card balance is untouched.
        QCOMPARE(shop.used("2001"), 10);
        QCOMPARE(shop.balance("2001"), Money::fromYuan(50));
        QCOMPARE(shop.log(), QStringList{"包月租赁"});

        const QStringList after = shop.tables();
        // m still holds used 8 while the row now says 10, so the repeat is refused as a changed
        // package.
        QCOMPARE(refusalOf([&] { package.bookRental(m, basket, "张三"); }),
                 QStringLiteral("E:该会员的包月信息已经改变，本次操作没有保存！请重新输入会员卡号。"));
        QCOMPARE(shop.tables(), after);
    }

    // What changed since the lookup refuses the whole booking: a copy taken by another counter,
    // a package that expired (renting only) or was cancelled, a card reported lost.
    void bookingsRecheck_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("booking");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name, const char *booking) -> QTestData & {
                return QTest::newRow(qPrintable(e + ": " + booking + ", " + name)) << e << booking;
            };
            row("copy taken", "rental") << "taken" << "E:商品【B1】已经借出，本次租赁没有保存！";
            // An ended package refuses only rentals. There is no return row for it because returns
            // go on after the end.
            row("package ended", "rental") << "ended" << "E:此包月会员卡已经过期，请重新开户！";
            row("package cancelled", "rental") << "cancelled" << "E:没有找到该会员或该会员还没有进行包月开户！";
            row("card lost", "rental") << "lost" << "E:2001卡号已经挂失，不能操作！";
            row("package cancelled", "return") << "cancelled" << "E:没有找到该会员或该会员还没有进行包月开户！";
            row("card lost", "return") << "lost" << "E:2001卡号已经挂失，不能操作！";
        }
    }
    void bookingsRecheck()
    {
        QFETCH(QString, engine);
        QFETCH(QString, booking);
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        Shop shop(engine);
        const int a = addCopy(shop.db(), "A1", "大话西游", "影碟", "30");
        const int b = addCopy(shop.db(), "B1", "红楼梦", "图书", "40");
        MonthlyPackage package(shop.db());
        const PackageMember m = package.findMember("2001", true, day);
        const PackageBasket basket = basketOf(package, {a, b});
        // For the return rows, A1 is rented first and its loans listed, so the change comes after
        // the return lookup.
        PackageReturnBasket loans;
        if (booking == "return") {
            package.bookRental(m, basketOf(package, {a}), "张三");
            loans = package.loansOf(m.member, day);
        }
        // Each change is made between the lookup and the booking, as another counter could make
        // it.
        if (meanwhile == "taken")
            shop.db().exec(R"(update "租赁商品" set "状态" = '租出' where "id" = ?)", {b});
        else if (meanwhile == "ended")
            shop.db().exec(R"(update "包月会员" set "截止日期" = ? where "会员卡号" = '2001')", {day.addDays(-1)});
        else if (meanwhile == "cancelled")
            shop.db().exec(R"(delete from "包月会员" where "会员卡号" = '2001')");
        else
            shop.db().exec(R"(update "会员管理" set "状态" = '挂失' where "会员卡号" = '2001')");
        const QStringList before = shop.tables();
        QCOMPARE(refusalOf([&] {
                     if (booking == "rental")
                         package.bookRental(m, basket, "张三");
                     else
                         package.bookReturn(m, loans, PayChoice::Card, "张三");
                 }),
                 refusal);
        // A refused booking leaves every table as it was, loans and package counts included.
        QCOMPARE(shop.tables(), before);
    }

    // Three days late at a monthly overdue rent of 0.5: 1.50, from the card or in cash; a
    // loan still within its period: "0.0". Copies back, loans gone, history rows, no points,
    // no deposit refund; the same return again is refused and changes nothing.
    void returnBooks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("pay");
        QTest::addColumn<QString>("balance");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": card")) << e << int(PayChoice::Card) << "48.5";
            QTest::newRow(qPrintable(e + ": cash")) << e << int(PayChoice::Cash) << "50";
        }
    }
    void returnBooks()
    {
        QFETCH(QString, engine);
        QFETCH(int, pay);
        QFETCH(QString, balance);
        Shop shop(engine);
        const int a = addCopy(shop.db(), "A1", "大话西游", "影碟", "30");
        const int b = addCopy(shop.db(), "B1", "红楼梦", "图书", "40");
        MonthlyPackage package(shop.db());
        // Rented on 05-10, so A1 is due 05-17.
        const PackageMember m = package.findMember("2001", true, day);
        package.bookRental(m, basketOf(package, {a}), "张三");
        {
            // The block pins 05-15 only for B1's rental, so B1 is due 05-22.
            PinnedClock later(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
            package.bookRental(package.findMember("2001", true, Clock::today()), basketOf(package, {b}), "张三");
        }
        // Returned on 05-20: A1 is three days late, and B1 is still within its period.
        PinnedClock returnDay(QDateTime(QDate(2024, 5, 20), QTime(16, 20, 5)));
        const PackageReturnBasket basket = package.loansOf(m.member, Clock::today());
        QCOMPARE(basket.size(), 2);
        // Cells are number, title, type, rent date, copy id, due date and overdue. A1's overdue is
        // 3 × 0.5 = 1.50.
        QCOMPARE(basket.at(0).cells(), (QStringList{"A1", "大话西游", "影碟", "2024-05-10", QString::number(a), "2024-05-17", "1.50"}));
        // B1 is not late, so it shows "0.0" and adds nothing to the total.
        QCOMPARE(basket.at(1).cells(), (QStringList{"B1", "红楼梦", "图书", "2024-05-15", QString::number(b), "2024-05-22", "0.0"}));
        QCOMPARE(basket.overdueTotal(), Money::parse("1.5").value());

        package.bookReturn(m, basket, PayChoice(pay), "李四");
        const auto rows = shop.db().rows(R"(select * from "会员归还" order by "商品编号")");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("会员卡号").toString(), QStringLiteral("2001"));
        QCOMPARE(rows[0].value("租出日期").toDate(), day);
        QCOMPARE(rows[0].value("归还日期").toDate(), QDate(2024, 5, 20));
        QCOMPARE(Money::fromVariant(rows[0].value("应收租金")), Money::parse("1.5").value());
        // B1's history row holds an empty Money, equal to 0.
        QCOMPARE(Money::fromVariant(rows[1].value("应收租金")), Money());
        QCOMPARE(rows[0].value("付款方式").toString(), payWord(PayChoice(pay)));
        QCOMPARE(rows[0].value("mainid").toInt(), a);
        QCOMPARE(rows[0].value("操作员").toString(), QStringLiteral("李四"));
        QCOMPARE(rows[0].value("时间").toTime(), QTime(16, 20, 5));
        QCOMPARE(shop.db().scalar(R"(select count(*) from "会员租赁")").toInt(), 0);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "租赁商品" where "状态" = '待租')").toInt(), 2);
        // By card, 50 − 1.5 = 48.5. Cash leaves 50.
        QCOMPARE(shop.balance("2001"), Money::parse(balance).value());
        // Package returns give no points and refund no deposit.
        QCOMPARE(shop.db().scalar(R"(select "会员积分" from "会员管理" where "会员卡号" = '2001')").toInt(), 0);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "退押金")").toInt(), 0);
        QCOMPARE(shop.used("2001"), 10); // never lowered
        QCOMPARE(shop.log(), (QStringList{"包月租赁", "包月租赁", "包月归还"}));

        const QStringList after = shop.tables();
        // The basket still lists A1, whose loan is gone, so the repeat is refused and nothing
        // changes.
        QCOMPARE(refusalOf([&] { package.bookReturn(m, basket, PayChoice(pay), "李四"); }),
                 QStringLiteral("E:商品【A1】已经归还，本次归还没有保存！"));
        QCOMPARE(shop.tables(), after);
    }

    // An expired package still returns; the lookup without loans is refused.
    void returnLookups_data() { testdb::addEngineRows(); }
    void returnLookups()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        MonthlyPackage package(shop.db());
        // Looked up for a return (false), which does not refuse an expired package.
        const PackageMember m = package.findMember("2001", false, day);
        QString field;
        // With no loans yet, the lookup is refused at W level instead of giving an empty basket.
        QCOMPARE(refusalOf([&] { package.loansOf(m.member, day); }, &field), QStringLiteral("W:该会员还没有租借商品！"));
        const int a = addCopy(shop.db(), "A1", "大话西游", "影碟", "30");
        package.bookRental(m, basketOf(package, {a}), "张三");
        PinnedClock june(QDateTime(QDate(2024, 6, 3), QTime(9, 0)));
        // On 06-03 the May package has ended, yet the return lookup still works.
        const PackageMember expired = package.findMember("2001", false, Clock::today());
        QVERIFY(expired.package.expiredOn(Clock::today()));
        const PackageReturnBasket basket = package.loansOf(expired.member, Clock::today());
        QCOMPARE(basket.at(0).overdueText, QStringLiteral("8.50")); // 17 days
        package.bookReturn(expired, basket, PayChoice::Card, "张三");
        // The overdue is charged to the card although the package expired: 50 − 8.5 = 41.5.
        QCOMPARE(shop.balance("2001"), Money::parse("41.5").value());
    }

    // The package list: all or the expired ones; cancelling and removing expired packages need
    // the right 删除包月会员 and write a log row; loans out are counted.
    void packageList_data() { testdb::addEngineRows(); }
    void packageList()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        addMember(shop.db(), "3002", "10");
        shop.addPackage("3002", QDate(2024, 4, 1), day.addDays(-1));
        // Lists card:name pairs from the grid query, either all packages or those expired on the
        // counter day, in the query's own order.
        const auto cards = [&](bool expired) {
            const GridQuery q = MonthlyPackage::listQuery(expired, day);
            QStringList out;
            for (const QVariantMap &row : shop.db().rows(q.orderedSql(), q.params))
                out << row.value("会员卡号").toString() + ':' + row.value("会员姓名").toString();
            return out;
        };
        QCOMPARE(cards(false), (QStringList{"2001:会员2001", "3002:会员3002"}));
        // Only 3002's end lies before the counter day, so only it is listed as expired.
        QCOMPARE(cards(true), QStringList{"3002:会员3002"});

        MonthlyPackage package(shop.db());
        OperatorSession noRight = shop.session;
        noRight.删除包月会员 = false;
        // Without the right, both commands are refused with the same message, and both packages
        // stay.
        QCOMPARE(refusalOf([&] { package.cancel("2001", noRight); }), QStringLiteral("E:您没有取消包月会员记录的权限！"));
        QCOMPARE(refusalOf([&] { package.deleteExpired(day, noRight); }), QStringLiteral("E:您没有取消包月会员记录的权限！"));
        QCOMPARE(cards(false).size(), 2);

        // Only 3002's package had ended, so exactly one is removed.
        QCOMPARE(package.deleteExpired(day, shop.session), 1);
        QCOMPARE(cards(false), QStringList{"2001:会员2001"});
        const int a = addCopy(shop.db(), "A1", "大话西游", "影碟", "30");
        package.bookRental(package.findMember("2001", true, day), basketOf(package, {a}), "张三");
        // loansOut counts the loans still out on the package. Cancelling goes ahead with one out.
        QCOMPARE(package.loansOut("2001"), 1);
        package.cancel("2001", shop.session);
        QCOMPARE(cards(false), QStringList());
        // The package is gone, so a second cancel finds nothing to cancel.
        QCOMPARE(refusalOf([&] { package.cancel("2001", shop.session); }),
                 QStringLiteral("E:没有找到该会员或该会员还没有进行包月开户！"));
        // The refused commands wrote no log rows; the three entries are in booking order.
        QCOMPARE(shop.log(), (QStringList{"删除到期包月", "包月租赁", "取消包月"}));
    }

    // A cancelled package's loans come back through the member return: its empty rent and
    // deposit count as 0, the overdue rent is the monthly one frozen in the loan.
    void cancelledLoansComeBack_data() { testdb::addEngineRows(); }
    void cancelledLoansComeBack()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = addCopy(shop.db(), "A1", "大话西游", "影碟", "30");
        MonthlyPackage package(shop.db());
        package.bookRental(package.findMember("2001", true, day), basketOf(package, {a}), "张三");
        package.cancel("2001", shop.session);

        // Returned through the member return on 05-19, two days past the due date of 05-17.
        PinnedClock later(QDateTime(QDate(2024, 5, 19), QTime(11, 0)));
        MemberReturn ret(shop.db(), false);
        const members::Member member = ret.findMember("2001");
        const ReturnBasket basket = ret.loansOf(member, Clock::today());
        QCOMPARE(basket.size(), 1);
        // Daily rent and deposit were NULL and show as 0.00 and 0, and the rent is 0. The overdue
        // is 2 × the frozen 0.5 = 1.00, and the pay word is the loan's 包月.
        QCOMPARE(basket.at(0).cells().mid(2, 7),
                 (QStringList{"0.00", "0", "2024-05-10", "2024-05-17", "0", "1.00", "包月"}));
        QCOMPARE(basket.chargeTotal(), Money::fromYuan(1));
        MemberReturn::Settlement s;
        s.pay = PayChoice::Card;
        ret.book(member, basket, s, "张三");
        // The charge of 1 comes off the card: 50 − 1 = 49.
        QCOMPARE(shop.balance("2001"), Money::fromYuan(49));
        // The history keeps 包月 as the pay word, not the chosen card.
        QCOMPARE(shop.db().scalar(R"(select "付款方式" from "会员归还")").toString(), QStringLiteral("包月"));
        QCOMPARE(shop.db().scalar(R"(select "状态" from "租赁商品" where "id" = ?)", {a}).toString(), QStringLiteral("待租"));
    }

    void receipts()
    {
        Shop shop("sqlite");
        // This title is longer than the goods column, so the receipt cuts it before the number.
        const int a = addCopy(shop.db(), "A1", "大话西游之月光宝盒", "影碟", "30");
        const int b = addCopy(shop.db(), "B1", "红楼梦", "图书", "40");
        MonthlyPackage package(shop.db());
        const PackageMember m = package.findMember("2001", true, day);
        devices::ReceiptFrame frame;
        frame.title = "岚溪书屋";
        frame.end1 = "欢迎光临";
        frame.end2 = "电话: 123";
        // Both basket receipts end with the frame's two end lines, a rule and the fixed thanks
        // line.
        const QStringList footer{"\n", "欢迎光临", "电话: 123", "--------------------------------",
                                 "    \u3000 谢谢惠顾  欢迎再来       ", "\n", "\n"};
        const PackageBasket basket = basketOf(package, {a, b});
        QCOMPARE(MonthlyPackage::rentalReceipt(frame, m.member, basket, "张三").bytes(),
                 receiptBytes(QStringList{"     岚溪书屋", "\n", "操作类型: 包月租赁", "================================",
                                          "商品名            商品号    类型", "大话西游之月光宝A1          影碟",
                                          "红楼梦          B1          图书", "--------------------------------",
                                          "共计数量: 2", "会员卡号: 2001", "会员姓名: 会员2001", "操作员:   张三",
                                          "租赁日期: 2024-05-10 10:30:15"}
                              + footer));
        package.bookRental(m, basket, "张三");
        PackageReturnBasket back = package.loansOf(m.member, day);
        // Only ticked lines are printed, and the count is of those lines: 1.
        back[1].ticked = false;
        QCOMPARE(MonthlyPackage::returnReceipt(frame, m.member, back, "张三").bytes(),
                 receiptBytes(QStringList{"     岚溪书屋", "\n", "操作类型: 包月归还", "================================",
                                          "商品名            商品号    类型", "大话西游之月光宝A1          影碟",
                                          "--------------------------------", "共计数量: 1", "会员卡号: 2001",
                                          "会员姓名: 会员2001", "操作员:   张三", "归还日期: 2024-05-10 10:30:15"}
                              + footer));

        const PackageOpening o = opening("1001", PayChoice::Card, "60");
        const members::Member member = package.findForOpening("1001");
        // The opening receipt prints the balance it is given, here the 40 left after a 60 fee. It
        // ends with its own closing lines rather than the frame's.
        QCOMPARE(MonthlyPackage::openingReceipt("岚溪书屋", member, o, Money::fromYuan(40), "张三").bytes(),
                 receiptBytes({"     岚溪书屋", "\n", "操作类型: 包月开户", "================================",
                               "会员卡号: 1001", "会员姓名: 会员1001", "会员类型: 普通", "卡内金额: 40", "包月类型: 包月",
                               "付款方式: 卡内扣除", "包月金额: 60", "起始日期: 2024-05-10", "截止日期: 2024-06-10",
                               "--------------------------------", "操作员:   张三", "时间: 2024-05-10 10:30:15", "\n",
                               "\n", "\n"}));
    }
};

QTEST_GUILESS_MAIN(TestPackageLogic)
#include "tst_packagelogic.moc"
