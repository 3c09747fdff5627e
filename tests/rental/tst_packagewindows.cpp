// The monthly package windows driven offscreen on both engines with a pinned clock: opening
// a package by card and in cash with its rows, balance and receipt, pressing "确定" twice, bad
// input; renting within and beyond the quota and a late return paid from the card and in cash
// through "包月会员" with their rows, balances, counts and receipts; the keys of the screen; the
// member counters sending a package card here; the package list's commands.

#include "CounterShop.h"
#include "CounterTestKit.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "counter/CounterList.h"
#include "devices/Receipt.h"
#include "rental/TfrmBaoyue.h"
#include "rental/TfrmBaoyueCreate.h"
#include "rental/TfrmBaoyueRent.h"
#include "rental/TfrmBaoyueReturn.h"
#include "rental/RentalCommands.h"
#include "rental/TfrmBaoyueman.h"
#include "ui/CommandRegistry.h"
#include "rental/TfrmCusBorrow.h"
#include "rental/TfrmCusReturn.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include "Namespaces.h"

using namespace countershop;
using testdb::TestShop;
using testdb::cells;
using testdb::enter;
using testdb::receiptBytes;
using testdb::receiptFooter;

namespace {

const QDate day(2024, 5, 10);

// A shop with the counter terms (monthly period 7 days, 影碟 0.5 a day overdue), member 1001
// (balance 100), member 2001 (balance 50) with a package 2024-05-01 to 2024-05-31 limited to 3
// loans with 1 used, copies A1, B1, C1 (影碟) and the series S7-1, S7-2; receipts of the three
// package operations go to a file.
struct Shop {
    explicit Shop(const QString &engine) : shop(engine)
    {
        shop.create();
        fillTerms(db());
        // Sets the fixed monthly overdue rate for 影碟. A true flag selects the fixed column, as the
        // rental terms tests show the percentage side storing false. Every late package return
        // here therefore costs 0.50 a day, whatever the copy's price.
        db().exec(R"(update "会员设置" set "包月超期租金" = ?, "isBaoChaoBai" = ? where "商品类型" = '影碟')",
                  {money("0.5"), true});
        addMember(db(), "1001", "100");
        addMember(db(), "2001", "50");
        // Member 2001's package has a quota of 3 with 1 already used. That leaves room for exactly
        // two more loans, which the rental test relies on when C1 is refused as the third line.
        db().exec(R"(insert into "包月会员" ("会员卡号", "包月类型", "包月金额", "起始日期", "截止日期", "付款方式", "isUse",
                     "允许借阅数量", "累计借阅数量", "操作员") values ('2001', '包月', 30, ?, ?, '现金支付', ?, 3, 1, 'x'))",
                  {QDate(2024, 5, 1), QDate(2024, 5, 31), true});
        // The ids of A1 and B1 are kept because the rent list shows the copy id in a hidden column
        // and the return list shows it too.
        a = addCopy(db(), "A1", "大话西游", "影碟", "30");
        b = addCopy(db(), "B1", "东成西就", "影碟", "20");
        addCopy(db(), "C1", "西游降魔", "影碟", "20");
        addCopy(db(), "S7-1", "射雕一", "影碟", "10");
        addCopy(db(), "S7-2", "射雕二", "影碟", "10");
        // This operator name is printed on every receipt as "操作员:   张三".
        session.operatorName = "张三";
    }
    Db &db() { return shop.db(); }
    Money balance(const QString &card)
    {
        // Reads 卡内金额 straight from the table, so balances are checked after the window has
        // committed, not as the window displays them.
        return Money::fromVariant(db().scalar(R"(select "卡内金额" from "会员管理" where "会员卡号" = ?)", {card}));
    }
    int count(const char *table) { return shop.count(QString::fromUtf8(table)); }
    // Returns 操作内容 in 编号 order, so tests compare the exact sequence of logged operations, not just
    // their presence.
    QStringList log()
    {
        QStringList out;
        for (const QVariantMap &row : db().rows(R"(select "操作内容" from "考勤日志" order by "编号")"))
            out << row.value("操作内容").toString();
        return out;
    }

    // Members are initialised in declaration order. shop must come first because ctx and receipts
    // are built from shop.dm and session.
    TestShop shop;
    OperatorSession session;
    AppContext ctx{shop.dm, session};
    // Only receipts of the three package operations are collected. rentA1 takes its own receipt so
    // later comparisons see only the receipt of the step under test.
    testdb::ReceiptFile receipts{shop, session,
                                 {ReceiptOperation::包月开户, ReceiptOperation::包月租赁, ReceiptOperation::包月归还}};
    int a = 0;
    int b = 0;
};

// Rents A1 to 2001 on 2024-05-10 through the screen.
void rentA1(Shop &s)
{
    // With the clock pinned to 10:00 on day and the 7-day monthly period, the loan falls due on
    // 2024-05-17. The late-return tests measure overdue days from that date.
    PinnedClock clock(QDateTime(day, QTime(10, 0)));
    testdb::StrictPrompts prompts;
    TfrmBaoyue w(s.ctx);
    w.show();
    enter(w.TabSheet1->Edit1, "2001");
    enter(w.TabSheet1->Edit6, "A1");
    // The answer is queued before F5 because the booking asks "是否确定借出当前所有商品？" first and
    // StrictPrompts needs a prepared reply.
    prompts.answerYes();
    QTest::keyClick(w.TabSheet1->Edit6, Qt::Key_F5);
    QCOMPARE(prompts.texts(), (QStringList{"是否确定借出当前所有商品？", "租赁成功！"}));
    s.receipts.take();
}

} // namespace

class TestPackageWindows : public QObject {
    Q_OBJECT

private slots:
    // Opening by card and in cash: the member shown, the end date following the kind, the
    // row, the balance, the receipt, the fields emptied; "确定" again asks for a card.
    void openingThroughTheWindow_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("balance");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": card")) << e << "卡内扣除" << "40";
            QTest::newRow(qPrintable(e + ": cash")) << e << "现金支付" << "100";
        }
    }
    void openingThroughTheWindow()
    {
        QFETCH(QString, engine);
        QFETCH(QString, pay);
        QFETCH(QString, balance);
        Shop s(engine);
        // With a 40 minimum balance, a 60 fee on card leaves exactly 40 (100 - 60), which is
        // accepted. The 61 fee in openingRefusals would leave 39 and is refused.
        s.shop.dm.initIni().setCardmoney(Money::fromYuan(40));
        // The start is January 31 so the end dates show month-end clamping. One month on gives
        // 2024-02-29 (leap year) and a quarter gives 2024-04-30.
        PinnedClock clock(QDateTime(QDate(2024, 1, 31), QTime(9, 15, 30)));
        testdb::StrictPrompts prompts;
        TfrmBaoyueCreate w(s.ctx);
        testdb::show(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("包月会员开户"));
        QCOMPARE(w.ComboBox1->currentText(), QString());
        QCOMPARE(w.ComboBox2->currentText(), QStringLiteral("卡内扣除"));
        QCOMPARE(w.DateTimePicker1->date(), QDate(2024, 1, 31));
        QCOMPARE(w.DateTimePicker2->date(), QDate(2024, 2, 29));
        QVERIFY(!w.CheckBox1->isChecked());
        QVERIFY(w.Edit1->hasFocus());

        // The card is typed with surrounding spaces. The lookup still finds member 1001 with no
        // prompt, so the number is trimmed before the search.
        enter(w.Edit1, " 1001 ");
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(w.Edit2->text(), QStringLiteral("会员1001"));
        QCOMPARE(w.Edit3->text(), QStringLiteral("普通"));
        QCOMPARE(w.Edit4->text(), QStringLiteral("100"));
        QVERIFY(w.ComboBox1->hasFocus());
        // The kind sets the end date from the start; "其他" leaves it.
        QTest::keyClick(w.ComboBox1, Qt::Key_Down);
        QTest::keyClick(w.ComboBox1, Qt::Key_Down);
        QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("包季"));
        QCOMPARE(w.DateTimePicker2->date(), QDate(2024, 4, 30));
        // "其他" leaves the end date where the previous kind put it (April 30). Switching back to 包月
        // recomputes it from the start date.
        w.ComboBox1->setCurrentText("其他");
        QCOMPARE(w.DateTimePicker2->date(), QDate(2024, 4, 30));
        w.ComboBox1->setCurrentText("包月");
        QCOMPARE(w.DateTimePicker2->date(), QDate(2024, 2, 29));
        w.Edit5->setText("60");
        w.ComboBox2->setCurrentText(pay);
        // Ticking CheckBox1 is what makes Edit6's 3 count: it is stored as 允许借阅数量, while the used
        // count starts at 0.
        w.CheckBox1->setChecked(true);
        w.Edit6->setText("3");
        // Return in Edit6 submits the whole form, so the opening is stored with the kind, fee,
        // payment and quota set above.
        QTest::keyClick(w.Edit6, Qt::Key_Return); // Enter on the last field presses "确定"
        QCOMPARE(prompts.texts(), QStringList{"该会员包月开户成功！"});

        const auto row = s.db().row(R"(select * from "包月会员" where "会员卡号" = '1001')");
        QVERIFY(row);
        QCOMPARE(row->value("包月类型").toString(), QStringLiteral("包月"));
        QCOMPARE(Money::fromVariant(row->value("包月金额")), Money::fromYuan(60));
        QCOMPARE(row->value("起始日期").toDate(), QDate(2024, 1, 31));
        QCOMPARE(row->value("截止日期").toDate(), QDate(2024, 2, 29));
        QCOMPARE(row->value("付款方式").toString(), pay);
        QCOMPARE(row->value("允许借阅数量").toInt(), 3);
        QCOMPARE(row->value("累计借阅数量").toInt(), 0);
        // By card the 60 fee comes off the 100 balance, leaving 40. In cash the balance stays 100;
        // the receipt prints the balance after the opening.
        QCOMPARE(s.balance("1001").plainText(), balance);
        QCOMPARE(s.log(), QStringList{"包月开户"});
        // The window's first receipt starts with the printer's initialise command.
        QCOMPARE(s.receipts.take(),
                 QByteArray("\x1B\x40\r\n")
                     + receiptBytes({"     岚溪书屋", "\n", "操作类型: 包月开户", "================================",
                                   "会员卡号: 1001", "会员姓名: 会员1001", "会员类型: 普通", "卡内金额: " + balance,
                                   "包月类型: 包月", "付款方式: " + pay, "包月金额: 60", "起始日期: 2024-01-31",
                                   "截止日期: 2024-02-29", "--------------------------------", "操作员:   张三",
                                   "时间: 2024-01-31 09:15:30", "\n", "\n", "\n"}));
        // Every entry field is emptied after success, which is why the next click of BitBtn1 finds
        // no card.
        for (QLineEdit *e : {w.Edit1, w.Edit2, w.Edit3, w.Edit4, w.Edit5})
            QCOMPARE(e->text(), QString());
        QCOMPARE(w.ComboBox1->currentText(), QString());
        QVERIFY(w.isVisible());

        // A second press: no card any more.
        prompts.clear();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"请输入会员卡号！"});
        // The count is 2: the seeded package for 2001 plus the one just opened for 1001, so the
        // refused second click added nothing.
        QCOMPARE(s.count("包月会员"), 2);
        QCOMPARE(s.balance("1001").plainText(), balance);

        // The next opening in the same window starts directly with the title.
        addMember(s.db(), "1003", "100");
        enter(w.Edit1, "1003");
        w.ComboBox1->setCurrentText("包年");
        w.Edit5->setText("300");
        w.ComboBox2->setCurrentText("现金支付");
        prompts.clear();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"该会员包月开户成功！"});
        // Only the opening is compared: the initialise bytes that began the first receipt are
        // absent from this one.
        QVERIFY(s.receipts.take().startsWith(receiptBytes({"     岚溪书屋"})));
    }

    // Bad input gets a clear message and stores nothing.
    void openingRefusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("quota");
        QTest::addColumn<int>("endDays");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("focus");
        for (const QString &e : testdb::engines()) {
            // Each row name is prefixed with the engine and the engine column is filled first, so
            // every refusal runs once per database engine.
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            row("fee not a number") << "1001" << "六十" << "" << 30 << "包月金额输入错误！" << "Edit5";
            row("quota not a number") << "1001" << "60" << "三" << 30 << "限制借阅数量输入错误！" << "Edit6";
            row("quota 0") << "1001" << "60" << "0" << 30 << "您选择了限制借阅数量，请输入数量！" << "Edit6";
            // An offset of -1 puts the end date one day before the start, which defaults to the
            // pinned day.
            row("end before start") << "1001" << "60" << "" << -1 << "截止日期不能早于起始日期！" << "DateTimePicker2";
            // An empty focus means the test does not check which widget has focus for this
            // refusal.
            row("too little on the card") << "1001" << "61" << "" << 30 << "卡内金额低于最低设置金额，不能操作！" << "";
            row("a package already") << "2001" << "10" << "" << 30 << "该会员已经是包月用户！" << "Edit1";
            // 3003 is added by the test itself with status 挂失 before the window opens.
            row("lost card") << "3003" << "10" << "" << 30 << "3003卡号已经挂失，不能操作！" << "Edit1";
        }
    }
    void openingRefusals()
    {
        QFETCH(QString, engine);
        QFETCH(QString, card);
        QFETCH(QString, fee);
        QFETCH(QString, quota);
        QFETCH(int, endDays);
        QFETCH(QString, shown);
        QFETCH(QString, focus);
        Shop s(engine);
        s.shop.dm.initIni().setCardmoney(Money::fromYuan(40));
        addMember(s.db(), "3003", "100", "普通", "挂失");
        PinnedClock clock(QDateTime(day, QTime(9, 0)));
        // A snapshot of the whole database is taken before the click, so the comparison after it
        // proves that no table was changed by the refusal.
        const QStringList before = snapshot(s.db());
        testdb::StrictPrompts prompts;
        TfrmBaoyueCreate w(s.ctx);
        testdb::show(w);
        w.Edit1->setText(card);
        w.ComboBox1->setCurrentText("包月");
        w.Edit5->setText(fee);
        w.DateTimePicker2->setDate(day.addDays(endDays));
        // The quota box is ticked only when a quota is given, so the quota checks run only in the
        // two quota rows.
        w.CheckBox1->setChecked(!quota.isEmpty());
        w.Edit6->setText(quota);
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{shown});
        if (!focus.isEmpty())
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // Only the lost card has its field cleared; the other refusals leave Edit1 as typed.
        if (card == "3003") // a lost card is emptied
            QCOMPARE(w.Edit1->text(), QString());
        QCOMPARE(snapshot(s.db()), before);
        QCOMPARE(s.db().scalar(R"(select count(*) from "包月会员" where "会员卡号" = '1001')").toInt(), 0);
    }

    // Renting: the package shown, lines within the quota, the third refused; F5 books them
    // with their rows, count and receipt; F5 again finds nothing to book.
    void rentalThroughTheScreen_data() { testdb::addEngineRows(); }
    void rentalThroughTheScreen()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        PinnedClock clock(QDateTime(day, QTime(10, 0)));
        testdb::StrictPrompts prompts;
        TfrmBaoyue w(s.ctx);
        testdb::show(w);
        TfrmBaoyueRent *t = w.TabSheet1;
        QCOMPARE(w.windowTitle(), QStringLiteral("包月会员"));
        QCOMPARE(w.PageControl1->tabText(0), QStringLiteral("包月租赁"));
        QCOMPARE(w.PageControl1->tabText(1), QStringLiteral("包月归还"));
        QVERIFY(t->Edit1->hasFocus());

        // Scanning a copy before any card is refused with "请先输入会员卡号！" and adds no line.
        enter(t->Edit6, "A1");
        QCOMPARE(prompts.texts(), QStringList{"请先输入会员卡号！"});
        prompts.clear();
        enter(t->Edit1, "1001");
        // Member 1001 exists but has no package row, so it gets the same message as an unknown
        // card.
        QCOMPARE(prompts.texts(), QStringList{"没有找到该会员或该会员还没有进行包月开户！"});
        prompts.clear();
        enter(t->Edit1, "2001");
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(t->Edit2->text(), QStringLiteral("会员2001"));
        QCOMPARE(t->Edit4->text(), QStringLiteral("50"));
        // These fields show the start date, end date, kind, quota and used count of the seeded
        // package.
        QCOMPARE((QStringList{t->Edit5->text(), t->Edit7->text(), t->Edit8->text(), t->Edit9->text(), t->Edit10->text()}),
                 (QStringList{"2024-05-01", "2024-05-31", "包月", "3", "1"}));
        QVERIFY(t->Edit6->hasFocus());

        // The lowercase "b1" is accepted; the second line later shows B1, so copy numbers match
        // regardless of case.
        enter(t->Edit6, "b1");
        enter(t->Edit6, "A1");
        QCOMPARE(prompts.count(), 0);
        // The columns are number, title, type, copy id (the hidden column 3), price, monthly
        // period in days, and overdue rate per day.
        QCOMPARE(cells(t->ListView1, 0), (QStringList{"A1", "大话西游", "影碟", QString::number(s.a), "30", "7", "0.50"}));
        QCOMPARE(cells(t->ListView1, 1)[0], QStringLiteral("B1"));
        QVERIFY(t->ListView1->isColumnHidden(3));
        QCOMPARE(t->Edit6->text(), QString());
        // 1 used + 2 listed reach the 3 allowed.
        enter(t->Edit6, "C1");
        QCOMPARE(prompts.texts(),
                 QStringList{"该会员有效期内允许借阅数量为：3，已经累计借阅：1，本次操作后将会超出允许范围！"});
        QCOMPARE(t->lines().size(), 2);

        prompts.clear();
        prompts.answerYes();
        // F5 from the copy field books every listed line at once after the confirmation.
        QTest::keyClick(t->Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), (QStringList{"是否确定借出当前所有商品？", "租赁成功！"}));
        const auto loans = s.db().rows(R"(select * from "会员租赁" order by "商品编号")");
        QCOMPARE(loans.size(), 2);
        // The due date is 2024-05-10 plus the 7-day monthly period, giving 2024-05-17. The payment
        // is recorded as 包月, not as money.
        QCOMPARE(loans[0].value("应还日期").toDate(), QDate(2024, 5, 17));
        QCOMPARE(loans[0].value("付款方式").toString(), QStringLiteral("包月"));
        // The used count rises by the two booked lines: 1 + 2 = 3.
        QCOMPARE(s.db().scalar(R"(select "累计借阅数量" from "包月会员" where "会员卡号" = '2001')").toInt(), 3);
        QCOMPARE(s.db().scalar(R"(select count(*) from "租赁商品" where "状态" = '租出')").toInt(), 2);
        QCOMPARE(s.log(), QStringList{"包月租赁"});
        QCOMPARE(s.receipts.take(),
                 receiptBytes(QStringList{"     岚溪书屋", "\n", "操作类型: 包月租赁", "================================",
                                          "商品名            商品号    类型", "大话西游        A1          影碟",
                                          "东成西就        B1          影碟", "--------------------------------",
                                          "共计数量: 2", "会员卡号: 2001", "会员姓名: 会员2001", "操作员:   张三",
                                          "租赁日期: 2024-05-10 10:00:00"}
                              + receiptFooter()));
        // After booking, the card field and the list are emptied. That is why the next F5 finds no
        // card.
        QCOMPARE(t->Edit1->text(), QString());
        QCOMPARE(t->ListView1->lineCount(), 0);

        // Pressing the booking key again books nothing.
        prompts.clear();
        QTest::keyClick(t->Edit1, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"请先输入会员卡号！"});
        QCOMPARE(s.count("会员租赁"), 2);
        QCOMPARE(s.log(), QStringList{"包月租赁"});

        // The open loans show on the next lookup; the quota is used up.
        prompts.clear();
        enter(t->Edit1, "2001");
        // Open loans bring a prompt and are listed in ListView2 with their rent date.
        QCOMPARE(prompts.texts(), QStringList{"该会员还有商品没有归还，已经显示在第二个表格中！"});
        QCOMPARE(cells(t->ListView2, 0), (QStringList{"A1", "大话西游", "2024-05-10"}));
        // The used count now equals the quota of 3, so any further line would be refused.
        QCOMPARE(t->Edit10->text(), QStringLiteral("3"));
    }

    // A range is checked against the quota once, at its start, and adds every episode.
    void rangeThroughTheScreen_data() { testdb::addEngineRows(); }
    void rangeThroughTheScreen()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        // With 2 of 3 used, only one slot is left, yet the range below still adds two episodes:
        // the quota is checked only before the range expands.
        s.db().exec(R"(update "包月会员" set "累计借阅数量" = 2 where "会员卡号" = '2001')");
        PinnedClock clock(QDateTime(day, QTime(10, 0)));
        testdb::StrictPrompts prompts;
        TfrmBaoyue w(s.ctx);
        testdb::show(w);
        TfrmBaoyueRent *t = w.TabSheet1;
        enter(t->Edit1, "2001");
        // Prefix S7 with episodes 1 to 2 expands to the copy numbers S7-1 and S7-2, in that order.
        t->Edit6->setText("S7");
        t->Edit11->setText("1");
        t->Edit12->setText("2");
        t->Button2->click();
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(goodsNumbers(t->lines()), (QStringList{"S7-1", "S7-2"}));
        for (QLineEdit *e : {t->Edit6, t->Edit11, t->Edit12})
            QCOMPARE(e->text(), QString());
        // A double-click removes a line.
        t->ListView1->setCurrentLine(0);
        // Emitting lineActivated stands in for a double-click on the current line, which removes
        // it from the list.
        emit t->ListView1->lineActivated(0);
        QCOMPARE(goodsNumbers(t->lines()), QStringList{"S7-2"});
    }

    // Three days late at 0.5 a day: 1.50, from the card (Yes) or in cash (No); the history
    // rows, the balance, the receipt, the tab cleared.
    void lateReturnThroughTheScreen_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("fromCard");
        QTest::addColumn<QString>("balance");
        for (const QString &e : testdb::engines()) {
            // By card the 1.50 overdue fee comes off 2001's balance of 50, leaving 48.5. In cash
            // the balance stays 50.
            QTest::newRow(qPrintable(e + ": card")) << e << true << "48.5";
            QTest::newRow(qPrintable(e + ": cash")) << e << false << "50";
        }
    }
    void lateReturnThroughTheScreen()
    {
        QFETCH(QString, engine);
        QFETCH(bool, fromCard);
        QFETCH(QString, balance);
        Shop s(engine);
        // rentA1 runs under its own clock on 2024-05-10. Here the clock moves to 2024-05-20, 3
        // days after the 05-17 due date, so 3 × 0.50 = 1.50.
        rentA1(s);
        PinnedClock clock(QDateTime(QDate(2024, 5, 20), QTime(16, 20, 0)));
        testdb::StrictPrompts prompts;
        TfrmBaoyue w(s.ctx);
        testdb::show(w);
        w.PageControl1->setCurrentWidget(w.TabSheet2);
        TfrmBaoyueReturn *t = w.TabSheet2;
        // QTRY is used because the focus reaches the return tab's card field only after the event
        // loop handles the tab change.
        QTRY_VERIFY(t->Edit1->hasFocus());
        QCOMPARE(t->Edit13->text(), QStringLiteral("0.00"));

        QTest::keyClick(t->Edit1, Qt::Key_F6);
        QCOMPARE(prompts.texts(), QStringList{"请先输入会员卡号！"});
        prompts.clear();
        enter(t->Edit1, "2001");
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(cells(t->ListView1, 0),
                 (QStringList{"A1", "大话西游", "影碟", "2024-05-10", QString::number(s.a), "2024-05-17", "1.50"}));
        // A listed loan starts ticked. Edit13 totals the overdue fees of the ticked lines, so
        // unticking the only line drops it to 0.00.
        QVERIFY(t->ListView1->isTicked(0));
        QCOMPARE(t->Edit13->text(), QStringLiteral("1.50"));
        t->ListView1->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(t->Edit13->text(), QStringLiteral("0.00"));
        QTest::keyClick(t->Edit1, Qt::Key_F6);
        // F6 with nothing ticked is refused before any fee question is asked.
        QCOMPARE(prompts.texts(), QStringList{"请在要归还的商品编号前选勾！"});
        t->ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);

        prompts.clear();
        // The first answer decides the fee question: Yes takes it from the card, No records cash.
        // The second entry answers the following prompt.
        prompts.answer({fromCard, {}});
        QTest::keyClick(t->Edit1, Qt::Key_F6);
        QCOMPARE(prompts.texts(),
                 (QStringList{"超期租金为：1.50元，是否确定从[卡内扣除]？[卡内扣除]选择YES，收取现金选择NO", "归还成功！"}));
        const auto history = s.db().rows(R"(select * from "会员归还")");
        QCOMPARE(history.size(), 1);
        QCOMPARE(Money::fromVariant(history[0].value("应收租金")), Money::parse("1.5").value());
        QCOMPARE(history[0].value("付款方式").toString(), fromCard ? QStringLiteral("卡内扣除") : QStringLiteral("现金支付"));
        QCOMPARE(history[0].value("归还日期").toDate(), QDate(2024, 5, 20));
        QCOMPARE(s.balance("2001").plainText(), balance);
        QCOMPARE(s.count("会员租赁"), 0);
        // The returned copy's state goes back to 待租 and its loan row is removed, leaving 会员租赁
        // empty.
        QCOMPARE(s.db().scalar(R"(select "状态" from "租赁商品" where "id" = ?)", {s.a}).toString(), QStringLiteral("待租"));
        QCOMPARE(s.log(), (QStringList{"包月租赁", "包月归还"}));
        QCOMPARE(s.receipts.take(),
                 receiptBytes(QStringList{"     岚溪书屋", "\n", "操作类型: 包月归还", "================================",
                                          "商品名            商品号    类型", "大话西游        A1          影碟",
                                          "--------------------------------", "共计数量: 1", "会员卡号: 2001",
                                          "会员姓名: 会员2001", "操作员:   张三", "归还日期: 2024-05-20 16:20:00"}
                              + receiptFooter()));
        QCOMPARE(t->Edit1->text(), QString());
        QCOMPARE(t->ListView1->lineCount(), 0);
        QCOMPARE(t->Edit13->text(), QStringLiteral("0.00"));

        // Pressing the booking key again books nothing.
        prompts.clear();
        // After the return the tab is cleared, so F6 again asks for a card and neither the history
        // nor the balance changes.
        QTest::keyClick(t->Edit1, Qt::Key_F6);
        QCOMPARE(prompts.texts(), QStringList{"请先输入会员卡号！"});
        QCOMPARE(s.count("会员归还"), 1);
        QCOMPARE(s.balance("2001").plainText(), balance);
    }

    // An expired package asks before its loans are listed; No leaves the tab as it was.
    void expiredReturn_data() { testdb::addEngineRows(); }
    void expiredReturn()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        rentA1(s);
        // June 2 is after the package's end of May 31, so the package counts as expired.
        PinnedClock clock(QDateTime(QDate(2024, 6, 2), QTime(9, 0)));
        testdb::StrictPrompts prompts;
        TfrmBaoyue w(s.ctx);
        testdb::show(w);
        // The rent tab refuses an expired package outright and shows no member.
        enter(w.TabSheet1->Edit1, "2001");
        QCOMPARE(prompts.texts(), QStringList{"此包月会员卡已经过期，请重新开户！"});
        QCOMPARE(w.TabSheet1->Edit2->text(), QString());

        TfrmBaoyueReturn *t = w.TabSheet2;
        prompts.clear();
        // On the return tab, No to the expiry question leaves both the member fields and the loan
        // list empty.
        prompts.answerNo();
        enter(t->Edit1, "2001");
        QCOMPARE(prompts.texts(), QStringList{"此会员卡包月已经过期，是否继续归还操作？"});
        QCOMPARE(t->Edit2->text(), QString());
        QCOMPARE(t->ListView1->lineCount(), 0);
        prompts.clear();
        prompts.answerYes();
        enter(t->Edit1, "2001");
        QCOMPARE(t->ListView1->lineCount(), 1);
        // The due date was 05-17 and today is 06-02, which is 16 days overdue at 0.50 a day,
        // giving 8.00.
        QCOMPARE(t->Edit13->text(), QStringLiteral("8.00")); // 16 days
    }

    // The password: renting asks when the flag 会员租赁 is set, returning only by 会员归还.
    void password_data() { testdb::addEngineRows(); }
    void password()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        rentA1(s);
        s.db().exec(R"(update "会员管理" set "密码" = 'pw' where "会员卡号" = '2001')");
        // The password is required for renting but not for returning, so only the rent tab's
        // lookup should open the password dialog.
        s.db().exec(R"(update "会员密码功能" set "会员租赁" = ?, "会员归还" = ?)", {true, false});
        PinnedClock clock(QDateTime(day, QTime(11, 0)));
        testdb::StrictPrompts prompts;
        // ScriptedModals takes over modal dialogs and runs the queued callbacks on them, recording
        // each dialog's title in shown().
        ui::ScriptedModals modals;
        TfrmBaoyue w(s.ctx);
        testdb::show(w);
        modals.then([](QDialog &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("输入密码"));
            d.findChild<QLineEdit *>("Edit1")->setText("pw");
            d.findChild<QPushButton *>("BitBtn1")->click();
        });
        enter(w.TabSheet1->Edit1, "2001");
        // Exactly one password dialog appeared. After the correct password, the lookup went on to
        // warn about the open loan of A1.
        QCOMPARE(modals.shown(), QStringList{"输入密码"});
        QCOMPARE(w.TabSheet1->Edit2->text(), QStringLiteral("会员2001"));
        QCOMPARE(prompts.texts(), QStringList{"该会员还有商品没有归还，已经显示在第二个表格中！"});
        enter(w.TabSheet2->Edit1, "2001");
        // The return lookup opened no second dialog, yet it listed the loan.
        QCOMPARE(modals.shown().size(), 1);
        QCOMPARE(w.TabSheet2->ListView1->lineCount(), 1);
    }

    // F5 and F6 act on their own tabs and bring them forward; F2 goes to the card field of the
    // tab shown; Esc in a tab closes the screen.
    void keys()
    {
        Shop s("sqlite");
        PinnedClock clock(QDateTime(day, QTime(10, 0)));
        testdb::StrictPrompts prompts;
        // A QPointer is used so the test can see the window being deleted after Esc.
        QPointer<TfrmBaoyue> w = new TfrmBaoyue(s.ctx);
        testdb::show(*w);
        // The screen claims F5, F6 and F2 for itself but not F10.
        QVERIFY(w->ownsFunctionKey(Qt::Key_F5) && w->ownsFunctionKey(Qt::Key_F6) && w->ownsFunctionKey(Qt::Key_F2));
        QVERIFY(!w->ownsFunctionKey(Qt::Key_F10));
        enter(w->TabSheet1->Edit1, "2001");
        enter(w->TabSheet1->Edit6, "A1");
        // A listed but unbooked line counts as unsaved work.
        QVERIFY(w->hasUnsavedWork());

        // F6 from the rent tab, the return tab having no card: the return tab comes forward,
        // asks for the card and returns nothing; its card field takes the next scan.
        QTest::keyClick(w->TabSheet1->Edit6, Qt::Key_F6);
        QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet2);
        QCOMPARE(prompts.texts(), QStringList{"请先输入会员卡号！"});
        QTRY_COMPARE(QApplication::focusWidget(), w->TabSheet2->Edit1);
        prompts.clear();
        QTest::keyClicks(QApplication::focusWidget(), "2001");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(prompts.texts(), QStringList{"该会员还没有租借商品！"});
        // Switching tabs and using the return tab leaves the rent tab's unbooked line in place.
        QCOMPARE(w->TabSheet1->lines().size(), 1);

        prompts.clear();
        QTRY_VERIFY(w->TabSheet2->Edit1->hasFocus());
        QTest::keyClick(w->TabSheet2->Edit1, Qt::Key_F6);
        QCOMPARE(prompts.texts(), QStringList{"请先输入会员卡号！"});
        prompts.clear();
        // No to the F5 confirmation brings the rent tab forward but books nothing.
        prompts.answerNo();
        QTest::keyClick(w->TabSheet2->Edit1, Qt::Key_F5);
        QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
        QCOMPARE(prompts.texts(), QStringList{"是否确定借出当前所有商品？"});
        QCOMPARE(s.count("会员租赁"), 0);
        QTest::keyClick(w->TabSheet1->Edit6, Qt::Key_F2);
        QVERIFY(w->TabSheet1->Edit1->hasFocus());

        // Esc in a tab emits counterClosed once. The QPointer turning null then shows the window
        // was deleted.
        QSignalSpy closed(w.data(), &CounterWindow::counterClosed);
        QTest::keyClick(w->TabSheet1->Edit1, Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(!w);
    }

    // The member counters send a package card here.
    void memberCountersSendPackageCards_data() { testdb::addEngineRows(); }
    void memberCountersSendPackageCards()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        PinnedClock clock(QDateTime(day, QTime(10, 0)));
        testdb::StrictPrompts prompts;
        TfrmCusBorrow borrow(s.ctx);
        borrow.show();
        enter(borrow.Edit1, "2001");
        TfrmCusReturn giveBack(s.ctx);
        giveBack.show();
        enter(giveBack.Edit1, "2001");
        // Both the borrow and the return counters refuse the package member with the same redirect
        // message.
        QCOMPARE(prompts.texts(), QStringList(2, "该会员是包月用户，请在|包月租还|里进行操作！"));
        // Neither counter keeps the package member as its current member.
        QVERIFY(!borrow.member() && !giveBack.member());
    }

    // The list: empty on show, all, the expired ones, cancelling with loans out (asked and
    // counted), removing the expired ones with and without the right.
    void packageList_data() { testdb::addEngineRows(); }
    void packageList()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        rentA1(s);
        // Member 3001's package ended 2024-05-01, before the pinned day, so it is the only expired
        // package. It has a zero quota, four counted loans and isUse false.
        addMember(s.db(), "3001", "10");
        s.db().exec(R"(insert into "包月会员" ("会员卡号", "包月类型", "包月金额", "起始日期", "截止日期", "付款方式", "isUse",
                       "允许借阅数量", "累计借阅数量", "操作员") values ('3001', '包年', 300, ?, ?, '现金支付', ?, 0, 4, 'x'))",
                    {QDate(2023, 5, 1), QDate(2024, 5, 1), false});
        PinnedClock clock(QDateTime(day, QTime(10, 0)));
        testdb::StrictPrompts prompts;
        TfrmBaoyueman w(s.ctx);
        testdb::show(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("包月会员管理"));
        // The grid starts empty and fills only when a list command is pressed.
        QVERIFY(w.DBGrid1->isEmpty());
        // Reads column 0 of every grid row, which holds the card numbers.
        const auto cards = [&] {
            QStringList out;
            for (int r = 0; r < w.DBGrid1->model()->rowCount(); ++r)
                out << w.DBGrid1->model()->index(r, 0).data().toString();
            return out;
        };
        w.BitBtn2->click();
        QCOMPARE(cards(), (QStringList{"2001", "3001"}));
        // Column 10 is captioned 是否限制.
        QCOMPARE(w.DBGrid1->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("是否限制"));
        w.BitBtn3->click();
        QCOMPARE(cards(), QStringList{"3001"});

        // Without the right neither command runs.
        s.session.删除包月会员 = false;
        w.BitBtn7->click();
        // The full list is reloaded so row 0 is 2001, the member with a loan out, before
        // cancelling.
        w.BitBtn2->click();
        w.DBGrid1->setCurrentRow(0);
        w.BitBtn6->click();
        QCOMPARE(prompts.texts(), QStringList(2, "您没有取消包月会员记录的权限！"));
        QCOMPARE(s.count("包月会员"), 2);

        s.session.删除包月会员 = true;
        prompts.clear();
        // The loan warning is answered Yes and the final confirmation No, so the package stays.
        prompts.answerYes();
        prompts.answerNo();
        w.BitBtn6->click(); // 2001, one loan out
        // The warning counts 2001's open loans (one, from rentA1) before asking to cancel.
        QCOMPARE(prompts.texts(), (QStringList{"该包月会员还有1件商品没有归还，取消包月后须在[会员归还]里归还。是否继续？",
                                               "是否确定取消当前包月用户？"}));
        QCOMPARE(s.count("包月会员"), 2);
        prompts.clear();
        prompts.answerYes();
        prompts.answerYes();
        // Both questions answered Yes: the package of 2001 is cancelled and the grid keeps only
        // 3001.
        w.BitBtn6->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("取消包月成功！"));
        QCOMPARE(cards(), QStringList{"3001"});

        prompts.clear();
        prompts.answerYes();
        // Removing the expired packages deletes 3001 after one confirmation, leaving the grid
        // empty.
        w.BitBtn7->click();
        QCOMPARE(prompts.texts(), QStringList{"是否确定删除到期用户？"});
        QCOMPARE(cards(), QStringList());
        QCOMPARE(s.log(), (QStringList{"包月租赁", "取消包月", "删除到期包月"}));
    }

    // The main window's entries: the management list shows all; "包月开户查询" and
    // "今日包月开户盘点" list without the commands that change packages.
    void listEntries()
    {
        Shop s("sqlite");
        // 2001's package now starts on the pinned day and 3001's on the day before. Only 2001
        // counts for today's opening inventory.
        s.db().exec(R"(update "包月会员" set "起始日期" = ? where "会员卡号" = '2001')", {day});
        addMember(s.db(), "3001", "10");
        s.db().exec(R"(insert into "包月会员" ("会员卡号", "起始日期", "截止日期") values ('3001', ?, ?))",
                    {day.addDays(-1), day.addDays(30)});
        PinnedClock clock(QDateTime(day, QTime(10, 0)));
        QWidget main;
        // The host does nothing. The two query entries arrive as modal dialogs handled by
        // ScriptedModals, while the management list is found afterwards as a child of main.
        struct Host : ui::CounterHost {
            void showCounter(const QString &, const std::function<QWidget *()> &, bool) override {}
            void closeCounters() override {}
        } host;
        ui::CommandRegistry commands(s.ctx, &main, host);
        RentalCommands::addTo(commands);
        ui::ScriptedModals modals;
        QStringList shown;
        modals.then([&](QDialog &d) {
            auto *w = qobject_cast<TfrmBaoyueman *>(&d);
            QVERIFY(w);
            // Each shown list is recorded as its row count plus "+" or "-" depending on whether
            // the commands that change packages are enabled.
            shown << QString::number(w->DBGrid1->model()->rowCount()) + (w->BitBtn1->isEnabled() ? "+" : "-");
        });
        QVERIFY(commands.run("包月开户查询"));
        QVERIFY(commands.run("今日包月开户盘点"));
        QVERIFY(commands.run("包月会员管理"));
        for (auto *w : main.findChildren<TfrmBaoyueman *>()) {
            QVERIFY(w->isVisible());
            shown << QString::number(w->DBGrid1->model()->rowCount())
                         + (w->BitBtn1->isEnabled() && w->BitBtn6->isEnabled() && w->BitBtn7->isEnabled() ? "+" : "-");
            w->close();
        }
        // The query lists both packages without commands, today's inventory only 2001 without
        // commands, and the management list both packages with all three commands enabled.
        QCOMPARE(shown, (QStringList{"2-", "1-", "2+"}));
    }
};

// QTEST_MAIN is used because the tests create and show widgets, which need a full application
// object.
QTEST_MAIN(TestPackageWindows)
#include "tst_packagewindows.moc"
