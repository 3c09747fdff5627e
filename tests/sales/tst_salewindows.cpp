// The member sale and walk-in retail windows driven offscreen on both engines with a pinned
// clock: each pricing mode, rounding, points, the upgrade, the short balance question, the
// rows, balances, stock and receipts; the refusals of bad input that leave everything as it was;
// the choice window, the line price window, the confirmation's close box.

#include "SaleShop.h"
#include "CounterTestKit.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "counter/CounterList.h"
#include "devices/Receipt.h"
#include "sales/TfrmLingSell.h"
#include "sales/TfrmLingSellConfirm.h"
#include "sales/TfrmSelSell.h"
#include "sales/TfrmSellCusConfirm.h"
#include "sales/TfrmSellCustomer.h"
#include "sales/Tfrmchangeprice.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include "Namespaces.h"

using namespace saleshop;
using testdb::TestShop;
using testdb::cells;
using testdb::enter;
using testdb::receiptBytes;
using testdb::receiptFooter;

namespace {

const QDateTime saleTime(QDate(2024, 5, 10), QTime(10, 0, 0));

// Member 1001 (普通, balance 100, 10 yuan earn 1 point), 1002 (balance 10); articles A1 大话西游
// (影碟, 20, stock 5), B1 红楼梦 (图书, 19.99, stock 3, name code HLM, retail discount 0.85), C1
// 黄河 (影碟, 30, stock 1, member price 30); member discounts 0.8 for 影碟, 0.875 for 图书.
// Receipts of both sales go to a file.
struct Counter {
    explicit Counter(const QString &engine) : shop(engine)
    {
        shop.create();
        countershop::fillTerms(db());
        countershop::addMember(db(), "1001", "100");
        countershop::addMember(db(), "1002", "10", "普通");
        db().exec(R"(update "会员类型" set "最低金额" = 0 where "类型名称" = '普通')");
        a = addArticle(db(), "A1", "大话西游", "影碟", 5, "20");
        b = addArticle(db(), "B1", "红楼梦", "图书", 3, "19.99", "0.85", "0", "HLM");
        c = addArticle(db(), "C1", "黄河", "影碟", 1, "30", "1", "30", "HH");
        setMemberDiscount(db(), "普通", "影碟", "0.8");
        setMemberDiscount(db(), "普通", "图书", "0.875");
        session.operatorName = "张三";
    }
    Db &db() { return shop.db(); }
    QVariant member(const char *column, const QString &card = "1001")
    {
        return db().scalar(QString("select %1 from \"会员管理\" where \"会员卡号\" = ?").arg(Dialect::quote(QString::fromUtf8(column))),
                           {card});
    }
    void setMode(const char *key)
    {
        for (const char *k : {"cusPrice", "cusZhekou", "lingZhekou"})
            shop.dm.initIni().profile().writeBool("cusSell", k, qstrcmp(k, key) == 0);
    }

    TestShop shop;
    OperatorSession session;
    AppContext ctx{shop.dm, session};
    testdb::ReceiptFile receipts{shop, session, {ReceiptOperation::会员销售, ReceiptOperation::顾客零售}};
    int a = 0, b = 0, c = 0;
};

// Confirms the sale, typing the amount paid when the field takes it; `shown` receives
// total|paid|change|way and whether the amounts were enabled.
ui::ScriptedModals::Step confirm(const QString &paid = {}, QString *shown = nullptr)
{
    return [paid, shown](QDialog &d) {
        auto *c = qobject_cast<counter::CounterConfirm *>(&d);
        QVERIFY(c);
        if (!paid.isEmpty())
            c->Edit2->setText(paid);
        if (shown)
            *shown = c->Edit1->text() + "|" + c->Edit2->text() + "|" + c->Edit3->text() + "|" + c->Edit4->text()
                     + (c->Edit2->isEnabled() ? "|enabled" : "|disabled");
        QTest::keyClick(c->Edit4, Qt::Key_F3);
    };
}

ui::ScriptedModals::Step panduan(bool yes, QString *text = nullptr)
{
    return [yes, text](QDialog &d) {
        if (text)
            *text = d.findChild<QPlainTextEdit *>("Memo1")->toPlainText();
        d.findChild<QPushButton *>(yes ? "BitBtn1" : "BitBtn2")->click();
    };
}

} // namespace

class TestSaleWindows : public QObject {
    Q_OBJECT

private slots:
    // cusZhekou, paid by card: lines in goods-number order, the card charged exactly, points,
    // stock, rows and the receipt.
    void memberSaleByCard_data() { testdb::addEngineRows(); }
    void memberSaleByCard()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        PinnedClock clock(saleTime);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmSellCustomer w(c.ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("会员销售"));
        QVERIFY(w.RadioButton2->isChecked()); // cash after opening
        QCOMPARE(w.Edit6->text(), QString("1"));
        QCOMPARE(w.Edit9->text(), QString("0"));

        enter(w.Edit1, "1001");
        QCOMPARE(w.Edit2->text(), QString("会员1001"));
        QCOMPARE(w.Edit4->text(), QString("100"));
        enter(w.Edit7, "hlm");
        QCOMPARE(w.Edit11->text(), QString("0.875"));
        enter(w.Edit6, "2");
        enter(w.Edit5, "A1");
        QCOMPARE(w.Edit11->text(), QString("0.8"));
        enter(w.Edit6, "3");
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(cells(w.ListView1, 0), (QStringList{"A1", "大话西游", "5", "20", "0.8", "1", "16", "3", "48",
                                                     QString::number(c.a)}));
        QCOMPARE(cells(w.ListView1, 1), (QStringList{"B1", "红楼梦", "3", "19.99", "0.875", "0.85", "17.4912", "2",
                                                     "34.9824", QString::number(c.b)}));
        QVERIFY(w.ListView1->isColumnHidden(9));
        QCOMPARE(w.Edit9->text(), QString("82.9824"));
        QCOMPARE(w.Edit10->text(), QString("5"));
        QCOMPARE(w.Edit5->selectedText(), QString("A1"));

        w.RadioButton1->click();
        QString shown;
        modals.then(confirm({}, &shown));
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        QCOMPARE(shown, QString("82.9824|0|0|卡内扣除|disabled"));
        QCOMPARE(modals.shown(), QStringList{"会员销售确定"});
        QCOMPARE(prompts.texts(), QStringList());

        QCOMPARE(Money::fromVariant(c.member("卡内金额")).plainText(), QString("17.0176"));
        QCOMPARE(c.member("会员积分").toInt(), 8);
        QCOMPARE(stockOf(c.db(), c.a), 2);
        QCOMPARE(stockOf(c.db(), c.b), 1);
        const auto rows = c.db().rows(R"(select * from "会员销售" order by "id")");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].value("商品编号").toString(), QString("B1"));
        QCOMPARE(Money::fromVariant(rows[1].value("定价")).plainText(), QString("19.99"));
        QCOMPARE(Money::fromVariant(rows[1].value("会员折扣")).plainText(), QString("0.875"));
        QCOMPARE(Money::fromVariant(rows[1].value("折扣")).plainText(), QString("0.85"));
        QCOMPARE(Money::fromVariant(rows[1].value("会员价")).plainText(), QString("17.4912"));
        QCOMPARE(Money::fromVariant(rows[1].value("合计")).plainText(), QString("34.9824"));
        QCOMPARE(rows[1].value("会员卡号").toString(), QString("1001"));
        QCOMPARE(rows[1].value("时间").toString().left(8), QString("10:00:00"));
        QCOMPARE(rows[1].value("操作员").toString(), QString("张三"));
        QCOMPARE(rows[1].value("付款方式").toString(), QString("卡内扣除"));
        QCOMPARE(c.db().scalar(R"(select "操作内容" from "考勤日志")").toString(), QString("会员销售"));
        QCOMPARE(c.receipts.printed(),
                 receiptBytes(QStringList{"     岚溪书屋", "\n", "操作类型: 会员销售", "================================",
                                          "商品名        售价  数量  合计", "大话西游      16    3     48",
                                          "红楼梦        17.4912 2     34.9824", "--------------------------------",
                                          "会员卡号: 1001", "会员折扣: 0.8", "共计数量: 5", "共计金额: 82.9824",
                                          "顾客支付: 0", "找赎金额: 0", "会员积分: 8", "付款方式: 卡内扣除",
                                          "卡内金额: 100", "操作员:   张三", "销售日期: 2024-05-10 10:00:00"}
                              + receiptFooter(3)));
        // Cleared for the next customer.
        QCOMPARE(w.Edit1->text(), QString());
        QCOMPARE(w.ListView1->lineCount(), 0);
        QCOMPARE(w.Edit9->text(), QString("0"));
        QVERIFY(w.RadioButton2->isChecked());
        QVERIFY(!w.member());
    }

    // lingZhekou with rounding, paid in cash: change, points, the upgrade with its message.
    void memberSaleInCashRoundedAndUpgraded_data() { testdb::addEngineRows(); }
    void memberSaleInCashRoundedAndUpgraded()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        c.setMode("lingZhekou");
        setMemberDiscount(c.db(), "普通", "影碟", "0.9");
        c.db().exec(R"(update "销售商品" set "销售折扣" = ? where "id" = ?)", {countershop::money("0.85"), c.a});
        c.db().exec(R"(insert into "会员升级" ("升级前类型", "升级后类型", "金额标准") values ('普通', '贵宾', 14))");
        c.shop.dm.receiptOptions[ReceiptOperation::会员销售] = {false, false};
        PinnedClock clock(saleTime);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmSellCustomer w(c.ctx);
        w.show();
        QVERIFY(!w.CheckBox1->isChecked());
        w.CheckBox1->click(); // written back to [SetServer] IsServer
        QVERIFY(c.shop.dm.initIni().isServer());
        enter(w.Edit1, "1001");
        enter(w.Edit5, "A1");
        enter(w.Edit6, "1");
        QCOMPARE(cells(w.ListView1, 0).mid(3, 6), (QStringList{"20", "0.9", "0.85", "15.3", "1", "15"}));
        QString shown;
        modals.then(confirm("20", &shown));
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        QCOMPARE(shown, QString("15|20|5|现金支付|enabled"));
        QCOMPARE(prompts.texts(), QStringList{"会员升级到【贵宾】成功！"});
        QCOMPARE(Money::fromVariant(c.member("卡内金额")).plainText(), QString("100"));
        QCOMPARE(c.member("会员积分").toInt(), 1);
        QCOMPARE(c.member("会员类型").toString(), QString("贵宾"));
        QCOMPARE(c.db().scalar(R"(select "付款方式" from "会员销售")").toString(), QString("现金支付"));
        QCOMPARE(c.receipts.printed(), QByteArray());

        // A window opened later starts with the rounding box ticked.
        TfrmSellCustomer again(c.ctx);
        again.show();
        QVERIFY(again.CheckBox1->isChecked());
    }

    // cusPrice; a card below the total asks in the Yes/No window; "否" stops, "是" goes negative.
    void shortBalance_data() { testdb::addEngineRows(); }
    void shortBalance()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        c.setMode("cusPrice");
        PinnedClock clock(saleTime);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmSellCustomer w(c.ctx);
        w.show();
        enter(w.Edit1, "1002");
        enter(w.Edit7, "HH");
        enter(w.Edit6, "1");
        QCOMPARE(w.Edit9->text(), QString("30"));
        w.RadioButton1->click();
        const QStringList before = snapshot(c.db());
        QString question;
        modals.then(panduan(false, &question));
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        QCOMPARE(question, QString("该会员卡内金额不足！继续操作将使卡内为负值按【是】,返回选择现金支付按【否】"));
        QCOMPARE(snapshot(c.db()), before);
        QCOMPARE(w.ListView1->lineCount(), 1);

        modals.then(panduan(true));
        modals.then(confirm());
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        QCOMPARE(Money::fromVariant(c.member("卡内金额", "1002")).plainText(), QString("-20"));
        QCOMPARE(c.member("会员积分", "1002").toInt(), 3);
        QCOMPARE(stockOf(c.db(), c.c), 0);
        QCOMPARE(prompts.texts(), QStringList());
    }

    // A scanner types each code and one Enter into whatever has the focus: codes scanned one
    // after another give a line each at quantity 1. A quantity typed by its key right after a
    // scan changes that line; one typed as "2*" in front goes with its code only.
    void scanning_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("member");
        QTest::addColumn<QList<int>>("toQuantity"); // the keys that reach the quantity
        for (const QString &engine : testdb::engines()) {
            QTest::addRow("member sale %s", qPrintable(engine)) << engine << true << QList<int>{Qt::Key_F9};
            QTest::addRow("walk-in retail %s", qPrintable(engine)) << engine << false << QList<int>{Qt::Key_Tab, Qt::Key_Tab};
        }
    }
    void scanning()
    {
        QFETCH(QString, engine);
        QFETCH(bool, member);
        QFETCH(QList<int>, toQuantity);
        Counter c(engine);
        addArticle(c.db(), "D1", "西游记", "图书", 4, "10");
        PinnedClock clock(saleTime);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        std::unique_ptr<QWidget> w;
        QLineEdit *number = nullptr;
        QLineEdit *quantity = nullptr;
        const sales::SaleBasket *basket = nullptr;
        if (member) {
            auto *m = new TfrmSellCustomer(c.ctx);
            number = m->Edit5, quantity = m->Edit6, basket = &m->lines();
            w.reset(m);
        } else {
            auto *r = new TfrmLingSell(c.ctx);
            number = r->Edit5, quantity = r->Edit6, basket = &r->lines();
            w.reset(r);
        }
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (member)
            testdb::scan("1001");
        testdb::scan("A1");
        QCOMPARE(QApplication::focusWidget(), number);
        QCOMPARE(number->selectedText(), QString("A1"));
        testdb::scan("B1");
        for (int key : toQuantity)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), quantity);
        QTest::keyClicks(quantity, "2");
        QTest::keyClick(quantity, Qt::Key_Return);
        testdb::scan("C1");
        testdb::scan("2*D1");
        testdb::scan("Z9");
        QCOMPARE(prompts.texts(), QStringList{"没有找到该商品！请检查商品编号是否输入正确！"});
        QStringList lines;
        for (const sales::SaleLine &l : *basket)
            lines << l.goodsNumber + "x" + QString::number(l.quantity);
        QCOMPARE(lines, (QStringList{"A1x1", "B1x2", "C1x1", "D1x2"}));
        QCOMPARE(quantity->text(), QString("1"));
        QCOMPARE(QApplication::focusWidget(), number);
    }

    // A cash payment typed below the total, or not a number, is refused in the confirmation
    // with the focus on it; the change shown is never negative; nothing is booked until the
    // payment covers the total.
    void cashPaid_data() { testdb::addEngineRows(); }
    void cashPaid()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        PinnedClock clock(saleTime);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmLingSell w(c.ctx);
        w.show();
        enter(w.Edit5, "2*A1");
        QCOMPARE(w.Edit9->text(), QString("40"));
        const QStringList before = snapshot(c.db());
        QString shortChange;
        const auto pay = [](counter::CounterConfirm &d, const QString &paid) {
            d.Edit2->setText(paid);
            QTest::keyClick(d.Edit4, Qt::Key_F3);
        };
        modals.then([&](QDialog &d) {
            auto &confirm = static_cast<counter::CounterConfirm &>(d);
            confirm.Edit2->setText("20");
            shortChange = confirm.Edit3->text();
            pay(confirm, "20");
            QVERIFY(d.isVisible());
            QCOMPARE(d.focusWidget(), confirm.Edit2);
            QTest::keyClick(confirm.Edit2, Qt::Key_Escape);
        });
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        QCOMPARE(shortChange, QString("0"));
        QCOMPARE(prompts.texts(), QStringList{"顾客支付金额不足，请重新输入！"});
        QCOMPARE(snapshot(c.db()), before);
        QCOMPARE(c.receipts.printed(), QByteArray());

        prompts.clear();
        QString change;
        modals.then([&](QDialog &d) {
            auto &confirm = static_cast<counter::CounterConfirm &>(d);
            pay(confirm, "abc");
            QVERIFY(d.isVisible());
            confirm.Edit2->setText("50");
            change = confirm.Edit3->text();
            pay(confirm, "50");
        });
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"'abc'不是有效的数值！"});
        QCOMPARE(change, QString("10"));
        QCOMPARE(stockOf(c.db(), c.a), 3);
        QVERIFY(c.receipts.printed().contains(devices::Receipt::encode("找赎金额: 10")));
    }

    // Bad input is refused with its message and changes nothing.
    void refusals_data() { testdb::addEngineRows(); }
    void refusals()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        PinnedClock clock(saleTime);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmSellCustomer w(c.ctx);
        w.show();
        c.db().exec(R"(update "会员管理" set "状态" = '挂失' where "会员卡号" = '1002')");
        const QStringList before = snapshot(c.db());

        enter(w.Edit5, "A1");
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        enter(w.Edit1, "9999");
        enter(w.Edit1, "1001");
        enter(w.Edit6, "B1");
        QCOMPARE(w.Edit6->text(), QString("B1"));
        w.Edit6->setText("1");
        enter(w.Edit5, "Z9");
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        enter(w.Edit5, "6*A1");
        enter(w.Edit5, "A1");
        enter(w.Edit6, "6");
        enter(w.Edit6, "0");
        enter(w.Edit6, "5");
        enter(w.Edit5, "A1");
        QCOMPARE(prompts.texts(), (QStringList{"请先输入会员卡号！", "请先输入会员卡号！",
                                               "没有找到该会员！请检查会员卡号是否输入正确！", "'B1'不是有效的数值！",
                                               "没有找到该商品！请检查商品编号是否输入正确！",
                                               "请输入要销售的商品编号！", "该商品库存量为5,少与要销售的数量！",
                                               "该商品库存量为5,少与要销售的数量！", "销售数量必须大于0！",
                                               "此商品已经被选中！"}));
        QCOMPARE(cells(w.ListView1, 0).mid(7, 2), (QStringList{"5", "80"}));
        QCOMPARE(w.lines().size(), 1);
        QCOMPARE(w.Edit5->selectedText(), QString("A1"));

        // A lost card, refused and cleared.
        prompts.clear();
        enter(w.Edit1, "1002");
        QCOMPARE(prompts.texts(), QStringList{"1002卡号已经挂失，不能操作！"});
        QCOMPARE(w.lines().size(), 0);
        QCOMPARE(snapshot(c.db()), before);
        QCOMPARE(modals.shown(), QStringList());
    }

    // Several articles match: the choice window; "关闭" takes none. The confirmation's close box
    // cancels the sale.
    void choiceAndCloseBox()
    {
        Counter c("sqlite");
        addArticle(c.db(), "A2", "大话西游二", "影碟", 4, "25", "1", "0", "DHXY2");
        c.db().exec(R"(update "销售商品" set "名称拼音" = 'DHXY' where "id" = ?)", {c.a});
        PinnedClock clock(saleTime);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmLingSell w(c.ctx);
        w.show();
        modals.then([](QDialog &d) {
            QCOMPARE(d.windowTitle(), QString("选择销售商品"));
            d.findChild<QPushButton *>("BitBtn2")->click();
        });
        enter(w.Edit7, "dhxy");
        QCOMPARE(w.Edit8->text(), QString("1"));
        QCOMPARE(w.lines().size(), 0);
        modals.then([](QDialog &d) {
            auto *choice = qobject_cast<TfrmSelSell *>(&d);
            QVERIFY(choice);
            QCOMPARE(choice->DBGrid1->model()->totalRows(), 2);
            choice->DBGrid1->setCurrentRow(1);
            choice->BitBtn1->click();
        });
        enter(w.Edit7, "dhxy");
        QCOMPARE(cells(w.ListView1, 0).first(), QString("A2"));

        const QStringList before = snapshot(c.db());
        modals.then([](QDialog &d) { d.close(); });
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        QCOMPARE(modals.shown().last(), QString("零售确定"));
        QCOMPARE(snapshot(c.db()), before);
        QCOMPARE(w.lines().size(), 1);
        QCOMPARE(c.receipts.printed(), QByteArray());
        QCOMPARE(prompts.texts(), QStringList());
    }

    // Walk-in retail: the proposed discount changed by hand, a bad discount refused, cash and
    // change, rows, stock, the receipt with the initialise command before the first one only.
    void walkInRetail_data() { testdb::addEngineRows(); }
    void walkInRetail()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        c.db().exec(R"(update "销售商品" set "销售价格" = 25, "销售折扣" = ? where "id" = ?)", {countershop::money("0.9"), c.a});
        PinnedClock clock(saleTime);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmLingSell w(c.ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("商品零售"));
        QCOMPARE(w.Edit8->text(), QString("1"));
        enter(w.Edit5, "A1");
        QCOMPARE(w.Edit8->text(), QString("0.9"));
        QCOMPARE(cells(w.ListView1, 0).mid(4, 4), (QStringList{"0.9", "22.5", "1", "22.5"}));
        // The line just added takes a changed discount and quantity; bad ones change nothing.
        w.Edit8->setText("abc");
        enter(w.Edit6, "2");
        w.Edit8->setText("1.2");
        enter(w.Edit6, "2");
        w.Edit8->setText("0.8");
        enter(w.Edit6, "2x");
        QCOMPARE(prompts.texts(), (QStringList{"'abc'不是有效的数值！", "折扣必须大于0且不能大于1！", "'2x'不是有效的数值！"}));
        QCOMPARE(cells(w.ListView1, 0).mid(4, 4), (QStringList{"0.9", "22.5", "1", "22.5"}));
        prompts.clear();
        enter(w.Edit6, "2");
        QCOMPARE(w.Edit6->text(), QString("1"));
        QCOMPARE(w.lines().size(), 1);
        QCOMPARE(cells(w.ListView1, 0), (QStringList{"A1", "大话西游", "5", "25", "0.8", "20", "2", "40", QString::number(c.a)}));
        QString shown;
        modals.then(confirm("50", &shown));
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        QCOMPARE(shown, QString("40|50|10|现金支付|enabled"));
        QCOMPARE(stockOf(c.db(), c.a), 3);
        const auto rows = c.db().rows(R"(select * from "顾客零售")");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(Money::fromVariant(rows[0].value("定价")).plainText(), QString("25"));
        QCOMPARE(Money::fromVariant(rows[0].value("折扣")).plainText(), QString("0.8"));
        QCOMPARE(Money::fromVariant(rows[0].value("合计")).plainText(), QString("40"));
        QCOMPARE(rows[0].value("数量").toInt(), 2);
        QCOMPARE(rows[0].value("mainid").toInt(), c.a);
        QCOMPARE(rows[0].value("销售日期").toDate(), saleTime.date());
        QCOMPARE(c.db().scalar(R"(select "操作内容" from "考勤日志")").toString(), QString("商品零售"));
        const QStringList first{"     岚溪书屋", "\n", "操作类型: 商品销售", "================================",
                                "商品名        售价  数量  合计", "大话西游      20    2     40",
                                "--------------------------------", "商品折扣: 0.8", "共计数量: 2", "共计金额: 40",
                                "顾客支付: 50", "找赎金额: 10", "付款方式: 现金支付", "操作员:   张三",
                                "销售日期: 2024-05-10 10:00:00"};
        QCOMPARE(c.receipts.printed(), devices::Receipt::initialiseCommand() + "\r\n" + receiptBytes(first + receiptFooter(2)));
        QCOMPARE(w.lines().size(), 0);
        QCOMPARE(w.Edit8->text(), QString("1"));

        // A second sale on the same window, with rounding: 9.9 × 0.95 = 9.405 gives 9.
        c.db().exec(R"(update "销售商品" set "销售价格" = ?, "销售折扣" = ? where "id" = ?)",
                    {countershop::money("9.9"), countershop::money("0.95"), c.c});
        w.CheckBox1->click();
        enter(w.Edit7, "hh");
        enter(w.Edit6, "1");
        QCOMPARE(w.Edit9->text(), QString("9"));
        modals.then(confirm("10"));
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList());
        const QStringList second{"     岚溪书屋", "\n", "操作类型: 商品销售", "================================",
                                 "商品名        售价  数量  合计", "黄河          9.405 1     9",
                                 "--------------------------------", "商品折扣: 0.95", "共计数量: 1", "共计金额: 9",
                                 "顾客支付: 10", "找赎金额: 1", "付款方式: 现金支付", "操作员:   张三",
                                 "销售日期: 2024-05-10 10:00:00"};
        // No initialise command before the window's second receipt.
        QCOMPARE(c.receipts.printed(), receiptBytes(second + receiptFooter(2)));
    }

    // A drawer that cannot be opened abandons the sale; a receipt that cannot be printed is
    // reported and the sale is booked once, the window cleared so that F5 cannot book it again.
    void deviceFailures()
    {
        Counter c("sqlite");
        PinnedClock clock(saleTime);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        c.session.PrintPost = c.shop.home.filePath("no-such-dir/printer");
        // The switches are read when the window is made.
        c.shop.dm.receiptOptions[ReceiptOperation::顾客零售] = {true, true};
        TfrmLingSell w(c.ctx);
        w.show();
        enter(w.Edit5, "A1");
        enter(w.Edit6, "1");
        const QStringList before = snapshot(c.db());

        modals.then(confirm("20"));
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"找不到钱箱设置,是否您没有打开电源或是端口设置错误"});
        QCOMPARE(snapshot(c.db()), before);
        QCOMPARE(w.lines().size(), 1);

        c.shop.dm.receiptOptions[ReceiptOperation::顾客零售] = {true, false};
        TfrmLingSell again(c.ctx);
        again.show();
        enter(again.Edit5, "A1");
        enter(again.Edit6, "1");
        prompts.clear();
        modals.then(confirm("20"));
        QTest::keyClick(again.Edit5, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"小票打印设置未准备好！"});
        QCOMPARE(c.db().scalar(R"(select count(*) from "顾客零售")").toInt(), 1);
        QCOMPARE(stockOf(c.db(), c.a), 4);
        QCOMPARE(again.lines().size(), 0);
        prompts.clear();
        QTest::keyClick(again.Edit5, Qt::Key_F5);
        QCOMPARE(prompts.texts(), QStringList{"请输入要销售的商品编号！"});
        QCOMPARE(c.db().scalar(R"(select count(*) from "顾客零售")").toInt(), 1);
        QCOMPARE(modals.pendingSteps(), 0);
    }

    // "修改售价【F8】": the right, then the line price window's values in the line and the totals.
    void changeLine_data() { testdb::addEngineRows(); }
    void changeLine()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        PinnedClock clock(saleTime);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmSellCustomer w(c.ctx);
        w.show();
        enter(w.Edit1, "1001");
        enter(w.Edit5, "A1");
        enter(w.Edit6, "1");
        enter(w.Edit5, "C1");
        enter(w.Edit6, "1");
        w.ListView1->setCurrentLine(0);
        c.session.允许免单 = false;
        QTest::keyClick(w.Edit5, Qt::Key_F8);
        QCOMPARE(prompts.texts(), QStringList{"您没有更改售价的权限！"});
        c.session.允许免单 = true;
        prompts.clear();

        QString filled;
        modals.then([&filled](QDialog &d) {
            auto *p = qobject_cast<Tfrmchangeprice *>(&d);
            QVERIFY(p);
            filled = QStringList{p->Edit1->text(), p->Edit3->text(), p->Edit4->text(), p->ComboBox1->currentText(),
                                 p->Edit5->text()}
                         .join("|");
            p->Edit3->setText("12.5");
            p->Edit4->setText("3");
            p->ComboBox1->setEditText("0.88");
            p->Edit5->setText("33");
            p->BitBtn1->click();
        });
        w.ListView1->setCurrentLine(0);
        QTest::keyClick(w.Edit5, Qt::Key_F8);
        QCOMPARE(filled, QString("A1|20|1|1|16"));
        // 12.5 × 0.8 × 0.88 = 8.8 a piece; the total as the window gave it.
        QCOMPARE(cells(w.ListView1, 0).mid(3, 6), (QStringList{"12.5", "0.8", "0.88", "8.8", "3", "33"}));
        QCOMPARE(w.Edit9->text(), QString("57"));
        QCOMPARE(w.Edit10->text(), QString("4"));

        // More than the stock is refused and the line stays as it was.
        modals.then([](QDialog &d) {
            auto *p = qobject_cast<Tfrmchangeprice *>(&d);
            p->Edit4->setText("2");
            p->BitBtn1->click();
        });
        w.ListView1->setCurrentLine(1);
        QTest::keyClick(w.Edit5, Qt::Key_F8);
        QCOMPARE(prompts.texts(), QStringList{"该商品库存量为1,少与要销售的数量！"});
        QCOMPARE(cells(w.ListView1, 1).mid(7, 2), (QStringList{"1", "24"}));
        QCOMPARE(modals.pendingSteps(), 0);
    }
};

QTEST_MAIN(TestSaleWindows)
#include "tst_salewindows.moc"
