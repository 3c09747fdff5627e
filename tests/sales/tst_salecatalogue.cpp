// The sale goods catalogue on both engines: the status totals, the editor's numbering, lower grid,
// purchase price and save checks, the rights of its commands, the move of one piece to the rental stock
// and the restock dialog.

#include "SaleShop.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "sales/SaleStock.h"
#include "sales/TfrmSell.h"
#include "sales/TfrmSellAddEdit.h"
#include "sales/TfrmSellIn.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include "Namespaces.h"

using namespace saleshop;
using testdb::TestShop;

namespace {

const QDate today(2024, 5, 10);

// Goods types 影碟 and 图书; A1 (影碟, stock 3, list 25, purchase 15), B1 (图书, stock 2, list 40,
// purchase 10.5), Z0 (影碟, stock 0).
struct Catalogue {
    // The clock is pinned at 9:00 on today, which is read as the date on new articles and
    // restocks.
    explicit Catalogue(const QString &engine) : shop(engine), clock(QDateTime(today, QTime(9, 0)))
    {
        shop.create();
        for (const char *g : {"影碟", "图书"})
            db().exec(R"(insert into "商品类型" ("类型名称", "租借期限", "每天租金", "isZuBai") values (?, 3, 1, ?))",
                      {QString::fromUtf8(g), true});
        a = addArticle(db(), "A1", "大话西游", "影碟", 3, "25");
        b = addArticle(db(), "B1", "红楼梦", "图书", 2, "40");
        z = addArticle(db(), "Z0", "空", "影碟", 0, "9");
        // Purchase prices are set after the insert because addArticle writes 0. The status totals
        // multiply stock by purchase price: 3 × 15 + 2 × 10.5 + 0 = 66.
        db().exec(R"(update "销售商品" set "采购价格" = ? where "id" = ?)", {countershop::money("15"), a});
        db().exec(R"(update "销售商品" set "采购价格" = ? where "id" = ?)", {countershop::money("10.5"), b});
        session.operatorName = "张三";
    }
    Db &db() { return shop.db(); }
    int count(const char *table) { return shop.count(QString::fromUtf8(table)); }

    TestShop shop;
    PinnedClock clock;
    OperatorSession session;
    // Windows get this session, so the rights a test flips on it apply to windows that are already
    // open.
    AppContext ctx{shop.dm, session};
    int a = 0, b = 0, z = 0;
};

// Clicks the catalogue's tool button with this caption.
void press(TfrmSell &w, const QString &caption)
{
    // A caption with no button fails here, and the helper returns before clicking.
    QPushButton *b = w.command(caption);
    QVERIFY2(b, qPrintable(caption));
    b->click();
}

QTreeWidgetItem *treeItem(TfrmSell &w, const QString &text)
{
    // Searches every level of the tree for an exact caption and returns the first match, or null.
    const auto items = w.tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

class TestSaleCatalogue : public QObject {
    Q_OBJECT

private slots:
    void statusTotals_data() { testdb::addEngineRows(); }
    void statusTotals()
    {
        QFETCH(QString, engine);
        Catalogue c(engine);
        testdb::StrictPrompts prompts;
        TfrmSell w(c.ctx);
        testdb::show(w);
        QCOMPARE(w.StatusBar1->text(), QString("总记录数：3    库存总数量 5    总金额 66"));
        QTreeWidgetItem *books = treeItem(w, "图书");
        QVERIFY(books);
        // Clicking the 图书 node narrows the list to B1: 1 record, 2 pieces, 2 × 10.5 = 21.
        emit w.tree()->itemClicked(books, 0);
        QCOMPARE(w.grid()->model()->totalRows(), 1);
        QCOMPARE(w.StatusBar1->text(), QString("总记录数：1    库存总数量 2    总金额 21"));
        press(w, "显示全部");
        QCOMPARE(w.grid()->model()->totalRows(), 3);
        QCOMPARE(w.StatusBar1->text(), QString("总记录数：3    库存总数量 5    总金额 66"));

        c.db().exec(R"(delete from "销售商品")");
        // With no articles left, the totals show 0 rather than nothing.
        press(w, "显示全部");
        QCOMPARE(w.StatusBar1->text(), QString("总记录数：0    库存总数量 0    总金额 0"));
        QCOMPARE(prompts.count(), 0);
    }

    // "自动获取编号", the counter advanced by every new article, typed numbers included.
    void numbering_data() { testdb::addEngineRows(); }
    void numbering()
    {
        QFETCH(QString, engine);
        Catalogue c(engine);
        c.db().exec(R"(update "系统信息" set "宽度" = 6, "值" = 42)");
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmSellAddEdit editor(c.ctx, TfrmSellAddEdit::Mode::Add);
        testdb::show(editor);
        QCOMPARE(editor.windowTitle(), QString("添加销售商品信息"));
        QCOMPARE(editor.Edit6->text(), QString("0"));
        QCOMPARE(editor.Edit9->text(), QString("1"));
        QCOMPARE(editor.DateTimePicker1->date(), today);
        QVERIFY(editor.Edit1->hasFocus());
        QCOMPARE(editor.DBGrid2->model()->totalRows(), 3);
        editor.BitBtn7->click();
        // The counter value 42 is zero-padded to width 6.
        QCOMPARE(editor.Edit1->text(), QString("000042"));
        editor.Edit2->setText("西游记");
        editor.Edit3->setText("图书");
        editor.Edit7->setText("30");
        prompts.answerYes();
        editor.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"新商品添加完成！是否继续添加？"});
        // Saving advances the counter by one.
        QCOMPARE(c.db().scalar(R"(select "值" from "系统信息")").toInt(), 43);
        const auto row = c.db().row(R"(select * from "销售商品" where "商品编号" = '000042')");
        QVERIFY(row);
        // The name code is filled in from the name: XYJ here.
        QCOMPARE(row->value("名称拼音").toString(), QString("XYJ"));
        QCOMPARE(row->value("操作员").toString(), QString("张三"));
        QCOMPARE(row->value("进货日期").toDate(), today);
        QCOMPARE(Money::fromVariant(row->value("销售折扣")), Money::fromYuan(1));
        QCOMPARE(c.db().scalar(R"(select "操作内容" from "考勤日志")").toString(), QString("添加销售商品"));
        // Continued: a fresh article, the recent ten refreshed.
        QCOMPARE(editor.Edit1->text(), QString());
        QCOMPARE(editor.DBGrid2->model()->totalRows(), 4);

        // A typed number still advances the counter; a long value stays whole.
        c.db().exec(R"(update "系统信息" set "值" = 1234567)");
        editor.BitBtn7->click();
        // 1234567 has seven digits, more than width 6, and is shown whole.
        QCOMPARE(editor.Edit1->text(), QString("1234567"));
        editor.Edit1->setText("T-1");
        editor.Edit2->setText("三国");
        editor.Edit3->setText("图书");
        editor.Edit7->setText("20");
        prompts.clear();
        prompts.answerNo();
        editor.BitBtn1->click();
        // The typed number T-1 still advances the counter.
        QCOMPARE(c.db().scalar(R"(select "值" from "系统信息")").toInt(), 1234568);
        // Answering No closes the editor, and storedAny reports that a save happened.
        QVERIFY(!editor.isVisible());
        QVERIFY(editor.storedAny());
    }

    // The editor's lower grid: the quick search tries the number, the name and the name code in
    // turn; a double-click copies the article without its number.
    void lowerGrid_data() { testdb::addEngineRows(); }
    void lowerGrid()
    {
        QFETCH(QString, engine);
        Catalogue c(engine);
        c.db().exec(R"(update "销售商品" set "名称拼音" = 'DHXY' where "id" = ?)", {c.a});
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmSellAddEdit editor(c.ctx, TfrmSellAddEdit::Mode::Add);
        testdb::show(editor);
        const auto listed = [&] {
            QStringList numbers;
            for (int row = 0; row < editor.DBGrid2->model()->totalRows(); ++row)
                numbers << editor.DBGrid2->model()->value(row, "商品编号").toString();
            return numbers;
        };
        const struct {
            const char *text;
            QStringList numbers;
        } searches[] = {
            {"1", {"A1", "B1"}}, // by number
            {"红楼", {"B1"}},    // by name
            {"HXY", {"A1"}},     // by name code
            {"无此", {}},
        };
        for (const auto &search : searches) {
            editor.Edit16->setText(QString::fromUtf8(search.text));
            QTest::keyClick(editor.Edit16, Qt::Key_Return);
            QCOMPARE(listed(), search.numbers);
        }
        editor.Edit16->setText("B1");
        QTest::keyClick(editor.Edit16, Qt::Key_Return);
        // Activating the first row copies B1's name and type, leaving the number empty.
        emit editor.DBGrid2->rowActivated(0);
        QCOMPARE(editor.Edit1->text(), QString());
        QCOMPARE(editor.Edit2->text(), QString("红楼梦"));
        QCOMPARE(editor.Edit3->text(), QString("图书"));
        QVERIFY(prompts.texts().isEmpty());
    }

    // The purchase price when the purchase discount is left, and the save checks in their order.
    void editorChecks_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("purchaseDiscount");
        QTest::addColumn<QString>("saleDiscount");
        QTest::addColumn<QString>("wholesaleDiscount");
        QTest::addColumn<QString>("purchasePrice"); // after leaving 进货折扣
        QTest::addColumn<QString>("message");       // of 保存
        // 25 × 0.6 = 15.00 is filled in on leaving the purchase discount.
        QTest::newRow("25 at 0.6") << "25" << "0.6" << "1" << "1" << "15.00" << "新商品添加完成！是否继续添加？";
        // An empty discount leaves the price at 0 and brings a prompt on leaving, yet the save
        // still goes through.
        QTest::newRow("no discount") << "25" << "" << "1" << "1" << "0" << "输入进货折扣！|新商品添加完成！是否继续添加？";
        // 1.2 is prompted on leaving and again on save. The save stops at the purchase discount
        // although the sale discount of 1.5 is also too high, so the purchase discount is checked
        // first.
        QTest::newRow("discount above 1") << "25" << "1.2" << "1.5" << "1" << "0"
                                          << "进货折扣不能大于1！|进货折扣不能大于1！";
        QTest::newRow("sale discount above 1") << "25" << "1" << "1.5" << "2" << "25.00" << "销售折扣不能大于1！";
        QTest::newRow("wholesale discount above 1") << "25" << "1" << "1" << "2" << "25.00" << "批发折扣不能大于1！";
        QTest::newRow("no list price") << "" << "0.5" << "1" << "1" << "0" << "商品编号、商品名称和商品类型和定价必须填写！";
        QTest::newRow("list price not a number") << "abc" << "0.5" << "1" << "1" << "0" << "'abc'不是有效的数值！";
    }
    void editorChecks()
    {
        QFETCH(QString, list);
        QFETCH(QString, purchaseDiscount);
        QFETCH(QString, saleDiscount);
        QFETCH(QString, wholesaleDiscount);
        QFETCH(QString, message);
        Catalogue c("sqlite");
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmSellAddEdit editor(c.ctx, TfrmSellAddEdit::Mode::Add);
        testdb::show(editor);
        editor.Edit1->setText("N1");
        editor.Edit2->setText("新书");
        editor.Edit3->setText("图书");
        editor.Edit7->setText(list);
        editor.Edit9->setText(purchaseDiscount);
        editor.Edit11->setText(saleDiscount);
        editor.Edit12->setText(wholesaleDiscount);
        // Called directly, as if the purchase discount field had been left.
        editor.purchaseDiscountLeft();
        QTEST(editor.Edit10->text(), "purchasePrice");
        if (message.endsWith("是否继续添加？"))
            prompts.answerNo();
        editor.BitBtn1->click();
        QCOMPARE(prompts.texts().join("|"), message);
        // A count of 4 means one article was added to the fixture's three.
        QCOMPARE(c.count("销售商品"), message.endsWith("是否继续添加？") ? 4 : 3);
    }

    // Rights: 修改 (F5 and a double-click), 删除, 批量删除; the delete itself.
    void rightsAndDelete_data() { testdb::addEngineRows(); }
    void rightsAndDelete()
    {
        QFETCH(QString, engine);
        Catalogue c(engine);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmSell w(c.ctx);
        int editors = 0;
        // Replaces the editor run so no modal opens, and counts how often the editor is launched.
        w.runEditor = [&](TfrmSellAddEdit &) { ++editors; };
        testdb::show(w);
        c.session.修改销售库存 = false;
        c.session.删除销售库存 = false;
        press(w, "修改【F5】");
        emit w.grid()->rowActivated(0);
        press(w, "删除【F6】");
        press(w, "批量删除");
        // F5 and a double-click each give the edit-rights message, and both delete commands give
        // the delete-rights one; none of them opens an editor.
        QCOMPARE(prompts.texts(), (QStringList{"您没有修改销售库存的权限！", "您没有修改销售库存的权限！",
                                               "您没有删除销售库存的权限！", "您没有删除销售库存的权限！"}));
        QCOMPARE(editors, 0);
        c.session.修改销售库存 = true;
        c.session.删除销售库存 = true;
        emit w.grid()->rowActivated(0);
        QCOMPARE(editors, 1);

        prompts.clear();
        w.grid()->setCurrentRow(0);
        // Answering No keeps all three articles.
        prompts.answerNo();
        press(w, "删除【F6】");
        QCOMPARE(c.count("销售商品"), 3);
        prompts.answerYes();
        press(w, "删除【F6】");
        QCOMPARE(prompts.texts(), (QStringList{"确实要删除当前商品记录吗？", "确实要删除当前商品记录吗？"}));
        QCOMPARE(c.count("销售商品"), 2);
        QCOMPARE(c.db().scalar(R"(select "操作内容" from "考勤日志")").toString(), QString("删除销售库存"));
        // Row 0 was A1, leaving B1 and Z0: 2 records, 2 pieces, 21.
        QCOMPARE(w.StatusBar1->text(), QString("总记录数：2    库存总数量 2    总金额 21"));
    }

    // "转到租赁": the right, a stock below 1, the question; one copy at the list price, one piece less.
    void transferToRental_data() { testdb::addEngineRows(); }
    void transferToRental()
    {
        QFETCH(QString, engine);
        Catalogue c(engine);
        testdb::StrictPrompts prompts;
        TfrmSell w(c.ctx);
        testdb::show(w);
        // Z0 has stock 0, so it is refused before any question is asked.
        QVERIFY(w.grid()->locate("商品编号", "Z0"));
        press(w, "转到租赁");
        QCOMPARE(prompts.texts(), QStringList{"库存量不足，无法转入租赁库！"});

        // Disabling this menu item by name takes the transfer right away.
        c.session.disabledMenuItems.insert("销售租赁互转");
        QVERIFY(w.grid()->locate("商品编号", "A1"));
        prompts.clear();
        press(w, "转到租赁");
        QCOMPARE(prompts.texts(), QStringList{"您没有操作此项功能的权限！"});
        c.session.disabledMenuItems.clear();

        prompts.clear();
        prompts.answerNo();
        press(w, "转到租赁");
        QCOMPARE(c.count("租赁商品"), 0);
        prompts.answerYes();
        press(w, "转到租赁");
        QCOMPARE(prompts.texts(), (QStringList{"是否确定将【编号为：A1，名称为：大话西游】的商品转入租赁库中？",
                                               "是否确定将【编号为：A1，名称为：大话西游】的商品转入租赁库中？",
                                               "成功转入租赁库！"}));
        // The move takes one piece: A1 goes from 3 to 2.
        QCOMPARE(stockOf(c.db(), c.a), 2);
        const auto copy = c.db().row(R"(select * from "租赁商品")");
        QVERIFY(copy);
        QCOMPARE(copy->value("商品编号").toString(), QString("A1"));
        QCOMPARE(copy->value("商品名称").toString(), QString("大话西游"));
        QCOMPARE(copy->value("商品类型").toString(), QString("影碟"));
        QCOMPARE(Money::fromVariant(copy->value("商品价格")), Money::fromYuan(25));
        QCOMPARE(copy->value("状态").toString(), QString("待租"));
        QCOMPARE(copy->value("租出次数").toInt(), 0);
        // 2 + 2 + 0 = 4 pieces, and 2 × 15 + 2 × 10.5 = 51.
        QCOMPARE(w.StatusBar1->text(), QString("总记录数：3    库存总数量 4    总金额 51"));

        // The stock gone meanwhile: refused, nothing made.
        c.db().exec(R"(update "销售商品" set "库存总量" = 0 where "id" = ?)", {c.b});
        // A direct call on an article whose stock is now 0 is refused with the E:-prefixed text,
        // and no second copy is made.
        QCOMPARE(countershop::refusalOf([&] { SaleStock::transferToRental(c.db(), "张三", c.b); }),
                 QString("E:库存量不足，无法转入租赁库！"));
        QCOMPARE(c.count("租赁商品"), 1);
    }

    // F4: "已有商品进货" with its right; No leaves the article; Yes books the restock.
    void restock_data() { testdb::addEngineRows(); }
    void restock()
    {
        QFETCH(QString, engine);
        Catalogue c(engine);
        testdb::StrictPrompts prompts;
        TfrmSell w(c.ctx);
        QStringList steps;
        // The scripted dialog runs for each F4 that passes the rights check. It first presses OK
        // with no quantity, then books 4 pieces at 12.5.
        w.runRestock = [&](TfrmSellIn &d) {
            d.show();
            QCOMPARE(d.windowTitle(), QString("已有商品进货"));
            QCOMPARE(d.Edit2->text() + "|" + d.Edit3->text() + "|" + d.Edit4->text() + "|" + d.Edit5->text(),
                     QString("A1|大话西游|25|15"));
            d.BitBtn1->click(); // no quantity
            d.Edit1->setText("4");
            d.Edit5->setText("12.5");
            d.BitBtn1->click();
        };
        testdb::show(w);
        QVERIFY(w.grid()->locate("商品编号", "A1"));
        c.session.更改库存 = false;
        // Without the right, only the message appears and the dialog is not run.
        QTest::keyClick(w.grid()->view(), Qt::Key_F4);
        QCOMPARE(prompts.texts(), QStringList{"您没有更改库存的权限！"});
        c.session.更改库存 = true;

        prompts.clear();
        prompts.answerNo();
        QTest::keyClick(w.grid()->view(), Qt::Key_F4);
        QCOMPARE(prompts.texts(), (QStringList{"请输入进货数量！", "是否确定进货操作？"}));
        // Answering No at the question leaves the stock at 3.
        QCOMPARE(stockOf(c.db(), c.a), 3);

        prompts.clear();
        prompts.answerYes();
        QTest::keyClick(w.grid()->view(), Qt::Key_F4);
        QCOMPARE(prompts.texts(), (QStringList{"请输入进货数量！", "是否确定进货操作？", "进货成功！"}));
        const auto row = c.db().row(R"(select * from "销售商品" where "id" = ?)", {c.a});
        QCOMPARE(row->value("库存总量").toInt(), 7);
        // The restock stores 4 × 12.5 = 50 and replaces the purchase price with 12.5.
        QCOMPARE(Money::fromVariant(row->value("总金额")), Money::fromYuan(50));
        QCOMPARE(Money::fromVariant(row->value("采购价格")), Money::parse("12.5").value());
        QCOMPARE(row->value("进货数量").toInt(), 4);
        QCOMPARE(row->value("进货日期").toDate(), today);
        // 7 + 2 + 0 = 9 pieces, and 7 × 12.5 + 2 × 10.5 = 87.5 + 21 = 108.5.
        QCOMPARE(w.StatusBar1->text(), QString("总记录数：3    库存总数量 9    总金额 108.5"));
    }
};

QTEST_MAIN(TestSaleCatalogue)
#include "tst_salecatalogue.moc"
