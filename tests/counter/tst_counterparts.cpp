// The parts every counter configures: the episode range typed at the counter, and the payment
// with its questions, confirmation window and order of drawer, receipt and booking.

#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Refusal.h"
#include "counter/CounterConfirm.h"
#include "counter/PaymentBox.h"
#include "counter/SeriesRange.h"
#include "devices/Receipt.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "Namespaces.h"

using namespace counter;
using testdb::TestShop;

namespace {

// Every amount these tests pass is a plain number, so the parse result is unwrapped at once.
Money money(const QString &text)
{
    return Money::parse(text).value();
}

// The ways of the member return, with short questions that show the total.
PaymentSetup threeWays()
{
    // Card, cash and on-account ways as radio buttons under one label, shared by the questions,
    // conflict, debt and button tests.
    PaymentSetup s;
    s.label = QStringLiteral("付款方式:");
    // Each way's last text is its first question, with %1 filled by the total: card at 16.5 asks
    // "card 16.5".
    s.options = {{PayChoice::Card, "RadioButton1", {}, QStringLiteral("card %1")},
                 {PayChoice::Cash, "RadioButton2", {}, QStringLiteral("cash %1")},
                 {PayChoice::Debt, "RadioButton3", {}, QStringLiteral("debt %1")}};
    s.shortQuestion = QStringLiteral("short");
    s.settleQuestion = QStringLiteral("settle");
    // With this set, a zero total books at once, with no question and no receipt, as the "nothing
    // to pay" row expects.
    s.zeroBooksAtOnce = true;
    s.operation = ReceiptOperation::会员归还;
    return s;
}

// A shop whose receipts of the operation go to a file, a window, and a record of what settle
// called: "receipt <way>" and "book <way> <debt settled>".
struct Counter {
    explicit Counter(ReceiptOperation op, bool drawer = false)
    {
        // With drawer set, printing goes to a port path that does not exist, so the drawer cannot
        // be opened; otherwise receipts go to printer.txt in the shop's home folder.
        session.PrintPost = shop.home.filePath(drawer ? "no/such/port" : "printer.txt");
        // Opening write-only creates or empties the file before any receipt; the QFile closes it
        // on leaving the constructor.
        QFile f(session.PrintPost);
        f.open(QIODevice::WriteOnly);
        shop.dm.receiptOptions[op] = {true, drawer};
    }
    bool settle(PaymentBox &box, const Due &due)
    {
        // Hands box.settle a receipt maker and a booker that both log their call and keep the last
        // Paid, so tests see the order of receipt and booking, the way, the debt settled or "-",
        // and the amount and change.
        return box.settle(
            due,
            [this](const Paid &paid) {
                calls << "receipt " + payWord(paid.pay);
                last = paid;
                return devices::Receipt().text(QStringLiteral("x"));
            },
            [this](const Paid &paid) {
                calls << "book " + payWord(paid.pay) + " " + (paid.debtSettled ? paid.debtSettled->plainText() : "-");
                last = paid;
            });
    }

    TestShop shop;
    // Members are built in declaration order, so shop exists before this reference to its session
    // is bound and before the constructor body uses it.
    OperatorSession &session = shop.session;
    QWidget window;
    QStringList calls;
    Paid last;
};

} // namespace

// Each test builds a PaymentBox from a setup, scripts answers through StrictPrompts or
// ScriptedModals, then checks the questions asked and the receipt and booking calls logged.
class TestCounterParts : public QObject {
    Q_OBJECT

private slots:
    // Blanks around the number and the episodes are trimmed; a last below the first gives an empty
    // range rather than a refusal; a blank or missing episode and a non-integer are refused with
    // the texts shown.
    void seriesRange_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("episodes");
        QTest::newRow("from first to last") << " S7 " << " 2" << "4 " << "" << QStringList{"S7-2", "S7-3", "S7-4"};
        QTest::newRow("one episode") << "S7" << "3" << "3" << "" << QStringList{"S7-3"};
        QTest::newRow("last below first") << "S7" << "3" << "2" << "" << QStringList{};
        QTest::newRow("first missing") << "S7" << " " << "2" << "请输入集数或套数！" << QStringList{};
        QTest::newRow("last missing") << "S7" << "1" << "" << "请输入集数或套数！" << QStringList{};
        QTest::newRow("not a whole number") << "S7" << "1.5" << "2" << "'1.5'不是有效的数值！" << QStringList{};
    }
    void seriesRange()
    {
        QFETCH(QString, number);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, refusal);
        QFETCH(QStringList, episodes);
        QStringList got;
        QString refused;
        try {
            // parse throws Refusal on bad input; otherwise at(i) names episode first+i as
            // number-episode, for example S7-2 for i 0 in the first row.
            const SeriesRange range = SeriesRange::parse(number, first, last);
            for (qint64 i = 0; i < range.size(); ++i)
                got << range.at(i);
        } catch (const Refusal &r) {
            refused = r.message();
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(got, episodes);
    }

    // A range as wide as the numbers go is counted, not listed.
    void wideRange()
    {
        // INT_MIN to INT_MAX inclusive is 2147483647 − (−2147483648) + 1 = 4294967296 episodes,
        // one more than UINT_MAX, so size() must be 64-bit; the last index names S-2147483647.
        const SeriesRange range = SeriesRange::parse("S", QString::number(INT_MIN), QString::number(INT_MAX));
        QCOMPARE(range.size(), qint64(UINT_MAX) + 1);
        QCOMPARE(range.at(range.size() - 1), "S-" + QString::number(INT_MAX));
    }

    // The questions of each way, answered in turn ("Y"/"N"); what is booked.
    void questions_data()
    {
        QTest::addColumn<int>("pay");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("debt");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("calls");
        const int card = int(PayChoice::Card), cash = int(PayChoice::Cash), debt = int(PayChoice::Debt);
        const QStringList none;
        // Card with balance 100 above the 16.5 total: only the way's question, then receipt and
        // booking with no debt settled.
        QTest::newRow("card, balance enough") << card << "16.5" << "100" << "" << "Y" << QStringList{"card 16.5"}
                                              << QStringList{"receipt 卡内扣除", "book 卡内扣除 -"};
        // Card balance 5 below total 7: the short question follows, then the settle question about
        // the debt of 3; three Yes answers book with 3 settled.
        QTest::newRow("card, balance short, debt settled") << card << "7" << "5" << "3" << "YYY"
                                                           << QStringList{"card 7", "short", "settle"}
                                                           << QStringList{"receipt 卡内扣除", "book 卡内扣除 3"};
        // No to the short question ends the payment: no receipt, no booking, and settle returns
        // false.
        QTest::newRow("card, balance short, stopped") << card << "7" << "5" << "3" << "YN" << QStringList{"card 7", "short"}
                                                      << none;
        // Cash asks no short question even with balance 0; with a debt of 3 only the settle
        // question follows, and No books with "-".
        QTest::newRow("cash, debt kept") << cash << "7" << "0" << "3" << "YN" << QStringList{"cash 7", "settle"}
                                         << QStringList{"receipt 现金支付", "book 现金支付 -"};
        QTest::newRow("cash, no debt to settle") << cash << "7" << "0" << "0" << "Y" << QStringList{"cash 7"}
                                                 << QStringList{"receipt 现金支付", "book 现金支付 -"};
        // Paying on account does not ask to settle the debt, so the 3 stays unsettled.
        QTest::newRow("on account: the debt is not settled") << debt << "7" << "0" << "3" << "Y" << QStringList{"debt 7"}
                                                             << QStringList{"receipt 欠帐", "book 欠帐 -"};
        QTest::newRow("stopped at the first question") << card << "7" << "100" << "" << "N" << QStringList{"card 7"} << none;
        // A zero total, with zeroBooksAtOnce, books straight away: no question, no receipt.
        QTest::newRow("nothing to pay: booked at once") << card << "0" << "0" << "3" << "" << none
                                                        << QStringList{"book 卡内扣除 -"};
    }
    void questions()
    {
        QFETCH(int, pay);
        QFETCH(QString, total);
        QFETCH(QString, balance);
        QFETCH(QString, debt);
        QFETCH(QString, answers);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, calls);
        Counter c(ReceiptOperation::会员归还);
        PaymentBox box(c.shop.ctx, threeWays(), &c.window);
        box.choose(PayChoice(pay));
        testdb::StrictPrompts prompts;
        // Each Y or N queues one answer, consumed in the order the questions come.
        for (QChar a : answers)
            prompts.answer({a == 'Y', {}});
        // Due holds total, balance and the debt as typed text, empty when there is none.
        const bool booked = c.settle(box, {money(total), money(balance), debt});
        QCOMPARE(prompts.texts(), asked);
        // No answer left over means no fewer questions were asked than scripted; texts() checks
        // which ones.
        QCOMPARE(prompts.pendingAnswers(), 0);
        QCOMPARE(c.calls, calls);
        // settle reports true exactly when the booking ran, which in these rows is when any call
        // was logged.
        QCOMPARE(booked, !calls.isEmpty());
    }

    // A booking that loses a conflict with another counter runs again, also when nothing is to
    // pay and it is booked at once; the questions and the receipt come once.
    void conflictRunsTheBookingAgain_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("nothing to pay") << "0" << QStringList{"book", "book", "book"};
        QTest::newRow("cash") << "7" << QStringList{"receipt", "book", "book", "book"};
    }
    void conflictRunsTheBookingAgain()
    {
        QFETCH(QString, total);
        QFETCH(QStringList, calls);
        Counter c(ReceiptOperation::会员归还);
        PaymentBox box(c.shop.ctx, threeWays(), &c.window);
        box.choose(PayChoice::Cash);
        testdb::StrictPrompts prompts;
        // Cash with a total and no debt asks only its way's question; with a zero total nothing is
        // asked, so no answer is queued.
        if (total != "0")
            prompts.answerYes();
        QStringList made;
        // Own callbacks instead of Counter::settle, so the booker can throw.
        const bool booked = box.settle(
            {money(total), {}, {}},
            [&](const Paid &) {
                made << "receipt";
                return devices::Receipt().text(QStringLiteral("x"));
            },
            [&](const Paid &) {
                made << "book";
                // made already holds this call, so the first two bookings throw and the third
                // returns: three books and, for cash, one receipt before them.
                if (made.count("book") < 3)
                    throw DbError(QStringLiteral("deadlock detected"), {}, true);
            });
        QVERIFY(booked);
        QCOMPARE(made, calls);
    }

    // A debt field that is no number stops the payment before anything is booked.
    void debtNotANumber()
    {
        // The default way is card and balance 10 covers the total 7, so one Yes is queued for that
        // way's question; the debt text "x" is refused before any receipt or booking.
        Counter c(ReceiptOperation::会员归还);
        PaymentBox box(c.shop.ctx, threeWays(), &c.window);
        testdb::StrictPrompts prompts;
        prompts.answerYes();
        QString refused;
        try {
            c.settle(box, {money("7"), money("10"), "x"});
        } catch (const Refusal &r) {
            refused = r.message();
        }
        QCOMPARE(refused, QStringLiteral("'x'不是有效的数值！"));
        QCOMPARE(c.calls, QStringList());
    }

    // A drawer that cannot be opened: before the booking nothing is kept; after it the
    // booking stands and the receipt was made from it.
    void order_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("booked");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("devices, then booking") << int(PaymentSetup::Order::DevicesThenBook) << false
                                               << QStringList{"receipt 现金支付"};
        QTest::newRow("booking, then devices") << int(PaymentSetup::Order::BookThenDevices) << true
                                               << QStringList{"book 现金支付 -", "receipt 现金支付"};
    }
    void order()
    {
        QFETCH(int, order);
        QFETCH(bool, booked);
        QFETCH(QStringList, calls);
        // The drawer flag points printing at a missing port for 包月开户, the operation this setup
        // names, so opening the drawer fails in both orders.
        Counter c(ReceiptOperation::包月开户, true);
        PaymentSetup s;
        s.options = {{PayChoice::Cash, nullptr, {}, {}}};
        s.order = PaymentSetup::Order(order);
        s.operation = ReceiptOperation::包月开户;
        PaymentBox box(c.shop.ctx, s, &c.window);
        QVERIFY(!box.row());
        testdb::StrictPrompts prompts;
        // DevicesThenBook makes the receipt, meets the drawer failure and stops unbooked, so
        // settle returns false; BookThenDevices books first, and the later failure leaves the
        // booking in place and returns true.
        QCOMPARE(c.settle(box, {money("30"), {}, {}}), booked);
        // The only prompt is the drawer message; this setup has no question texts, so no payment
        // question is asked.
        QCOMPARE(prompts.texts(), QStringList{"找不到钱箱设置,是否您没有打开电源或是端口设置错误"});
        QCOMPARE(c.calls, calls);
    }

    // The confirmation window shows the total and the way; the amount paid is typed only for
    // cash, and its change comes back with the payment. Questions in the Yes/No window.
    void confirmationWindow_data()
    {
        QTest::addColumn<int>("pay");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("cash") << int(PayChoice::Cash) << true << QStringList{"会员销售确定"} << "30|现金支付|typed"
                              << QStringList{"receipt 现金支付", "book 现金支付 -"};
        QTest::newRow("card over the balance") << int(PayChoice::Card) << true << QStringList{"提示", "会员销售确定"}
                                               << "30|卡内扣除|fixed" << QStringList{"receipt 卡内扣除", "book 卡内扣除 -"};
        QTest::newRow("cancelled") << int(PayChoice::Cash) << false << QStringList{"会员销售确定"} << "30|现金支付|typed"
                                   << QStringList{};
    }
    void confirmationWindow()
    {
        QFETCH(int, pay);
        QFETCH(bool, confirm);
        QFETCH(QStringList, shown);
        QFETCH(QString, window);
        QFETCH(QStringList, calls);
        Counter c(ReceiptOperation::会员销售);
        PaymentSetup s;
        s.options = {{PayChoice::Card, "RadioButton1", {}, {}}, {PayChoice::Cash, "RadioButton2", {}, {}}};
        s.shortQuestion = QStringLiteral("余额不足");
        // yesNoWindow sends questions to a dialog instead of the prompts, which is why the prompts
        // stay unused and the modals list holds them.
        s.yesNoWindow = true;
        s.confirmWindow = [](QWidget *parent) {
            ConfirmSetup cs;
            cs.caption = QStringLiteral("会员销售确定");
            return std::make_unique<CounterConfirm>(cs, parent);
        };
        PaymentBox box(c.shop.ctx, s, &c.window);
        box.choose(PayChoice(pay));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        // Only the card row shows a question window before the confirmation, since balance 10 is
        // below the total 30; it is answered by clicking BitBtn1.
        if (shown.size() > 1)
            modals.then([](QDialog &d) { d.findChild<QPushButton *>("BitBtn1")->click(); }); // "是"
        QString seen;
        // Reads the total, the way and whether the paid amount may be typed; only cash enables it.
        modals.then([&](QDialog &d) {
            auto *w = qobject_cast<CounterConfirm *>(&d);
            QVERIFY(w);
            seen = w->Edit1->text() + "|" + w->Edit4->text() + "|" + (w->Edit2->isEnabled() ? "typed" : "fixed");
            if (w->Edit2->isEnabled())
                w->Edit2->setText("50");
            // F3 confirms and Escape cancels; a cancelled window leaves no receipt and no booking.
            QTest::keyClick(w, confirm ? Qt::Key_F3 : Qt::Key_Escape);
        });
        c.settle(box, {money("30"), money("10"), {}});
        QCOMPARE(modals.shown(), shown);
        QCOMPARE(seen, window);
        QCOMPARE(c.calls, calls);
        QCOMPARE(prompts.count(), 0);
        // Only a confirmed cash payment carries the typed amount and its change back in Paid.
        if (confirm && pay == int(PayChoice::Cash))
            QCOMPARE(c.last.amount + "|" + c.last.change, QStringLiteral("50|20"));
    }

    void buttonsAndDropDown()
    {
        Counter c(ReceiptOperation::会员归还);
        PaymentBox buttons(c.shop.ctx, threeWays(), &c.window);
        // Each way's button takes its object name from the setup and its caption from the way,
        // here 欠帐.
        QCOMPARE(buttons.button(PayChoice::Debt)->objectName(), QStringLiteral("RadioButton3"));
        QCOMPARE(buttons.button(PayChoice::Debt)->text(), QStringLiteral("欠帐"));
        // The first way is checked by default, and reset() returns to it after another was chosen.
        QVERIFY(buttons.button(PayChoice::Card)->isChecked());
        // The setup's label is placed in the window with the checked first button as its buddy.
        QCOMPARE(c.window.findChild<QLabel *>()->buddy(), buttons.button(PayChoice::Card));
        buttons.choose(PayChoice::Debt);
        QCOMPARE(buttons.choice(), PayChoice::Debt);
        buttons.reset();
        QCOMPARE(buttons.choice(), PayChoice::Card);

        // A drop-down of the ways: a text that names none is refused.
        PaymentSetup s;
        // Without button names and with a drop-down name, the ways are offered as items of that
        // combo box.
        s.options = {{PayChoice::Card, nullptr, {}, {}}, {PayChoice::Cash, nullptr, {}, {}}};
        s.dropDown = "ComboBox2";
        s.noChoiceMessage = QStringLiteral("请选择付款方式！");
        PaymentBox list(c.shop.ctx, s, &c.window);
        QCOMPARE(list.dropDown()->objectName(), QStringLiteral("ComboBox2"));
        QCOMPARE(list.choice(), PayChoice::Card);
        list.choose(PayChoice::Cash);
        QCOMPARE(list.dropDown()->currentText(), QStringLiteral("现金支付"));
        // An editable box with its text cleared names no way, so choice() is empty and settle
        // refuses with noChoiceMessage and the box's name as the field.
        list.dropDown()->setEditable(true);
        list.dropDown()->setEditText(QString());
        QCOMPARE(list.choice(), std::nullopt);
        QString refused, field;
        try {
            c.settle(list, {money("1"), {}, {}});
        } catch (const Refusal &r) {
            refused = r.message();
            field = r.field();
        }
        QCOMPARE(refused + "|" + field, QStringLiteral("请选择付款方式！|ComboBox2"));
        QCOMPARE(c.calls, QStringList());
    }

    // The way chosen by a question: Yes the first, No the second, and the second without a
    // question when nothing is to pay.
    void choiceByQuestion_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("booked");
        QTest::newRow("yes: the card") << "1.5" << "Y" << QStringList{"1.5 from the card?"} << "book 卡内扣除 -";
        QTest::newRow("no: cash") << "1.5" << "N" << QStringList{"1.5 from the card?"} << "book 现金支付 -";
        QTest::newRow("nothing to pay: cash") << "0" << "" << QStringList{} << "book 现金支付 -";
    }
    // The setup has a choiceQuestion and no per-way question texts, so the choice question is the
    // only one asked.
    void choiceByQuestion()
    {
        QFETCH(QString, total);
        QFETCH(QString, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, booked);
        Counter c(ReceiptOperation::包月归还);
        PaymentSetup s;
        s.options = {{PayChoice::Card, nullptr, {}, {}}, {PayChoice::Cash, nullptr, {}, {}}};
        s.choiceQuestion = QStringLiteral("%1 from the card?");
        s.operation = ReceiptOperation::包月归还;
        PaymentBox box(c.shop.ctx, s, &c.window);
        testdb::StrictPrompts prompts;
        for (QChar a : answers)
            prompts.answer({a == 'Y', {}});
        QVERIFY(c.settle(box, {money(total), {}, {}}));
        QCOMPARE(prompts.texts(), asked);
        // The booking is the last call, coming after the receipt when there is one.
        QCOMPARE(c.calls.last(), booked);
    }
};

QTEST_MAIN(TestCounterParts)
#include "tst_counterparts.moc"
