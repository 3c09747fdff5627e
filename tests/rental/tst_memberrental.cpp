// Member rental logic on both engines: the member lookup and its refusals, copies found
// through the member type's terms, rates, due dates with rest days, the loan limit, the
// booking's rows, two counters renting one copy, a booking failing halfway, the receipt.

#include "CounterShop.h"
#include "TestDb.h"
#include "counter/Amounts.h"
#include "rental/MemberRental.h"
#include "rental/RentalTerms.h"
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

// The fixed business day of every test. The pinned clock starts on it, so the due dates expected
// below, such as 2024-05-13, are this day plus the 3-day period that 普通 has for 影碟.
const QDate day(2024, 5, 10);

// One fresh database per engine, holding the schema, the terms from fillTerms and member 1001 of
// type 普通 with a balance of 100. The clock is pinned to 10:30:15 on day, and the booking test
// expects exactly that date and time in the rows it reads back.
struct Shop {
    explicit Shop(const QString &engine) : fresh(engine), clock(QDateTime(day, QTime(10, 30, 15)))
    {
        // The schema must exist before fillTerms and addMember write into its tables.
        Schema::create(db());
        fillTerms(db());
        addMember(db(), "1001", "100");
    }
    Db &db() { return fresh.db(); }
    testdb::Fresh fresh;
    // Declared after fresh, so it is built second. It pins the time the rental code sees for as
    // long as the shop lives.
    PinnedClock clock;
};

// Asks lineFor for one line per id, in the order given, and passes the basket as it grows. That
// lets lineFor refuse a copy already chosen. Lines are priced for Clock::today(), which is day
// under the pinned clock. The deposit defaults to the copy's price.
RentalBasket basketOf(MemberRental &rental, const QList<int> &ids, DepositChoice deposit = DepositChoice::Price)
{
    RentalBasket basket;
    for (int id : ids)
        basket.insert(rental.lineFor(id, "普通", AddWay::ByNumber, deposit, {}, basket, Clock::today()));
    return basket;
}

} // namespace

// Every test except receipt runs once for each engine. The engine comes either from the test's own
// rows or from testdb::addEngineRows(), and each run builds its own Shop, so no state carries from
// one row to the next.
class TestMemberRental : public QObject {
    Q_OBJECT

private slots:
    // "after": the field the refusal selects, or what the window does next.
    void memberLookup_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("after");
        for (const QString &e : testdb::engines()) {
            // Names each row after its engine and pushes the engine as the first column, so the
            // values that follow line up with the columns declared above.
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            row("monthly package") << "2001" << "E:该会员是包月用户，请在|包月租还|里进行操作！" << "Edit1";
            row("unknown card") << "9999" << "E:没有找到该会员，请检查会员卡号输入是否正确！" << "Edit1";
            row("member type missing") << "2003"
                                       << "W:会员类型“无此类型”不存在。请在【系统设置】的“会员类型设置”里添加这个类型，"
                                          "或在“会员资料管理”里修改该会员的会员类型。"
                                       << "Edit1";
            // The blanks around the card must be trimmed before the lost-card check applies. That
            // refusal then resets the window instead of selecting a field.
            row("lost card") << " 2002 " << "E:2002卡号已经挂失，不能操作！" << "reset";
            // Text with quotes is looked up as a plain card value, so it matches no member at all
            // rather than every member.
            row("quote in the card") << "1001' or '1'='1" << "E:没有找到该会员，请检查会员卡号输入是否正确！" << "Edit1";
            // An empty refusal means the lookup succeeds: the blanks are trimmed and 1001 is
            // found.
            row("found, blanks around") << " 1001 " << "" << "";
        }
    }
    void memberLookup()
    {
        QFETCH(QString, engine);
        QFETCH(QString, card);
        QFETCH(QString, refusal);
        QFETCH(QString, after);
        Shop shop(engine);
        // One member for each refusal row. 2001 gets a row in 包月会员, 2002 gets the status 挂失, and
        // 2003 gets a type with no row in 会员类型.
        addMember(shop.db(), "2001", "50");
        shop.db().exec(R"(insert into "包月会员" ("会员卡号", "包月类型") values ('2001', '月卡'))");
        addMember(shop.db(), "2002", "50", "普通", "挂失");
        addMember(shop.db(), "2003", "50", "无此类型");
        // The second argument chooses between rent once per period (true) and rent per day
        // (false), as the lines test shows.
        MemberRental rental(shop.db(), true);
        members::Member m;
        // m is assigned only if findMember returns. On a refusal it stays default-built, and only
        // the message is compared.
        QCOMPARE(refusalOf([&] { m = rental.findMember(card); }), refusal);
        if (!refusal.isEmpty()) {
            // The refusal object itself is needed to read then() and field(), so the lookup is
            // repeated outside refusalOf. A refusal with Then::Reset is compared as "reset"; any
            // other refusal is compared by the field it selects.
            try {
                rental.findMember(card);
            } catch (const Refusal &r) {
                QCOMPARE(r.then() == Refusal::Then::Reset ? QStringLiteral("reset") : r.field(), after);
            }
        } else {
            // On success the loan limit comes from the member's type: 普通 allows 5.
            QCOMPARE(m.card, QStringLiteral("1001"));
            QCOMPARE(m.loanLimit, 5);
        }
    }

    // What a new shop lacks, in the order the guide names it: the message's start and the
    // settings command it offers.
    void setupGuide_data() { testdb::addEngineRows(); }
    void setupGuide()
    {
        QFETCH(QString, engine);
        // The database starts from a bare schema with no terms, so each step below adds one
        // missing piece.
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        // Reduces a finding to its remedy, the settings command, joined by '|' to the message's
        // first sentence, which is cut at the first "。". No finding gives an empty string.
        const auto missing = [&](const QString &member, const QString &goods) {
            const auto r = RentalTerms::missingForRental(db, member, goods);
            return r ? r->remedy() + QLatin1Char('|') + r->message().section(QStringLiteral("。"), 0, 0) : QString();
        };
        // The steps run in order on one database, so each setUp changes what later steps see. No
        // goods types comes first. Next come no member types, then the unknown type 贵宾, then 普通
        // without any 会员设置 row. One 影碟 row then satisfies 影碟 but not 图书. 光碟 is unknown. Finally 普通
        // asked about no particular goods type passes.
        const struct {
            const char *setUp; // SQL run before the checks
            const char *member, *goods, *expected;
        } steps[] = {
            {"", "普通", "影碟", "商品类型设置|还没有设置商品类型，会员不能租借"},
            {R"(insert into "商品类型" ("类型名称") values ('影碟'), ('图书'))", "普通", "影碟",
             "会员类型设置|还没有设置会员类型，柜台找不到会员"},
            {R"(insert into "会员类型" ("类型名称") values ('普通'))", "贵宾", "", "会员类型设置|会员类型“贵宾”不存在"},
            {"", "普通", "", "会员参数设置|会员类型“普通”还没有设置租金参数"},
            {R"(insert into "会员设置" ("会员类型", "商品类型", "允许租借") values ('普通', '影碟', '是'))", "普通", "影碟", ""},
            {"", "普通", "图书", "会员参数设置|会员类型“普通”租借“图书”类商品的租金参数还没有设置"},
            {"", "普通", "光碟", "商品类型设置|商品类型“光碟”不存在"},
            {"", "普通", "", ""},
        };
        for (const auto &step : steps) {
            // A step with no setUp only checks against what the earlier steps wrote.
            if (*step.setUp)
                db.exec(QString::fromUtf8(step.setUp));
            QCOMPARE(missing(QString::fromUtf8(step.member), QString::fromUtf8(step.goods)), QString::fromUtf8(step.expected));
        }

        // At the counter: a copy whose goods type has no terms for the member type says what
        // to set on the entry field; a number that matches no copy is simply not found.
        db.exec(R"(insert into "会员类型" ("类型名称", "限借数量", "最低金额") values ('贵宾', 5, 0))");
        // 贵宾 gets terms for 影碟 only, so a 图书 copy found for it must be refused with a pointer to
        // 会员参数设置.
        db.exec(R"(insert into "会员设置" ("会员类型", "商品类型", "允许租借") values ('贵宾', '影碟', '是'))");
        addCopy(db, "B1", "红楼梦", "图书", "20", "HLM");
        // X1's type 光碟 has no row in 商品类型, so findCopies and lineFor both refuse it.
        const int odd = addCopy(db, "X1", "旧片", "光碟", "20");
        MemberRental rental(db, true);
        QString field;
        // The lower-case "hlm" still reaches the copy coded HLM. The refusal names the missing
        // terms and selects Edit7.
        QCOMPARE(refusalOf([&] { rental.findCopies(AddWay::ByNameCode, "hlm", "贵宾"); }, &field),
                 QStringLiteral("W:会员类型“贵宾”租借“图书”类商品的租金参数还没有设置。请在【系统设置】的“会员参数设置”里设置。"));
        QCOMPARE(field, QStringLiteral("Edit7"));
        QVERIFY(refusalOf([&] { rental.findCopies(AddWay::ByNumber, "X1", "贵宾"); }).startsWith("W:商品类型“光碟”不存在"));
        // The basket is empty here, so the refusal can come only from the unknown goods type.
        QVERIFY(refusalOf([&] { rental.lineFor(odd, "贵宾", AddWay::ByNumber, DepositChoice::Price, {}, {}, day); })
                    .startsWith("W:商品类型“光碟”不存在"));
        // none starts non-empty, so the check below proves that findCopies returned an empty list
        // and did not merely skip the assignment.
        QList<int> none{-1};
        QCOMPARE(refusalOf([&] { none = rental.findCopies(AddWay::ByNumber, "ZZ", "贵宾"); }), QString());
        QVERIFY(none.isEmpty());
    }

    void memberChecks_data() { testdb::addEngineRows(); }
    void memberChecks()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // The balances sit on each side of the 普通 minimum of 10. Exactly 10 passes; 9.99 falls
        // 0.01 short.
        addMember(shop.db(), "3001", "10");                       // exactly the minimum
        addMember(shop.db(), "3002", "9.99");                     // 0.01 below
        addMember(shop.db(), "3003", "50", "普通", "正常", "", day.addDays(-1)); // expired yesterday
        addMember(shop.db(), "3004", "50", "普通", "正常", "pw", day);           // expires today
        // The type 贵宾 was written with a minimum of 0, so its balance of 50 is not below it.
        addMember(shop.db(), "3005", "50", "贵宾");               // no minimum on the type
        MemberRental rental(shop.db(), true);
        QVERIFY(!MemberCheck::belowMinimum(rental.findMember("3001")));
        QVERIFY(MemberCheck::belowMinimum(rental.findMember("3002")));
        QVERIFY(!MemberCheck::belowMinimum(rental.findMember("3005")));
        // Expiry is judged against day. A date the day before counts as expired and the same day
        // does not. 1001 was written with no date and 有无期限 无, so it is not expired.
        QVERIFY(MemberCheck::isExpired(rental.findMember("3003"), day));
        QVERIFY(!MemberCheck::isExpired(rental.findMember("3004"), day));
        QVERIFY(!MemberCheck::isExpired(rental.findMember("1001"), day));

        // The password flag of the rental, and what passes.
        QVERIFY(!rental.passwordRequired());
        // The same rental object answers differently after this update, so the flag is read from
        // the database when it is asked, not fixed when the object is built.
        shop.db().exec(R"(update "会员密码功能" set "会员租赁" = ?)", {true});
        QVERIFY(rental.passwordRequired());
        // Setting the rental flag leaves the return flag unset.
        QVERIFY(!MemberCheck::passwordRequired(shop.db(), PasswordFunction::Return));
        const members::Member withPassword = rental.findMember("3004");
        // The entry is trimmed but compared with case: " pw " matches pw, "PW" does not, and an
        // empty entry does not match a set password.
        QVERIFY(MemberCheck::passwordMatches(withPassword, " pw "));
        QVERIFY(!MemberCheck::passwordMatches(withPassword, "PW"));
        QVERIFY(!MemberCheck::passwordMatches(withPassword, ""));
        // A member without a password passes with an empty entry only.
        const members::Member without = rental.findMember("1001");
        // For a member without a password, an entry of blanks counts as empty and passes.
        QVERIFY(MemberCheck::passwordMatches(without, "  "));
        QVERIFY(!MemberCheck::passwordMatches(without, "x"));
    }

    // Rates by the rate rule, rent by the mode, due dates extended by the rest days.
    void lines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("goodsType");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("once");
        QTest::addColumn<QList<QDate>>("restDays");
        QTest::addColumn<QStringList>("cells"); // 每天租金, 期限, 应还日期, 租金, 超期租金
        // 2024-05-11 lies inside the 3-day period that starts on 05-10. 2024-05-20 lies outside it
        // and changes nothing.
        const QList<QDate> rest{QDate(2024, 5, 11), QDate(2024, 5, 20)};
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            // Per day the rent is 1.5 × 3 = 4.50. The rest day on 05-11 moves the due date from
            // 05-13 to 05-14, and overdue is the fixed 2.
            row("per day, one rest day in the period") << "影碟" << "30" << int(AddWay::ByNumber) << false << rest
                                                       << QStringList{"1.50", "3", "2024-05-14", "4.50", "2.00"};
            // With once set, the rent is a single daily rent, 1.50, whatever the period.
            row("once per period") << "影碟" << "30" << int(AddWay::ByNameCode) << true << rest
                                   << QStringList{"1.50", "3", "2024-05-14", "1.50", "2.00"};
            // Entered by range, the due date stays at 05-10 + 3 = 05-13 even though a rest day
            // falls inside the period.
            row("by range: no rest days added") << "影碟" << "30" << int(AddWay::ByRange) << false << rest
                                                << QStringList{"1.50", "3", "2024-05-13", "4.50", "2.00"};
            // A rest day on 05-13, the last day of the period, still counts and moves the due date
            // to 05-14.
            row("rest day on the last day of the period") << "影碟" << "30" << int(AddWay::ByNumber) << true
                                                          << QList<QDate>{QDate(2024, 5, 13)}
                                                          << QStringList{"1.50", "3", "2024-05-14", "1.50", "2.00"};
            // A rest day on 05-14, just past the unshifted due date of 05-13, is not counted, and
            // the due date stays 05-13.
            row("due date falls on a rest day") << "影碟" << "30" << int(AddWay::ByNumber) << true
                                                << QList<QDate>{QDate(2024, 5, 14)}
                                                << QStringList{"1.50", "3", "2024-05-13", "1.50", "2.00"};
            // A rest day on the rental day itself, 05-10, is counted and moves the due date to
            // 05-14.
            row("rest day on the rental day") << "影碟" << "30" << int(AddWay::ByNumber) << true
                                              << QList<QDate>{day} << QStringList{"1.50", "3", "2024-05-14", "1.50", "2.00"};
            // For 图书 by percentage, 5 % of 30 is 1.50 a day, which makes 4.50 for 3 days. Overdue
            // is 10 % of 30, which is 3.00.
            row("percentage 5 of 30") << "图书" << "30" << int(AddWay::ByNumber) << false << QList<QDate>{}
                                      << QStringList{"1.50", "3", "2024-05-13", "4.50", "3.00"};
            // 5 % of 33.33 is 1.6665, shown as 1.67. The rent is 1.6665 × 3 = 4.9995, which rounds
            // to 5.00, whereas the rounded rate would give 5.01. Overdue is 3.333, shown as 3.33.
            row("percentage of 33.33: per day from the exact rate") << "图书" << "33.33" << int(AddWay::ByNumber) << false
                                                                    << QList<QDate>{}
                                                                    << QStringList{"1.67", "3", "2024-05-13", "5.00", "3.33"};
        }
    }
    void lines()
    {
        QFETCH(QString, engine);
        QFETCH(QString, goodsType);
        QFETCH(QString, price);
        QFETCH(int, way);
        QFETCH(bool, once);
        QFETCH(QList<QDate>, restDays);
        QFETCH(QStringList, cells);
        Shop shop(engine);
        // Rest days are written before the line is built, so its due date can see them.
        for (const QDate &d : restDays)
            addRestDay(shop.db(), d);
        const int id = addCopy(shop.db(), "S1-1", "西游记", goodsType, price.toUtf8().constData(), "XYJ");
        MemberRental rental(shop.db(), once);
        const AddWay w = AddWay(way);
        // Each way gets an entry it can match: the exact number by range, the lower-case name code
        // by name code, and a lower-case part of the number by number.
        const QString entry = w == AddWay::ByRange ? "S1-1" : w == AddWay::ByNameCode ? "xyj" : "s1-";
        QCOMPARE(rental.findCopies(w, entry, "普通"), QList<int>{id});
        RentalBasket basket;
        const RentalLine line = rental.lineFor(id, "普通", w, DepositChoice::Price, {}, basket, day);
        const QStringList all = line.cells();
        // Cells 2 to 4 and 6 to 7 hold the daily rent, period, due date, rent and overdue rent.
        // Cell 0, the goods number, cell 5, the deposit, and cell 8, the id, are checked
        // separately.
        QCOMPARE(all.mid(2, 3) + all.mid(6, 2), cells);
        QCOMPARE(all.value(0), QStringLiteral("S1-1"));
        QCOMPARE(all.value(5), price); // deposit = the price
        QCOMPARE(all.value(8), QString::number(id));
    }

    void findingCopies_data() { testdb::addEngineRows(); }
    void findingCopies()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = addCopy(shop.db(), "A100", "大话西游", "影碟", "30", "DHXY");
        const int b = addCopy(shop.db(), "A1001", "大话西游2", "影碟", "30", "DHXY2");
        const int c = addCopy(shop.db(), "B200", "红楼梦", "图书", "40", "HLM");
        addCopy(shop.db(), "C300", "无条款", "没有条款的类型", "10", "WTK");
        const int v = addCopy(shop.db(), "V1", "大话西游", "影碟", "30", "DHXY");
        MemberRental rental(shop.db(), true);
        // Partial, case-insensitive; in goods-number order; the limit counts.
        QCOMPARE(rental.findCopies(AddWay::ByNumber, "a10", "普通", 0), (QList<int>{a, b}));
        // "a10" matches A100 and A1001 against their upper-case numbers but matches neither B200
        // nor V1. The default last argument gives the same two copies as 0 does.
        QCOMPARE(rental.findCopies(AddWay::ByNumber, "a10", "普通"), (QList<int>{a, b}));
        // Blanks around a full number are trimmed before matching.
        QCOMPARE(rental.findCopies(AddWay::ByNumber, " B200 ", "普通"), QList<int>{c});
        // The name code "dhxy" matches the codes DHXY and DHXY2. V1 shares the code DHXY and comes
        // last in goods-number order.
        QCOMPARE(rental.findCopies(AddWay::ByNameCode, "dhxy", "普通", 0), (QList<int>{a, b, v}));
        // By range the number is exact.
        QCOMPARE(rental.findCopies(AddWay::ByRange, "A100", "普通"), QList<int>{a});
        // A type without terms for the member type is not found; 贵宾 has terms for 影碟 only.
        // Such a copy is refused with what to set up.
        QVERIFY(refusalOf([&] { rental.findCopies(AddWay::ByNumber, "C300", "普通"); })
                    .startsWith("W:商品类型“没有条款的类型”不存在"));
        // 贵宾 has terms for 影碟 only, so its search for B200 (图书) is refused with the missing terms
        // named.
        QVERIFY(refusalOf([&] { rental.findCopies(AddWay::ByNumber, "B200", "贵宾"); })
                    .startsWith("W:会员类型“贵宾”租借“图书”类商品的租金参数还没有设置"));
        // Typed text is a value, never SQL.
        QCOMPARE(rental.findCopies(AddWay::ByNumber, "' or '1'='1", "普通"), QList<int>{});
        // A quote in the member type is bound as well, and the whole text is reported as one
        // unknown type.
        QVERIFY(refusalOf([&] { rental.findCopies(AddWay::ByNumber, "A100", "普通' or '1'='1"); })
                    .startsWith("W:会员类型“普通' or '1'='1”不存在"));

        // The choice window's query lists the same copies.
        QString sql;
        QVariantList params;
        // choiceQuery fills sql and params instead of running the query. The appended order by
        // "id" makes the comparison independent of the query's own order.
        rental.choiceQuery(AddWay::ByNameCode, "dhxy", "普通", &sql, &params);
        QList<int> listed;
        for (const QVariantMap &row : shop.db().rows(sql + R"( order by "id")", params))
            listed << row.value("id").toInt();
        QCOMPARE(listed, (QList<int>{a, b, v}));
    }

    // A whole number takes its own copy, never one whose number merely contains it; the copy
    // scanned is the one refused when it cannot go out. A part still lists every copy with it.
    void wholeNumberFirst_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("status"); // of A001
        QTest::addColumn<QString>("goodsType"); // of A001
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("refusal"); // of the lookup, or of the line for the one copy found
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            row("whole number") << "待租" << "影碟" << "A001" << QStringList{"A001"} << "";
            row("whole number, blanks around") << "待租" << "影碟" << " A001 " << QStringList{"A001"} << "";
            row("the longer number") << "待租" << "影碟" << "A0010" << QStringList{"A0010"} << "";
            row("part of both") << "待租" << "影碟" << "A00" << QStringList{"A001", "A0010"} << "";
            // The copy scanned is out. It is still the one returned, and the line refuses it
            // rather than falling back to A0010.
            row("whole number out") << "租出" << "影碟" << "A001" << QStringList{"A001"} << "W:该商品已经借出！";
            // When the whole number's type lacks terms, the lookup refuses it, and A0010 is not
            // offered in its place.
            row("whole number of a type without terms") << "待租" << "光碟" << "A001" << QStringList{}
                                                        << "W:商品类型“光碟”不存在";
            // A part lists only copies whose type has terms. A001 of type 光碟 is dropped from the
            // list without a refusal.
            row("part, one copy without terms") << "待租" << "光碟" << "A00" << QStringList{"A0010"} << "";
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
        // A0010 is written before A001, so an exact match must win over an earlier, longer number
        // that contains it.
        addCopy(shop.db(), "A0010", "大话西游2", "影碟", "30");
        addCopy(shop.db(), "A001", "大话西游", goodsType, "30", {}, status);
        MemberRental rental(shop.db(), true);
        const auto numbers = [&](const QString &sql, const QVariantList &params) {
            QStringList out;
            for (const QVariantMap &row : shop.db().rows(sql, params))
                out << row.value("商品编号").toString();
            return out;
        };
        QList<int> ids;
        // The line is asked for only when exactly one copy is found. A row's refusal can therefore
        // come from the lookup or from the line for that one copy.
        const QString message = refusalOf([&] {
            ids = rental.findCopies(AddWay::ByNumber, text, "普通", 0);
            if (ids.size() == 1)
                rental.lineFor(ids.first(), "普通", AddWay::ByNumber, DepositChoice::Zero, {}, {}, day);
        });
        if (refusal.isEmpty())
            QCOMPARE(message, QString());
        else
            QVERIFY2(message.startsWith(refusal), qPrintable(message));
        QStringList got;
        for (int id : ids)
            got << shop.db().scalar(R"(select "商品编号" from "租赁商品" where "id" = ?)", {id}).toString();
        QCOMPARE(got, found);
        // The choice window lists the same copies.
        QString sql;
        QVariantList params;
        rental.choiceQuery(AddWay::ByNumber, text, "普通", &sql, &params);
        // The choice query names the copies table c, so the order must be given on c."商品编号".
        QCOMPARE(numbers(sql + R"( order by c."商品编号")", params), found);
    }

    void lineRefusals_data() { testdb::addEngineRows(); }
    void lineRefusals()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // The three copies are A1, already 租出; A2 of 禁片, whose terms for 普通 say 允许租借 否; and A3, a
        // free 影碟.
        const int out = addCopy(shop.db(), "A1", "借出的", "影碟", "30", "", "租出");
        const int banned = addCopy(shop.db(), "A2", "禁止的", "禁片", "30");
        const int ok = addCopy(shop.db(), "A3", "可以的", "影碟", "30");
        MemberRental rental(shop.db(), true);
        RentalBasket basket;
        const auto line = [&](int id, AddWay way) {
            return refusalOf([&] { rental.lineFor(id, "普通", way, DepositChoice::Zero, {}, basket, day); });
        };
        QCOMPARE(line(out, AddWay::ByNumber), QStringLiteral("W:该商品已经借出！"));
        // A member type may not rent the goods type whichever way the copy was entered.
        for (AddWay way : {AddWay::ByNumber, AddWay::ByNameCode, AddWay::ByRange})
            QCOMPARE(line(banned, way), QStringLiteral("W[警告]:当前会员不允许租借此类商品！"));
        // Once A3 is in the basket, asking for it again by name code is refused as already chosen,
        // and the basket still holds one line.
        basket.insert(rental.lineFor(ok, "普通", AddWay::ByNumber, DepositChoice::Zero, {}, basket, day));
        QCOMPARE(line(ok, AddWay::ByNameCode), QStringLiteral("E:此商品已经被选中！"));
        QCOMPARE(basket.size(), 1);

        // Deposits: the price, the typed amount (a number, not negative), or 0.
        const int other = addCopy(shop.db(), "A4", "另一个", "影碟", "25.5");
        // A separate basket that stays empty, so the same copy can be asked for again and again.
        RentalBasket fresh;
        const auto deposit = [&](DepositChoice c, const QString &typed) {
            return (rental.lineFor(other, "普通", AddWay::ByNumber, c, typed, fresh, day).deposit).plainText();
        };
        // With Price chosen, the typed 9 is ignored and the deposit is the price, 25.5. Typed
        // amounts are trimmed, and Zero also ignores what was typed.
        QCOMPARE(deposit(DepositChoice::Price, "9"), QStringLiteral("25.5"));
        QCOMPARE(deposit(DepositChoice::Typed, " 12.5 "), QStringLiteral("12.5"));
        QCOMPARE(deposit(DepositChoice::Zero, "9"), QStringLiteral("0"));
        // Letters, an empty entry and a negative amount are each refused, and the message quotes
        // the entry exactly as typed.
        for (const QString &bad : {QString("abc"), QString(), QString("-1")})
            QCOMPARE(refusalOf([&] { rental.lineFor(other, "普通", AddWay::ByNumber, DepositChoice::Typed, bad, fresh, day); }),
                     "E:'" + bad + "'不是有效的数值！");
    }

    // Lines stay in goods-number order whatever order they are added in; totals follow.
    void basketOrderAndChanges_data() { testdb::addEngineRows(); }
    void basketOrderAndChanges()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int c = addCopy(shop.db(), "C3", "丙", "影碟", "30");
        const int a = addCopy(shop.db(), "A1", "甲", "图书", "40");
        const int b = addCopy(shop.db(), "B2", "乙", "影碟", "20");
        MemberRental rental(shop.db(), false);
        // The copies are added as C3, A1, B2 but kept sorted as A1, B2, C3.
        RentalBasket basket = basketOf(rental, {c, a, b});
        QCOMPARE(goodsNumbers(basket), (QStringList{"A1", "B2", "C3"}));
        // The deposits are the prices, 40 + 20 + 30 = 90. With rent per day over 3 days, A1 pays 5
        // % of 40 = 2, so 6; B2 and C3 pay 1.5, so 4.5 each.
        QCOMPARE(basket.depositTotal().plainText(), QStringLiteral("90"));
        QCOMPARE(basket.rentTotal().plainText(), QStringLiteral("15")); // 6 + 4.5 + 4.5
        // A new daily rent: per day the rent is period x rent; a new due date as given.
        rental.changeLine(basket[0], Money::parse("0.8"), QDate(2024, 6, 1));
        // A1 at 0.8 a day costs 0.8 × 3 = 2.40. The period stays 3 and the due date becomes 06-01.
        // The total becomes 2.4 + 4.5 + 4.5 = 11.4.
        QCOMPARE(basket.at(0).cells().mid(2, 5), (QStringList{"0.80", "3", "2024-06-01", "40", "2.40"}));
        QCOMPARE(basket.rentTotal().plainText(), QStringLiteral("11.4"));
        // A second rental object, set for rent once per period, changes the line on the same
        // basket.
        MemberRental once(shop.db(), true);
        once.changeLine(basket[1], Money::parse("2"), std::nullopt);
        // B2 at 2 once per period costs 2.00. With no new date given, the due date stays 05-13.
        QCOMPARE(basket.at(1).cells().mid(2, 5), (QStringList{"2.00", "3", "2024-05-13", "20", "2.00"}));
    }

    // "连续剧从" … "到": the episodes one after the other, until the limit or an episode that
    // cannot be lent stops the range; the episodes before it stay. "after" is the field selected.
    void episodeRange_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("openLoans");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("added");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            // The episode bounds and the prefix " S7 " are trimmed, and the episodes added are
            // expected to be S7-1 and S7-2.
            row("each episode") << " 1 " << "2" << 0 << "" << "" << QStringList{"S7-1", "S7-2"};
            // S7-3 does not exist. The range stops there, keeps S7-1 and S7-2, and selects Edit6.
            row("stops at a missing episode") << "1" << "4" << 0 << "E:没有找到该商品，请检查商品编号是否正确！" << "Edit6"
                                              << QStringList{"S7-1", "S7-2"};
            // S7-4 is out, so the range stops at its first episode and adds nothing.
            row("stops at an episode lent out") << "4" << "5" << 0 << "W:该商品已经借出！" << "Edit6" << QStringList{};
            // With 4 open loans and a limit of 5, S7-1 reaches the limit and S7-2 is refused with
            // the warning.
            row("stops at the loan limit") << "1" << "2" << 4 << "W:该会员可借数量为：5！" << "" << QStringList{"S7-1"};
            // A reversed range adds nothing and refuses nothing.
            row("last below first") << "2" << "1" << 0 << "" << "" << QStringList{};
            row("a bound missing") << "1" << "" << 0 << "E:请输入集数或套数！" << "" << QStringList{};
            row("a bound not a number") << "1" << "2x" << 0 << "E:'2x'不是有效的数值！" << "" << QStringList{};
        }
    }
    void episodeRange()
    {
        QFETCH(QString, engine);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, openLoans);
        QFETCH(QString, refusal);
        QFETCH(QString, after);
        QFETCH(QStringList, added);
        Shop shop(engine);
        for (const char *n : {"S7-1", "S7-2", "S7-5"})
            addCopy(shop.db(), n, "连续剧", "影碟", "10");
        addCopy(shop.db(), "S7-4", "连续剧", "影碟", "10", "", "租出");
        MemberRental rental(shop.db(), true);
        // withLoans attaches the member's open loans. openLoans is then overwritten to set how
        // close the member is to the limit.
        RentalMember member = rental.withLoans(rental.findMember("1001"));
        member.openLoans = openLoans;
        RentalBasket basket;
        QString field;
        QCOMPARE(refusalOf([&] { rental.addRange(member, basket, " S7 ", first, last, DepositChoice::Zero, {}, day); }, &field),
                 refusal);
        QCOMPARE(field, after);
        QCOMPARE(goodsNumbers(basket), added);
    }

    // 限借数量 5 with 3 open loans: two more lines reach the limit.
    void loanLimitAndDeposits_data() { testdb::addEngineRows(); }
    void loanLimitAndDeposits()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        MemberRental rental(shop.db(), true);
        QList<int> ids;
        for (int i = 1; i <= 5; ++i)
            ids << addCopy(shop.db(), QString("L%1").arg(i), QString("片%1").arg(i), "影碟", "30");
        const members::Member m = rental.findMember("1001");
        // Books three copies with zero deposits, so withLoans then finds them as open loans dated
        // day.
        rental.book(m, basketOf(rental, ids.mid(0, 3), DepositChoice::Zero), "张三");
        const RentalMember held = rental.withLoans(m);
        QCOMPARE(held.openLoans, 3);
        // heldPrice is the sum of the open loans' prices, 3 × 30.
        QCOMPARE(held.heldPrice.plainText(), QStringLiteral("90"));
        QCOMPARE(held.loans.size(), 3);
        QCOMPARE(held.loans.first().rentDate, day);
        RentalBasket basket;
        // 3 open loans plus 0 or 1 new lines stay under 5; 3 + 2 reaches it.
        QVERIFY(!MemberRental::limitReached(held, basket));
        basket = basketOf(rental, {ids[3]});
        QVERIFY(!MemberRental::limitReached(held, basket));
        basket = basketOf(rental, {ids[3], ids[4]});
        QVERIFY(MemberRental::limitReached(held, basket));
        QCOMPARE(MemberRental::limitQuestion(held), QStringLiteral("该会员可借数量为：5,是否允许继续借阅？"));
        QCOMPARE(MemberRental::limitWarning(held), QStringLiteral("该会员可借数量为：5！"));
        // Prices 60 + held 90 against deposits 60 + balance 100: enough; with deposits 0 not.
        QVERIFY(!MemberRental::depositsShort(held, basket));
        QVERIFY(MemberRental::depositsShort(held, basketOf(rental, {ids[3], ids[4]}, DepositChoice::Zero)));
    }

    void booking_data() { testdb::addEngineRows(); }
    void booking()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = addCopy(shop.db(), "A1", "甲", "影碟", "30");
        const int b = addCopy(shop.db(), "B1", "乙", "图书", "40");
        // B1 starts with 7 rentals on record, so the booking is seen to add one to the count
        // rather than set it.
        shop.db().exec(R"(update "租赁商品" set "租出次数" = 7 where "id" = ?)", {b});
        MemberRental rental(shop.db(), false);
        const members::Member m = rental.findMember("1001");
        // The basket is built from B1 then A1. The loans are read back by goods number, so A1
        // comes first.
        RentalBasket basket = basketOf(rental, {b, a}, DepositChoice::Price);
        rental.book(m, basket, "张三");

        const auto loans = shop.db().rows(R"(select * from "会员租赁" order by "商品编号")");
        QCOMPARE(loans.size(), 2);
        const QVariantMap &l = loans[0];
        QCOMPARE(l.value("会员卡号").toString(), QStringLiteral("1001"));
        QCOMPARE(l.value("商品编号").toString(), QStringLiteral("A1"));
        QCOMPARE(l.value("mainid").toInt(), a);
        QCOMPARE(l.value("租出日期").toDate(), day);
        QCOMPARE(l.value("应还日期").toDate(), QDate(2024, 5, 13));
        QCOMPARE(Money::fromVariant(l.value("押金")), Money::fromYuan(30));
        // A1 is a 影碟 rented per day: 1.5 × 3 = 4.5, with the fixed overdue rent of 2. B1 is a 图书
        // at 5 % of 40 = 2 a day, so 6, with overdue at 10 % of 40 = 4.
        QCOMPARE(Money::fromVariant(l.value("租金")), Money::parse("4.5").value());
        QCOMPARE(Money::fromVariant(l.value("每天租金")), Money::parse("1.5").value());
        QCOMPARE(Money::fromVariant(l.value("超期租金")), Money::fromYuan(2));
        QCOMPARE(l.value("付款方式").toString(), QStringLiteral("归还时付款"));
        QCOMPARE(l.value("操作员").toString(), QStringLiteral("张三"));
        QCOMPARE(l.value("时间").toTime(), QTime(10, 30, 15));
        QCOMPARE(loans[1].value("mainid").toInt(), b);
        QCOMPARE(Money::fromVariant(loans[1].value("租金")), Money::fromYuan(6));
        QCOMPARE(Money::fromVariant(loans[1].value("超期租金")), Money::fromYuan(4));

        // Ordered by id, A1 comes first. It is now 租出 with its count going from 0 to 1, while B1
        // goes from 7 to 8.
        const auto copies = shop.db().rows(R"(select "状态", "租出次数" from "租赁商品" order by "id")");
        QCOMPARE(copies[0].value("状态").toString(), QStringLiteral("租出"));
        QCOMPARE(copies[0].value("租出次数").toInt(), 1);
        QCOMPARE(copies[1].value("租出次数").toInt(), 8);
        // One deposit row covers the whole booking: 30 + 40 = 70.
        const auto deposits = shop.db().rows(R"(select * from "零租押金")");
        QCOMPARE(deposits.size(), 1);
        QCOMPARE(Money::fromVariant(deposits[0].value("押金总额")), Money::fromYuan(70));
        QCOMPARE(deposits[0].value("证件名称").toString(), QStringLiteral("无"));
        QCOMPARE(deposits[0].value("操作员").toString(), QStringLiteral("张三"));
        QCOMPARE(deposits[0].value("租赁日期").toDate(), day);
        const auto log = shop.db().rows(R"(select * from "考勤日志")");
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].value("操作内容").toString(), QStringLiteral("会员租赁"));
        QCOMPARE(log[0].value("操作员").toString(), QStringLiteral("张三"));
        // The balance is not touched.
        QCOMPARE(Money::fromVariant(shop.db().scalar(R"(select "卡内金额" from "会员管理" where "会员卡号" = '1001')")),
                 Money::fromYuan(100));
        // The copies are out now.
        QCOMPARE(refusalOf([&] { rental.lineFor(a, "普通", AddWay::ByNumber, DepositChoice::Zero, {}, RentalBasket(), day); }),
                 QStringLiteral("W:该商品已经借出！"));
    }

    // A booking that finds a copy gone, or fails at its last write, leaves the database as it was.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("failure");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": second copy taken meanwhile")) << e << "taken";
            QTest::newRow(qPrintable(e + ": log table fails")) << e << "log";
            QTest::newRow(qPrintable(e + ": deposit table fails")) << e << "deposit";
        }
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, failure);
        Shop shop(engine);
        const int a = addCopy(shop.db(), "A1", "甲", "影碟", "30");
        const int b = addCopy(shop.db(), "B1", "乙", "影碟", "30");
        const int c = addCopy(shop.db(), "C1", "丙", "影碟", "30");
        MemberRental rental(shop.db(), true);
        const members::Member m = rental.findMember("1001");
        const RentalBasket basket = basketOf(rental, {a, b, c});
        // The table is used only by the two rename rows; the "taken" row does not use it.
        const QString table = failure == "log" ? "考勤日志" : "零租押金";
        // B1 is marked out after the basket was built. The basket still carries it as free, so the
        // booking must find this out while it writes.
        if (failure == "taken")
            shop.db().exec(R"(update "租赁商品" set "状态" = '租出' where "id" = ?)", {b});
        // The snapshot is taken before any rename, because it reads the tables by name.
        const QStringList before = snapshot(shop.db());
        // Renaming one table makes the booking's write to it fail with a DbError after its earlier
        // writes. The snapshot then shows whether those earlier writes were undone.
        if (failure != "taken")
            shop.db().exec(QString("alter table %1 rename to %2").arg(Dialect::quote(table), Dialect::quote(table + "x")));
        bool refused = false;
        try {
            rental.book(m, basket, "张三");
        } catch (const Refusal &r) {
            refused = true;
            QCOMPARE(r.message(), QStringLiteral("商品【B1】已经借出，本次租赁没有保存！"));
        } catch (const DbError &) {
            refused = true;
        }
        QVERIFY(refused);
        // Whichever way the booking fails, it must leave no transaction open on the connection.
        QVERIFY(!shop.db().inTransaction());
        // The table is renamed back before the second snapshot, so both snapshots read the same
        // tables.
        if (failure != "taken")
            shop.db().exec(QString("alter table %1 rename to %2").arg(Dialect::quote(table + "x"), Dialect::quote(table)));
        QCOMPARE(snapshot(shop.db()), before);
    }

    // What the lookup checked is checked again when the booking is confirmed: a card returned,
    // reported lost, turned into a package card or run below its minimum meanwhile gets no
    // loan, and nothing is written.
    void bookingRechecksMember_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            row("card returned") << "returned" << "E:没有找到该会员，请检查会员卡号输入是否正确！";
            row("card reported lost") << "lost" << "E:1001卡号已经挂失，不能操作！";
            row("package member") << "package" << "E:该会员是包月用户，请在|包月租还|里进行操作！";
            row("balance below minimum") << "charged" << "W:会员卡内金额低于最低限额，请充值！";
            row("nothing changed") << "none" << "";
        }
    }
    void bookingRechecksMember()
    {
        QFETCH(QString, engine);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        Shop shop(engine);
        const int a = addCopy(shop.db(), "A1", "甲", "影碟", "30");
        MemberRental rental(shop.db(), true);
        // m is read before the change, so only a recheck inside book can notice the change.
        const members::Member m = rental.findMember("1001");
        const RentalBasket basket = basketOf(rental, {a});
        if (change == "returned")
            shop.db().exec(R"(delete from "会员管理" where "会员卡号" = '1001')");
        if (change == "lost")
            shop.db().exec(R"(update "会员管理" set "状态" = '挂失' where "会员卡号" = '1001')");
        if (change == "package")
            shop.db().exec(R"(insert into "包月会员" ("会员卡号") values ('1001'))");
        if (change == "charged")
            shop.db().exec(R"(update "会员管理" set "卡内金额" = ? where "会员卡号" = '1001')", {money("9.99")});
        const QStringList before = snapshot(shop.db());
        QCOMPARE(refusalOf([&] { rental.book(m, basket, "张三"); }), refusal);
        QVERIFY(!shop.db().inTransaction());
        // A success writes exactly one loan row. Any refusal leaves every table the snapshot reads
        // unchanged.
        if (refusal.isEmpty())
            QCOMPARE(shop.db().scalar(R"(select count(*) from "会员租赁")").toInt(), 1);
        else
            QCOMPARE(snapshot(shop.db()), before);
    }

    // A booking holds the member's row to its end: a top-up on another counter waits for it.
    void bookingHoldsMember_data() { testdb::addEngineRows(); }
    void bookingHoldsMember()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = addCopy(shop.db(), "A1", "甲", "影碟", "30");
        MemberRental rental(shop.db(), true);
        const members::Member m = rental.findMember("1001");
        const RentalBasket basket = basketOf(rental, {a});
        std::atomic<int> topUp{0}; // 1 started, 2 done
        {
            // The outer transaction keeps whatever book locked until commit, past book's return.
            Transaction outer(shop.db());
            rental.book(m, basket, "一号");
            std::thread other([&] {
                // The top-up runs on a connection of its own, as another counter would.
                std::unique_ptr<Db> db = shop.fresh.connectAgain();
                topUp = 1;
                db->exec(R"(update "会员管理" set "卡内金额" = "卡内金额" + 1 where "会员卡号" = '1001')");
                topUp = 2;
            });
            // Waits until the thread has started, then gives its update 200 ms. A value still at 1
            // shows that the update is held back by the member's row.
            QTRY_VERIFY(topUp >= 1);
            QTest::qWait(200);
            QCOMPARE(int(topUp), 1);
            // Commit comes before join. The other thread is expected to stay blocked until then,
            // so joining first would not return.
            outer.commit();
            other.join();
        }
        QCOMPARE(int(topUp), 2);
    }

    // Two counters rent the same copy at once: one booking wins, the other is refused and
    // leaves nothing. The first holds its transaction open while the second starts.
    void twoCountersOneCopy_data() { testdb::addEngineRows(); }
    void twoCountersOneCopy()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        addMember(shop.db(), "1002", "100");
        const int a = addCopy(shop.db(), "A1", "甲", "影碟", "30");
        const int b = addCopy(shop.db(), "B1", "乙", "影碟", "30");
        MemberRental first(shop.db(), true);
        const members::Member m1 = first.findMember("1001");
        const RentalBasket basket1 = basketOf(first, {a});

        // State 4 records a database error, so it is told apart from the refusal this test
        // expects.
        std::atomic<int> secondState{0}; // 1 started, 2 booked, 3 refused, 4 other error
        QString secondMessage;
        // A second connection used only for the second counter's lookup and basket, built while A1
        // is still free. It is closed before the race begins.
        std::unique_ptr<Db> second = shop.fresh.connectAgain();
        MemberRental secondRental(*second, true);
        const members::Member m2 = secondRental.findMember("1002");
        // basket2 holds B1 and A1. Refusing it over A1 must also leave B1 untouched.
        const RentalBasket basket2 = basketOf(secondRental, {b, a}); // both lists still show A1 free
        second.reset();

        {
            // The first counter books A1 and keeps its transaction open while the second counter
            // starts.
            Transaction outer(shop.db());
            first.book(m1, basket1, "一号");
            std::thread other([&] {
                // The thread opens its own connection and rental object, while the test's
                // connection stays with the first counter's open transaction.
                std::unique_ptr<Db> db = shop.fresh.connectAgain();
                MemberRental rental(*db, true);
                secondState = 1;
                try {
                    rental.book(m2, basket2, "二号");
                    secondState = 2;
                } catch (const Refusal &r) {
                    secondMessage = r.message();
                    secondState = 3;
                } catch (const DbError &e) {
                    secondMessage = e.message();
                    secondState = 4;
                }
            });
            // Let the second counter reach the copy while the first still holds it.
            QTRY_VERIFY(secondState >= 1);
            QTest::qWait(200);
            // Committing frees A1 for the second booking, which must then see it as 租出 and refuse.
            outer.commit();
            other.join();
        }
        // The second counter must end refused, neither booked nor failed with a database error.
        // Only the first booking's writes remain: one loan, one deposit row, one log row, and A1
        // rented once.
        QCOMPARE(int(secondState), 3);
        QCOMPARE(secondMessage, QStringLiteral("商品【A1】已经借出，本次租赁没有保存！"));
        const auto loans = shop.db().rows(R"(select "会员卡号", "mainid" from "会员租赁")");
        QCOMPARE(loans.size(), 1);
        QCOMPARE(loans[0].value("会员卡号").toString(), QStringLiteral("1001"));
        // B1 from the refused basket stays 待租.
        QCOMPARE(shop.db().scalar(R"(select "状态" from "租赁商品" where "id" = ?)", {b}).toString(), QStringLiteral("待租"));
        QCOMPARE(shop.db().scalar(R"(select "租出次数" from "租赁商品" where "id" = ?)", {a}).toInt(), 1);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "零租押金")").toInt(), 1);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "考勤日志")").toInt(), 1);
    }

    void receipt()
    {
        // Runs on sqlite only.
        Shop shop("sqlite");
        addCopy(shop.db(), "A1", "大话西游之月光宝盒", "影碟", "30");
        addCopy(shop.db(), "B1", "红楼梦", "图书", "40");
        MemberRental rental(shop.db(), false);
        const members::Member m = rental.findMember("1001");
        const RentalBasket basket = basketOf(rental, {1, 2});
        devices::ReceiptFrame session;
        session.title = "岚溪书屋";
        session.end1 = "欢迎光临";
        session.end2 = "电话: 123";
        // Both "0" arguments appear on the receipt as 顾客支付 and 找赎金额. The totals come from the
        // basket: deposits 30 + 40 = 70, and rents 4.50 + 6.00 = 10.5.
        const QByteArray bytes = MemberRental::receipt(session, m, basket, "0", "0", "张三").bytes();
        QByteArray expected;
        // Each expected line is encoded by devices::Receipt::encode and ended with CR LF, so the
        // comparison is byte for byte. The long title is cut short so the due date and rent follow
        // it directly.
        for (const char *line :
             {"     岚溪书屋", "\n", "操作类型: 会员租赁", "================================", "商品名            应还日期  租金",
              "大话西游之月光宝2024-05-13  4.50", "红楼梦          2024-05-13  6.00", "--------------------------------",
              "共计数量: 2", "押金总额: 70", "租金总额: 10.5", "顾客支付: 0", "找赎金额: 0", "付款方式: 归还时付款",
              "操作类型: 会员租赁", "会员卡号: 1001", "卡内金额: 100", "操作员:   张三", "租赁日期: 2024-05-10 10:30:15", "\n",
              "欢迎光临", "电话: 123", "--------------------------------", "    \xE3\x80\x80 谢谢惠顾  欢迎再来       ", "\n", "\n"})
            expected += devices::Receipt::encode(QString::fromUtf8(line)) + "\r\n";
        QCOMPARE(bytes, expected);
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestMemberRental)
#include "tst_memberrental.moc"
