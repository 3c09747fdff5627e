// The member rental and member return windows driven offscreen on both engines with a pinned
// clock and rest days: a rental and its return paid by card, in cash and as debt, with their
// rows, balances, points and receipts; the lookups and their refusals; the list commands;
// cancelling; a failing drawer; the function keys inside the main window.

#include "CounterTestKit.h"
#include "StrictPrompts.h"
#include "CounterShop.h"
#include "TestShop.h"
#include "shell/TfrmMain.h"
#include "counter/Amounts.h"
#include "counter/CounterList.h"
#include "rental/TfrmChangeZuDate.h"
#include "rental/TfrmCusBorrow.h"
#include "rental/TfrmCusBorrowConfirm.h"
#include "rental/TfrmCusReturn.h"
#include "rental/TfrmEditZujin.h"
#include "counter/TfrmInputPassword.h"
#include "rental/TfrmSelGh.h"
#include "core/Clock.h"
#include "devices/Receipt.h"
#include "goods/TfrmSelBorrow.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "Namespaces.h"

using namespace countershop;
using testdb::TestShop;
using testdb::cells;
using testdb::enter;
using testdb::receiptBytes;
using testdb::receiptFooter;

namespace {

// Drives the member rental and member return windows through their widgets the way an operator
// would, then checks the database rows, balances and receipt bytes they leave. Each test builds a
// Counter fixture on the engine under test, seeding a member, copies and rest days. A PinnedClock
// fixes the current time so due dates, rents and receipt times repeat exactly. StrictPrompts
// records every message box and hands out queued yes/no answers. ScriptedModals runs queued steps
// against modal dialogs in the order they open, so each step must be queued before the key or
// click that opens its dialog; panduan and confirmRental are such steps, and rentBoth replays a
// whole rental that the return tests start from.
const QDate rentDay(2024, 5, 10);
// Six days after rentDay. Loans due 05-14 are two days late, and 05-15 is a rest day, so each is
// charged one overdue day.
const QDate returnDay(2024, 5, 16);

// A shop with the terms, member 1001 (balance 100) and two copies: A1 大话西游 (影碟, 30) and
// B1 红楼梦 (图书, 40, name code HLM); rest days 05-11 and 05-15; member rent per day; receipts
// of both operations go to a file.
struct Counter {
    // debt seeds member 1001's debt column. returnThroughTheWindow passes "3" so that its card and
    // cash payments are asked to settle the debt too.
    explicit Counter(const QString &engine, const char *debt = "0") : shop(engine)
    {
        shop.create();
        fillTerms(db());
        addMember(db(), "1001", "100", "普通", "正常", {}, {}, debt);
        a = addCopy(db(), "A1", "大话西游", "影碟", "30", "DHXY");
        b = addCopy(db(), "B1", "红楼梦", "图书", "40", "HLM");
        addRestDay(db(), QDate(2024, 5, 11));
        addRestDay(db(), QDate(2024, 5, 15));
        shop.dm.initIni().setRadioChecked(3, false);
        shop.dm.initIni().setRadioChecked(4, true);
        // The operator name printed on every receipt after 操作员.
        session.operatorName = "张三";
    }
    Db &db() { return shop.db(); }
    // Reads one money column of a member row. The column name goes through Dialect::quote so the
    // same query runs on both engines, and the card is bound as a parameter.
    Money memberMoney(const char *column, const QString &card = "1001")
    {
        return Money::fromVariant(db().scalar(QString("select %1 from \"会员管理\" where \"会员卡号\" = ?")
                                                  .arg(Dialect::quote(QString::fromUtf8(column))),
                                              {card}));
    }

    // Declared before session, ctx and receipts, which are built from it in declaration order.
    TestShop shop;
    OperatorSession session;
    // Shared by every window a test opens. A change to session, such as 允许免单 in goodsEntry, is
    // seen by windows that are already open.
    AppContext ctx{shop.dm, session};
    // Gathers the receipts of both operations so tests can compare printed() with the bytes built
    // by receiptBytes.
    testdb::ReceiptFile receipts{shop, session, {ReceiptOperation::会员租赁, ReceiptOperation::会员归还}};
    // Copy ids from addCopy, compared with the id column of the list rows.
    int a = 0;
    int b = 0;
};

// A modal step that answers the yes/no window "提示".
ui::ScriptedModals::Step panduan(bool yes, QString *text = nullptr)
{
    // Reads the question from Memo1 before the click answers it: BitBtn1 for yes, BitBtn2 for no.
    return [yes, text](QDialog &d) {
        if (text)
            *text = d.findChild<QPlainTextEdit *>("Memo1")->toPlainText();
        d.findChild<QPushButton *>(yes ? "BitBtn1" : "BitBtn2")->click();
    };
}

ui::ScriptedModals::Step confirmRental(QString *total = nullptr)
{
    return [total](QDialog &d) {
        // QVERIFY returns only from this lambda, so a dialog of another type skips the rest of the
        // step instead of using a null pointer.
        auto *c = qobject_cast<TfrmCusBorrowConfirm *>(&d);
        QVERIFY(c);
        if (total)
            *total = c->Edit1->text() + "|" + c->Edit2->text() + "|" + c->Edit3->text() + "|" + c->Edit4->text();
        // F3 in the last field confirms the rental.
        QTest::keyClick(c->Edit4, Qt::Key_F3);
    };
}

// Rents A1 and B1 to 1001 through the window (deposit = price) on 2024-05-10.
void rentBoth(Counter &c)
{
    // Pinned to rentDay 10:00. The clock is released when the helper returns, so callers can pin
    // the return day afterwards.
    PinnedClock clock(QDateTime(rentDay, QTime(10, 0, 0)));
    testdb::StrictPrompts prompts;
    ui::ScriptedModals modals;
    TfrmCusBorrow w(c.ctx);
    w.show();
    enter(w.Edit1, "1001");
    // RadioButton1 takes each copy's price as its deposit, so the deposit total becomes 30 + 40 =
    // 70.
    w.RadioButton1->click();
    enter(w.Edit6, "A1");
    // The name code in lower case still finds B1 (HLM).
    enter(w.Edit7, "hlm");
    // Queued before F5, because the confirmation dialog opens inside the key press.
    modals.then(confirmRental());
    QTest::keyClick(w.Edit7, Qt::Key_F5);
    // No message box may appear; the two loan rows then show that both copies were booked.
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(c.db().scalar(R"(select count(*) from "会员租赁")").toInt(), 2);
}

// Logs admin in to the main window and shows it, active.
void showLoggedIn(TfrmMain &main, Counter &c)
{
    main.session().readSettings(c.shop.dm.initIni());
    // QVERIFY here returns only from this helper. Callers check QTest::currentTestFailed()
    // afterwards and stop.
    QVERIFY(Operators::logIn(c.db(), main.session(), "admin", "pw"));
    main.afterLogin();
    main.resize(1000, 700);
    testdb::show(main);
}

} // namespace

// Each slot with a _data partner runs once per row. The fixture, clock and windows live inside the
// slot, so every row starts from a fresh shop.
class TestRentalWindows : public QObject {
    Q_OBJECT

private slots:
    // One row per database engine, fetched as engine.
    void rentalThroughTheWindow_data() { testdb::addEngineRows(); }
    void rentalThroughTheWindow()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        PinnedClock clock(QDateTime(rentDay, QTime(10, 0, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmCusBorrow w(c.ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("会员租赁"));
        // Before any lookup the deposit total shows "0.0", deposit choice 3 is selected, and its
        // field shows 0 and is disabled.
        QCOMPARE(w.Edit14->text(), QStringLiteral("0.0"));
        QVERIFY(w.RadioButton3->isChecked());
        QCOMPARE(w.Edit10->text(), QStringLiteral("0"));
        QVERIFY(!w.Edit10->isEnabled());

        // Goods before the member: refused.
        enter(w.Edit6, "A1");
        // The refusal adds nothing to the list.
        QCOMPARE(prompts.texts(), QStringList{"请先输入会员卡号！"});
        QCOMPARE(w.lines().size(), 0);

        prompts.clear();
        // Spaces around the card number are ignored.
        enter(w.Edit1, " 1001 ");
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(modals.shown(), QStringList());
        // The lookup fills in name, grade, balance, the loan limit 5 and the open-loan count 0.
        QCOMPARE(w.Edit2->text(), QStringLiteral("会员1001"));
        QCOMPARE(w.Edit3->text(), QStringLiteral("普通"));
        QCOMPARE(w.Edit4->text(), QStringLiteral("100"));
        QCOMPARE(w.Edit5->text(), QStringLiteral("5"));
        QCOMPARE(w.Edit12->text(), QStringLiteral("0"));
        // Focus moves to the goods field. The check is skipped when the offscreen window is not
        // active.
        QVERIFY(w.Edit6->hasFocus() || !w.isActiveWindow());

        w.RadioButton1->click();
        // Choice 1 takes the deposit from the price, so the typed-deposit field stays disabled.
        QVERIFY(!w.Edit10->isEnabled());
        enter(w.Edit7, "HLM");  // by name code
        enter(w.Edit6, "a1");   // by goods number, partial and in any case
        QCOMPARE(prompts.count(), 0);
        // Kept in goods-number order.
        QCOMPARE(cells(w.ListView1, 0), (QStringList{"A1", "大话西游", "1.50", "3", "2024-05-14", "30", "4.50", "2.00",
                                                     QString::number(c.a), "30"}));
        // B1: 2.00 × 3 = 6.00, with the same due date and a deposit of 40.
        QCOMPARE(cells(w.ListView1, 1), (QStringList{"B1", "红楼梦", "2.00", "3", "2024-05-14", "40", "6.00", "4.00",
                                                     QString::number(c.b), "40"}));
        QVERIFY(w.ListView1->isColumnHidden(8));
        // Deposit total 30 + 40, and two lines.
        QCOMPARE(w.Edit14->text(), QStringLiteral("70"));
        QCOMPARE(w.Edit15->text(), QStringLiteral("2"));
        // The last entered code stays selected, so the next entry types over it.
        QCOMPARE(w.Edit6->selectedText(), QStringLiteral("a1"));

        // The same copy again.
        enter(w.Edit6, "A1");
        // A copy already in the list is refused with a message rather than added twice.
        QCOMPARE(prompts.texts(), QStringList{"此商品已经被选中！"});

        QString shown;
        modals.then(confirmRental(&shown));
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        // Rent total 4.50 + 6.00 = 10.5. Nothing is paid now, because payment is 归还时付款.
        QCOMPARE(shown, QStringLiteral("10.5|0|0|归还时付款"));
        QCOMPARE(modals.shown(), QStringList{"会员租赁确定"});

        // The rows, the window cleared, the receipt.
        const auto loans = c.db().rows(R"(select * from "会员租赁" order by "商品编号")");
        QCOMPARE(loans.size(), 2);
        QCOMPARE(loans[0].value("会员卡号").toString(), QStringLiteral("1001"));
        QCOMPARE(loans[0].value("应还日期").toDate(), QDate(2024, 5, 14));
        QCOMPARE(Money::fromVariant(loans[1].value("押金")), Money::fromYuan(40));
        QCOMPARE(c.db().scalar(R"(select count(*) from "租赁商品" where "状态" = '租出')").toInt(), 2);
        QCOMPARE(Money::fromVariant(c.db().scalar(R"(select "押金总额" from "零租押金")")), Money::fromYuan(70));
        QCOMPARE(c.db().scalar(R"(select "操作内容" from "考勤日志")").toString(), QStringLiteral("会员租赁"));
        QCOMPARE(c.memberMoney("卡内金额"), Money::fromYuan(100));
        QCOMPARE(w.Edit1->text(), QString());
        // The window then clears itself and forgets the member.
        QCOMPARE(w.ListView1->lineCount(), 0);
        QCOMPARE(w.Edit14->text(), QStringLiteral("0.0"));
        QVERIFY(!w.member());
        // Receipt bytes in order: shop heading, one line per copy with due date and rent, the
        // totals, member, balance and operator, the rental time, then the common footer.
        QCOMPARE(c.receipts.printed(), receiptBytes(QStringList{"     岚溪书屋", "\n", "操作类型: 会员租赁",
                                                       "================================",
                                                       "商品名            应还日期  租金", "大话西游        2024-05-14  4.50",
                                                       "红楼梦          2024-05-14  6.00", "--------------------------------",
                                                       "共计数量: 2", "押金总额: 70", "租金总额: 10.5", "顾客支付: 0",
                                                       "找赎金额: 0", "付款方式: 归还时付款", "操作类型: 会员租赁",
                                                       "会员卡号: 1001", "卡内金额: 100", "操作员:   张三",
                                                       "租赁日期: 2024-05-10 10:00:00"}
                                           + receiptFooter()));

        // Looking the member up again shows the open loans.
        QString question;
        // A member with open loans triggers a question. Answering no still lists them in
        // ListView2, with count 2 and deposits 70.
        modals.then(panduan(false, &question));
        enter(w.Edit1, "1001");
        QCOMPARE(question, QStringLiteral("该会员还有商品没有归还，将显示在第二个表格中！"));
        QCOMPARE(w.Edit12->text(), QStringLiteral("2"));
        QCOMPARE(w.Edit13->text(), QStringLiteral("70"));
        QCOMPARE(cells(w.ListView2, 1), (QStringList{"B1", "红楼梦", "2024-05-10"}));
    }

    // The return of both copies six days later, paid each way.
    void returnThroughTheWindow_data()
    {
        // Each row gives the payment choice, the questions expected in order, the balance and debt
        // afterwards, and the balance line on the receipt.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("pay");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("debt");
        QTest::addColumn<QString>("receiptBalance");
        for (const QString &e : testdb::engines()) {
            // Returns the new row so the remaining columns can be streamed onto it.
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            // Card: the rent 16.5 and the seeded debt 3 both come off the card, 100 − 16.5 − 3 =
            // 80.5, leaving debt 0.
            row("card") << int(counter::PayChoice::Card)
                        << QStringList{"您选择的付款方式为：[卡内扣除]，租金总额为：16.5元 是否继续？(Y/N)", "是否同欠帐金额一起结算？"}
                        << "80.5" << "0" << "卡内金额: 80.5";
            // Cash: the balance stays 100, and the debt 3 is settled together with the rent,
            // leaving 0.
            row("cash") << int(counter::PayChoice::Cash)
                        << QStringList{"您选择的付款方式为：[现金支付]，租金为：16.5元，是否继续？(Y/N)", "是否同欠帐金额一起结算？"}
                        << "100" << "0" << "卡内金额: 100";
            // Debt: there is no settle question, and the debt grows to 3 + 16.5 = 19.5.
            row("debt") << int(counter::PayChoice::Debt)
                        << QStringList{"您选择的付款方式为：[欠帐]，租金为：16.5元，是否继续？(Y/N)"} << "100" << "19.5"
                        << "卡内金额: 100";
        }
    }
    void returnThroughTheWindow()
    {
        QFETCH(QString, engine);
        QFETCH(int, pay);
        QFETCH(QStringList, questions);
        QFETCH(QString, balance);
        QFETCH(QString, debt);
        QFETCH(QString, receiptBalance);
        // Member debt 3, so card and cash payments are asked whether to settle it.
        Counter c(engine, "3");
        // The loans come from the rental window on rentDay, so they carry its stored rents and due
        // dates.
        rentBoth(c);

        PinnedClock clock(QDateTime(returnDay, QTime(16, 20, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmCusReturn w(c.ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Card payment is the default choice.
        QVERIFY(w.RadioButton1->isChecked());
        enter(w.Edit1, "1001");
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(w.Edit4->text(), QStringLiteral("100"));
        QCOMPARE(w.Edit5->text(), QStringLiteral("3"));
        // Due 05-14, back 05-16; rest days 05-11 and 05-15.
        QCOMPARE(cells(w.ListView1, 0), (QStringList{"A1", "大话西游", "1.50", "30", "2024-05-10", "2024-05-14", "4.5",
                                                     "2.00", "归还时付款", QString::number(c.a)}));
        // B1: stored 6 plus one overdue day at 4.00 makes 10.
        QCOMPARE(cells(w.ListView1, 1).mid(6, 2), (QStringList{"6", "4.00"}));
        QVERIFY(w.ListView1->isTicked(0) && w.ListView1->isTicked(1));
        // Rent 6.5 + 10 = 16.5; deposits 30 + 40 = 70 are returned.
        QCOMPARE(w.Edit9->text(), QStringLiteral("16.5"));
        QCOMPARE(w.Edit10->text(), QStringLiteral("70"));

        // Unticking recomputes the totals; F8 ticks every line again.
        w.ListView1->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        // With A1 unticked only B1 counts: rent 10, deposit 40.
        QCOMPARE(w.Edit9->text(), QStringLiteral("10"));
        QCOMPARE(w.Edit10->text(), QStringLiteral("40"));
        // F8 ticks every line again, restoring 16.5.
        QTest::keyClick(w.Edit6, Qt::Key_F8);
        QCOMPARE(w.Edit9->text(), QStringLiteral("16.5"));

        switch (counter::PayChoice(pay)) {
        case counter::PayChoice::Card: w.RadioButton1->click(); break;
        case counter::PayChoice::Cash: w.RadioButton2->click(); break;
        case counter::PayChoice::Debt: w.RadioButton3->click(); break;
        // OnReturn never appears in the rows, because a return is paid at once.
        case counter::PayChoice::OnReturn: QFAIL("a return is paid now"); break;
        }
        // Queues one yes per expected question. pendingAnswers() below must be 0, which shows no
        // question was skipped.
        for (int i = 0; i < questions.size(); ++i)
            prompts.answerYes();
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), questions);
        QCOMPARE(prompts.pendingAnswers(), 0);

        QCOMPARE((c.memberMoney("卡内金额")).plainText(), balance);
        QCOMPARE((c.memberMoney("欠帐金额")).plainText(), debt);
        // The return earns one point under every payment choice.
        QCOMPARE(c.db().scalar(R"(select "会员积分" from "会员管理" where "会员卡号" = '1001')").toInt(), 1);
        // Both loans are closed and both copies are back to 待租.
        QCOMPARE(c.db().scalar(R"(select count(*) from "会员租赁")").toInt(), 0);
        QCOMPARE(c.db().scalar(R"(select count(*) from "租赁商品" where "状态" = '待租')").toInt(), 2);
        const auto history = c.db().rows(R"(select * from "会员归还" order by "商品编号")");
        QCOMPARE(history.size(), 2);
        // 6.5 for A1 and 10 for B1, as computed above.
        QCOMPARE(Money::fromVariant(history[0].value("应收租金")), Money::parse("6.5").value());
        QCOMPARE(Money::fromVariant(history[1].value("应收租金")), Money::fromYuan(10));
        QCOMPARE(history[1].value("付款方式").toString(), counter::payWord(counter::PayChoice(pay)));
        QCOMPARE(history[1].value("归还日期").toDate(), returnDay);
        QCOMPARE(Money::fromVariant(history[1].value("退还押金")), Money::fromYuan(40));
        // The full deposit of 70 is refunded.
        QCOMPARE(Money::fromVariant(c.db().scalar(R"(select "退押金额" from "退押金")")), Money::fromYuan(70));
        QCOMPARE(c.db().rows(R"(select "操作内容" from "考勤日志" order by "编号")").last().value("操作内容").toString(),
                 QStringLiteral("会员归还"));
        // The receipt spells a debt payment 欠账, while the history row stores payWord.
        const QString payLine = pay == int(counter::PayChoice::Debt) ? "付款方式: 欠账"
                                                                     : "付款方式: " + counter::payWord(counter::PayChoice(pay));
        QCOMPARE(c.receipts.printed(), receiptBytes(QStringList{"     岚溪书屋", "\n", "操作类型: 会员归还",
                                                       "================================",
                                                       "商品名            租出日期  租金", "大话西游        2024-05-10  4.5",
                                                       "红楼梦          2024-05-10  6", "--------------------------------",
                                                       "租金总额: 16.5", payLine, "会员卡号: 1001", receiptBalance,
                                                       "操作员:   张三", "归还日期: 2024-05-16 16:20:00"}
                                           + receiptFooter()));
        // The window is cleared.
        QCOMPARE(w.ListView1->lineCount(), 0);
        // After the return the window clears and goes back to card payment.
        QCOMPARE(w.Edit1->text(), QString());
        QCOMPARE(w.Edit9->text(), QStringLiteral("0.0"));
        QVERIFY(w.RadioButton1->isChecked());
    }

    void memberLookupRefusals_data() { testdb::addEngineRows(); }
    void memberLookupRefusals()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        // 2002 has a lost card (挂失).
        addMember(c.db(), "2002", "50", "普通", "挂失");
        // 2003 has the password secret, and its validity ended the day before rentDay.
        addMember(c.db(), "2003", "50", "普通", "正常", "secret", rentDay.addDays(-1));
        // 2004 has 9.99, below the minimum balance; returnCommands shows that 10 is enough.
        addMember(c.db(), "2004", "9.99");
        // 2001 is listed as a monthly member.
        c.db().exec(R"(insert into "包月会员" ("会员卡号") values ('2001'))");
        addMember(c.db(), "2001", "50");
        // Passwords are demanded at rental but not at return.
        c.db().exec(R"(update "会员密码功能" set "会员租赁" = ?, "会员归还" = ?)", {true, false});
        PinnedClock clock(QDateTime(rentDay, QTime(9, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        // Held by a QPointer because the minimum-balance refusal closes and deletes the window.
        QPointer<TfrmCusBorrow> w = new TfrmCusBorrow(c.ctx);
        w->show();

        enter(w->Edit1, "2001");
        // The monthly member is refused, and the card stays selected for retyping.
        QCOMPARE(prompts.texts(), QStringList{"该会员是包月用户，请在|包月租还|里进行操作！"});
        QCOMPARE(w->Edit1->selectedText(), QStringLiteral("2001"));
        prompts.clear();
        enter(w->Edit1, "2002");
        QCOMPARE(prompts.texts(), QStringList{"2002卡号已经挂失，不能操作！"});
        QCOMPARE(w->Edit1->text(), QString()); // reset

        // The password: wrong, then asked again and right; then the expired card, refused.
        prompts.clear();
        // First password dialog: the wrong password is refused with a retry question, answered yes
        // below.
        modals.then([](QDialog &d) {
            d.findChild<QLineEdit *>("Edit1")->setText("wrong");
            d.findChild<QPushButton *>("BitBtn1")->click();
        });
        modals.then([](QDialog &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("输入密码"));
            // Spaces around the password are ignored.
            d.findChild<QLineEdit *>("Edit1")->setText(" secret ");
            d.findChild<QPushButton *>("BitBtn1")->click();
        });
        QString expired;
        // The expired card asks whether to go on. Answering no clears the card field and keeps no
        // member.
        modals.then(panduan(false, &expired));
        prompts.answerYes();
        enter(w->Edit1, "2003");
        QCOMPARE(prompts.texts(), QStringList{"会员密码输入错误！是否重新输入？(Y/N)"});
        QCOMPARE(expired, QStringLiteral("此卡已经过了有效期！是否继续使用？"));
        QCOMPARE(w->Edit1->text(), QString());
        QVERIFY(!w->member());

        // Cancelling the password and not trying again leaves the window as it was.
        prompts.clear();
        // Cancel the password dialog, then answer no to the retry question.
        modals.then([](QDialog &d) { d.findChild<QPushButton *>("BitBtn2")->click(); });
        prompts.answerNo();
        enter(w->Edit1, "2003");
        QCOMPARE(w->Edit1->text(), QStringLiteral("2003"));
        QCOMPARE(w->Edit2->text(), QString());
        QVERIFY(!w->member());

        // Below the minimum balance: the window closes.
        prompts.clear();
        // With passwords off, 2004 goes straight to the balance check.
        c.db().exec(R"(update "会员密码功能" set "会员租赁" = ?)", {false});
        enter(w->Edit1, "2004");
        QCOMPARE(prompts.texts(), QStringList{"会员卡内金额低于最低限额，请充值！"});
        // QTRY_VERIFY waits for the deferred deletion of the closed window.
        QTRY_VERIFY(!w);
    }

    // What the operator edits after the lookup cannot skip it: the card field must still name
    // the member checked, and another member's lookup starts a new list.
    void bookedMemberIsTheCheckedOne_data() { testdb::addEngineRows(); }
    void bookedMemberIsTheCheckedOne()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        addMember(c.db(), "2002", "50", "普通", "挂失");
        addMember(c.db(), "1002", "80");
        PinnedClock clock(QDateTime(rentDay, QTime(9, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmCusBorrow w(c.ctx);
        w.show();
        enter(w.Edit1, "1001");
        enter(w.Edit6, "A1");
        QCOMPARE(w.lines().size(), 1);
        w.Edit1->setText("2002"); // a lost card typed over, without a lookup
        // Editing the card field without a lookup drops the member at once, so the old lookup can
        // no longer book anything.
        QVERIFY(!w.member());
        QCOMPARE(w.Edit2->text(), QString());
        // Both the confirm key and a new goods line are refused, and no confirmation dialog opens.
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        enter(w.Edit6, "B1");
        QCOMPARE(prompts.texts(), (QStringList{"请先输入会员卡号！", "请先输入会员卡号！"}));
        QCOMPARE(modals.shown(), QStringList());
        QCOMPARE(c.db().scalar(R"(select count(*) from "会员租赁")").toInt(), 0);

        // Back to the same member: the list stays. Another member: it is emptied.
        prompts.clear();
        enter(w.Edit1, "1001");
        // Checking the same member again keeps its line; a different member empties both the list
        // and the view.
        QCOMPARE(w.lines().size(), 1);
        enter(w.Edit1, "1002");
        QCOMPARE(w.lines().size(), 0);
        QCOMPARE(w.ListView1->lineCount(), 0);
        enter(w.Edit6, "B1");
        modals.then(confirmRental());
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.count(), 0);
        // The booked loan names 1002, the member looked up last.
        QCOMPARE(c.db().scalar(R"(select "会员卡号" from "会员租赁")").toString(), QStringLiteral("1002"));
    }

    void goodsEntry_data() { testdb::addEngineRows(); }
    void goodsEntry()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        // A12 shares the prefix A with A1, so typing A matches both.
        const int a2 = addCopy(c.db(), "A12", "大话西游2", "影碟", "35", "DHXY2");
        // Category 禁片 is not allowed for this member.
        addCopy(c.db(), "X1", "禁止的", "禁片", "10");
        // Episodes S7-1, S7-2 and S7-4 only. The missing S7-3 stops a range.
        addCopy(c.db(), "S7-1", "连续剧一", "影碟", "10");
        addCopy(c.db(), "S7-2", "连续剧二", "影碟", "10");
        addCopy(c.db(), "S7-4", "连续剧四", "影碟", "10");

        PinnedClock clock(QDateTime(rentDay, QTime(9, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmCusBorrow w(c.ctx);
        w.show();
        enter(w.Edit1, "1001");

        enter(w.Edit6, "ZZ");
        QCOMPARE(prompts.texts(), QStringList{"没有找到该商品，请检查商品编号是否正确！或会员参数中的数值是否设置！"});
        // The refused code stays selected.
        QCOMPARE(w.Edit6->selectedText(), QStringLiteral("ZZ"));
        // A refused name code selects the name-code field.
        prompts.clear();
        enter(w.Edit7, "NOSUCH");
        QCOMPARE(prompts.texts(), QStringList{"没有找到该商品，请检查商品编号是否正确！或会员参数中的数值是否设置！"});
        QCOMPARE(w.Edit7->selectedText(), QStringLiteral("NOSUCH"));
        QVERIFY(w.Edit7->hasFocus() || !w.isActiveWindow());
        prompts.clear();
        enter(w.Edit6, "X1");
        // This refusal is a warning, checked by its caption.
        QCOMPARE(prompts.asked().value(0).caption, QStringLiteral("警告"));
        QCOMPARE(prompts.texts(), QStringList{"当前会员不允许租借此类商品！"});

        // A part of several numbers: the choice window; closing it adds nothing, choosing adds
        // that copy.
        prompts.clear();
        // No step is queued for this choice window, and it adds nothing.
        enter(w.Edit6, "A");
        QCOMPARE(modals.shown(), QStringList{"选择租赁商品"});
        QCOMPARE(w.lines().size(), 0);
        modals.then([](QDialog &d) {
            auto *sel = qobject_cast<TfrmSelBorrow *>(&d);
            QCOMPARE(sel->DBGrid1->model()->rowCount(), 2);
            // Row 1 of the two matches is A12, as copyId == a2 confirms below.
            sel->DBGrid1->setCurrentRow(1);
            sel->BitBtn1->click();
        });
        enter(w.Edit6, "A");
        QCOMPARE(w.lines().size(), 1);
        QCOMPARE(w.lines().at(0).copyId, a2);

        // A typed deposit must be a number.
        w.RadioButton2->click();
        QVERIFY(w.Edit10->isEnabled());
        w.Edit10->setText("abc");
        // Entering goods checks the typed deposit first; 'abc' is refused and nothing is added.
        enter(w.Edit7, "HLM");
        QCOMPARE(prompts.texts(), QStringList{"'abc'不是有效的数值！"});
        w.Edit10->setText("15");
        prompts.clear();
        enter(w.Edit7, "HLM");
        // A12 came in with deposit 0 under choice 3 and B1 with the typed 15, so the total is 15.
        QCOMPARE(w.Edit14->text(), QStringLiteral("15"));

        // The range: both numbers needed; it stops at a missing episode.
        w.Edit6->setText("S7");
        // Only the start episode is given; the end, in Edit9, is empty.
        w.Edit8->setText("1");
        QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{"请输入集数或套数！"});
        prompts.clear();
        w.Edit9->setText("3");
        QTest::mouseClick(w.SpeedButton4, Qt::LeftButton);
        // For 1..3, S7-1 and S7-2 are added, S7-3 is not found, and the range stops with a
        // message.
        QCOMPARE(prompts.texts(), QStringList{"没有找到该商品，请检查商品编号是否正确！"});
        // Four lines in goods-number order: A12, B1, S7-1, S7-2.
        QCOMPARE(w.lines().size(), 4);
        QCOMPARE(w.lines().at(2).goodsNumber, QStringLiteral("S7-1"));
        QCOMPARE(w.lines().at(2).due, QDate(2024, 5, 13)); // by range: no rest days added
        QCOMPARE(w.Edit8->text(), QStringLiteral("1")); // kept when the range stopped

        // The limit (5): by name code a warning, by number a question.
        prompts.clear();
        // S7-4 makes the fifth line, reaching the limit of 5 shown at the lookup.
        enter(w.Edit6, "S7-4");
        QCOMPARE(w.lines().size(), 5);
        // Over the limit by name code: only a warning, and nothing is added.
        enter(w.Edit7, "DHXY");
        QCOMPARE(prompts.texts(), QStringList{"该会员可借数量为：5！"});
        QString limit;
        modals.then(panduan(false, &limit));
        // Over the limit by number: a question is asked, and no adds nothing.
        enter(w.Edit6, "B1");
        QCOMPARE(limit, QStringLiteral("该会员可借数量为：5,是否允许继续借阅？"));
        QCOMPARE(w.lines().size(), 5);
        // Yes allows a sixth line. Row 0 of the choice is A1, which then sorts first.
        modals.then(panduan(true));
        modals.then([](QDialog &d) {
            auto *sel = qobject_cast<TfrmSelBorrow *>(&d);
            sel->DBGrid1->setCurrentRow(0);
            sel->BitBtn1->click();
        });
        enter(w.Edit6, "A");
        QCOMPARE(w.lines().size(), 6);
        QCOMPARE(w.lines().at(0).goodsNumber, QStringLiteral("A1"));

        // F6 removes the selected line; without a selection nothing.
        QTest::keyClick(w.Edit6, Qt::Key_F6);
        QCOMPARE(w.lines().size(), 6);
        w.ListView1->setCurrentLine(0);
        // Removing A1 leaves A12 first and a count of 5.
        QTest::keyClick(w.ListView1, Qt::Key_F6);
        QCOMPARE(w.lines().size(), 5);
        QCOMPARE(w.lines().at(0).goodsNumber, QStringLiteral("A12"));
        QCOMPARE(w.Edit15->text(), QStringLiteral("5"));

        // F8 needs the right; with it, a new daily rent and due date for the selected line.
        c.session.允许免单 = false;
        QTest::keyClick(w.Edit6, Qt::Key_F8);
        QCOMPARE(prompts.texts().last(), QStringLiteral("您没有更改每日租金和应还日期的权限！"));
        c.session.允许免单 = true;
        w.ListView1->setCurrentLine(0);
        modals.then([](QDialog &d) {
            auto *f = qobject_cast<TfrmChangeZuDate *>(&d);
            f->CheckBox1->setChecked(true);
            // With CheckBox1 ticked, an empty amount is refused and the dialog stays open.
            f->BitBtn1->click(); // empty amount
            QVERIFY(f->isVisible());
            f->Edit1->setText("0.8");
            f->CheckBox2->setChecked(true);
            f->DateTimePicker1->setDate(QDate(2024, 6, 1));
            f->BitBtn1->click();
        });
        QTest::keyClick(w.ListView1, Qt::Key_F8);
        QCOMPARE(prompts.texts().last(), QStringLiteral("请输入更改后的每日租金！"));
        // Rent becomes 0.80 × 3 = 2.40. The day count stays 3 even though the due date moved, and
        // the deposit is 0 from choice 3.
        QCOMPARE(cells(w.ListView1, 0).mid(0, 7), (QStringList{"A12", "大话西游2", "0.80", "3", "2024-06-01", "0", "2.40"}));

        // Cancelling the confirmation keeps the list and writes nothing; F7 clears.
        modals.then([](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); });
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(w.lines().size(), 5);
        QCOMPARE(c.db().scalar(R"(select count(*) from "会员租赁")").toInt(), 0);
        // F7 clears the list and the member and resets the deposit choice to 3.
        QTest::keyClick(w.Edit6, Qt::Key_F7);
        QCOMPARE(w.lines().size(), 0);
        QCOMPARE(w.Edit1->text(), QString());
        QVERIFY(w.RadioButton3->isChecked());
    }

    // Scanned whole numbers go straight in one after the other, though a longer number contains
    // the first: no choice window takes the next scan. A part still opens the choice.
    void wholeNumberScans_data() { testdb::addEngineRows(); }
    void wholeNumberScans()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        const int exact = addCopy(c.db(), "A001", "三国", "影碟", "30");
        // A0010 begins with A001, so matching by prefix alone would offer both.
        const int longer = addCopy(c.db(), "A0010", "三国二", "影碟", "30");
        PinnedClock clock(QDateTime(rentDay, QTime(9, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmCusBorrow w(c.ctx);
        w.show();
        enter(w.Edit1, "1001");
        for (const char *code : {"A001", "A0010"}) {
            // Typed key by key and ended with Return, like a scanner.
            QTest::keyClicks(w.Edit6, code);
            QTest::keyClick(w.Edit6, Qt::Key_Return);
        }
        // A number that matches exactly is added at once, so neither scan opens a choice window.
        QCOMPARE(modals.shown(), QStringList());
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(w.lines().size(), 2);
        QCOMPARE(w.lines().at(0).copyId, exact);
        QCOMPARE(w.lines().at(1).copyId, longer);
        // A00 matches only as a part, so the choice window opens, and without a pick nothing is
        // added.
        enter(w.Edit6, "A00");
        QCOMPARE(modals.shown(), QStringList{"选择租赁商品"});
        QCOMPARE(w.lines().size(), 2);
    }

    // Closing the confirmation by its close box confirms; a drawer that fails stops everything.
    void confirmationAndDrawer_data() { testdb::addEngineRows(); }
    void confirmationAndDrawer()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        PinnedClock clock(QDateTime(rentDay, QTime(9, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        // Both rental receipt options are on. With the port below, the drawer check refuses the
        // rental before anything is written.
        c.shop.dm.receiptOptions[ReceiptOperation::会员租赁] = {true, true};
        // A path that does not exist under the shop home.
        c.session.PrintPost = c.shop.home.filePath("no/such/port");
        TfrmCusBorrow w(c.ctx);
        w.show();
        enter(w.Edit1, "1001");
        enter(w.Edit6, "A1");
        modals.then(confirmRental());
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        // The drawer failure stops the rental: the line stays, and there is no loan row and no
        // attendance entry.
        QCOMPARE(prompts.texts(), QStringList{"找不到钱箱设置,是否您没有打开电源或是端口设置错误"});
        QCOMPARE(w.lines().size(), 1);
        QCOMPARE(c.db().scalar(R"(select count(*) from "会员租赁")").toInt(), 0);
        QCOMPARE(c.db().scalar(R"(select count(*) from "考勤日志")").toInt(), 0);

        // No drawer, a printer that is not ready: warned, still booked. A third window holding
        // the same copy is refused afterwards.
        prompts.clear();
        c.shop.dm.receiptOptions[ReceiptOperation::会员租赁] = {true, false};
        // w2 is built with only the first option and w3 after both are off. w2 still warns about
        // the printer on F5, so each window keeps the options it was built with.
        TfrmCusBorrow w2(c.ctx);
        w2.show();
        c.shop.dm.receiptOptions[ReceiptOperation::会员租赁] = {false, false};
        TfrmCusBorrow w3(c.ctx);
        w3.show();
        enter(w3.Edit1, "1001");
        // w3 lists A1 while A1 is still free.
        enter(w3.Edit6, "A1");
        enter(w2.Edit1, "1001");
        enter(w2.Edit6, "A1");
        // Closing the confirmation by its close box confirms the rental.
        modals.then([](QDialog &d) { d.close(); });
        QTest::keyClick(w2.Edit6, Qt::Key_F5);
        // The printer is only warned about; the loan is booked and w2 clears.
        QCOMPARE(prompts.texts(), QStringList{"小票打印设置未准备好！"});
        QCOMPARE(c.db().scalar(R"(select count(*) from "会员租赁")").toInt(), 1);
        QCOMPARE(w2.lines().size(), 0);

        prompts.clear();
        modals.then(confirmRental());
        // w3 now tries to book A1, which is already out. It is refused, nothing more is saved, and
        // its line is kept.
        QTest::keyClick(w3.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"商品【A1】已经借出，本次租赁没有保存！"});
        QCOMPARE(c.db().scalar(R"(select count(*) from "会员租赁")").toInt(), 1);
        QCOMPARE(c.db().scalar(R"(select count(*) from "考勤日志")").toInt(), 1);
        QCOMPARE(w3.lines().size(), 1);
    }

    void returnCommands_data() { testdb::addEngineRows(); }
    void returnCommands()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        addMember(c.db(), "1002", "10"); // just the minimum
        const int s1 = addCopy(c.db(), "S8-1", "剧一", "影碟", "10");
        const int s2 = addCopy(c.db(), "S8-2", "剧二", "影碟", "10");
        rentBoth(c);
        // A second copy numbered A1, added while the first A1 is out with 1001.
        const int a2 = addCopy(c.db(), "A1", "大话西游", "影碟", "30");
        {
            PinnedClock clock(QDateTime(rentDay, QTime(11, 0)));
            ui::ScriptedModals modals;
            testdb::StrictPrompts prompts;
            TfrmCusBorrow w(c.ctx);
            w.show();
            enter(w.Edit1, "1002");
            // 1002 rents S8-1 and S8-2 by range, with no deposit under the default choice 3.
            w.Edit6->setText("S8");
            w.Edit8->setText("1");
            w.Edit9->setText("2");
            w.SpeedButton4->click();
            modals.then([a2](QDialog &d) {
                auto *sel = qobject_cast<TfrmSelBorrow *>(&d);
                // Two copies are numbered A1; the step picks the free one by id.
                QVERIFY(sel->DBGrid1->locate("id", a2));
                sel->BitBtn1->click();
            });
            enter(w.Edit6, "A1"); // two copies numbered A1; the other one is out
            QString shortQuestion;
            // Deposit check: new deposit 0 + held 0 + balance 10 is below the prices 10 + 10 + 30
            // = 50, so a question appears, and yes goes on.
            modals.then(panduan(true, &shortQuestion));
            modals.then(confirmRental());
            QTest::keyClick(w.Edit6, Qt::Key_F5);
            // join makes an unexpected message readable in the failure output.
            QCOMPARE(prompts.texts().join("/"), QString());
            QCOMPARE(shortQuestion, QStringLiteral("本次押金+已收押金+卡内金额<已借商品价格+本次借商品价格,是否继续出租？"));
            QCOMPARE(c.db().scalar(R"(select count(*) from "会员租赁" where "mainid" in (?, ?, ?))", {s1, s2, a2}).toInt(), 3);
        }
        PinnedClock clock(QDateTime(returnDay, QTime(16, 20, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmCusReturn w(c.ctx);
        w.show();

        // Find by copy: two members have an A1 out; the choice window picks 1002.
        modals.then([](QDialog &d) {
            auto *sel = qobject_cast<TfrmSelGh *>(&d);
            QCOMPARE(sel->DBGrid1->model()->rowCount(), 2);
            sel->DBGrid1->locate("会员卡号", "1002");
            sel->BitBtn1->click();
        });
        enter(w.Edit6, "A1");
        QCOMPARE(modals.shown(), QStringList{"选择归还商品"});
        // Choosing the loan fills in the card field and lists all three of 1002's loans.
        QCOMPARE(w.Edit1->text(), QStringLiteral("1002"));
        QCOMPARE(w.lines().size(), 3);
        enter(w.Edit6, "nothing");
        QCOMPARE(prompts.texts(), QStringList{"没有找到该商品！"});

        // F9 unticks all: nothing to return.
        prompts.clear();
        // F9 unticks every line, so the rent total is 0 and F5 asks for a tick; F8 ticks them all
        // again.
        QTest::keyClick(w.Edit6, Qt::Key_F9);
        QCOMPARE(w.Edit9->text(), QStringLiteral("0"));
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"请在要归还的商品编号前选勾！"});
        QTest::keyClick(w.Edit6, Qt::Key_F8);

        // F10 changes the rent of the selected line (right needed, numbers only).
        prompts.clear();
        // F10 without a selected line is refused.
        QTest::keyClick(w.Edit6, Qt::Key_F10);
        QCOMPARE(prompts.texts(), QStringList{"请选中要修改租金的记录！"});
        w.ListView1->setCurrentLine(0);
        modals.then([](QDialog &d) {
            auto *f = qobject_cast<TfrmEditZujin *>(&d);
            // The edit dialog opens with the line's rent 4.5 and rate 2.00.
            QCOMPARE(f->Edit1->text(), QStringLiteral("4.5"));
            QCOMPARE(f->Edit2->text(), QStringLiteral("2.00"));
            // A non-number in the overdue field is refused and the dialog stays open.
            f->Edit2->setText("x");
            f->BitBtn1->click();
            QVERIFY(f->isVisible());
            f->Edit1->setText("0");
            f->Edit2->setText("0");
            f->BitBtn1->click();
        });
        QTest::keyClick(w.Edit6, Qt::Key_F10);
        QCOMPARE(prompts.texts().last(), QStringLiteral("超期租金输入错误！"));
        // A1 is set to 0 and 0. Each S8 line keeps 3 and 4.00, so the total is 0 + 7 + 7 = 14.
        QCOMPARE(cells(w.ListView1, 0).mid(6, 2), (QStringList{"0", "0"}));
        QCOMPARE(cells(w.ListView1, 1).mid(6, 2), (QStringList{"3", "4.00"}));
        QCOMPARE(w.Edit9->text(), QStringLiteral("14"));

        // Card payment above the balance (10): a second question; No stops, nothing written.
        prompts.clear();
        // Yes to the card question, then no to the second question: 14 exceeds the balance of 10.
        prompts.answerYes();
        prompts.answerNo();
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts().last(), QStringLiteral("卡内金额不足，是否继续操作？(卡内金额将变为负值)"));
        QCOMPARE(c.db().scalar(R"(select count(*) from "会员归还")").toInt(), 0);

        // F6 removes lines; a return of the rest with a charge of 0 asks nothing.
        w.ListView1->setCurrentLine(1);
        QTest::keyClick(w.Edit6, Qt::Key_F6);
        w.ListView1->setCurrentLine(1);
        QTest::keyClick(w.Edit6, Qt::Key_F6);
        QCOMPARE(w.lines().size(), 1);
        QCOMPARE(w.lines().at(0).goodsNumber, QStringLiteral("A1"));
        prompts.clear();
        // A1 now costs 0, so F5 asks nothing and the balance of 10 is untouched.
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(c.db().scalar(R"(select "mainid" from "会员归还")").toInt(), a2);
        QCOMPARE(c.memberMoney("卡内金额", "1002"), Money::fromYuan(10));
        QCOMPARE(w.lines().size(), 0);

        // A range takes any member's episodes and turns the payment to cash; an episode
        // already listed is not listed twice.
        w.Edit6->setText("S8");
        w.Edit7->setText("1");
        w.Edit8->setText("2");
        w.Button2->click();
        w.Button2->click();
        QCOMPARE(w.lines().size(), 2);
        // The range has no member, so payment moves to cash.
        QVERIFY(w.RadioButton2->isChecked());
        QCOMPARE(cells(w.ListView1, 0).mid(6, 2), (QStringList{"4.5", "6"})); // stored rent; 3 days x 2
        // By card without a member: refused.
        w.RadioButton1->click();
        // Card payment needs a member in the card field.
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"请先输入会员卡号！"});
        prompts.clear();
        w.RadioButton2->click();
        prompts.answerYes();
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        // Two lines of 4.5 + 6 make 21.
        QCOMPARE(prompts.texts(), QStringList{"您选择的付款方式为：[现金支付]，租金为：21元，是否继续？(Y/N)"});
        const auto history = c.db().rows(R"(select * from "会员归还" where "mainid" in (?, ?) order by "商品编号")", {s1, s2});
        QCOMPARE(history.size(), 2);
        QCOMPARE(history[0].value("会员卡号").toString(), QStringLiteral("1002")); // the loan's member
        QCOMPARE(history[0].value("付款方式").toString(), QStringLiteral("现金支付"));
        QCOMPARE(c.memberMoney("卡内金额", "1002"), Money::fromYuan(10));
        // This cash return gives 1002 no points and leaves its balance at 10.
        QCOMPARE(c.db().scalar(R"(select "会员积分" from "会员管理" where "会员卡号" = '1002')").toInt(), 0);

        // Member 1001 still has both loans; a lookup of a member without loans is refused.
        prompts.clear();
        // All of 1002's loans are returned now, so the lookup is refused and the field cleared.
        enter(w.Edit1, "1002");
        QCOMPARE(prompts.texts(), QStringList{"该会员还没有租借商品！"});
        QCOMPARE(w.Edit1->text(), QString());
    }

    // A scanner at the member return: four copies on loan, two scanned one after the other
    // (each code and one Enter into whatever has the focus) are exactly the ticked lines and the
    // totals follow; the code stays selected so the next scan replaces it; another member's
    // copy is refused; F5 returns the two. Starting with the card or with the copies.
    void memberReturnByScanning_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("cardFirst");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": card first")) << e << true;
            QTest::newRow(qPrintable(e + ": copies only")) << e << false;
        }
    }
    void memberReturnByScanning()
    {
        QFETCH(QString, engine);
        QFETCH(bool, cardFirst);
        Counter c(engine);
        addMember(c.db(), "1002", "100");
        // Loans from 05-12, due 05-20: back on 05-16 with the rest day 05-15, three days each.
        const auto lend = [&](const QString &card, int copy, const QString &number, const char *daily, const char *deposit) {
            c.db().exec(R"(insert into "会员租赁" ("会员卡号", "商品编号", "租出日期", "应还日期", "押金", "租金", "付款方式",
                           "操作员", "每天租金", "超期租金", "mainid", "时间") values (?, ?, ?, ?, ?, 0, '归还时付款', '张三', ?, 1, ?, ?))",
                        {card, number, QDate(2024, 5, 12), QDate(2024, 5, 20), money(deposit), money(daily), copy, QTime(9, 0)});
            c.db().exec(R"(update "租赁商品" set "状态" = '租出' where "id" = ?)", {copy});
        };
        lend("1001", c.a, "A1", "1", "10");
        lend("1001", c.b, "B1", "2", "20");
        // C1 and D1 are new copies; E1, below, goes to 1002.
        lend("1001", addCopy(c.db(), "C1", "西游记", "影碟", "30"), "C1", "3", "30");
        lend("1001", addCopy(c.db(), "D1", "水浒传", "影碟", "40"), "D1", "4", "40");
        lend("1002", addCopy(c.db(), "E1", "三国", "影碟", "50"), "E1", "5", "50");

        PinnedClock clock(QDateTime(returnDay, QTime(16, 20, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmCusReturn w(c.ctx);
        testdb::show(w);
        // The card field takes the focus when the window opens.
        QTRY_COMPARE(QApplication::focusWidget(), w.Edit1);
        if (cardFirst) {
            // The card lists every loan ticked: F5 now would return them all.
            testdb::scan("1001");
            QCOMPARE(testdb::tickedNumbers(w.ListView1), (QStringList{"A1", "B1", "C1", "D1"}));
            // 3 days × (1 + 2 + 3 + 4) = 30.
            QCOMPARE(w.Edit9->text(), QStringLiteral("30"));
        } else {
            // Without a card, F3 moves the focus to the goods field.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        }
        QCOMPARE(QApplication::focusWidget(), w.Edit6);
        // In both branches the two scans leave exactly B1 and D1 ticked. A card listing already
        // ticked everything, and scanning narrows the ticks to the scanned copies; with no card,
        // the first scan finds the member.
        testdb::scan("B1");
        testdb::scan("D1");
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(w.Edit1->text(), QStringLiteral("1001"));
        QCOMPARE(goodsNumbers(w.lines()), (QStringList{"A1", "B1", "C1", "D1"}));
        QCOMPARE(testdb::tickedNumbers(w.ListView1), (QStringList{"B1", "D1"}));
        QCOMPARE(w.Edit9->text(), QStringLiteral("18")); // 3 × 2 + 3 × 4
        // Deposits of the two ticked copies: 20 + 40.
        QCOMPARE(w.Edit10->text(), QStringLiteral("60"));
        QCOMPARE(w.Edit6->selectedText(), QStringLiteral("D1"));

        // Another member's copy: refused, saying why; the code is selected for the next scan.
        testdb::scan("E1");
        // E1 belongs to 1002, so it is refused and changes nothing. B1 scanned again stays ticked
        // instead of being toggled.
        QCOMPARE(prompts.texts(), QStringList{"商品【E1】不是该会员租借的！"});
        QCOMPARE(QApplication::focusWidget(), w.Edit6);
        QCOMPARE(w.Edit6->selectedText(), QStringLiteral("E1"));
        testdb::scan("B1");
        QCOMPARE(testdb::tickedNumbers(w.ListView1), (QStringList{"B1", "D1"}));

        prompts.clear();
        prompts.answerYes();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        // Card is the default payment: 100 − 18 = 82.
        QCOMPARE(prompts.texts(), QStringList{"您选择的付款方式为：[卡内扣除]，租金总额为：18元 是否继续？(Y/N)"});
        QCOMPARE(c.db().rows(R"(select "商品编号" from "会员归还" order by "商品编号")").size(), 2);
        QStringList open;
        for (const QVariantMap &row : c.db().rows(R"(select "商品编号" from "会员租赁" order by "商品编号")"))
            open << row.value("商品编号").toString();
        QCOMPARE(open, (QStringList{"A1", "C1", "E1"}));
        QCOMPARE(c.memberMoney("卡内金额"), Money::fromYuan(82));
    }

    // Keyboard only, with a scanner's typing, inside the main window.
    void scannerAtTheCounters()
    {
        Counter c("sqlite");
        PinnedClock clock(QDateTime(rentDay, QTime(10, 0, 0)));
        TfrmMain main(c.shop.dm);
        showLoggedIn(main, c);
        // showLoggedIn may have failed inside the helper; stop here if so.
        if (QTest::currentTestFailed())
            return;
        testdb::StrictPrompts prompts;

        QPointer<TfrmCusBorrow> rental;
        // The factory opens the rental counter inside the main window, and the QPointer notices
        // when it closes.
        main.openCounter("会员租赁", [&] { return rental = new TfrmCusBorrow(main.context()); });
        QCOMPARE(QApplication::focusWidget(), rental->Edit1);
        testdb::scan("1001");
        QCOMPARE(rental->Edit2->text(), QStringLiteral("会员1001"));
        QCOMPARE(QApplication::focusWidget(), rental->Edit6);
        testdb::scan("A1");
        QCOMPARE(rental->lines().size(), 1);
        // The focus went elsewhere and comes back by key: the next scan replaces the last code.
        rental->ListView1->setFocus(Qt::MouseFocusReason);
        // F3 brings the focus back to the goods field.
        QTest::keyClick(rental->ListView1, Qt::Key_F3);
        QCOMPARE(QApplication::focusWidget(), rental->Edit6);
        testdb::scan("B1");
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(rental->lines().size(), 2);
        // After a refusal the code is selected, so the next scan replaces it.
        testdb::scan("ZZ");
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(QApplication::focusWidget(), rental->Edit6);
        QCOMPARE(rental->Edit6->selectedText(), QStringLiteral("ZZ"));
        // Typing replaces the selected ZZ.
        QTest::keyClicks(rental->Edit6, "A");
        QCOMPARE(rental->Edit6->text(), QStringLiteral("A"));

        // The deposit choices have keys; the typed deposit replaces the "0" it shows.
        QTest::keyClick(rental->Edit6, Qt::Key_2, Qt::AltModifier);
        QVERIFY(rental->RadioButton2->isChecked());
        QCOMPARE(QApplication::focusWidget(), rental->Edit10);
        QTest::keyClicks(rental->Edit10, "20");
        QCOMPARE(rental->Edit10->text(), QStringLiteral("20"));
        QTest::keyClick(rental->Edit10, Qt::Key_1, Qt::AltModifier);
        QVERIFY(rental->RadioButton1->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::AltModifier);
        QVERIFY(rental->RadioButton3->isChecked());

        // A resize asks before the unsaved lines go; 否 keeps them.
        prompts.clear();
        prompts.answerNo();
        // A resize would close a counter with unsaved lines, so it asks first. No keeps the
        // window, fitted to the picture area.
        main.resize(900, 650);
        QCOMPARE(prompts.texts(), QStringList{"当前窗口还有未保存的内容，确定要关闭吗？"});
        QVERIFY(rental);
        QCOMPARE(rental->lines().size(), 2);
        QCOMPARE(rental->geometry(), main.pictureArea());

        // The return counter: its payment choices have keys too.
        QPointer<TfrmCusReturn> ret;
        // Opening the return counter closes the rental one.
        main.openCounter("会员归还", [&] { return ret = new TfrmCusReturn(main.context()); });
        QTRY_VERIFY(!rental);
        QCOMPARE(QApplication::focusWidget(), ret->Edit1);
        QVERIFY(ret->RadioButton1->isChecked());
        // Alt+1, Alt+2 and Alt+3 pick card, cash and debt.
        QTest::keyClick(ret->Edit1, Qt::Key_2, Qt::AltModifier);
        QVERIFY(ret->RadioButton2->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::AltModifier);
        QVERIFY(ret->RadioButton3->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::AltModifier);
        QVERIFY(ret->RadioButton1->isChecked());
        main.closeCounters();
    }

    // Inside the main window the counter window keeps its own function keys.
    void keysInsideTheMainWindow()
    {
        Counter c("sqlite");
        TfrmMain main(c.shop.dm);
        showLoggedIn(main, c);
        if (QTest::currentTestFailed())
            return;
        QStringList ran;
        // Commands registered by name record when the main window runs them.
        main.setCommand("商品零租", [&] { ran << "商品零租"; });
        main.setCommand("零租归还", [&] { ran << "零租归还"; });
        main.setCommand("商品零售", [&] { ran << "商品零售"; });

        QPointer<TfrmCusBorrow> rental;
        main.openCounter("会员租赁", [&] { return rental = new TfrmCusBorrow(main.context()); });
        QVERIFY(rental);
        rental->Edit6->setFocus();
        // F2 moves to the card field and F3 to the goods field inside the counter.
        QTest::keyClick(rental->Edit6, Qt::Key_F2);
        QVERIFY(rental->Edit1->hasFocus());
        QTest::keyClick(rental->Edit1, Qt::Key_F3);
        QVERIFY(rental->Edit6->hasFocus());
        // F1 falls through to the main window's 商品零售 command.
        QTest::keyClick(rental->Edit6, Qt::Key_F1);
        QCOMPARE(ran, QStringList{"商品零售"});

        QPointer<TfrmCusReturn> ret;
        main.openCounter("会员归还", [&] { return ret = new TfrmCusReturn(main.context()); });
        QTRY_VERIFY(!rental);
        ret->Edit1->setFocus();
        QTest::keyClick(ret->Edit1, Qt::Key_F3);
        QVERIFY(ret->Edit6->hasFocus());
        // Escape closes the return counter without running any command.
        QTest::keyClick(ret->Edit6, Qt::Key_Escape);
        QTRY_VERIFY(!ret);
        QCOMPARE(ran, QStringList{"商品零售"});
        main.closeCounters();
    }
};

// Creates the application object and runs every private slot of TestRentalWindows.
QTEST_MAIN(TestRentalWindows)
#include "tst_rentalwindows.moc"
