// The member account windows driven as the operator does: top-up, card return and charge with
// their receipts byte for byte, the loss report, the password windows and "读卡", on both
// engines.

#include "StrictPrompts.h"
#include "MemberShop.h"
#include "core/Clock.h"
#include "devices/CardReader.h"
#include "members/TfrmChaPass.h"
#include "members/TfrmCusMoneyIn.h"
#include "members/TfrmCusPass.h"
#include "members/TfrmCusPassEdit.h"
#include "members/TfrmCusTk.h"
#include "members/TfrmGsjg.h"
#include "members/TfrmKf.h"
#include "ui/DataGrid.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include "Namespaces.h"

namespace {

// Tests that print pin the clock to this moment, so the receipt's date line is known in advance;
// stamp is the same moment as the receipts print it.
const QDateTime moment(QDate(2024, 3, 15), QTime(14, 30, 5));
const QString stamp = QStringLiteral("2024-03-15 14:30:05");

// M001 王五 (普通, balance 30, 5 points, password "pw"), M002 赵六 reported lost, M003 钱七
// (balance 25.5, password "x").
struct Shop : MemberShop {
    explicit Shop(const QString &engine) : MemberShop(engine)
    {
        // The three members below share this one type; M002 is stored as 挂失 so lookups of it show
        // how lost cards are refused.
        addType("普通");
        addMember("M001", "王五", "普通", "30", 5, "正常", "pw");
        addMember("M002", "赵六", "普通", "7", 0, "挂失", "pw");
        addMember("M003", "钱七", "普通", "25.5", 0, "正常", "x");
    }
};

using testdb::show;

// Selecting everything and then inserting replaces the whole text, as typing over a selection
// would, and leaves the focus in the box. topUpRefusals depends on this: typing a new card makes
// the window forget the member it looked up.
void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    box->insert(text);
}

// Each window type that takes a card number here derives from MemberAccountWindow. Pressing Return
// in the card field starts the lookup that the callers then check.
void enterCard(members::MemberAccountWindow &w, const QString &card)
{
    type(w.Edit1, card);
    QTest::keyClick(w.Edit1, Qt::Key_Return);
}

// Types into the field with the focus and presses Enter, as a scanner or the operator does.
void keys(const QString &text)
{
    // The focus is read again before Enter because the typing may have moved it. keys("") presses
    // Enter alone.
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The widgets Tab stops on, once round the window from its focus.
QList<QWidget *> tabStops()
{
    // The loop stops at the first widget seen twice, or after 20 presses if the chain never comes
    // round. It moves the focus, so callers set it again afterwards.
    QList<QWidget *> stops;
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (stops.contains(QApplication::focusWidget()))
            break;
        stops << QApplication::focusWidget();
    }
    return stops;
}

QStringList shownMember(const members::MemberAccountWindow &w)
{
    // The looked-up member's name, type and balance, in that order, e.g. {"王五", "普通", "30"} for
    // M001.
    return {w.Edit2->text(), w.Edit3->text(), w.Edit4->text()};
}

} // namespace

class TestAccountWindows : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot that calls addEngineRows runs its test once for every engine row.
    void topUp_data() { testdb::addEngineRows(); }
    void topUp()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        PinnedClock clock(moment);
        // Printing is switched on for top-ups, and the receipt is written to the shop folder's
        // printer.out so printed() can read it back.
        shop.usePrinterFile(ReceiptOperation::会员充值);
        testdb::StrictPrompts prompts;
        TfrmCusMoneyIn w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员卡充值"));
        // In a fresh window the amount and points boxes show "0", the bonus box offers 10 choices
        // and the card field has the focus.
        QCOMPARE(w.ComboBox1->currentText(), QString("0"));
        QCOMPARE(w.ComboBox2->count(), 10);
        QCOMPARE(w.ComboBox3->currentText(), QString("0"));
        QCOMPARE(QApplication::focusWidget(), w.Edit1);

        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"请输入会员卡号！"});
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);

        // The spaces around the card number don't stop the lookup of M001.
        enterCard(w, " M001 ");
        QCOMPARE(shownMember(w), (QStringList{"王五", "普通", "30"}));
        QCOMPARE(QApplication::focusWidget(), w.ComboBox1);
        // Worked numbers: balance 30 + amount 100 + bonus 20 = 150, and points 5 + 50 = 55, which
        // is what the rows and the receipt must show.
        w.ComboBox1->setEditText("100");
        w.ComboBox2->setEditText("20");
        w.ComboBox3->setEditText("50");
        prompts.clear();
        prompts.answerYes();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), (QStringList{"确定要给该会员充值吗？(Y/N)", "会员充值成功！"}));
        QCOMPARE(prompts.asked().at(1).kind, ui::PromptKind::Information);
        QVERIFY(!w.isVisible());
        QCOMPARE(shop.balance("M001"), Money::fromYuan(150));
        QCOMPARE(shop.member("M001").value("会员积分").toInt(), 55);
        QCOMPARE(shop.count("会员充值"), 1);
        QCOMPARE(shop.log(), QStringList{"会员充值"});
        // Each "\n" entry becomes LF CR LF through receiptBytes, so the receipt ends with three
        // blank lines for feeding paper.
        QCOMPARE(shop.printed(),
                 receiptBytes({"     岚溪书屋", "================================", "操作类型: 会员充值",
                               "--------------------------------", "会员卡号: M001", "会员姓名: 王五", "会员类型: 普通",
                               "充值金额: 100", "奖励金额: 20", "奖励积分: 50", "卡内金额: 150", "充值日期: " + stamp,
                               "操作员:   张三", "\n", "\n", "\n"}));
    }

    void topUpRefusals_data() { testdb::addEngineRows(); }
    void topUpRefusals()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        testdb::StrictPrompts prompts;
        TfrmCusMoneyIn w(shop.ctx);
        show(w);
        // An unknown card gives an error and leaves the member fields empty.
        enterCard(w, "M009");
        QCOMPARE(prompts.texts(), QStringList{"没有找到该会员，请检查会员卡号输入时候正确！"});
        QCOMPARE(shownMember(w), (QStringList{"", "", ""}));

        // The amounts are checked before anything is asked or written.
        const QList<QStringList> amounts{{" ", "0", "0", "充值金额、奖励金额和奖励积分不能为空！"},
                                         {"1百", "0", "0", "充值金额输入错误！"},
                                         {"10", "-1", "0", "奖励金额输入错误！"},
                                         {"10", "0", "2.5", "奖励积分输入错误！"}};
        enterCard(w, "M001");
        // Each row is amount, bonus, points and the single message expected. A blank amount, a
        // non-number, a negative bonus and fractional points are each refused with their own text.
        for (const QStringList &a : amounts) {
            w.ComboBox1->setEditText(a[0]);
            w.ComboBox2->setEditText(a[1]);
            w.ComboBox3->setEditText(a[2]);
            prompts.clear();
            w.BitBtn1->click();
            QCOMPARE(prompts.texts(), QStringList{a[3]});
        }

        // The card number changed after the lookup: the member is forgotten and looked up
        // again; a card that matches no member books nothing.
        w.ComboBox1->setEditText("10");
        // These amounts are valid, so any refusal that follows comes from the card alone.
        w.ComboBox2->setEditText("0");
        w.ComboBox3->setEditText("0");
        // The card is typed without Enter, so no lookup is made. member() is empty and the shown
        // fields are cleared only because the text changed.
        type(w.Edit1, "M009");
        QCOMPARE(shownMember(w), (QStringList{"", "", ""}));
        QVERIFY(!w.member());
        prompts.clear();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"没有找到该会员，请检查会员卡号输入时候正确！"});

        // Without a lookup, "确定" looks the member up itself; No books nothing.
        type(w.Edit1, "M002");
        prompts.clear();
        // M002 is 挂失, yet the top-up window still asks to top it up. Only the charge window
        // refuses lost cards.
        prompts.answerNo();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"确定要给该会员充值吗？(Y/N)"});
        QCOMPARE(w.Edit2->text(), QString("赵六"));
        QVERIFY(w.isVisible());
        QCOMPARE(shop.count("会员充值"), 0);
        QCOMPARE(shop.log(), QStringList());

        // The up-down buttons step by one, from 0 to 10000.
        w.ComboBox1->setEditText("9999");
        // Both clicks go to the increase button of 充值金额, found by its accessible name. From 9999
        // the first click reaches 10000 and the second stays at that upper bound.
        for (QToolButton *b : w.findChildren<QToolButton *>())
            if (b->accessibleName() == "充值金额：增加") {
                b->click();
                b->click();
            }
        QCOMPARE(w.ComboBox1->currentText(), QString("10000"));
    }

    void charge_data() { testdb::addEngineRows(); }
    void charge()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        PinnedClock clock(moment);
        shop.usePrinterFile(ReceiptOperation::会员扣费);
        testdb::StrictPrompts prompts;
        TfrmKf w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员扣费"));

        // The password is always asked; a wrong one may be typed again.
        prompts.answerText("wrong");
        prompts.answerYes();
        prompts.answerText(" pw ");
        enterCard(w, "M001");
        QCOMPARE(prompts.texts(), (QStringList{"请输入会员密码", "会员密码输入错误！是否重新输入？(Y/N)", "请输入会员密码"}));
        // The password question is asked with masked input.
        QVERIFY(prompts.asked().first().password);
        QCOMPARE(shownMember(w), (QStringList{"王五", "普通", "30"}));

        // 40 on a balance of 30: asked, then the balance goes below zero.
        type(w.Edit5, "40");
        prompts.clear();
        prompts.answerYes();
        prompts.answerYes();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(),
                 (QStringList{"是否确定扣费？", "卡内余额小于扣费金额！是否继续扣费？", "会员扣费成功！"}));
        QVERIFY(!w.isVisible());
        QCOMPARE(shop.balance("M001"), Money::fromYuan(-10));
        QCOMPARE(shop.count("会员扣费"), 1);
        QCOMPARE(shop.log(), QStringList{"会员扣费"});
        // The charge receipt's layout differs from the top-up's: a blank line after the title, the
        // = rule after the operation type, and no dashed line.
        QCOMPARE(shop.printed(),
                 receiptBytes({"     岚溪书屋", "\n", "操作类型: 会员扣费", "================================",
                               "会员卡号: M001", "会员姓名: 王五", "会员类型: 普通", "扣费金额: 40", "剩余金额: -10",
                               "扣费日期: " + stamp, "操作员:   张三", "\n", "\n", "\n"}));
    }

    void chargeRefusals_data() { testdb::addEngineRows(); }
    void chargeRefusals()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        testdb::StrictPrompts prompts;
        TfrmKf w(shop.ctx);
        show(w);
        enterCard(w, "M009");
        // An unknown card clears the card field, unlike the top-up window.
        QCOMPARE(prompts.texts(), QStringList{"没有找到该会员！请检查会员卡号是否输入正确！"});
        QCOMPARE(w.Edit1->text(), QString());
        prompts.clear();
        // A lost card is refused when it is looked up, so the window holds no member.
        enterCard(w, "M002");
        QCOMPARE(prompts.texts(), QStringList{"M002卡号已经挂失，不能操作！"});
        QVERIFY(!w.member());

        prompts.clear();
        prompts.answerText("pw");
        enterCard(w, "M001");
        QVERIFY(w.member());
        // A blank amount, a non-numeric amount and a negative amount are each refused with their
        // own message.
        const QList<QStringList> amounts{{" ", "请输入扣费金额！"}, {"四十", "扣费金额输入错误！"},
                                         {"-5", "扣费金额不能为负数！"}};
        for (const QStringList &a : amounts) {
            type(w.Edit5, a[0]);
            prompts.clear();
            w.BitBtn1->click();
            QCOMPARE(prompts.texts(), QStringList{a[1]});
        }

        // Another card typed after the lookup cannot skip its password: it is asked again,
        // and No to typing it again closes the window.
        type(w.Edit5, "5");
        type(w.Edit1, "M003");
        prompts.clear();
        prompts.answerText("pw"); // M001's password, not M003's
        prompts.answerNo();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), (QStringList{"请输入会员密码", "会员密码输入错误！是否重新输入？(Y/N)"}));
        QVERIFY(!w.isVisible());
        // Closing through No leaves the dialog Rejected. Neither balance moved: 30 for M001 and
        // 25.5 for M003.
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(shop.count("会员扣费"), 0);
        QCOMPARE(shop.balance("M001"), Money::fromYuan(30));
        QCOMPARE(shop.balance("M003"), *Money::parse("25.5"));
        QCOMPARE(shop.log(), QStringList());
    }

    // Reported lost after the lookup: "确定" is refused.
    void chargeOfCardLostMeanwhile()
    {
        Shop shop("sqlite");
        testdb::StrictPrompts prompts;
        TfrmKf w(shop.ctx);
        show(w);
        prompts.answerText("pw");
        enterCard(w, "M001");
        // The status is changed straight in the database after the lookup. The window checks it
        // again when the charge is confirmed, after the first question.
        shop.db().exec(R"(update "会员管理" set "状态" = '挂失' where "会员卡号" = 'M001')");
        type(w.Edit5, "5");
        prompts.clear();
        prompts.answerYes();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), (QStringList{"是否确定扣费？", "M001卡号已经挂失，不能操作！"}));
        QCOMPARE(shop.count("会员扣费"), 0);
    }

    void cardReturn_data() { testdb::addEngineRows(); }
    void cardReturn()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        PinnedClock clock(moment);
        shop.usePrinterFile(ReceiptOperation::会员退卡);
        // M003 has only a returned item, which does not block a card return. M001 has a loan that
        // is still open.
        shop.addReturn("M003");
        shop.addLoan("M001");
        testdb::StrictPrompts prompts;
        TfrmCusTk w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员退卡"));

        // Open loans: refused before anything is asked.
        enterCard(w, "M001");
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"该会员还有未归还的商品，不能退卡！"});
        // The refused return leaves M001's member row in place.
        QVERIFY(!shop.member("M001").isEmpty());

        enterCard(w, "M003");
        QCOMPARE(shownMember(w), (QStringList{"钱七", "普通", "25.5"}));
        prompts.clear();
        prompts.answerYes();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(),
                 (QStringList{"是否确定办理退卡，一经退卡，会员资料将被删除？退卡卡号：M003，退卡金额：25.5，（Y/N）",
                              "会员退卡成功！"}));
        QVERIFY(!w.isVisible());
        QVERIFY(shop.member("M003").isEmpty());
        // The return deletes the member along with that member's 会员归还 rows, and keeps the refunded
        // 25.5 in a 会员退卡 row.
        QCOMPARE(shop.count("会员归还"), 0);
        QCOMPARE(Money::fromVariant(shop.rows("会员退卡").value(0).value("退卡金额")), *Money::parse("25.5"));
        QCOMPARE(shop.log(), QStringList{"会员退卡"});
        QCOMPARE(shop.printed(),
                 receiptBytes({"     岚溪书屋", "================================", "操作类型: 会员退卡",
                               "--------------------------------", "会员卡号: M003", "会员姓名: 钱七", "会员类型: 普通",
                               "退卡金额: 25.5", "退卡日期: " + stamp, "操作员:   张三", "\n", "\n", "\n"}));
    }

    // Once the rows are stored, a printer that is not ready is reported and the operation is
    // finished as done.
    void printerNotReadyAfterBooking_data() { testdb::addEngineRows(); }
    void printerNotReadyAfterBooking()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // Printing is on for card returns but no printer path is set, which is the 'not ready'
        // case.
        shop.dm.receiptOptions[ReceiptOperation::会员退卡] = ReceiptFlags{true, false};
        shop.session.PrintPost.clear();
        testdb::StrictPrompts prompts;
        TfrmCusTk w(shop.ctx);
        show(w);
        enterCard(w, "M003");
        prompts.answerYes();
        w.BitBtn1->click();
        // The first prompt is the confirmation. After it comes the printer warning, and the member
        // is deleted anyway.
        QCOMPARE(prompts.texts().mid(1), (QStringList{"小票打印设置未准备好！", "会员退卡成功！"}));
        QVERIFY(!w.isVisible());
        QVERIFY(shop.member("M003").isEmpty());
    }

    void readCard()
    {
        Shop shop("sqlite");
        testdb::StrictPrompts prompts;
        TfrmCusMoneyIn w(shop.ctx);
        show(w);
        // With no card reader in the context, reading fails with an error.
        w.Button1->click();
        QCOMPARE(prompts.texts(), QStringList{"读卡器初始化失败！"});

        devices::SimulatedCardReader reader(shop.home.filePath("card.txt"));
        // The simulated reader keeps its data in card.txt in the shop folder. The card number
        // written here is what Button1 reads back.
        reader.open(1);
        reader.write(2, "M003");
        shop.ctx.cardReader = &reader;
        prompts.clear();
        w.Button1->click();
        // A successful read fills the card field and looks up the member, all without a prompt.
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(w.Edit1->text(), QString("M003"));
        QCOMPARE(shownMember(w), (QStringList{"钱七", "普通", "25.5"}));
    }

    void lossReport_data() { testdb::addEngineRows(); }
    void lossReport()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        testdb::StrictPrompts prompts;
        {
            TfrmGsjg w(shop.ctx);
            show(w);
            QVERIFY(w.RadioButton1->isChecked());
            w.BitBtn1->click(); // nothing listed: nothing happens
            QCOMPARE(prompts.count(), 0);
            // "M00" lists nothing while "M001" lists one row, so the card search matches whole
            // card numbers only.
            w.Edit1->setText("M00");
            QVERIFY(w.DBGrid1->isEmpty());
            w.Edit1->setText("M001");
            QCOMPARE(w.DBGrid1->model()->totalRows(), 1);
            // The grid doesn't show the password column. Its footer counts the rows listed.
            QVERIFY(!w.DBGrid1->model()->fieldNames().contains("密码"));
            QCOMPARE(w.DBGrid1->footerText("会员卡号"), QString("1"));
            prompts.answerNo();
            w.BitBtn1->click();
            QCOMPARE(prompts.texts(), QStringList{"是否确定挂失卡号：M001，姓名:王五？（Y/N）"});
            QCOMPARE(shop.member("M001").value("状态").toString(), QString("正常"));
            prompts.clear();
            prompts.answerYes();
            // Activating a row asks the same question as the button does.
            emit w.DBGrid1->rowActivated(0);
            QCOMPARE(prompts.texts(), (QStringList{"是否确定挂失卡号：M001，姓名:王五？（Y/N）", "会员卡挂失成功！"}));
            QVERIFY(!w.isVisible());
            QCOMPARE(shop.member("M001").value("状态").toString(), QString("挂失"));
        }
        {
            TfrmGsjg w(shop.ctx);
            show(w);
            // With the second radio button the search goes by name. Because M001 is now lost, the
            // button offers to lift the loss.
            w.RadioButton2->click();
            w.Edit2->setText("王五");
            QCOMPARE(w.DBGrid1->model()->totalRows(), 1);
            prompts.clear();
            prompts.answerYes();
            w.BitBtn1->click();
            QCOMPARE(prompts.texts(), (QStringList{"是否确定解除卡号：M001，姓名:王五？（Y/N）", "会员卡解除成功！"}));
            QCOMPARE(shop.member("M001").value("状态").toString(), QString("正常"));
        }
        QCOMPARE(shop.log(), (QStringList{"会员挂失", "解除挂失"}));
    }

    void passwordWindows_data() { testdb::addEngineRows(); }
    void passwordWindows()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        testdb::StrictPrompts prompts;
        {
            TfrmCusPass w(shop.ctx);
            show(w);
            QCOMPARE(w.windowTitle(), QString("会员密码设置"));
            // This window has no old-password field (Edit4), while TfrmCusPassEdit does.
            QVERIFY(!w.Edit4);
            QCOMPARE(w.Edit2->echoMode(), QLineEdit::Password);
            QCOMPARE(w.Edit3->echoMode(), QLineEdit::Password);
            type(w.Edit1, "M003");
            type(w.Edit2, "n1");
            type(w.Edit3, "n2");
            w.BitBtn1->click();
            QCOMPARE(prompts.texts(), QStringList{"确认密码不符！"});
            // After a mismatch the focus goes back to the confirmation field with its text
            // selected, ready to be typed again.
            QCOMPARE(QApplication::focusWidget(), w.Edit3);
            QCOMPARE(w.Edit3->selectedText(), QString("n2"));
            type(w.Edit3, "n1 ");
            prompts.clear();
            w.BitBtn1->click();
            QCOMPARE(prompts.texts(), QStringList{"会员密码设置成功！"});
            QVERIFY(!w.isVisible());
            // "n1 " was accepted as matching "n1", and the trailing space is not stored.
            QCOMPARE(shop.member("M003").value("密码").toString(), QString("n1"));
        }
        {
            TfrmCusPassEdit w(shop.ctx);
            show(w);
            QCOMPARE(w.windowTitle(), QString("会员密码修改"));
            QVERIFY(w.Edit4);
            type(w.Edit1, "M003");
            // "x" was M003's password until the window above set "n1", so here it counts as a
            // wrong old password.
            type(w.Edit4, "x");
            type(w.Edit2, "n3");
            type(w.Edit3, "n3");
            prompts.clear();
            w.BitBtn1->click();
            QCOMPARE(prompts.texts(), QStringList{"旧密码输入错误！"});
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
            QCOMPARE(QApplication::focusWidget(), w.Edit4);
            type(w.Edit4, "n1");
            prompts.clear();
            w.BitBtn1->click();
            QCOMPARE(prompts.texts(), QStringList{"会员密码修改成功！"});
            QCOMPARE(shop.member("M003").value("密码").toString(), QString("n3"));
        }
        {
            TfrmChaPass w(shop.ctx);
            show(w);
            type(w.Edit1, "M404");
            prompts.clear();
            w.Button1->click();
            QCOMPARE(prompts.texts(), QStringList{"没有找到该会员！"});
            type(w.Edit1, "M003");
            w.Button1->click();
            QCOMPARE(w.Edit2->text(), QString("钱七"));
            // This window shows the member's current password in Edit3.
            QCOMPARE(w.Edit3->text(), QString("n3"));
        }
        // The log names the operation, never the password.
        QCOMPARE(shop.log(), (QStringList{"会员密码设置", "会员密码修改"}));
    }

    // Keyboard only: Enter moves on and on the last field or a focused button confirms; Tab
    // passes the read-only fields; amounts showing "0" take what is typed.
    void keyboardOnly()
    {
        Shop shop("sqlite");
        testdb::StrictPrompts prompts;
        {
            TfrmCusMoneyIn w(shop.ctx);
            show(w);
            for (QWidget *stop : tabStops()) {
                // The tab chain never stops on a read-only line edit or on the up-down buttons.
                // The only tool button it may stop on is SpeedButton1.
                QVERIFY(!qobject_cast<QLineEdit *>(stop) || !qobject_cast<QLineEdit *>(stop)->isReadOnly());
                QVERIFY(!qobject_cast<QToolButton *>(stop) || stop->objectName() == "SpeedButton1");
            }
            w.Edit1->setFocus();
            keys("M001");
            QCOMPARE(QApplication::focusWidget(), w.ComboBox1);
            // The "0" shown is replaced by what is typed, not added to, so the box reads 100.
            keys("100");
            QCOMPARE(w.ComboBox1->currentText(), QString("100"));
            QCOMPARE(QApplication::focusWidget(), w.ComboBox2);
            keys("20");
            QCOMPARE(QApplication::focusWidget(), w.ComboBox3);
            prompts.answerYes();
            // Enter alone in the last field confirms. Points stay 0, and the balance is 30 + 100 +
            // 20 = 150.
            keys("");
            QCOMPARE(prompts.texts(), (QStringList{"确定要给该会员充值吗？(Y/N)", "会员充值成功！"}));
            QCOMPARE(shop.balance("M001"), Money::fromYuan(150));
        }
        {
            TfrmKf w(shop.ctx);
            show(w);
            prompts.clear();
            prompts.answerText("pw");
            // The shop is shared across these windows. 150 − 50 = 100 needs no low-balance
            // question.
            keys("M001");
            QCOMPARE(QApplication::focusWidget(), w.Edit5);
            prompts.answerYes();
            keys("50");
            QCOMPARE(prompts.texts(), (QStringList{"请输入会员密码", "是否确定扣费？", "会员扣费成功！"}));
            QCOMPARE(shop.balance("M001"), Money::fromYuan(100));
        }
        {
            // A card that is not found is selected for the next scan; then 确定 has the focus.
            TfrmCusTk w(shop.ctx);
            show(w);
            prompts.clear();
            // Exactly one prompt, for the unknown card. The typed text is then left selected, so
            // the next scan replaces it.
            keys("M404");
            QCOMPARE(prompts.count(), 1);
            QCOMPARE(w.Edit1->selectedText(), QString("M404"));
            keys("M003");
            QCOMPARE(QApplication::focusWidget(), w.BitBtn1);
            prompts.clear();
            prompts.answerNo();
            // Enter on the focused 确定 button asks for the return. No leaves M003 in place.
            QTest::keyClick(w.BitBtn1, Qt::Key_Return);
            QCOMPARE(prompts.count(), 1);
            QVERIFY(prompts.texts().first().startsWith("是否确定办理退卡"));
        }
        {
            TfrmCusPassEdit w(shop.ctx);
            show(w);
            QCOMPARE(QApplication::focusWidget(), w.Edit1);
            prompts.clear();
            keys("M003");
            QCOMPARE(QApplication::focusWidget(), w.Edit4);
            // Enter moves from the old password to the new one, then to the confirmation. A
            // mismatch there reselects it, and a match confirms.
            keys("x");
            keys("n4");
            QCOMPARE(QApplication::focusWidget(), w.Edit3);
            keys("n5");
            QCOMPARE(prompts.texts(), QStringList{"确认密码不符！"});
            QCOMPARE(w.Edit3->selectedText(), QString("n5"));
            keys("n4");
            QCOMPARE(prompts.texts(), (QStringList{"确认密码不符！", "会员密码修改成功！"}));
            QCOMPARE(shop.member("M003").value("密码").toString(), QString("n4"));
        }
        {
            TfrmChaPass w(shop.ctx);
            show(w);
            keys("M003");
            QCOMPARE(w.Edit2->text(), QString("钱七"));
            w.Edit1->setFocus();
            // Tab never reaches the name and password fields that the lookup filled.
            for (QWidget *stop : tabStops())
                QVERIFY(stop != w.Edit2 && stop != w.Edit3);
        }
    }
};

// Runs every private slot in turn, feeding a slot once per row of its _data slot.
QTEST_MAIN(TestAccountWindows)
#include "tst_accountwindows.moc"
