// The member account operations as logic, on both engines: top-up, card return, charge, loss
// report, passwords, clearing and deleting; the books as the query windows read them; two
// bookings on one member from two connections at once.

#include "MemberShop.h"
#include "core/Refusal.h"
#include "core/Clock.h"
#include "members/MemberAccounts.h"
#include "members/MemberBooks.h"
#include "members/MemberReceipts.h"

#include <QTest>
#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <functional>
#include "Namespaces.h"

using members::Member;
using members::MemberAccounts;

namespace {

// The fixed moment that PinnedClock holds: booked rows must carry 2024-03-15 and 14:30:05 from it.
const QDateTime moment(QDate(2024, 3, 15), QTime(14, 30, 5));

// Stops the run when the card is missing, so no test continues with an empty Member.
Member lookUp(MemberShop &shop, const QString &card)
{
    auto m = members::findByCard(shop.db(), card);
    if (!m)
        qFatal("no member %s", qPrintable(card));
    return *m;
}

// One member "M001" of type "普通" with a balance of 30 and 5 points.
struct Fixture : MemberShop {
    explicit Fixture(const QString &engine) : MemberShop(engine)
    {
        addType("普通");
        addMember("M001", "王五", "普通", "30", 5);
    }
    // Each call builds a new MemberAccounts over the shop's db and session. Changes a test makes
    // to session, such as rights, disabled menu items or operatorName, therefore apply to the next
    // call.
    MemberAccounts accounts() { return MemberAccounts(db(), session); }
};

} // namespace

class TestMemberAccounts : public QObject {
    Q_OBJECT

private slots:
    // plainText drops trailing zeros but keeps needed places: 25.50 becomes 25.5, 0.00 becomes 0,
    // and 0.0001 keeps all four decimals.
    void amountText_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << "150" << "150";
        QTest::newRow("one decimal") << "25.50" << "25.5";
        QTest::newRow("negative") << "-10" << "-10";
        QTest::newRow("small") << "0.0001" << "0.0001";
        QTest::newRow("zero") << "0.00" << "0";
    }
    void amountText()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        QCOMPARE(Money::parse(amount)->plainText(), text);
    }

    // The blank check covers all three fields with one message and comes before any format check.
    // The amount, bonus and points are then checked in that order. Points must be a non-negative
    // whole number, so 1.5 and -1 fail. Surrounding spaces, as in " 100 ", are accepted.
    void parseTopUp_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("message");
        QTest::newRow("ok") << " 100 " << "20" << "50" << "";
        QTest::newRow("blank amount") << " " << "20" << "50" << "充值金额、奖励金额和奖励积分不能为空！";
        QTest::newRow("blank bonus") << "100" << "" << "50" << "充值金额、奖励金额和奖励积分不能为空！";
        QTest::newRow("blank points") << "100" << "0" << "  " << "充值金额、奖励金额和奖励积分不能为空！";
        QTest::newRow("text amount") << "1百" << "0" << "0" << "充值金额输入错误！";
        QTest::newRow("quote in amount") << "1';delete from x" << "0" << "0" << "充值金额输入错误！";
        QTest::newRow("negative amount") << "-50" << "0" << "0" << "充值金额输入错误！";
        QTest::newRow("text bonus") << "100" << "x" << "0" << "奖励金额输入错误！";
        QTest::newRow("fraction points") << "100" << "0" << "1.5" << "奖励积分输入错误！";
        QTest::newRow("negative points") << "100" << "0" << "-1" << "奖励积分输入错误！";
    }
    void parseTopUp()
    {
        QFETCH(QString, amount);
        QFETCH(QString, bonus);
        QFETCH(QString, points);
        QFETCH(QString, message);
        members::TopUp t;
        const auto refusal = MemberAccounts::parseTopUp(amount, bonus, points, t);
        // No refusal maps to an empty QString, which is what the "ok" row expects as its message.
        QCOMPARE(refusal ? refusal->message() : QString(), message);
        if (!refusal) {
            // Only the "ok" row reaches here, so the expected values are fixed at 100, 20 and 50.
            QCOMPARE(t.amount, Money::fromYuan(100));
            QCOMPARE(t.bonus, Money::fromYuan(20));
            QCOMPARE(t.points, 50);
        }
    }

    void topUp_data() { testdb::addEngineRows(); }
    void topUp()
    {
        QFETCH(QString, engine);
        Fixture shop(engine);
        PinnedClock clock(moment);
        shop.addMember("M002", "赵六", "普通", "7", 0, "挂失");

        // The bonus is credited together with the amount: 30 + 100 + 20 = 150. Points go from 5 to
        // 5 + 50 = 55. The returned booking reports the same values that are stored.
        const auto booked = shop.accounts().topUp(lookUp(shop, "M001"), {Money::fromYuan(100), Money::fromYuan(20), 50});
        QCOMPARE(booked.balance, Money::fromYuan(150));
        QCOMPARE(booked.points, 55);
        QCOMPARE(shop.balance("M001"), Money::fromYuan(150));
        QCOMPARE(shop.member("M001").value("会员积分").toInt(), 55);
        const auto rows = shop.rows("会员充值");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("会员卡号").toString(), QString("M001"));
        QCOMPARE(Money::fromVariant(rows[0].value("充值金额")), Money::fromYuan(100));
        QCOMPARE(Money::fromVariant(rows[0].value("奖励金额")), Money::fromYuan(20));
        QCOMPARE(rows[0].value("充值日期").toDate(), QDate(2024, 3, 15));
        QCOMPARE(rows[0].value("时间").toTime(), QTime(14, 30, 5));
        // The fixture never sets operatorName, so 张三 is the operator name the shop's session
        // starts with.
        QCOMPARE(rows[0].value("操作员").toString(), QString("张三"));
        QCOMPARE(shop.log(), QStringList{"会员充值"});

        // A card reported lost can still be topped up.
        shop.accounts().topUp(lookUp(shop, "M002"), {*Money::parse("0.5"), Money(), 0});
        QCOMPARE(shop.balance("M002"), *Money::parse("7.5"));
    }

    // The member was looked up, then removed by another counter: nothing is booked.
    void topUpOfVanishedMember_data() { testdb::addEngineRows(); }
    void topUpOfVanishedMember()
    {
        QFETCH(QString, engine);
        Fixture shop(engine);
        // The Member is taken before the delete. topUp must refuse from the stored state, not from
        // this stale copy, and must leave no 会员充值 row and no log entry.
        const Member m = lookUp(shop, "M001");
        shop.db().exec(R"(delete from "会员管理")");
        try {
            shop.accounts().topUp(m, {Money::fromYuan(100), Money(), 0});
            QFAIL("booked");
        } catch (const Refusal &e) {
            QCOMPARE(e.message(), MemberAccounts::notFoundMessage());
        }
        QCOMPARE(shop.count("会员充值"), 0);
        QCOMPARE(shop.log(), QStringList());
    }

    void returnCard_data() { testdb::addEngineRows(); }
    void returnCard()
    {
        QFETCH(QString, engine);
        Fixture shop(engine);
        PinnedClock clock(moment);
        shop.addMember("M003", "钱七", "普通", "25.5");
        // Return rows for two members, so the check below can show that only M003's history is
        // removed.
        shop.addReturn("M003");
        shop.addReturn("M001");
        Member m = lookUp(shop, "M003");
        // A top-up by another counter after the lookup: the stored balance is paid out.
        shop.db().exec(R"(update "会员管理" set "卡内金额" = "卡内金额" + 1 where "会员卡号" = 'M003')");

        // The lookup saw 25.5, but 26.5 is paid and recorded, so returnCard reads the balance as
        // stored when it books.
        QCOMPARE(shop.accounts().returnCard(m), *Money::parse("26.5"));
        const auto rows = shop.rows("会员退卡");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("会员卡号").toString(), QString("M003"));
        QCOMPARE(rows[0].value("会员姓名").toString(), QString("钱七"));
        QCOMPARE(rows[0].value("会员类型").toString(), QString("普通"));
        QCOMPARE(Money::fromVariant(rows[0].value("退卡金额")), *Money::parse("26.5"));
        QCOMPARE(rows[0].value("退卡日期").toDate(), QDate(2024, 3, 15));
        QCOMPARE(rows[0].value("操作员").toString(), QString("张三"));
        QVERIFY(shop.member("M003").isEmpty());
        // Only this member's return history goes.
        QCOMPARE(shop.db().scalar(R"(select count(*) from "会员归还" where "会员卡号" = 'M003')").toInt(), 0);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "会员归还" where "会员卡号" = 'M001')").toInt(), 1);
        QCOMPARE(shop.log(), QStringList{"会员退卡"});
    }

    void returnCardWithOpenLoans_data() { testdb::addEngineRows(); }
    void returnCardWithOpenLoans()
    {
        QFETCH(QString, engine);
        Fixture shop(engine);
        const Member m = lookUp(shop, "M001");
        // The loan is added after the lookup, so the refusal depends on loans present at return
        // time. hasOpenLoans trims the card it is given.
        shop.addLoan("M001");
        QVERIFY(shop.accounts().hasOpenLoans(" M001 "));
        try {
            shop.accounts().returnCard(m);
            QFAIL("returned");
        } catch (const Refusal &e) {
            QCOMPARE(e.message(), QString("该会员还有未归还的商品，不能退卡！"));
        }
        QVERIFY(!shop.member("M001").isEmpty());
        QCOMPARE(shop.count("会员退卡"), 0);
        QCOMPARE(shop.log(), QStringList());
    }

    void findForCharge_data() { testdb::addEngineRows(); }
    void findForCharge()
    {
        QFETCH(QString, engine);
        Fixture shop(engine);
        shop.addMember("M002", "赵六", "普通", "7", 0, "挂失");
        // M004's type 已删类型 was never added with addType, so the member is not found even though
        // its row exists.
        shop.addMember("M004", "孙八", "已删类型", "7");
        std::optional<Refusal> r;
        // The card is trimmed. A found member leaves r empty, while each failure fills r with its
        // message.
        QVERIFY(shop.accounts().findForCharge(" M001 ", &r));
        QVERIFY(!r);
        QVERIFY(!shop.accounts().findForCharge("M009", &r));
        QCOMPARE(r->message(), QString("没有找到该会员！请检查会员卡号是否输入正确！"));
        // A member whose type has no row is not found either.
        QVERIFY(!shop.accounts().findForCharge("M004", &r));
        QCOMPARE(r->message(), QString("没有找到该会员！请检查会员卡号是否输入正确！"));
        QVERIFY(!shop.accounts().findForCharge("M002", &r));
        // The lost-card message begins with the card itself.
        QCOMPARE(r->message(), QString("M002卡号已经挂失，不能操作！"));
    }

    void passwordMatches()
    {
        Member m;
        m.password = "abc";
        // The typed password is trimmed before comparing, and the compare is case-sensitive. An
        // empty entry matches only an empty stored password.
        QVERIFY(MemberAccounts::passwordMatches(m, " abc "));
        QVERIFY(!MemberAccounts::passwordMatches(m, "ABC"));
        QVERIFY(!MemberAccounts::passwordMatches(m, ""));
        m.password.clear();
        QVERIFY(MemberAccounts::passwordMatches(m, ""));
    }

    void parseCharge_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("ok") << " 40 " << "";
        // Blank input, text, a number followed by more text, and negatives each get their own
        // message. Only a plain non-negative number, trimmed, is accepted.
        QTest::newRow("blank") << "  " << "请输入扣费金额！";
        QTest::newRow("text") << "四十" << "扣费金额输入错误！";
        QTest::newRow("sql text") << "0 where 1=1" << "扣费金额输入错误！";
        QTest::newRow("negative") << "-40" << "扣费金额不能为负数！";
    }
    void parseCharge()
    {
        QFETCH(QString, amount);
        QFETCH(QString, message);
        Money m;
        const auto refusal = MemberAccounts::parseCharge(amount, m);
        QCOMPARE(refusal ? refusal->message() : QString(), message);
        if (!refusal)
            QCOMPARE(m, Money::fromYuan(40));
    }

    void charge_data() { testdb::addEngineRows(); }
    void charge()
    {
        QFETCH(QString, engine);
        Fixture shop(engine);
        PinnedClock clock(moment);
        // Charging more than the balance leaves it below zero.
        const auto booked = shop.accounts().charge(lookUp(shop, "M001"), Money::fromYuan(40));
        QCOMPARE(booked.balance, Money::fromYuan(-10));
        QCOMPARE(shop.balance("M001"), Money::fromYuan(-10));
        const auto rows = shop.rows("会员扣费");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("会员卡号").toString(), QString("M001"));
        QCOMPARE(rows[0].value("会员姓名").toString(), QString("王五"));
        QCOMPARE(rows[0].value("会员类型").toString(), QString("普通"));
        QCOMPARE(Money::fromVariant(rows[0].value("扣费金额")), Money::fromYuan(40));
        QCOMPARE(rows[0].value("扣费日期").toDate(), QDate(2024, 3, 15));
        QCOMPARE(rows[0].value("时间").toTime(), QTime(14, 30, 5));
        QCOMPARE(shop.log(), QStringList{"会员扣费"});

        try {
            // charge rejects a negative amount itself, with the same message as parseCharge. The
            // balance stays at -10.
            shop.accounts().charge(lookUp(shop, "M001"), Money::fromYuan(-5));
            QFAIL("negative charge booked");
        } catch (const Refusal &e) {
            QCOMPARE(e.message(), QString("扣费金额不能为负数！"));
        }
        QCOMPARE(shop.balance("M001"), Money::fromYuan(-10));
    }

    // Lost or removed after the lookup: refused, nothing booked.
    void chargeRefusedAfterLookup_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // Each engine gets two rows: the member becomes 挂失, or all members are deleted.
        for (const QString &engine : testdb::engines()) {
            QTest::newRow(qPrintable(engine + " lost")) << engine << R"(update "会员管理" set "状态" = '挂失')"
                                                        << "M001卡号已经挂失，不能操作！";
            QTest::newRow(qPrintable(engine + " removed")) << engine << R"(delete from "会员管理")"
                                                           << "没有找到该会员！请检查会员卡号是否输入正确！";
        }
    }
    void chargeRefusedAfterLookup()
    {
        QFETCH(QString, engine);
        QFETCH(QString, change);
        QFETCH(QString, message);
        Fixture shop(engine);
        // The Member is looked up before the change, so charge must recheck the stored row and
        // refuse without booking.
        const Member m = lookUp(shop, "M001");
        shop.db().exec(change);
        try {
            shop.accounts().charge(m, Money::fromYuan(10));
            QFAIL("booked");
        } catch (const Refusal &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(shop.count("会员扣费"), 0);
        QCOMPARE(shop.log(), QStringList());
    }

    void lossReport_data() { testdb::addEngineRows(); }
    void lossReport()
    {
        QFETCH(QString, engine);
        Fixture shop(engine);
        shop.accounts().setLost("M001", true);
        QCOMPARE(shop.member("M001").value("状态").toString(), QString("挂失"));
        // The card is trimmed here too. Each status change adds its own log entry.
        shop.accounts().setLost(" M001", false);
        QCOMPARE(shop.member("M001").value("状态").toString(), QString("正常"));
        QCOMPARE(shop.log(), (QStringList{"会员挂失", "解除挂失"}));
        // An unknown card throws and logs nothing, so the log still holds two entries.
        QVERIFY_THROWS_EXCEPTION(Refusal, shop.accounts().setLost("M009", true));
        QCOMPARE(shop.log().size(), 2);
    }

    void passwords_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("changing");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        // field names the input a refusal points to (card, new, confirm or old). stored is the
        // password expected in M001 afterwards.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        for (const QString &e : testdb::engines()) {
            // Prefixes each row name with its engine and puts the engine in the first column.
            const auto row = [&e](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + " " + name)) << e; };
            // The stored password is "old".
            row("set") << false << " M001 " << "" << " new " << "new" << "" << "" << "new";
            row("set blank card") << false << " " << "" << "new" << "new" << "请输入会员卡号和密码！" << "card" << "old";
            // A new password of only spaces counts as blank, and the refusal points at the new
            // field.
            row("set blank password") << false << "M001" << "" << "  " << "" << "请输入会员卡号和密码！" << "new" << "old";
            row("set differs") << false << "M001" << "" << "new" << "neW" << "确认密码不符！" << "confirm" << "old";
            row("set unknown") << false << "M009" << "" << "new" << "new"
                               << "该会员还没有添加，或者是卡号输入错误！" << "card" << "old";
            row("change") << true << "M001" << "old" << "new" << "new " << "" << "" << "new";
            row("change wrong old") << true << "M001" << "OLD" << "new" << "new" << "旧密码输入错误！" << "old" << "old";
            // The old password is compared as typed.
            row("change old with blank") << true << "M001" << "old " << "new" << "new" << "旧密码输入错误！" << "old"
                                         << "old";
            // A wrong old password together with a mismatched confirmation yields the confirmation
            // message, so the confirmation is checked before the old password.
            row("change differs first") << true << "M001" << "OLD" << "new" << "x" << "确认密码不符！" << "confirm"
                                        << "old";
        }
    }
    void passwords()
    {
        QFETCH(QString, engine);
        QFETCH(bool, changing);
        QFETCH(QString, card);
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        Fixture shop(engine);
        // Every row starts from the stored password "old". A refused row must leave it unchanged.
        shop.db().exec(R"(update "会员管理" set "密码" = 'old')");
        const auto refusal = changing ? shop.accounts().changePassword(card, oldPassword, newPassword, confirmation)
                                      : shop.accounts().setPassword(card, newPassword, confirmation);
        QCOMPARE(refusal ? refusal->message() : QString(), message);
        QCOMPARE(refusal ? refusal->field() : QString(), field);
        QCOMPARE(shop.member("M001").value("密码").toString(), stored);
        // The log gets one entry, named after the operation, and only on success.
        QCOMPARE(shop.log(), message.isEmpty() ? QStringList{changing ? "会员密码修改" : "会员密码设置"} : QStringList());
    }

    // A member without a stored password changes it with an empty old password.
    void changeFromNoPassword_data() { testdb::addEngineRows(); }
    void changeFromNoPassword()
    {
        QFETCH(QString, engine);
        Fixture shop(engine);
        shop.db().exec(R"(update "会员管理" set "密码" = null)");
        // A null stored password accepts an empty old password. A null result means no refusal.
        QVERIFY(!shop.accounts().changePassword("M001", "", "x1", "x1"));
        QCOMPARE(shop.member("M001").value("密码").toString(), QString("x1"));
    }

    void clearAll_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("logged");
        for (const QString &e : testdb::engines()) {
            // Each ClearField value is paired with the column it empties and the name it logs.
            QTest::newRow(qPrintable(e + " points")) << e << int(MemberAccounts::ClearField::Points) << "会员积分"
                                                     << "会员积分清零";
            QTest::newRow(qPrintable(e + " debts")) << e << int(MemberAccounts::ClearField::Debts) << "欠帐金额"
                                                    << "欠账金额清零";
            QTest::newRow(qPrintable(e + " balances")) << e << int(MemberAccounts::ClearField::Balances) << "卡内金额"
                                                       << "卡内金额清零";
        }
    }
    void clearAll()
    {
        QFETCH(QString, engine);
        QFETCH(int, field);
        QFETCH(QString, column);
        QFETCH(QString, logged);
        Fixture shop(engine);
        // M002 adds points 3 and balance 7, and every member gets debts of 4, so each column's
        // total is non-zero before clearing.
        shop.addMember("M002", "赵六", "普通", "7", 3);
        shop.db().exec(R"(update "会员管理" set "欠帐金额" = 4)");
        const auto which = MemberAccounts::ClearField(field);
        const auto total = [&] {
            // The column name is quoted through Dialect::quote so the same sum works on each
            // engine.
            return Money::fromVariant(shop.db().scalar(QString("select sum(%1) from \"会员管理\"").arg(Dialect::quote(column))));
        };
        QVERIFY(!total().isZero());

        // The menu item is not enough: the right 数据初始化 is needed.
        shop.session.disabledMenuItems.insert("数据初始化");
        try {
            shop.accounts().clearAll(which);
            QFAIL("cleared without the right");
        } catch (const Refusal &e) {
            QCOMPARE(e.message(), QString("您没有操作此项功能的权限！"));
        }
        QVERIFY(!total().isZero());
        QCOMPARE(shop.log(), QStringList());

        shop.session.disabledMenuItems.clear();
        shop.accounts().clearAll(which);
        QVERIFY(total().isZero());
        // A zero sum alone could hide values that cancel out, so no row may keep a non-zero value.
        QCOMPARE(shop.db().scalar(QString("select count(*) from \"会员管理\" where %1 <> 0").arg(Dialect::quote(column))).toInt(), 0);
        QCOMPARE(shop.log(), QStringList{logged});
        // The confirmation question for each field begins with 是否确定.
        QVERIFY(MemberAccounts::clearQuestion(which).startsWith("是否确定"));
    }

    void deleteMember_data() { testdb::addEngineRows(); }
    void deleteMember()
    {
        QFETCH(QString, engine);
        Fixture shop(engine);
        shop.addMember("M002", "赵六", "普通", "7");
        shop.addLoan("M002");

        shop.session.删除会员 = false;
        // Without the 删除会员 right, even M001, which has no loans, cannot be deleted.
        QVERIFY_THROWS_EXCEPTION(Refusal, shop.accounts().deleteMember("M001"));
        shop.session.删除会员 = true;
        try {
            shop.accounts().deleteMember("M002");
            QFAIL("deleted with open loans");
        } catch (const Refusal &e) {
            QCOMPARE(e.message(), QString("该会员还有未归还的商品，不能删除！"));
        }
        // The card is trimmed. Only the successful delete is logged; the two refusals add nothing.
        shop.accounts().deleteMember(" M001 ");
        QVERIFY(shop.member("M001").isEmpty());
        QVERIFY(!shop.member("M002").isEmpty());
        QCOMPARE(shop.log(), QStringList{"删除会员记录"});
    }

    void books_data() { testdb::addEngineRows(); }
    void books()
    {
        QFETCH(QString, engine);
        Fixture shop(engine);
        shop.addMember("X100", "Alice", "普通", "0");
        // Each top-up pins its own day, sets the operator and books a bonus of 1.
        auto topUp = [&](const QString &card, int yuan, QDate day, const QString &op) {
            PinnedClock clock(QDateTime(day, QTime(9, 0)));
            shop.session.operatorName = op;
            shop.accounts().topUp(lookUp(shop, card), {Money::fromYuan(yuan), Money::fromYuan(1), 0});
        };
        topUp("X100", 10, QDate(2024, 3, 1), "张三");
        topUp("M001", 20, QDate(2024, 3, 2), "李四");
        topUp("M001", 30, QDate(2024, 3, 5), "张三");
        topUp("X100", 40, QDate(2024, 3, 5), "李四");
        // A top-up row of a member no longer registered has no name to list.
        shop.db().exec(R"(insert into "会员充值" ("会员卡号", "充值金额", "奖励金额", "充值日期", "操作员") values ('GONE', 5, 0, '2024-03-05', '张三'))");

        // Collects card/amount/name for each top-up row. Any row that includes a 密码 column adds a
        // marker that would break the expected list.
        const auto list = [&](const members::BookConditions &c) -> QStringList {
            const GridQuery q = members::bookQuery(shop.db().dialect(), members::Book::TopUps, c);
            QStringList out;
            for (const QVariantMap &row : shop.db().rows(q.orderedSql(), q.params)) {
                if (row.contains("密码"))
                    out << "password listed";
                out << row.value("会员卡号").toString() + "/" + Money::fromVariant(row.value("充值金额")).plainText()
                           + "/" + row.value("会员姓名").toString();
            }
            return out;
        };
        // Rows come grouped by card, with the earlier top-up of each card first. The bonus is not
        // added into 充值金额.
        QCOMPARE(list({}), (QStringList{"M001/20/王五", "M001/30/王五", "X100/10/Alice", "X100/40/Alice"}));
        // Terms are trimmed and match ignoring letter case.
        members::BookConditions c;
        c.card = " x1 ";
        QCOMPARE(list(c), (QStringList{"X100/10/Alice", "X100/40/Alice"}));
        c = {};
        c.name = "alice";
        // Both terms must hold: only X100's top-up by 李四 remains.
        c.operatorName = "李";
        QCOMPARE(list(c), (QStringList{"X100/40/Alice"}));
        c = {};
        c.dated = true;
        c.from = QDate(2024, 3, 2);
        // Both ends are inclusive: 2024-03-02 and 2024-03-05 are kept, and X100's 2024-03-01
        // top-up is dropped.
        c.to = QDate(2024, 3, 5);
        QCOMPARE(list(c), (QStringList{"M001/20/王五", "M001/30/王五", "X100/40/Alice"}));
        // Typed text is a value, never SQL.
        c = {};
        c.card = "' or '1'='1";
        QCOMPARE(list(c), QStringList());

        const GridQuery day = members::bookOfDay(shop.db().dialect(), members::Book::TopUps, QDate(2024, 3, 5));
        // On 2024-03-05 only M001's 30 and X100's 40 count.
        QCOMPARE(shop.db().rows(day.orderedSql(), day.params).size(), 2);
    }

    void returnAndChargeBooks_data() { testdb::addEngineRows(); }
    void returnAndChargeBooks()
    {
        QFETCH(QString, engine);
        Fixture shop(engine);
        shop.addMember("A1", "甲", "普通", "3");
        shop.addMember("B1", "乙", "普通", "4");
        {
            PinnedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
            shop.accounts().charge(lookUp(shop, "B1"), Money::fromYuan(1));
            shop.accounts().charge(lookUp(shop, "A1"), Money::fromYuan(2));
            // B1 is charged first but returned on 2024-03-05. A1 is returned on 2024-03-06. Both
            // cards are removed before the books are read, yet their charge and return rows still
            // list by card and name.
            shop.accounts().returnCard(lookUp(shop, "B1"));
        }
        {
            PinnedClock clock(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
            shop.accounts().returnCard(lookUp(shop, "A1"));
        }
        const auto cards = [&](members::Book book, const members::BookConditions &c) {
            const GridQuery q = members::bookQuery(shop.db().dialect(), book, c);
            QStringList out;
            for (const QVariantMap &row : shop.db().rows(q.orderedSql(), q.params))
                out << row.value("会员卡号").toString();
            return out;
        };
        // B1 was booked first, yet A1 is listed first.
        QCOMPARE(cards(members::Book::Charges, {}), (QStringList{"A1", "B1"}));
        QCOMPARE(cards(members::Book::CardReturns, {}), (QStringList{"A1", "B1"}));
        members::BookConditions c;
        c.name = "乙";
        QCOMPARE(cards(members::Book::Charges, c), QStringList{"B1"});
        c = {};
        c.dated = true;
        // from equal to to selects a single day.
        c.from = c.to = QDate(2024, 3, 6);
        QCOMPARE(cards(members::Book::CardReturns, c), QStringList{"A1"});
        const GridQuery day = members::bookOfDay(shop.db().dialect(), members::Book::CardReturns, QDate(2024, 3, 5));
        QCOMPARE(shop.db().rows(day.orderedSql(), day.params).size(), 1);
    }

    void openings_data() { testdb::addEngineRows(); }
    void openings()
    {
        QFETCH(QString, engine);
        Fixture shop(engine);
        for (const char *card : {"A", "B", "C"})
            shop.db().exec(R"(insert into "会员开户" ("会员卡号", "会员姓名", "会员类型", "开户金额", "办卡日期", "操作员") values (?, 'n', '普通', 10, '2024-03-01', '张三'))",
                           {QString(card)});
        members::MemberOpenings openings(shop.db(), shop.session);
        const GridQuery q = members::MemberOpenings::listQuery();
        const auto all = shop.db().rows(q.orderedSql(), q.params);
        QCOMPARE(all.size(), 3);
        // The row listed second by listQuery is B, so removing its 编号 leaves A and C.
        openings.remove(all[1].value("编号"));
        QCOMPARE(shop.count("会员开户"), 2);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "会员开户" where "会员卡号" = 'B')").toInt(), 0);

        shop.session.disabledMenuItems.insert("数据初始化");
        QVERIFY_THROWS_EXCEPTION(Refusal, openings.clearAll());
        QCOMPARE(shop.count("会员开户"), 2);
        shop.session.disabledMenuItems.clear();
        openings.clearAll();
        QCOMPARE(shop.count("会员开户"), 0);
        // Only clearAll is logged; the single remove above adds no entry.
        QCOMPARE(shop.log(), QStringList{"清空会员开户明细"});
    }

    // Two bookings on one member from two connections at once both count. A third connection
    // holds the member row until both bookings wait for it, so both have read the member
    // before either writes.
    void concurrentBookings()
    {
        // The lock and wait checks below need PostgreSQL's row locks and pg_stat_activity.
        if (!testdb::engines().contains("postgres"))
            QSKIP("needs the PostgreSQL server (PG* variables)");
        Fixture shop("postgres");
        const Member member = lookUp(shop, "M001");

        std::unique_ptr<Db> holder = shop.fresh.connectAgain();
        holder->begin();
        // The open transaction keeps M001's row locked until commit, so both bookings block on it
        // after reading the member.
        holder->exec(R"(update "会员管理" set "备注" = 'held' where "会员卡号" = 'M001')");

        // The bookings' connections carry a name of this run, so that only their waits count.
        const QString name = QStringLiteral("member_race_%1").arg(QCoreApplication::applicationPid());
        std::atomic<int> done{0};
        QStringList errors;
        QMutex errorsLock;
        const auto runner = [&](std::function<void(MemberAccounts &)> booking) {
            // booking is captured by value because runner returns before the thread runs and its
            // parameter would be gone. Exceptions are collected under the mutex, since QVERIFY
            // cannot be used in another thread.
            return QThread::create([&, booking] {
                try {
                    std::unique_ptr<Db> db = shop.fresh.connectAgain(); // created in the thread that uses it
                    // Marks these two connections so the wait count below sees only them.
                    db->exec(QStringLiteral("set application_name = '%1'").arg(name));
                    OperatorSession session;
                    session.operatorName = QStringLiteral("并发");
                    MemberAccounts accounts(*db, session);
                    booking(accounts);
                    ++done;
                } catch (const std::exception &e) {
                    QMutexLocker lock(&errorsLock);
                    errors << QString::fromUtf8(e.what());
                }
            });
        };
        QThread *topUp = runner([&](MemberAccounts &a) { a.topUp(member, {Money::fromYuan(100), Money::fromYuan(20), 50}); });
        QThread *charge = runner([&](MemberAccounts &a) { a.charge(member, Money::fromYuan(40)); });
        topUp->start();
        charge->start();
        // Watched from a connection of its own: a transaction sees one snapshot of the activity.
        std::unique_ptr<Db> watcher = shop.fresh.connectAgain();
        // Waits up to 30 s until both booking connections are blocked on a lock. The result is
        // kept, not asserted yet.
        const bool bothWaiting = QTest::qWaitFor(
            [&] {
                return watcher->scalar("select count(*) from pg_stat_activity where application_name = ? "
                                      "and wait_event_type = 'Lock'",
                                      {name})
                           .toInt()
                       == 2;
            },
            30000);
        // The commit comes before any assertion, so an early return from a failed QVERIFY cannot
        // leave the threads blocked on the held row.
        holder->commit();
        QVERIFY(topUp->wait(30000));
        QVERIFY(charge->wait(30000));
        delete topUp;
        delete charge;
        QVERIFY(bothWaiting);
        QCOMPARE(errors, QStringList());
        QCOMPARE(done.load(), 2);
        // Neither booking is lost: 30 + 100 + 20 bonus - 40 = 110, and the points are 5 + 50 = 55.
        QCOMPARE(shop.balance("M001"), Money::fromYuan(30 + 120 - 40));
        QCOMPARE(shop.member("M001").value("会员积分").toInt(), 55);
        QCOMPARE(shop.count("会员充值"), 1);
        QCOMPARE(shop.count("会员扣费"), 1);
        QCOMPARE(shop.log().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMemberAccounts)
#include "tst_memberaccounts.moc"
