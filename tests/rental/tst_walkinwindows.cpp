// The walk-in rental and return windows driven offscreen with a pinned clock and rest days:
// rentals in each deposit mode and their return with rows, deposits, refunds and receipts on
// both engines; the refusals, questions and list commands; the confirmation's close box; the
// deposit and rent windows with their right; scanning at the counters inside the main window.

#include "CounterTestKit.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "WalkInShop.h"
#include "core/Clock.h"
#include "counter/CounterList.h"
#include "devices/Receipt.h"
#include "goods/TfrmSelBorrow.h"
#include "rental/TfrmEditZujin.h"
#include "rental/TfrmLingBorrow.h"
#include "rental/TfrmLingBorrowConfirm.h"
#include "rental/TfrmLingReturn.h"
#include "rental/TfrmLingReturnCon.h"
#include "rental/Tfrmchangeyj.h"
#include "shell/TfrmMain.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "Namespaces.h"

using namespace countershop;
using namespace walkinshop;
using testdb::TestShop;
using testdb::cells;
using testdb::enter;
using testdb::receiptBytes;
using testdb::receiptFooter;

namespace {

// The rentals below are booked on rentDay. The return windows run with the clock pinned on
// returnDay.
const QDate rentDay(2024, 5, 10);
const QDate returnDay(2024, 5, 15);

// A shop with the walk-in terms and copies A1 大话西游 (影碟, 30, DHXY), B1 红楼梦 (图书, 40, HLM),
// C1 水浒传 (影碟, 20) and the series S9-1..S9-3 (影碟, 10); rest day 05-11; walk-in rent per
// day; receipts of both operations go to a file.
struct Counter {
    // TestShop creates the schema. The codes DHXY and HLM let a copy be added by code, and the
    // test types "hlm" in lowercase.
    explicit Counter(const QString &engine) : shop(engine)
    {
        shop.create();
        fillGoodsTypes(db());
        a = addCopy(db(), "A1", "大话西游", "影碟", "30", "DHXY");
        b = addCopy(db(), "B1", "红楼梦", "图书", "40", "HLM");
        c = addCopy(db(), "C1", "水浒传", "影碟", "20");
        for (int e = 1; e <= 3; ++e)
            addCopy(db(), QStringLiteral("S9-%1").arg(e), QStringLiteral("剧%1").arg(e), "影碟", "10");
        addRestDay(db(), QDate(2024, 5, 11));
        // The two radio settings choose the walk-in rent mode. Setting 1 is once mode and setting
        // 2 is per-day mode, as returnThroughTheWindow shows when it flips them.
        shop.dm.initIni().setRadioChecked(1, false);
        shop.dm.initIni().setRadioChecked(2, true);
        session.operatorName = "张三";
        // This right is needed to change a line's deposit (F8) or rent (F10). The refusal tests
        // clear it to get the permission refusals.
        session.允许免单 = true;
    }
    Db &db() { return shop.db(); }
    int count(const char *table) { return shop.count(QString::fromUtf8(table)); }

    TestShop shop;
    OperatorSession session;
    // Every window under test is built from this context, which ties the shop's data module to the
    // operator session.
    AppContext ctx{shop.dm, session};
    // Receipts of rentals and of returns are written to a file. printed() then reads back the
    // bytes for exact comparison.
    testdb::ReceiptFile receipts{shop, session, {ReceiptOperation::顾客零租, ReceiptOperation::零租归还}};
    int a = 0, b = 0, c = 0;
};

// Confirms the rental with the amount paid; `shown` gets 押金总额|顾客支付|找赎金额|操作方式.
ui::ScriptedModals::Step confirmRental(const QString &paid, QString *shown = nullptr)
{
    // The four fields are read after the amount paid is set. In the by-price row the change
    // therefore already shows 100 − 70 = 30.
    return [paid, shown](QDialog &d) {
        auto *c = qobject_cast<TfrmLingBorrowConfirm *>(&d);
        QVERIFY(c);
        QCOMPARE(c->windowTitle(), QStringLiteral("零租确定"));
        c->Edit2->setText(paid);
        if (shown)
            *shown = c->Edit1->text() + "|" + c->Edit2->text() + "|" + c->Edit3->text() + "|" + c->Edit4->text();
        // F3 in the amount-paid field accepts the confirmation, and the booking then goes on.
        QTest::keyClick(c->Edit2, Qt::Key_F3);
    };
}

// Confirms the return; `shown` gets 退还押金|租金总额|应退金额|操作方式.
ui::ScriptedModals::Step confirmReturn(QString *shown = nullptr)
{
    // BitBtn1 accepts the return confirmation. The fields are read first, so a test sees the
    // refund before booking.
    return [shown](QDialog &d) {
        auto *c = qobject_cast<TfrmLingReturnCon *>(&d);
        QVERIFY(c);
        if (shown)
            *shown = c->Edit1->text() + "|" + c->Edit2->text() + "|" + c->Edit3->text() + "|" + c->Edit4->text();
        c->BitBtn1->click();
    };
}

ui::ScriptedModals::Step closeBox()
{
    // Closing through the close box presses no button. The tests expect this to cancel the
    // booking.
    return [](QDialog &d) { d.close(); };
}

} // namespace

class TestWalkInWindows : public QObject {
    Q_OBJECT

private slots:
    void rentalEachMode_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("lineCells"); // 证件|押金 shown for A1 and B1
        QTest::addColumn<QStringList>("stored");    // 押金 stored for A1 and B1
        QTest::addColumn<QString>("document");
        for (const QString &e : testdb::engines()) {
            // The lambda prefixes each row name with the engine and puts the engine in the first
            // column.
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(e + ": " + name)) << e; };
            // By price: the deposit is 30 + 40 = 70, the customer pays 100 and gets 30 back. Each
            // line shows its own price as its deposit.
            row("by price") << 0 << "100" << "70|100|30|商品零租" << QStringList{"无|30", "无|40"} << QStringList{"30", "40"}
                            << "无";
            // Typed total: the lines show a deposit of 0, and the typed 55 is stored split over
            // the two loans as 27.5 each.
            row("typed total") << 1 << "100" << "55|100|45|商品零租" << QStringList{"无|0", "无|0"}
                               << QStringList{"27.5", "27.5"} << "无";
            // Document mode: the document replaces every amount and is stored on each loan and on
            // the deposit record.
            row("document") << 2 << "0" << "0|0|0|商品零租" << QStringList{"军官证|0", "军官证|0"} << QStringList{"0", "0"}
                            << "军官证";
        }
    }
    void rentalEachMode()
    {
        QFETCH(QString, engine);
        QFETCH(int, mode);
        QFETCH(QString, paid);
        QFETCH(QString, shown);
        QFETCH(QStringList, lineCells);
        QFETCH(QStringList, stored);
        QFETCH(QString, document);
        Counter c(engine);
        PinnedClock clock(QDateTime(rentDay, QTime(10, 0, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmLingBorrow w(c.ctx);
        testdb::show(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("商品零租"));
        QCOMPARE(w.findChild<QLabel *>("Label1")->text(), QStringLiteral("【商品零租】"));
        QCOMPARE(w.Edit1->text(), QStringLiteral("未填"));
        QVERIFY(w.RadioButton1->isChecked());
        QVERIFY(!w.Edit10->isEnabled());
        QVERIFY(!w.ComboBox1->isEnabled());
        QCOMPARE(w.Edit11->text(), QStringLiteral("0"));
        // The number field has the focus when the window opens, so a scan goes straight in.
        QCOMPARE(QApplication::focusWidget(), w.Edit6);

        if (mode == 1) {
            w.RadioButton2->click();
            QVERIFY(w.Edit10->isEnabled());
            QCOMPARE(QApplication::focusWidget(), w.Edit10);
            // The keystrokes replace the shown "0", and the total field follows the typed amount.
            QTest::keyClicks(w.Edit10, "55"); // replaces the "0"
            QCOMPARE(w.Edit11->text(), QStringLiteral("55"));
        } else if (mode == 2) {
            w.RadioButton3->click();
            QVERIFY(w.ComboBox1->isEnabled());
            QVERIFY(!w.Edit10->isEnabled());
            // In document mode a number entered before any document is chosen is refused, and no
            // line is added.
            enter(w.Edit6, "A1");
            QCOMPARE(prompts.texts(), QStringList{"请选择证件！"});
            QCOMPARE(w.lines().size(), 0);
            prompts.clear();
            w.ComboBox1->setCurrentText("军官证");
        }
        // The lowercase code "hlm" finds B1 and the lowercase number "a1" finds A1. Row 0 is still
        // A1, although B1 was entered first.
        enter(w.Edit7, "hlm");
        enter(w.Edit6, "a1");
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(cells(w.ListView1, 0).mid(0, 3), (QStringList{"A1", "大话西游", "2.00"}));
        QCOMPARE(cells(w.ListView1, 1).mid(0, 3), (QStringList{"B1", "红楼梦", "2.00"}));
        // The hidden column 4 carries the copy id.
        QCOMPARE(cells(w.ListView1, 0).at(4), QString::number(c.a));
        QVERIFY(w.ListView1->isColumnHidden(4));
        QCOMPARE(QStringList({cells(w.ListView1, 0).at(3) + "|" + cells(w.ListView1, 0).at(5),
                              cells(w.ListView1, 1).at(3) + "|" + cells(w.ListView1, 1).at(5)}),
                 lineCells);
        QCOMPARE(w.Edit15->text(), QStringLiteral("2"));
        // The number stays selected after it is added, so the next scan overwrites it.
        QCOMPARE(w.Edit6->selectedText(), QStringLiteral("a1"));

        // The customer name is stored trimmed, as loans[0] shows below.
        w.Edit1->setText(" 王五 ");
        QString got;
        modals.then(confirmRental(paid, &got));
        // F5 opens the confirmation that the queued confirmRental step answers. After it the
        // rental is booked and printed.
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(got, shown);

        const auto loans = rowsOf(c.db(), "顾客零租", R"("商品编号")");
        QCOMPARE(loans.size(), 2);
        QCOMPARE(loans[0].value("顾客姓名").toString(), QStringLiteral("王五"));
        QCOMPARE(QStringList({Money::fromVariant(loans[0].value("押金")).plainText(),
                              Money::fromVariant(loans[1].value("押金")).plainText()}),
                 stored);
        QCOMPARE(loans[1].value("证件").toString(), document);
        // The first rental in a fresh shop takes ticket 1, which is shared by both loans and the
        // deposit record.
        QCOMPARE(loans[1].value("随机号").toInt(), 1);
        const auto deposits = rowsOf(c.db(), "零租押金", R"("随机号")");
        QCOMPARE(deposits.size(), 1);
        // The deposit record keeps the total shown in the confirmation, which is 70, 55 or 0
        // depending on the row.
        QCOMPARE(Money::fromVariant(deposits[0].value("押金总额")).plainText(), shown.section('|', 0, 0));
        QCOMPARE(deposits[0].value("证件名称").toString(), document);
        QCOMPARE(c.db().scalar(R"(select count(*) from "租赁商品" where "状态" = '租出')").toInt(), 2);
        QCOMPARE(c.db().scalar(R"(select "操作内容" from "考勤日志")").toString(), QStringLiteral("商品零租"));

        // The receipt starts with the printer's initialise command.
        QCOMPARE(c.receipts.printed(),
                 devices::Receipt::initialiseCommand() + "\r\n"
                     + receiptBytes(QStringList{"     岚溪书屋", "\n", "操作类型: 商品零租", "================================",
                                                "编号          名称        日租金", "A1            大话西游      2.00",
                                                "B1            红楼梦        2.00", "--------------------------------",
                                                "共计数量: 2", "押金总额: " + shown.section('|', 0, 0),
                                                "顾客支付: " + shown.section('|', 1, 1),
                                                "找赎金额: " + shown.section('|', 2, 2), "操作类型: 商品零租",
                                                "操作员:   张三", "租赁日期: 2024-05-10 10:00:00"}
                                    + receiptFooter()));

        // Cleared for the next customer.
        QCOMPARE(w.Edit1->text(), QStringLiteral("未填"));
        // After booking, the list, the deposit choice, the typed total and the document choice all
        // return to their initial state.
        QCOMPARE(w.ListView1->lineCount(), 0);
        QVERIFY(w.RadioButton1->isChecked());
        QCOMPARE(w.Edit10->text(), QStringLiteral("0"));
        QCOMPARE(w.ComboBox1->currentIndex(), -1);
        QCOMPARE(w.Edit11->text(), QStringLiteral("0"));
    }

    // Two rentals in a row take consecutive tickets; only the first receipt initialises.
    void twoRentalsInARow()
    {
        Counter c("sqlite");
        PinnedClock clock(QDateTime(rentDay, QTime(10, 0, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmLingBorrow w(c.ctx);
        testdb::show(w);
        for (const char *number : {"A1", "B1"}) {
            // The receipt file is cleared before each rental, so each check looks only at that
            // rental's bytes.
            c.receipts.clear();
            enter(w.Edit6, number);
            modals.then(confirmRental("50"));
            QTest::keyClick(w.Edit6, Qt::Key_F5);
            // Only the first receipt printed by this window starts with the initialise command.
            QCOMPARE(c.receipts.printed().startsWith(devices::Receipt::initialiseCommand()), QByteArray(number) == "A1");
        }
        QCOMPARE(prompts.texts(), QStringList());
        const auto deposits = rowsOf(c.db(), "零租押金", R"("随机号")");
        QCOMPARE(deposits.size(), 2);
        QCOMPARE(deposits[0].value("随机号").toInt(), 1);
        QCOMPARE(deposits[1].value("随机号").toInt(), 2);
        // The second rental's loan carries ticket 2, matching the second deposit record.
        QCOMPARE(c.db().scalar(R"(select "随机号" from "顾客零租" where "商品编号" = 'B1')").toInt(), 2);
    }

    // Refusals, questions and list commands of the rental window; nothing is booked by them.
    void rentalRefusals()
    {
        Counter c("sqlite");
        PinnedClock clock(QDateTime(rentDay, QTime(10, 0, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmLingBorrow w(c.ctx);
        testdb::show(w);

        // An unknown number is refused and left selected in the field.
        enter(w.Edit6, "ZZ");
        QCOMPARE(prompts.texts(), QStringList{"没有找到该商品！请检查商品编号输入是否正确！"});
        QCOMPARE(w.Edit6->selectedText(), QStringLiteral("ZZ"));
        prompts.clear();
        // F5 with no lines is refused with the same prompt as a blank customer.
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"请先输入要零租的商品编号或顾客姓名！"});

        // Several copies match: the choice window lists those still to rent; "关闭" adds none.
        prompts.clear();
        // With B1 out, the choice window offers only copies still to rent.
        c.db().exec(R"(update "租赁商品" set "状态" = '租出' where "商品编号" = 'B1')");
        QList<int> listed;
        // The two steps answer the next two choice windows in order. The first closes with 关闭 and
        // the second picks C1 by its id.
        modals.then([&](QDialog &d) {
            auto *sel = qobject_cast<TfrmSelBorrow *>(&d);
            QVERIFY(sel);
            listed << sel->DBGrid1->model()->rowCount();
            sel->BitBtn2->click();
        });
        modals.then([&](QDialog &d) {
            auto *sel = qobject_cast<TfrmSelBorrow *>(&d);
            QVERIFY(sel);
            sel->DBGrid1->locate(QStringLiteral("id"), c.c);
            sel->BitBtn1->click();
        });
        // The first "1" ends in 关闭 and adds nothing. The second "1" adds the copy picked in the
        // choice window.
        enter(w.Edit6, "1");
        QCOMPARE(w.lines().size(), 0);
        enter(w.Edit6, "1");
        QCOMPARE(listed, QList<int>{3}); // A1, C1, S9-1
        QCOMPARE(goodsNumbers(w.lines()), QStringList{"C1"});
        c.db().exec(R"(update "租赁商品" set "状态" = '待租' where "商品编号" = 'B1')");
        // F6 removes C1 again, so the series below starts from an empty list.
        w.ListView1->setCurrentLine(0);
        QTest::keyClick(w.ListView1, Qt::Key_F6);
        QCOMPARE(prompts.texts(), QStringList());

        // A series with an episode out: the episodes before it stay.
        prompts.clear();
        // With S9-2 out, the series 1..3 adds S9-1 and stops at the refused episode, so S9-3 is
        // never reached.
        c.db().exec(R"(update "租赁商品" set "状态" = '租出' where "商品编号" = 'S9-2')");
        w.Edit6->setText("S9");
        w.Edit8->setText("1");
        w.Edit9->setText("3");
        w.SpeedButton4->click();
        QCOMPARE(prompts.texts(), QStringList{"没有找到该商品！请检查商品编号输入是否正确！"});
        QCOMPARE(goodsNumbers(w.lines()), QStringList{"S9-1"});
        // The deposit total is S9-1's price alone, 10.
        QCOMPARE(w.Edit11->text(), QStringLiteral("10"));
        c.db().exec(R"(update "租赁商品" set "状态" = '待租' where "商品编号" = 'S9-2')");
        prompts.clear();
        // The retry adds S9-2 and S9-3 without listing S9-1 a second time. On success it clears
        // the number and the lower bound.
        w.SpeedButton4->click();
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(goodsNumbers(w.lines()), (QStringList{"S9-1", "S9-2", "S9-3"}));
        QCOMPARE(w.Edit6->text(), QString());
        QCOMPARE(w.Edit8->text(), QString());

        // F6 and a double-click remove the selected line.
        w.ListView1->setCurrentLine(1);
        QTest::keyClick(w.ListView1, Qt::Key_F6);
        QCOMPARE(goodsNumbers(w.lines()), (QStringList{"S9-1", "S9-3"}));
        // Activating a line (a double-click) removes it just as F6 does. That leaves S9-3, with a
        // deposit of 10 and one line.
        emit w.ListView1->lineActivated(0);
        QCOMPARE(goodsNumbers(w.lines()), QStringList{"S9-3"});
        QCOMPARE(w.Edit11->text(), QStringLiteral("10"));
        QCOMPARE(w.Edit15->text(), QStringLiteral("1"));

        // "修改押金": the empty amount, then 12.
        w.ListView1->setCurrentLine(0);
        // An empty amount is refused with a prompt and the dialog stays open. The second click
        // then accepts 12 for the selected line.
        modals.then([](QDialog &d) {
            auto *y = qobject_cast<Tfrmchangeyj *>(&d);
            QVERIFY(y);
            y->Edit1->clear();
            y->BitBtn1->click();
            y->Edit1->setText("12");
            y->BitBtn1->click();
        });
        QTest::keyClick(w.ListView1, Qt::Key_F8);
        // The window titled 修改押金 was shown, and the refusal came as a prompt with the 提示 caption.
        QCOMPARE(modals.shown().last(), QStringLiteral("修改押金"));
        QCOMPARE(prompts.asked().last().caption, QStringLiteral("提示"));
        QCOMPARE(prompts.texts(), QStringList{"请输入押金！"});
        QCOMPARE(cells(w.ListView1, 0).at(5), QStringLiteral("12"));
        QCOMPARE(w.Edit11->text(), QStringLiteral("12"));
        prompts.clear();
        // Without the right, F8 is refused before any dialog opens.
        c.session.允许免单 = false;
        QTest::keyClick(w.ListView1, Qt::Key_F8);
        QCOMPARE(prompts.texts(), QStringList{"您没有更改押金的权限！"});

        // A blank customer.
        prompts.clear();
        // A customer made only of spaces gets the same refusal as an empty list.
        w.Edit1->setText("  ");
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"请先输入要零租的商品编号或顾客姓名！"});

        // Typed total: empty, then 0 with Yes (back to the amount), then not a number.
        w.Edit1->setText("王五");
        w.RadioButton2->click();
        // An empty typed total is refused and the focus goes back to its field.
        w.Edit10->clear();
        prompts.clear();
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"总押金不能为空！"});
        QCOMPARE(QApplication::focusWidget(), w.Edit10);
        w.Edit10->setText("0");
        prompts.clear();
        // Answering Yes to the zero-deposit question stops the booking and puts the focus back in
        // the amount field.
        prompts.answerYes();
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"您还没有输入押金总额，是否需要输入押金？"});
        QCOMPARE(QApplication::focusWidget(), w.Edit10);
        w.Edit10->setText("abc");
        prompts.clear();
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        // A total that is not a number is refused with the entered text quoted.
        QCOMPARE(prompts.texts(), QStringList{"'abc'不是有效的数值！"});

        // The confirmation's close box cancels.
        w.RadioButton1->click();
        modals.then(closeBox());
        prompts.clear();
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(modals.shown().last(), QStringLiteral("零租确定"));
        QCOMPARE(c.count("顾客零租"), 0);
        QCOMPARE(c.count("零租押金"), 0);
        QCOMPARE(c.receipts.printed(), QByteArray());
        QCOMPARE(w.lines().size(), 1);

        // Typed 0 and No: the rental goes on with a deposit of 0.
        w.RadioButton2->click();
        // Answering No to the zero-deposit question lets the rental go on, and its deposit record
        // stores 0.
        QTest::keyClicks(w.Edit10, "0");
        prompts.answerNo();
        modals.then(confirmRental("0"));
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"您还没有输入押金总额，是否需要输入押金？"});
        QCOMPARE(c.count("顾客零租"), 1);
        QCOMPARE(Money::fromVariant(c.db().scalar(R"(select "押金总额" from "零租押金")")), Money());
    }

    // The return: the whole rental listed from one copy's number, one copy unticked, its rent
    // changed, the deposit settled; then a document rental by customer name.
    void returnThroughTheWindow_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("once");
        // Rent of A1, B1, C1: five days less the rest day, one day over the period of 3.
        QTest::addColumn<QStringList>("rents");
        for (const QString &e : testdb::engines()) {
            // Per day A1 and C1 cost 2 × 3 + 1 = 7 and B1 costs 2 × 3 + 4 = 10. Once mode gives 2
            // + 1 = 3 and 2 + 4 = 6.
            QTest::newRow(qPrintable(e + ": per day")) << e << false << QStringList{"7", "10", "7"};
            QTest::newRow(qPrintable(e + ": once")) << e << true << QStringList{"3", "6", "3"};
        }
    }
    void returnThroughTheWindow()
    {
        QFETCH(QString, engine);
        QFETCH(bool, once);
        QFETCH(QStringList, rents);
        Counter c(engine);
        // The ini settings chosen here decide the rent mode of the return window built below.
        c.shop.dm.initIni().setRadioChecked(1, once);
        c.shop.dm.initIni().setRadioChecked(2, !once);
        {
            PinnedClock clock(QDateTime(rentDay, QTime(9, 0)));
            rental::WalkInRental rental(c.db());
            rental::WalkInBasket first, second;
            first.insert(rental.lineFor(c.a, rental::AddWay::ByNumber, {}, first));
            first.insert(rental.lineFor(c.b, rental::AddWay::ByNumber, {}, first));
            rental.book("王五", {}, first, "张三");
            const rental::WalkInDeposit card{rental::DepositMode::Document, "0", "学生证"};
            second.insert(rental.lineFor(c.c, rental::AddWay::ByNumber, card, second));
            rental.book("李四", card, second, "张三");
        }
        PinnedClock clock(QDateTime(returnDay, QTime(16, 20, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmLingReturn w(c.ctx);
        testdb::show(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("零租归还"));
        // Whole-rental mode is the default, so a single number lists its whole rental.
        QVERIFY(w.RadioButton2->isChecked());
        QCOMPARE(QApplication::focusWidget(), w.Edit6);

        // Per day A1 2 × 3 + 1 = 7, B1 2 × 3 + 4 = 10; once A1 2 + 1 = 3, B1 2 + 4 = 6.
        enter(w.Edit6, "B1");
        QCOMPARE(prompts.texts(), QStringList());
        // The cells are the number, title, daily rent, rental date, period, days charged (five
        // less the rest day), rent due, customer, hidden copy id and deposit.
        QCOMPARE(cells(w.ListView1, 0), (QStringList{"A1", "大话西游", "2.00", "2024-05-10", "3", "4", rents[0] + ".00", "王五",
                                                     QString::number(c.a), "30"}));
        QCOMPARE(cells(w.ListView1, 1).mid(5, 2), (QStringList{"4", rents[1] + ".00"}));
        QVERIFY(w.ListView1->isColumnHidden(8));
        QVERIFY(w.ListView1->isTicked(0) && w.ListView1->isTicked(1));
        const QString both = QString::number(rents[0].toInt() + rents[1].toInt());
        // Both totals start as A1 + B1, for example 7 + 10 = 17 per day. The deposit is 30 + 40 =
        // 70.
        QCOMPARE(w.Edit11->text(), both);
        QCOMPARE(w.Edit9->text(), both);
        QCOMPARE(w.Edit10->text(), QStringLiteral("70"));

        // Unticking B1 takes its rent and deposit out of the totals. F9 then unticks every line
        // and F8 ticks them all again.
        w.ListView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(w.Edit9->text(), rents[0]);
        QCOMPARE(w.Edit10->text(), QStringLiteral("30"));
        QTest::keyClick(w.ListView1, Qt::Key_F9);
        QCOMPARE(w.Edit9->text(), QStringLiteral("0"));
        QTest::keyClick(w.ListView1, Qt::Key_F8);
        QCOMPARE(w.Edit9->text(), both);
        w.ListView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);

        // F10: the rent of A1 becomes 4; the overdue field stays hidden.
        w.ListView1->setCurrentLine(0);
        // The edit dialog opens with A1's current rent, and the overdue field stays hidden. The
        // rent is replaced by 4.
        modals.then([&](QDialog &d) {
            auto *z = qobject_cast<TfrmEditZujin *>(&d);
            QVERIFY(z);
            QCOMPARE(z->Edit1->text(), rents[0] + ".00");
            QVERIFY(z->Edit2->isHidden());
            z->Edit1->setText("4");
            z->BitBtn1->click();
        });
        QTest::keyClick(w.ListView1, Qt::Key_F10);
        QCOMPARE(cells(w.ListView1, 0).at(6), QStringLiteral("4.00"));
        QCOMPARE(w.Edit9->text(), QStringLiteral("4"));

        QString shown;
        modals.then(confirmReturn(&shown));
        QTest::keyClick(w.ListView1, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList());
        // The confirmation shows deposit 30, rent 4 and a refund of 30 − 4 = 26.
        QCOMPARE(shown, QStringLiteral("30|4|26|零租归还"));
        const auto history = rowsOf(c.db(), "零租归还", R"("商品编号")");
        QCOMPARE(history.size(), 1);
        QCOMPARE(history[0].value("商品编号").toString(), QStringLiteral("A1"));
        QCOMPARE(history[0].value("租借天数").toInt(), 4);
        QCOMPARE(Money::fromVariant(history[0].value("应收租金")).plainText(), QStringLiteral("4"));
        QCOMPARE(Money::fromVariant(history[0].value("退还押金")).plainText(), QStringLiteral("30"));
        QCOMPARE(Money::fromVariant(c.db().scalar(R"(select "退押金额" from "退押金")")).plainText(), QStringLiteral("30"));
        QCOMPARE(c.db().scalar(R"(select "状态" from "租赁商品" where "id" = ?)", {c.a}).toString(), QStringLiteral("待租"));
        // B1 was unticked, so it stays out. Both deposit records remain: ticket 1 still has B1
        // out.
        QCOMPARE(c.db().scalar(R"(select "状态" from "租赁商品" where "id" = ?)", {c.b}).toString(), QStringLiteral("租出"));
        QCOMPARE(c.count("零租押金"), 2);
        // The unticked B1 is still printed with its rent, but the total is the edited 4 alone.
        QCOMPARE(c.receipts.printed(), receiptBytes(QStringList{"     岚溪书屋", "\n", "操作类型: 零租归还",
                                                       "================================", "商品名            租出日期  租金",
                                                       "大话西游        2024-05-10  4.00", "红楼梦          2024-05-10  " + rents[1] + ".00",
                                                       "--------------------------------", "租金总额: 4", "操作员:   张三",
                                                       "归还日期: 2024-05-15 16:20:00"}
                                           + receiptFooter()));
        QCOMPARE(w.ListView1->lineCount(), 0);
        QCOMPARE(w.Edit9->text(), QStringLiteral("0"));

        // Only the copy typed.
        w.RadioButton1->click();
        enter(w.Edit6, "B1");
        QCOMPARE(goodsNumbers(w.lines()), QStringList{"B1"});

        // By customer: the document rental comes back whole and its record goes.
        enter(w.Edit1, "李四");
        QCOMPARE(goodsNumbers(w.lines()), QStringList{"C1"});
        modals.then(confirmReturn(&shown));
        QTest::keyClick(w.Edit1, Qt::Key_F5);
        // A document rental has no deposit, so the amount to refund is negative by the rent owed,
        // for example 0 − 7 = −7.
        QCOMPARE(shown, "0|" + rents[2] + "|-" + rents[2] + "|零租归还");
        QCOMPARE(c.db().scalar(R"(select count(*) from "零租押金" where "随机号" = 2)").toInt(), 0);
        QCOMPARE(c.count("零租押金"), 1);
        // After booking, the window returns to whole-rental mode.
        QVERIFY(w.RadioButton2->isChecked());
    }

    // A scanner at the walk-in return: copies of two rentals scanned one after the other (each
    // code and one Enter into whatever has the focus) are listed together. With
    // "显示同次租赁商品" each brings its whole rental, ticked; a scan of a copy that only came along
    // with another starts picking: the ticked lines are then the copies scanned.
    void returnByScanning_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("sameRental");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": same rental")) << e << true;
            QTest::newRow(qPrintable(e + ": copy only")) << e << false;
        }
    }
    void returnByScanning()
    {
        QFETCH(QString, engine);
        QFETCH(bool, sameRental);
        Counter c(engine);
        {
            PinnedClock clock(QDateTime(rentDay, QTime(9, 0)));
            rental::WalkInRental rental(c.db());
            rental::WalkInBasket first, second;
            // S9-1's id is looked up by number because Counter keeps no id for the series copies.
            const int s1 = c.db().scalar(R"(select "id" from "租赁商品" where "商品编号" = 'S9-1')").toInt();
            for (const int copy : {c.a, c.b, s1})
                first.insert(rental.lineFor(copy, rental::AddWay::ByNumber, {}, first));
            // 王五's A1, B1 and S9-1 share ticket 1. 李四's C1 is a separate rental, deposited at its
            // price of 20.
            rental.book("王五", {}, first, "张三");
            second.insert(rental.lineFor(c.c, rental::AddWay::ByNumber, {}, second));
            rental.book("李四", {}, second, "张三");
        }
        PinnedClock clock(QDateTime(returnDay, QTime(16, 20, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmLingReturn w(c.ctx);
        testdb::show(w);
        // QTRY waits until the window has actually taken the focus, so the scans land in the
        // number field.
        QTRY_COMPARE(QApplication::focusWidget(), w.Edit6);
        (sameRental ? w.RadioButton2 : w.RadioButton1)->click();
        w.Edit6->setFocus();
        // Rents by day: 影碟 2 × 3 + 1 = 7, 图书 B1 2 × 3 + 4 = 10; deposits are the prices.
        testdb::scan("A1");
        testdb::scan("C1");
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(w.Edit6->selectedText(), QStringLiteral("C1"));
        if (sameRental) {
            QCOMPARE(goodsNumbers(w.lines()), (QStringList{"A1", "B1", "C1", "S9-1"}));
            QCOMPARE(testdb::tickedNumbers(w.ListView1), (QStringList{"A1", "B1", "C1", "S9-1"}));
            // All four lines are ticked, giving 7 + 10 + 7 + 7 = 31.
            QCOMPARE(w.Edit9->text(), QStringLiteral("31"));
            // B1 only came along with A1, so scanning it starts picking. The ticked lines become
            // A1, C1 and B1, the copies scanned, giving a rent of 7 + 7 + 10 = 24 and a deposit of
            // 30 + 20 + 40 = 90.
            testdb::scan("B1");
            QCOMPARE(testdb::tickedNumbers(w.ListView1), (QStringList{"A1", "B1", "C1"}));
            QCOMPARE(w.Edit9->text(), QStringLiteral("24"));
            QCOMPARE(w.Edit10->text(), QStringLiteral("90"));
        } else {
            QCOMPARE(goodsNumbers(w.lines()), (QStringList{"A1", "C1"}));
            QCOMPARE(testdb::tickedNumbers(w.ListView1), (QStringList{"A1", "C1"}));
            // Copy only: A1 and C1, with a rent of 7 + 7 and a deposit of 30 + 20.
            QCOMPARE(w.Edit9->text(), QStringLiteral("14"));
            QCOMPARE(w.Edit10->text(), QStringLiteral("50"));
        }
        // A copy that is not out is refused; the code is selected for the next scan.
        testdb::scan("S9-2");
        QCOMPARE(prompts.texts(), QStringList{"没有找到该商品，请检查商品编号是否正确！"});
        QCOMPARE(w.Edit6->selectedText(), QStringLiteral("S9-2"));

        modals.then(confirmReturn());
        // F5 is sent to whichever widget has the focus, as it would be at a scanning counter.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QStringList open;
        for (const QVariantMap &row : rowsOf(c.db(), "顾客零租", R"("商品编号")"))
            open << row.value("商品编号").toString();
        // Only the lines left unticked, or never listed, remain open.
        QCOMPARE(open, (sameRental ? QStringList{"S9-1"} : QStringList{"B1", "S9-1"}));
    }

    void returnRefusals()
    {
        Counter c("sqlite");
        {
            PinnedClock clock(QDateTime(rentDay, QTime(9, 0)));
            rental::WalkInRental rental(c.db());
            rental::WalkInBasket basket;
            basket.insert(rental.lineFor(c.a, rental::AddWay::ByNumber, {}, basket));
            rental.book("王五", {}, basket, "张三");
        }
        PinnedClock clock(QDateTime(returnDay, QTime(16, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmLingReturn w(c.ctx);
        testdb::show(w);
        // F5 with nothing listed is refused.
        QTest::keyClick(w.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"请输入要归还的商品编号或顾客姓名！"});
        prompts.clear();
        // B1 was never rented in this test, so it is refused as not found.
        enter(w.Edit6, "B1");
        QCOMPARE(prompts.texts(), QStringList{"没有找到该商品，请检查商品编号是否正确！"});
        prompts.clear();
        enter(w.Edit1, "赵六");
        QCOMPARE(prompts.texts(), QStringList{"该读者还没有租借记录！"});
        prompts.clear();
        w.Edit6->clear();
        // The series button with an empty number field is refused before any lookup.
        w.Button2->click();
        QCOMPARE(prompts.texts(), QStringList{"请先输入商品编号！"});

        prompts.clear();
        enter(w.Edit1, "王五");
        QCOMPARE(w.lines().size(), 1);
        // F10 without a current line asks the operator to select one. Without the right it is
        // refused before that check.
        QTest::keyClick(w.ListView1, Qt::Key_F10);
        QCOMPARE(prompts.texts(), QStringList{"请选中要修改租金的记录！"});
        prompts.clear();
        c.session.允许免单 = false;
        QTest::keyClick(w.ListView1, Qt::Key_F10);
        QCOMPARE(prompts.texts(), QStringList{"您没有更改租金的权限！"});

        prompts.clear();
        // F9 unticks the only line, so booking is refused until a line is ticked.
        QTest::keyClick(w.ListView1, Qt::Key_F9);
        QTest::keyClick(w.ListView1, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"请在要归还的商品编号前选勾！"});

        // The close box and 取消 cancel; nothing is written or printed.
        QTest::keyClick(w.ListView1, Qt::Key_F8);
        modals.then(closeBox());
        QTest::keyClick(w.ListView1, Qt::Key_F5);
        modals.then([](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); });
        QTest::keyClick(w.ListView1, Qt::Key_F5);
        // Both confirmations were shown, yet no history, refund or receipt resulted.
        QCOMPARE(modals.shown(), (QStringList{"零租归还", "零租归还"}));
        QCOMPARE(c.count("零租归还"), 0);
        QCOMPARE(c.count("顾客零租"), 1);
        QCOMPARE(c.receipts.printed(), QByteArray());

        // F6 removes the selected line.
        w.ListView1->setCurrentLine(0);
        // Removing the last line sets the deposit total back to 0.
        QTest::keyClick(w.ListView1, Qt::Key_F6);
        QCOMPARE(w.lines().size(), 0);
        QCOMPARE(w.Edit10->text(), QStringLiteral("0"));
    }

    // A drawer that fails stops the rental before anything is written; two windows holding the
    // same copy, or the same loan, book it once and the other is refused with its lines kept.
    void drawerAndTwoWindows_data() { testdb::addEngineRows(); }
    void drawerAndTwoWindows()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        PinnedClock clock(QDateTime(rentDay, QTime(9, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        // The rental's receipt options are on, and the port points to a path that does not exist.
        // The booking meets the drawer refusal before it writes anything.
        c.shop.dm.receiptOptions[ReceiptOperation::顾客零租] = {true, true};
        c.session.PrintPost = c.shop.home.filePath("no/such/port");
        {
            TfrmLingBorrow w(c.ctx);
            testdb::show(w);
            enter(w.Edit6, "A1");
            modals.then(confirmRental("30"));
            QTest::keyClick(w.Edit6, Qt::Key_F5);
            QCOMPARE(prompts.texts(), QStringList{"找不到钱箱设置,是否您没有打开电源或是端口设置错误"});
            QCOMPARE(w.lines().size(), 1);
            QCOMPARE(c.count("顾客零租"), 0);
            QCOMPARE(c.count("考勤日志"), 0);
            // The refused rental used no ticket: the next one is still 1.
            QCOMPARE(nextTicket(c.db()), 1);
        }

        prompts.clear();
        // With both operations' receipt options off, the two-window part touches no port.
        c.shop.dm.receiptOptions[ReceiptOperation::顾客零租] = {false, false};
        c.shop.dm.receiptOptions[ReceiptOperation::零租归还] = {false, false};
        TfrmLingBorrow first(c.ctx), second(c.ctx);
        testdb::show(first);
        testdb::show(second);
        // Both windows hold A1, and the second also holds C1. The first books A1, so the second is
        // refused as a whole.
        enter(first.Edit6, "A1");
        enter(second.Edit6, "C1");
        enter(second.Edit6, "A1");
        modals.then(confirmRental("30"));
        QTest::keyClick(first.Edit6, Qt::Key_F5);
        modals.then(confirmRental("50"));
        QTest::keyClick(second.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"商品【A1】已经借出，本次零租没有保存！"});
        QCOMPARE(second.lines().size(), 2);
        QCOMPARE(c.count("顾客零租"), 1);
        QCOMPARE(c.count("零租押金"), 1);
        // Only the first window's rental was kept, so the ticket advanced once.
        QCOMPARE(nextTicket(c.db()), 2);

        prompts.clear();
        TfrmLingReturn back1(c.ctx), back2(c.ctx);
        testdb::show(back1);
        testdb::show(back2);
        // Both return windows list A1's loan before either books. The second booking then finds it
        // already returned.
        enter(back1.Edit6, "A1");
        enter(back2.Edit6, "A1");
        modals.then(confirmReturn());
        QTest::keyClick(back1.Edit6, Qt::Key_F5);
        modals.then(confirmReturn());
        QTest::keyClick(back2.Edit6, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"商品【A1】已经归还，本次归还没有保存！"});
        QCOMPARE(back2.lines().size(), 1);
        QCOMPARE(c.count("零租归还"), 1);
        // Only the first return wrote history and a refund, and the refused window keeps its line.
        QCOMPARE(c.count("退押金"), 1);
    }

    // Scanning at both counters opened by their keys in the main window.
    void scannerInTheMainWindow()
    {
        Counter c("sqlite");
        PinnedClock clock(QDateTime(rentDay, QTime(10, 0, 0)));
        TfrmMain main(c.shop.dm);
        main.session().readSettings(c.shop.dm.initIni());
        // afterLogin is called only after the log-in has succeeded.
        QVERIFY(Operators::logIn(c.db(), main.session(), "admin", "pw"));
        main.afterLogin();
        main.resize(1000, 700);
        testdb::show(main);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;

        // F2 opens the rental counter inside the main window's picture area, with the focus in the
        // number field.
        QTest::keyClick(&main, Qt::Key_F2);
        QPointer<TfrmLingBorrow> rental = main.findChild<TfrmLingBorrow *>();
        QVERIFY(rental);
        QCOMPARE(rental->geometry(), main.pictureArea());
        QCOMPARE(QApplication::focusWidget(), rental->Edit6);
        testdb::scan("A1");
        testdb::scan("C1");
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(rental->lines().size(), 2);
        QCOMPARE(rental->Edit6->selectedText(), QStringLiteral("C1"));
        // The deposit choices have keys.
        QTest::keyClick(rental->Edit6, Qt::Key_3, Qt::AltModifier);
        QVERIFY(rental->RadioButton3->isChecked());
        QTest::keyClick(rental->Edit6, Qt::Key_1, Qt::AltModifier);
        QVERIFY(rental->RadioButton1->isChecked());
        // F3 from the focused widget puts the focus back in the number field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QCOMPARE(QApplication::focusWidget(), rental->Edit6);
        // A1 and C1 by price make a deposit of 30 + 20, so paying 50 gives no change.
        modals.then(confirmRental("50"));
        QTest::keyClick(rental->Edit6, Qt::Key_F5);
        QCOMPARE(c.count("顾客零租"), 2);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The QPointer turns null once Escape has closed and deleted the counter.
        QTRY_VERIFY(!rental);
        QApplication::setActiveWindow(&main); // the offscreen platform drops it with the closed counter
        QTest::keyClick(&main, Qt::Key_F3);
        QTRY_VERIFY(main.findChild<TfrmLingReturn *>());
        QPointer<TfrmLingReturn> ret = main.findChild<TfrmLingReturn *>();
        QVERIFY(ret);
        QTRY_COMPARE(QApplication::focusWidget(), ret->Edit6);
        prompts.clear();
        // Scanning C1 in whole-rental mode lists A1 too, because both were booked in one rental.
        testdb::scan("C1");
        QCOMPARE(goodsNumbers(ret->lines()), (QStringList{"A1", "C1"}));
        modals.then(confirmReturn());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCOMPARE(c.count("顾客零租"), 0);
        QCOMPARE(c.count("零租归还"), 2);
        // The counters still open are closed before the main window goes out of scope.
        main.closeCounters();
    }
};

// The windows need a full QApplication, which QTEST_MAIN provides.
QTEST_MAIN(TestWalkInWindows)
#include "tst_walkinwindows.moc"
