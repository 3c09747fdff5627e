// The wholesale windows driven offscreen on both engines with a pinned clock: a credit sale and
// a cash sale through the counter with their rows, stock and voucher bytes, payments and a
// deleted payment through the payment and statement windows; leftover work lines; the
// voucher printed twice; the counter's refusals; the counter kept alive by the main window;
// the dealer list and the query window.

#include "CounterTestKit.h"
#include "StrictPrompts.h"
#include "TestDb.h"
#include "WholesaleShop.h"
#include "core/Operators.h"
#include "counter/CounterWindow.h"
#include "goods/TfrmSelBorrow.h"
#include "sales/Tfrmchangeprice.h"
#include "shell/TfrmMain.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "wholesale/DealerBox.h"
#include "wholesale/TfrmpifaSell.h"
#include "wholesale/Tfrmpifashang.h"
#include "wholesale/TpifaDz.h"
#include "wholesale/TpifaJz.h"
#include "wholesale/TpifaSellQuery.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include "Namespaces.h"

using namespace wholesaleshop;
using testdb::StrictPrompts;
using ui::PromptKind;

namespace {

// The voucher of lines A1 (4 × 25 × 0.8) and B2 (2 × 12.5 × 0.8) for 甲商行, 120 paid.
QByteArray voucherBytes()
{
    // The sums the voucher must show: 4 × 25 × 0.8 = 80 and 2 × 12.5 × 0.8 = 20, so 100.00 in all,
    // and 120 − 100 = 20.00 change. Each entry is a whole line of the printed bytes, including the
    // separators of 32 signs, so any change in the window's layout must be made here too.
    return receiptBytes({"     岚溪书屋", "\n", "操作类型: 批发销售", "批发商名: 甲商行", QString(32, '='),
                         "商品名        售价  数量  合计", "红楼梦        25    4     80", "西游记        12.5  2     20",
                         QString(32, '-'), "共计金额: 100.00", "顾客支付: 120", "找赎金额: 20.00",
                         "销售日期: 2024-06-03 14:05:09", "\n", "欢迎再来", "电话: 123", QString(32, '-'),
                         "    　 谢谢惠顾  欢迎再来       ", "\n", "\n"});
}

// Fills the quantity before the goods code because F5 on the goods field takes both at once. The
// quantity is set directly, so no key handler on that field runs. The goods field gets focus
// first, as a typing user's would be.
void addLine(TfrmpifaSell &w, const QString &goods, const QString &quantity)
{
    w.Edit2->setText(quantity);
    w.Edit1->setFocus();
    w.Edit1->setText(goods);
    QTest::keyClick(w.Edit1, Qt::Key_F5);
}

// Chooses the dealer in a drop-down as a click on an entry does.
void choose(QComboBox *box, const QString &text)
{
    // findText matches the whole text, so a partial dealer name fails the check here instead of
    // choosing another entry.
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, and the windows fill in a dealer's details
    // only on activated, as a click would.
    emit box->activated(i);
}

// The dealer box's three figures in order; the tests' numbers show them as the credit total, the
// amount paid and what is still owed (100 − 50 = 50, then 100 − 30 = 70).
QStringList figures(const wholesale::DealerBox &d)
{
    return {d.Edit3->text(), d.Edit4->text(), d.Edit5->text()};
}

} // namespace

// Each test that has a _data slot gets one row per engine from addEngineRows, so it runs once on
// each engine against its own Shop.
class TestWholesaleWindows : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so a clock pinned by one test does not
    // carry into the next.
    void init() { Clock::unpin(); }

    // A credit sale, a cash sale, two payments and a deleted payment, all through the windows.
    void saleToStatement_data() { testdb::addEngineRows(); }
    void saleToStatement()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.makePrinter();
        // Code, name, price, discount, stock and initials: A1 starts with 5 in stock and B2 with
        // 3, which the stock checks after each sale subtract from.
        const int a = shop.addGoods("A1", "红楼梦", "25", "0.8", 5, "HLM");
        const int b = shop.addGoods("B2", "西游记", "12.5", "0.8", 3, "XYJ");
        StrictPrompts prompts;

        TfrmpifaSell w(shop.ctx);
        testdb::show(w);
        // The two dealers come from the Shop's set-up; the dealer list test sees the same two
        // rows.
        QCOMPARE(w.ComboBox1->count(), 2);
        QCOMPARE(w.Edit2->text(), QStringLiteral("1"));
        // An empty counter shows its total as "0.0", while a counter with lines shows two
        // decimals, as after the first line (4 × 25 × 0.8 = 80.00).
        QCOMPARE(w.Edit5->text(), QStringLiteral("0.0"));
        QVERIFY(w.payment().button(counter::PayChoice::Cash)->isChecked());
        QCOMPARE(w.payment().button(counter::PayChoice::Cash)->text(), QStringLiteral("结帐"));
        addLine(w, "A1", "4");
        QCOMPARE(w.Edit5->text(), QStringLiteral("80.00"));
        QCOMPARE(QApplication::focusWidget(), w.Edit1);
        // The quantity goes back to 1 after every line, so a typed quantity applies to one line
        // only.
        QCOMPARE(w.Edit2->text(), QStringLiteral("1"));
        // Lower-case "xyj" finds B2 by its initials "XYJ", so this match ignores case.
        addLine(w, "xyj", "2"); // by initial letters
        QCOMPARE(w.DBGrid1->model()->rowCount(), 2);
        QCOMPARE(w.DBGrid1->footerText("商品编号"), QStringLiteral("合计"));
        // The quantity footer sums the lines, 4 + 2 = 6, while the code column's footer carries
        // the label.
        QCOMPARE(w.DBGrid1->footerText("数量"), QStringLiteral("6"));
        QCOMPARE(w.Edit5->text(), QStringLiteral("100.00"));
        w.Edit9->setText("120");
        QCOMPARE(w.Edit7->text(), QStringLiteral("20.00"));
        // The name is only typed, not chosen from the list; the credit sale below is still stored
        // under 甲商行, so typed text is enough.
        w.ComboBox1->setEditText("甲商行");
        w.payment().button(counter::PayChoice::Debt)->setChecked(true);

        // The voucher, twice: each replaces the printer file, nothing is stored.
        const QStringList before = snapshot(shop.db());
        for (int i = 0; i < 2; ++i) {
            // Printing first asks for confirmation, so a Yes is queued before each F7;
            // StrictPrompts answers the prompts in the order they were queued.
            prompts.answerYes();
            QTest::keyClick(w.Edit1, Qt::Key_F7);
            QCOMPARE(shop.printed(), voucherBytes());
        }
        QCOMPARE(snapshot(shop.db()), before);
        QCOMPARE(prompts.texts(), QStringList({"是否确定打印单据？", "是否确定打印单据？"}));
        prompts.clear();

        // On credit: the paid amount typed is not stored.
        prompts.answerYes();
        // Booking asks one question and then reports success, so only the first prompt needs a
        // queued answer.
        QTest::keyClick(w.Edit1, Qt::Key_F6);
        QCOMPARE(prompts.texts(), QStringList({"是否确定完成批发销售操作！并已经打印了单据？", "批发销售成功！"}));
        QCOMPARE(prompts.asked().last().kind, PromptKind::Information);
        QCOMPARE(prompts.asked().last().caption, QStringLiteral("提示"));
        QCOMPARE(shop.stock(a), 1);
        QCOMPARE(shop.stock(b), 1);
        // Booking moves the lines out of the work table 临时批发: none are left, and both become
        // unpaid rows of 批发销售 for the dealer. Stock falls to 5 − 4 = 1 and 3 − 2 = 1.
        QCOMPARE(shop.count("临时批发"), 0);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "批发销售" where "是否付款" = '否' and "批发商" = '甲商行')").toInt(), 2);
        // After booking the counter resets every field, and the paid amount reads "0" rather than
        // empty.
        QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
        QCOMPARE(QStringList({w.Edit1->text(), w.Edit2->text(), w.Edit9->text(), w.Edit5->text(), w.Edit7->text(),
                              w.ComboBox1->currentText()}),
                 QStringList({"", "1", "0", "0.0", "0.0", ""}));
        QVERIFY(w.payment().button(counter::PayChoice::Debt)->isChecked()); // keeps its state
        prompts.clear();

        // A paid sale of 20 does not count in what the dealer owes.
        addLine(w, "B2", "1");
        w.payment().button(counter::PayChoice::Cash)->setChecked(true);
        choose(w.ComboBox1, "甲商行");
        prompts.answerYes();
        QTest::keyClick(w.Edit1, Qt::Key_F6);
        // Only this sale has a quantity of 1, so the query finds exactly its row; its stock takes
        // B2 from 1 to 0.
        QCOMPARE(shop.db().scalar(R"(select "是否付款" from "批发销售" where "数量" = 1)").toString(), QStringLiteral("是"));
        QCOMPARE(shop.stock(b), 0);
        prompts.clear();

        // Payments of 30 and 20.
        {
            TpifaJz jz(shop.ctx);
            testdb::show(jz);
            // Before a dealer is chosen, all three figures read zero.
            QCOMPARE(figures(*jz.dealer), QStringList({"0.00", "0.00", "0.00"}));
            for (const char *paid : {"30", "20"}) {
                // A successful payment clears the dealer, so the dealer is chosen again for every
                // payment. Choosing it fills in the number, address and phone and puts the focus
                // on the amount field.
                choose(jz.dealer->ComboBox1, "甲商行");
                QCOMPARE(jz.dealer->ComboBox2->currentText(), QStringLiteral("P01"));
                QCOMPARE(jz.dealer->Edit1->text(), QStringLiteral("东街1号"));
                QCOMPARE(jz.dealer->Edit2->text(), QStringLiteral("5551"));
                QCOMPARE(QApplication::focusWidget(), jz.Edit6);
                jz.Edit6->setText(QString::fromUtf8(paid));
                // Only the credit sale of 100 counts as owed; the cash sale of 20 does not. So the
                // first payment leaves 100 − 30 = 70, and the second leaves 70 − 20 = 50.
                QCOMPARE(jz.Edit7->text(), paid == QByteArray("30") ? QStringLiteral("70.00") : QStringLiteral("50.00"));
                prompts.answerYes();
                jz.BitBtn2->click();
                // Earlier prompts remain in the list, so only the last two are compared: the
                // confirmation and the success message.
                QCOMPARE(prompts.texts().mid(prompts.count() - 2), QStringList({"是否确定收款？", "收款成功！"}));
                QCOMPARE(QStringList({jz.dealer->ComboBox1->currentText(), jz.Edit6->text(), jz.Edit7->text()}),
                         QStringList({"", "0.00", "0.00"}));
            }
            choose(jz.dealer->ComboBox1, "甲商行");
            // The figures after both payments: 100 in credit sales, 30 + 20 = 50 paid, 50 still
            // owed.
            QCOMPARE(figures(*jz.dealer), QStringList({"100.00", "50.00", "50.00"}));
        }

        // The statement: the payments; deleting the one of 20 raises what is owed to 70.
        {
            TpifaDz dz(shop.ctx);
            testdb::show(dz);
            // The statement stays empty until a dealer is chosen. Choosing by number here fills in
            // the name, which is the reverse of the payment window's path.
            QVERIFY(dz.DBGrid1->isEmpty());
            choose(dz.dealer->ComboBox2, "P01");
            QCOMPARE(dz.dealer->ComboBox1->currentText(), QStringLiteral("甲商行"));
            QCOMPARE(figures(*dz.dealer), QStringList({"100.00", "50.00", "50.00"}));
            QCOMPARE(dz.DBGrid1->model()->rowCount(), 2);
            QCOMPARE(dz.DBGrid1->footerText("批发商编号"), QStringLiteral("合计"));
            // The current row on opening is the payment of 30, which left 70 unpaid. Row 1 is the
            // payment of 20, so deleting it leaves 30 paid and 100 − 30 = 70 owed.
            QCOMPARE(Money::fromVariant(dz.DBGrid1->currentValue("未付金额")).plainText(), QStringLiteral("70"));
            dz.DBGrid1->setCurrentRow(1);
            prompts.answerYes();
            dz.BitBtn4->click();
            QCOMPARE(prompts.texts().last(), QStringLiteral("是否确定删除当前付款记录？"));
            QCOMPARE(figures(*dz.dealer), QStringList({"100.00", "30.00", "70.00"}));
            QCOMPARE(dz.DBGrid1->model()->rowCount(), 1);
            // Payments of another day only.
            dz.CheckBox1->setChecked(true);
            dz.DateTimePicker1->setDate(saleDay.addDays(-3));
            dz.DateTimePicker2->setDate(saleDay.addDays(-1));
            dz.dealer->BitBtn1->click();
            QVERIFY(dz.DBGrid1->isEmpty());
        }
        // Each booking writes a log row, the credit sale and the cash sale alike, and so does the
        // deletion.
        QCOMPARE(shop.db().scalar(R"(select count(*) from "考勤日志" where "操作内容" = '批发销售')").toInt(), 2);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "考勤日志" where "操作内容" = '删除批发商付款记录')").toInt(), 1);
    }

    // Lines left from an earlier opening are gone when the counter opens again; another
    // operator's lines stay.
    void leftoverLines_data() { testdb::addEngineRows(); }
    void leftoverLines()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = shop.addGoods("A1", "红楼梦", "25", "0.8", 5);
        // Work lines for two operators. The session's operator is 张三, whose line is cleared on
        // opening, while the line of 李四 stays.
        const QString line = R"(insert into "临时批发" ("商品编号", "商品名称", "定价", "数量", "折扣", "合计", "mainid", "操作员")
                                values ('A1', '红楼梦', 25, 1, 1, 25, ?, ?))";
        shop.db().exec(line, {a, "张三"});
        shop.db().exec(line, {a, "李四"});
        StrictPrompts prompts;
        TfrmpifaSell w(shop.ctx);
        testdb::show(w);
        QVERIFY(w.DBGrid1->isEmpty());
        QVERIFY(!w.hasUnsavedWork());
        addLine(w, "A1", "2");
        QVERIFY(w.hasUnsavedWork());
        // The count of 2 is the line of 李四 plus the new line; the line of 张三 was removed when the
        // window was shown.
        QCOMPARE(shop.count("临时批发"), 2);
        // Hiding the counter keeps its lines; showing it again clears them, which is why only the
        // line of 李四 remains.
        w.closeCounter(); // hidden, kept
        QVERIFY(!w.isVisible());
        QCOMPARE(shop.count("临时批发"), 2);
        w.show();
        QVERIFY(w.DBGrid1->isEmpty());
        QCOMPARE(shop.db().scalar(R"(select "操作员" from "临时批发")").toString(), QStringLiteral("李四"));
        // A restored database comes with a new connection; the kept window reads through it.
        w.closeCounter();
        // QPointer becomes null if the old grid is deleted, so the comparison holds whether the
        // grid was deleted or only replaced when the window was shown on the new connection.
        const QPointer<ui::DataGrid> oldGrid = w.DBGrid1;
        shop.shop.dm.setDb(shop.shop.fresh.connectAgain());
        w.show();
        QVERIFY(w.DBGrid1 != oldGrid.data());
        addLine(w, "A1", "1");
        QCOMPARE(w.DBGrid1->model()->rowCount(), 1);
        // The one line read through the new connection: 1 × 25 × 0.8 = 20.00.
        QCOMPARE(w.Edit5->text(), QStringLiteral("20.00"));
        QCOMPARE(prompts.count(), 0);
    }

    // Input faults: each message, and nothing changes.
    // A scanner types each code and one Enter into the goods field: one line each at quantity 1.
    // A quantity typed first (F3) or in front ("2*B2") goes with the next code only.
    void scanning_data() { testdb::addEngineRows(); }
    void scanning()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.addGoods("A1", "红楼梦", "25", "0.8", 5);
        shop.addGoods("A10", "红楼梦续", "25", "0.8", 5);
        shop.addGoods("B1", "水浒传", "20", "0.8", 5);
        shop.addGoods("B2", "西游记", "12.5", "0.8", 3);
        StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmpifaSell w(shop.ctx);
        testdb::show(w);
        // Scanning "A1" adds A1 itself even though A10 also starts with A1; no chooser opens, as
        // the empty list of shown dialogs below confirms.
        testdb::scan("A1");
        testdb::scan("B1");
        // F3 moves the focus to the quantity field; the 3 typed there goes only with the next
        // code, A10.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QCOMPARE(QApplication::focusWidget(), w.Edit2);
        QTest::keyClicks(w.Edit2, "3");
        QTest::keyClick(w.Edit2, Qt::Key_Return);
        testdb::scan("A10");
        // The number before "*" is the quantity for this code alone; the quantity field returns to
        // 1 afterwards.
        testdb::scan("2*B2");
        QCOMPARE(modals.shown(), QStringList());
        QCOMPARE(prompts.texts(), QStringList());
        QStringList lines;
        for (const QVariantMap &row : shop.db().rows(R"(select "商品编号", "数量" from "临时批发" order by "商品编号")"))
            lines << row.value("商品编号").toString() + "x" + row.value("数量").toString();
        // The rows are ordered by code as text, so "A10" sorts between "A1" and "B1".
        QCOMPARE(lines, (QStringList{"A1x1", "A10x3", "B1x1", "B2x2"}));
        QCOMPARE(w.Edit2->text(), QStringLiteral("1"));
    }

    void counterRefusals_data() { testdb::addEngineRows(); }
    void counterRefusals()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = shop.addGoods("A1", "红楼梦", "25", "0.8", 5);
        shop.addGoods("B1", "水浒传", "20", "0.8", 5);
        shop.addGoods("B2", "西游记", "12.5", "0.8", 3);
        StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmpifaSell w(shop.ctx);
        testdb::show(w);

        // With no lines, F6 asks nothing, so no answer is queued.
        QTest::keyClick(w.Edit1, Qt::Key_F6); // no lines: nothing happens
        QCOMPARE(prompts.count(), 0);

        const struct {
            const char *goods;
            const char *quantity;
            const char *message;
            PromptKind kind;
        } faults[] = {
            {"ZZ", "1", "没有找到该商品！请检查商品编号或名称输入是否正确！", PromptKind::Error},
            {"A1", "6", "库存量不足！", PromptKind::Error},
            {"A1", "abc", "'abc'不是有效的数值！", PromptKind::Error},
            {"A1", "0", "销售数量必须大于0！", PromptKind::Error},
            {"6*A1", "1", "库存量不足！", PromptKind::Error},
            {"A1' or '1'='1", "1", "没有找到该商品！请检查商品编号或名称输入是否正确！", PromptKind::Error},
        };
        // For each fault the counter shows one error and adds no line. "6*A1" fails on stock
        // because the prefix of 6 overrides the field's 1 and exceeds the stock of 5. The text
        // with quotes is looked up as a plain code and finds nothing.
        for (const auto &f : faults) {
            prompts.clear();
            addLine(w, QString::fromUtf8(f.goods), QString::fromUtf8(f.quantity));
            QCOMPARE(prompts.texts(), QStringList(QString::fromUtf8(f.message)));
            QCOMPARE(prompts.asked().first().kind, f.kind);
            QCOMPARE(shop.count("临时批发"), 0);
        }
        QCOMPARE(QApplication::focusWidget(), w.Edit1);

        // Several goods found: cancelling the choice adds nothing, choosing adds the chosen one.
        addLine(w, "B", "1");
        QCOMPARE(modals.shown(), QStringList({"选择销售商品"}));
        QCOMPARE(shop.count("临时批发"), 0);
        modals.then([](QDialog &d) {
            auto &choice = static_cast<TfrmSelBorrow &>(d);
            // The chooser lists the two matches; row 1 is B2, as the work table then shows.
            QCOMPARE(choice.DBGrid1->model()->rowCount(), 2);
            choice.DBGrid1->setCurrentRow(1);
            choice.BitBtn1->click();
        });
        addLine(w, "B", "1");
        QCOMPARE(shop.db().scalar(R"(select "商品编号" from "临时批发")").toString(), QStringLiteral("B2"));
        // Five of A1 equals its stock of 5 exactly, so the line is accepted: 5 × 25 × 0.8 = 100
        // plus B2's 12.5 × 0.8 = 10, a total of 110.
        addLine(w, "A1", "5");

        // No dealer; a booking answered No.
        prompts.clear();
        QTest::keyClick(w.Edit1, Qt::Key_F6);
        // A missing dealer is a warning rather than an error, and the focus moves to the dealer
        // box.
        QCOMPARE(prompts.texts(), QStringList("请选择批发商"));
        QCOMPARE(prompts.asked().first().kind, PromptKind::Warning);
        QCOMPARE(prompts.asked().first().caption, QStringLiteral("警告"));
        QCOMPARE(QApplication::focusWidget(), w.ComboBox1);
        w.ComboBox1->setEditText("甲商行");
        const QStringList before = snapshot(shop.db());
        // Paid in cash ("结帐") with a typed payment short of the amount due.
        prompts.clear();
        w.Edit9->setText("30");
        // A payment of 30 against 110 shows no negative change, only 0.00, and a cash booking with
        // it is refused before any question is asked.
        QCOMPARE(w.Edit7->text(), QStringLiteral("0.00"));
        QTest::keyClick(w.Edit1, Qt::Key_F6);
        QCOMPARE(prompts.texts(), QStringList("顾客支付金额不足，请重新输入！"));
        QCOMPARE(QApplication::focusWidget(), w.Edit9);
        QCOMPARE(snapshot(shop.db()), before);
        // A paid amount of 0 passes the shortage check and reaches the confirmation, answered No
        // here, so nothing is stored.
        w.Edit9->setText("0");
        prompts.answerNo();
        QTest::keyClick(w.Edit1, Qt::Key_F6);
        QCOMPARE(snapshot(shop.db()), before);

        // Changing a line needs the right 允许免单; the line price window writes it back.
        w.DBGrid1->setCurrentRow(0); // A1
        // F4 on the current line checks this right first and refuses without opening the price
        // window.
        shop.session.允许免单 = false;
        prompts.clear();
        QTest::keyClick(w.Edit1, Qt::Key_F4);
        QCOMPARE(prompts.texts(), QStringList("您没有更改的权限！"));
        shop.session.允许免单 = true;
        modals.then([](QDialog &d) {
            auto &price = static_cast<Tfrmchangeprice &>(d);
            QCOMPARE(price.Edit1->text(), QStringLiteral("A1"));
            // The price window shows the line's total of 100. The new total of 110 plus B2's 10
            // gives 120.00, and the quantity of 6 is stored even though the stock is 5.
            QCOMPARE(price.Edit5->text(), QStringLiteral("100"));
            price.Edit4->setText("6"); // above the stock: taken here
            price.Edit5->setText("110");
            price.BitBtn1->click();
        });
        emit w.DBGrid1->rowActivated(0);
        QCOMPARE(w.Edit5->text(), QStringLiteral("120.00"));
        QCOMPARE(shop.db().scalar(R"(select "数量" from "临时批发" where "商品编号" = 'A1')").toInt(), 6);

        // The booking finds too little stock: refused, nothing kept.
        const QStringList held = snapshot(shop.db());
        prompts.clear();
        prompts.answerYes();
        QTest::keyClick(w.Edit1, Qt::Key_F6);
        // The stock is checked again at booking, where 6 > 5 refuses the whole sale. The work
        // lines and A1's stock of 5 stay as they were.
        QCOMPARE(prompts.texts().last(), QStringLiteral("商品【A1】库存量不足，本次批发销售没有保存！"));
        QCOMPARE(snapshot(shop.db()), held);
        QCOMPARE(shop.stock(a), 5);

        // Del on the lines removes the current line at once.
        w.DBGrid1->view()->setFocus();
        w.DBGrid1->setCurrentRow(0);
        // Delete on the grid asks nothing: no answer is queued, and only B2 is left, at 1 × 12.5 ×
        // 0.8 = 10.00.
        QTest::keyClick(w.DBGrid1->view(), Qt::Key_Delete);
        QCOMPARE(shop.db().scalar(R"(select "商品编号" from "临时批发")").toString(), QStringLiteral("B2"));
        QCOMPARE(w.Edit5->text(), QStringLiteral("10.00"));

        // No receipt port.
        prompts.clear();
        prompts.answerYes();
        // This test never calls makePrinter, so printing fails after the confirmation.
        QTest::keyClick(w.Edit1, Qt::Key_F7);
        QCOMPARE(prompts.texts().last(), QStringLiteral("小票打印设置未准备好！"));
    }

    // The main window keeps the one wholesale counter for the whole run; each opening starts
    // afresh.
    void keptByTheMainWindow()
    {
        // Runs on SQLite only, through a real login, so the main window's menu opens the counter.
        Shop shop("sqlite");
        const int a = shop.addGoods("A1", "红楼梦", "25", "0.8", 5);
        StrictPrompts prompts;
        TfrmMain main(shop.shop.dm);
        main.session().readSettings(shop.shop.dm.initIni());
        QVERIFY(Operators::logIn(shop.db(), main.session(), "admin", "pw"));
        main.afterLogin();
        main.resize(1000, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.triggerItem("批发销售");
        QPointer<TfrmpifaSell> w = qobject_cast<TfrmpifaSell *>(main.currentCounter());
        QVERIFY(w);
        // The counter fills the main window's picture area.
        QCOMPARE(w->geometry(), main.pictureArea());
        addLine(*w, "A1", "1");
        QCOMPARE(shop.count("临时批发"), 1);
        // Escape hides the counter without deleting it; the QPointer would be null if it had been
        // deleted.
        QTest::keyClick(w->Edit1, Qt::Key_Escape);
        QVERIFY(w && !w->isVisible());
        main.triggerItem("批发销售");
        QCOMPARE(main.currentCounter(), w.data());
        QVERIFY(w->isVisible());
        // Opening it again from the menu gives the same object, and the show step clears this
        // operator's line.
        QCOMPARE(shop.count("临时批发"), 0);
        addLine(*w, "A1", "2");
        // Triggering the item while the counter is visible still clears its lines, and nothing was
        // booked, so A1's stock stays at 5.
        main.triggerItem("批发销售"); // opening it again, itself included, runs the show step
        QCOMPARE(main.currentCounter(), w.data());
        QCOMPARE(shop.count("临时批发"), 0);
        QCOMPARE(shop.stock(a), 5);
        main.closeCounters();
    }

    // The dealer list: number and name required.
    void dealerList_data() { testdb::addEngineRows(); }
    void dealerList()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        StrictPrompts prompts;
        Tfrmpifashang w(shop.ctx);
        testdb::show(w);
        QCOMPARE(w.grid()->model()->rowCount(), 2);
        // The number field is locked until Add, which also swaps which of Add and Save are
        // enabled.
        QVERIFY(!w.field("批发商编号")->isEnabled());
        w.actAdd->trigger();
        QVERIFY(!w.actAdd->isEnabled() && w.actSave->isEnabled());
        w.field("批发商名称")->setText("丙公司");
        w.actSave->trigger();
        // A missing number is reported and the focus goes to the number field.
        QCOMPARE(prompts.texts(), QStringList("批发商编号和名称必须填写！"));
        QCOMPARE(QApplication::focusWidget(), w.field("批发商编号"));
        w.field("批发商编号")->setText("P03");
        // A name made only of spaces counts as empty, so the focus moves to the name field.
        w.field("批发商名称")->setText("  ");
        w.actSave->trigger();
        QCOMPARE(QApplication::focusWidget(), w.field("批发商名称"));
        w.field("批发商名称")->setText("丙公司");
        w.actSave->trigger();
        QCOMPARE(prompts.texts().last(), QStringLiteral("操作成功！"));
        QCOMPARE(shop.db().scalar(R"(select "批发商编号" from "批发商" where "批发商名称" = '丙公司')").toString(),
                 QStringLiteral("P03"));
    }

    // The query window: its conditions reach the rows; a quantity that is no number is refused.
    void queryWindow_data() { testdb::addEngineRows(); }
    void queryWindow()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        const int a = shop.addGoods("A1", "红楼梦", "25", "0.8", 50);
        const QString sql = R"(insert into "批发销售" ("商品编号", "定价", "数量", "折扣", "合计", "mainid", "操作员", "销售日期",
                               "批发商", "时间", "是否付款") values ('A1', 25, ?, 0.8, ?, ?, '张三', ?, '甲商行', ?, '否'))";
        // Two unpaid sales: 4 on the sale day and 1 two days earlier, both for dealer 甲商行.
        shop.db().exec(sql, {4, money("80"), a, saleDay, QTime(9, 1, 2)});
        shop.db().exec(sql, {1, money("20"), a, saleDay.addDays(-2), QTime(9, 1, 2)});
        StrictPrompts prompts;
        TpifaSellQuery w(shop.ctx);
        testdb::show(w);
        // The grid stays empty until a query runs, and the date pickers stay off until the date
        // box is checked.
        QVERIFY(w.DBGrid1->isEmpty());
        QCOMPARE(w.ComboBox2->count(), 2);
        QVERIFY(!w.DateTimePicker1->isEnabled());
        w.actQuery->trigger();
        QCOMPARE(w.DBGrid1->model()->rowCount(), 2);
        // The name column's footer shows the row count, 2, rather than a label.
        QCOMPARE(w.DBGrid1->footerText("商品名称"), QStringLiteral("2"));
        QCOMPARE(w.DBGrid1->currentValue("商品名称").toString(), QStringLiteral("红楼梦"));
        w.Edit4->setText("4");
        w.actQuery->trigger();
        // A quantity condition of 4 keeps only the sale of 4.
        QCOMPARE(w.DBGrid1->model()->rowCount(), 1);
        w.Edit4->setText("3 or 1=1");
        w.actQuery->trigger();
        // A quantity that is no number is refused with a message instead of being run as a
        // condition.
        QCOMPARE(prompts.texts(), QStringList("'3 or 1=1'不是有效的数值！"));
        // Clear empties both the grid and the quantity field, so the date query below runs with no
        // quantity condition.
        w.actClear->trigger();
        QVERIFY(w.DBGrid1->isEmpty());
        QVERIFY(w.Edit4->text().isEmpty());
        w.CheckBox1->setChecked(true);
        w.DateTimePicker1->setDate(saleDay.addDays(-5));
        w.DateTimePicker2->setDate(saleDay.addDays(-1));
        // The range runs from five days to one day before the sale day, so it holds only the sale
        // of two days earlier, the one with quantity 1.
        w.actQuery->trigger();
        QCOMPARE(w.DBGrid1->model()->rowCount(), 1);
        QCOMPARE(w.DBGrid1->currentValue("数量").toInt(), 1);
    }
};

// QTEST_MAIN builds the application and runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWholesaleWindows)
#include "tst_wholesalewindows.moc"
