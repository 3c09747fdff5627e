// The purchase order and return windows, their lists and the customer return windows, driven
// offscreen on both engines: lines collected by search and keys, refusals, delete, booking with
// its question and message, another operator's lines untouched; the lists kept between
// openings with their today presets; walk-in and member returns with their refunds, and a
// second return of a line beyond what was sold.

#include "StockShop.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "stock/StockCommands.h"
#include "stock/TfrmCusBack.h"
#include "stock/TfrmCusBackIf.h"
#include "stock/TfrmGkth.h"
#include "stock/TfrmSelth.h"
#include "stock/TfrmselJh.h"
#include "stock/Tfrmseljhfind.h"
#include "ui/CommandRegistry.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include "Namespaces.h"

using namespace stock;
using namespace stockshop;
using testdb::TestShop;

namespace {

const QDate today(2024, 6, 3);

// Suppliers 新华书店 and 三联; goods A1 (stock 10, bought at 6) and B1 (stock 5, bought at 12,
// initials HLM); a walk-in line of 3 x A1 at 10 with discount 0.9 and a member line of 2 x B1
// at 会员价 15.5 for member 1001 王五; operator 张三.
struct Shop {
    explicit Shop(const QString &engine) : shop(engine), clock(QDateTime(today, QTime(10, 0)))
    {
        shop.create();
        for (const char *s : {"新华书店", "三联"})
            db().exec(R"(insert into "供应商" ("供应商名称") values (?))", {QString::fromUtf8(s)});
        a = addGoods(db(), "A1", "大话西游", "DHXY", 10, "6");
        b = addGoods(db(), "B1", "红楼梦", "HLM", 5, "12");
        db().exec(R"(insert into "会员管理" ("会员卡号", "会员姓名", "卡内金额") values ('1001', '王五', 50))");
        db().exec(R"(insert into "顾客零售" ("商品编号", "mainid", "定价", "数量", "折扣", "合计", "销售日期", "操作员")
                     values ('A1', ?, ?, 3, ?, ?, ?, '李四'))",
                  {a, money("10"), money("0.9"), money("27"), today});
        db().exec(R"(insert into "会员销售" ("会员卡号", "商品编号", "mainid", "定价", "会员折扣", "折扣", "会员价", "数量", "合计",
                     "销售日期", "操作员", "付款方式") values ('1001', 'B1', ?, ?, ?, ?, ?, 2, ?, ?, '李四', '卡内扣除'))",
                  {b, money("20"), money("0.775"), money("0.95"), money("15.5"), money("31"), today});
        shop.session.operatorName = "张三";
    }
    Db &db() { return shop.db(); }
    TestShop shop;
    PinnedClock clock;
    int a = 0;
    int b = 0;
};

struct NoCounters : ui::CounterHost {
    void showCounter(const QString &, const std::function<QWidget *()> &, bool) override {}
    void closeCounters() override {}
};

std::unique_ptr<PurchaseOrderWindow> orderWindow(AppContext &ctx, Direction d)
{
    if (d == Direction::Purchase)
        return std::make_unique<TfrmselJh>(ctx);
    return std::make_unique<TfrmSelth>(ctx);
}

// Chooses the search dialog's field and value and confirms.
ui::ScriptedModals::Step searchBy(int field, const QString &value)
{
    return [field, value](QDialog &d) {
        auto &dialog = dynamic_cast<TfrmCusBackIf &>(d);
        dialog.ComboBox1->setCurrentIndex(field);
        dialog.Edit1->setText(value);
        dialog.Button1->click();
    };
}

} // namespace

class TestStockWindows : public QObject {
    Q_OBJECT

private slots:
    // Two lines found by number and by initials, added with F2 and Enter, booked after the
    // question: the footers, the message, the stock, the book rows; another operator's line
    // stays in the work table.
    void orderBooksLines_data() { addDirectionRows(); }
    void orderBooksLines()
    {
        QFETCH(QString, engine);
        QFETCH(int, direction);
        const Direction d = Direction(direction);
        const DirectionNames &n = names(d);
        Shop s(engine);
        OperatorSession other;
        other.operatorName = "李四";
        Purchasing(s.db(), other, d).addLine(s.a, "7", "1", {});
        testdb::StrictPrompts prompts;
        auto w = orderWindow(s.shop.ctx, d);
        testdb::show(*w);
        QCOMPARE(w->windowTitle(), d == Direction::Purchase ? QStringLiteral("销售商品进货") : QStringLiteral("采购退货单"));
        QCOMPARE(w->ComboBox1->count(), 2);
        QCOMPARE(w->ComboBox1->itemText(1), QStringLiteral("新华书店"));
        QCOMPARE(w->Edit1->text(), QStringLiteral("1"));
        QVERIFY(w->DBGrid1->isEmpty());
        QVERIFY(w->DBGrid2->isEmpty()); // 李四's line is not shown

        w->ComboBox1->setCurrentIndex(1);
        QTest::keyClicks(w->Edit3, "A1");
        QCOMPARE(w->DBGrid1->model()->totalRows(), 1);
        QCOMPARE(w->Edit2->text(), QStringLiteral("6"));
        w->Edit1->setText("3");
        QTest::keyClick(w.get(), Qt::Key_F2);
        QCOMPARE(w->DBGrid2->model()->totalRows(), 1);
        QVERIFY(w->Edit3->hasFocus());
        QCOMPARE(w->Edit3->selectedText(), QStringLiteral("A1"));

        QTest::keyClicks(w->Edit3, "hlm");
        QCOMPARE(w->DBGrid1->currentValue("商品编号").toString(), QStringLiteral("B1"));
        QCOMPARE(w->Edit2->text(), QStringLiteral("12"));
        w->Edit1->setText("2");
        w->Edit2->setText("12.5");
        QTest::keyClick(w->Edit3, Qt::Key_Return);
        QCOMPARE(w->DBGrid2->model()->totalRows(), 2);
        QCOMPARE(w->DBGrid2->footerText(n.quantity), QStringLiteral("5"));
        QCOMPARE(w->DBGrid2->footerText(n.amount), QStringLiteral("43.00"));
        QCOMPARE(w->DBGrid2->footerText("商品编号"), QStringLiteral("合计"));

        prompts.answerYes();
        w->BitBtn3->click();
        QCOMPARE(prompts.texts(), QStringList({n.bookQuestion, n.booked}));
        QVERIFY(w->DBGrid2->isEmpty());
        QCOMPARE(stockOf(s.db(), s.a), 10 + n.stockSign * 3);
        QCOMPARE(stockOf(s.db(), s.b), 5 + n.stockSign * 2);
        const auto rows = s.db().rows(QString(R"(select * from %1 order by "商品编号")").arg(Dialect::quote(n.bookTable)));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("供货商").toString(), QStringLiteral("新华书店"));
        QCOMPARE(Money::fromVariant(rows[1].value(n.amount)), yuan("25"));
        QCOMPARE(s.db().scalar(QString(R"(select count(*) from %1 where "操作员" = '李四')").arg(Dialect::quote(n.workTable)))
                     .toInt(),
                 1);
    }

    // Bad input and booking without lines get their message and change nothing; No to the
    // question books nothing; delete one and delete all.
    void orderRefusalsAndDeletes()
    {
        Shop s("sqlite");
        testdb::StrictPrompts prompts;
        TfrmselJh w(s.shop.ctx);
        testdb::show(w);
        w.SpeedButton1->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("请查找要进货的商品！"));
        w.BitBtn3->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("请先添加要入库的商品！"));
        QVERIFY(w.Edit3->hasFocus());

        w.Edit3->setText("西游");
        w.Edit1->setText("two");
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(prompts.texts().last(), QStringLiteral("进货数量输入错误！"));
        QVERIFY(w.Edit1->hasFocus());
        w.Edit1->setText("1");
        w.Edit2->setText("x");
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(prompts.texts().last(), QStringLiteral("进货价格输入错误！"));
        QVERIFY(w.Edit2->hasFocus());
        QVERIFY(w.DBGrid2->isEmpty());

        w.Edit2->setText("6");
        QTest::keyClick(&w, Qt::Key_F2);
        QTest::keyClick(&w, Qt::Key_F2);
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(w.DBGrid2->model()->totalRows(), 3);
        prompts.answerNo();
        w.BitBtn3->click();
        QCOMPARE(stockOf(s.db(), s.a), 10);
        QCOMPARE(count(s.db(), "采购进货"), 0);
        w.BitBtn1->click();
        QCOMPARE(w.DBGrid2->model()->totalRows(), 2);
        w.BitBtn5->click();
        QVERIFY(w.DBGrid2->isEmpty());
        QCOMPARE(count(s.db(), "采购进货临时"), 0);

        // The lines survive closing: a new window shows them again.
        QTest::keyClick(w.Edit3, Qt::Key_Return);
        w.close();
        TfrmselJh again(s.shop.ctx);
        testdb::show(again);
        QCOMPARE(again.DBGrid2->model()->totalRows(), 1);
    }

    // The lists through the main window commands: today's rows, all rows, and the same window
    // showing what it held when it is opened again.
    void listsKeepTheirRows_data() { testdb::addEngineRows(); }
    void listsKeepTheirRows()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        Purchasing p(s.db(), s.shop.session, Direction::Purchase);
        Clock::pin(QDateTime(today.addDays(-1), QTime(9, 0)));
        p.addLine(s.b, "4", "12", "三联");
        p.book();
        Clock::pin(QDateTime(today, QTime(10, 0)));
        p.addLine(s.a, "1", "6", "新华书店");
        p.book();
        testdb::StrictPrompts prompts;
        NoCounters counters;
        ui::CommandRegistry commands(s.shop.ctx, nullptr, counters);
        StockCommands::addTo(commands);
        for (const char *caption : {"采购进货", "采购退货", "采购进货查询", "采购退货查询", "今日采购进货盘点", "今日采购退货盘点",
                                    "顾客退货", "顾客退货查询", "今日顾客退货查询"})
            QVERIFY2(commands.contains(QString::fromUtf8(caption)), caption);

        ui::ScriptedModals modals;
        QStringList seen;
        const auto look = [&](QDialog &d) {
            auto &list = dynamic_cast<Tfrmseljhfind &>(d);
            QStringList rows;
            for (int r = 0; r < list.grid()->model()->totalRows(); ++r)
                rows << list.grid()->model()->value(r, "商品编号").toString();
            seen << rows.join(',');
        };
        modals.then(look);
        modals.then([&](QDialog &d) {
            look(d);
            dynamic_cast<Tfrmseljhfind &>(d).actAll->trigger();
            look(d);
        });
        modals.then(look);
        commands.run("今日采购进货盘点");
        commands.run("采购进货查询");
        commands.run("采购进货查询");
        QCOMPARE(seen, QStringList({"A1", "A1", "A1,B1", "A1,B1"}));
        QCOMPARE(modals.shown(), QStringList({"采购进货查询", "采购进货查询", "采购进货查询"}));
    }

    // A walk-in return of 2 of the 3 sold (refund 18), then a second return beyond the rest is
    // refused; a member return writes the member; the refusals of the window and its dialog.
    void customerReturns_data() { testdb::addEngineRows(); }
    void customerReturns()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmCusBack w(s.shop.ctx);
        testdb::show(w);
        QVERIFY(w.RadioButton1->isChecked());
        QVERIFY(w.DBGrid1->isVisible());
        QVERIFY(!w.DBGrid2->isVisible());
        QCOMPARE(w.Edit1->text(), QStringLiteral("1"));

        w.Button2->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("请选择退货商品！"));
        // The dialog's own checks, then a search by card that walk-in returns cannot do.
        modals.then([&](QDialog &d) {
            auto &dialog = dynamic_cast<TfrmCusBackIf &>(d);
            dialog.ComboBox1->setCurrentIndex(-1);
            dialog.Button1->click();
            dialog.ComboBox1->setCurrentIndex(1);
            dialog.Button1->click();
            dialog.Edit1->setText("1001");
            dialog.Button1->click();
        });
        w.Button1->click();
        QCOMPARE(prompts.texts().mid(1), QStringList({"请选择查询字段！", "值不能为空！", "零售退货无法按会员卡号查找！"}));
        QVERIFY(!w.DBGrid1->model()->isActive());

        modals.then(searchBy(0, "B"));
        w.Button1->click();
        w.Button2->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("没有可退货商品！"));

        // The search opens on the goods number with the focus where a code is typed, so a scan
        // finds the sale at once.
        modals.then([](QDialog &d) {
            auto &dialog = dynamic_cast<TfrmCusBackIf &>(d);
            QCOMPARE(dialog.focusWidget(), dialog.Edit1);
            QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("商品编号"));
            QTest::keyClicks(dialog.focusWidget(), "A1");
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        });
        w.Button1->click();
        QCOMPARE(w.DBGrid1->model()->totalRows(), 1);
        w.Edit1->setText("0");
        const int before = prompts.count();
        w.Button2->click();
        QCOMPARE(prompts.count(), before); // nothing happens
        w.Edit1->setText("4");
        w.Button2->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("退货数量大于购买数量！"));
        w.Edit1->setText("2");
        prompts.answerYes();
        w.Button2->click();
        QCOMPARE(prompts.texts().mid(prompts.count() - 2),
                 QStringList({"您选择的退货数量为：2 退货金额为：18,是否确定退货？", "顾客退货成功！"}));
        QVERIFY(!w.isVisible());
        QCOMPARE(stockOf(s.db(), s.a), 12);
        QCOMPARE(Money::fromVariant(s.db().scalar(R"(select "退货金额" from "顾客退货")")), yuan("18"));

        // Opened again: the quantity stays, the grids are empty; 2 more of the line are refused.
        testdb::show(w);
        QCOMPARE(w.Edit1->text(), QStringLiteral("2"));
        QVERIFY(!w.DBGrid1->model()->isActive());
        modals.then(searchBy(2, {}));
        w.Button1->click();
        QCOMPARE(w.DBGrid1->model()->totalRows(), 1);
        const QRect cell = w.DBGrid1->view()->visualRect(
            w.DBGrid1->view()->model()->index(0, w.DBGrid1->model()->fieldIndex("商品编号")));
        QTest::mouseClick(w.DBGrid1->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w.DBGrid1->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(prompts.texts().last(), QStringLiteral("此商品已退货2件，最多还可退1件！"));
        QCOMPARE(count(s.db(), "顾客退货"), 1);

        // A member return.
        w.RadioButton2->click();
        QVERIFY(w.DBGrid2->isVisible());
        modals.then(searchBy(1, "1001"));
        w.Button1->click();
        QCOMPARE(w.DBGrid2->model()->totalRows(), 1);
        QCOMPARE(w.DBGrid2->currentValue("会员姓名").toString(), QStringLiteral("王五"));
        w.Edit1->setText("1");
        prompts.answerYes();
        w.Button2->click();
        QCOMPARE(prompts.texts().mid(prompts.count() - 2),
                 QStringList({"您选择的退货数量为：1 退货金额为：15.5,是否确定退货？", "顾客退货成功！"}));
        const QVariantMap row = *s.db().row(R"(select * from "顾客退货" where "会员卡号" = '1001')");
        QCOMPARE(row.value("会员姓名").toString(), QStringLiteral("王五"));
        QCOMPARE(stockOf(s.db(), s.b), 6);
        QCOMPARE(modals.pendingSteps(), 0);
    }

    // The return list: today's preset and the conditions.
    void returnList_data() { testdb::addEngineRows(); }
    void returnList()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        CustomerReturns r(s.db(), s.shop.session);
        const auto line = [&](ReturnType t) {
            const GridQuery q = *r.search(t, SaleField::SaleDate, {}, today);
            return s.db().rows(q.orderedSql(), q.params).first();
        };
        r.book(ReturnType::WalkIn, line(ReturnType::WalkIn), 1);
        r.book(ReturnType::Member, line(ReturnType::Member), 2);
        testdb::StrictPrompts prompts;
        TfrmGkth w(s.shop.ctx);
        w.showToday();
        testdb::show(w);
        QCOMPARE(w.grid()->model()->totalRows(), 2);
        QCOMPARE(w.grid()->footerText("退货金额"), QStringLiteral("40.00"));
        QVERIFY(w.Edit1->hasFocus());
        w.Edit2->setText("红楼");
        w.actQuery->trigger();
        QCOMPARE(w.grid()->model()->totalRows(), 1);
        QCOMPARE(w.grid()->currentValue("会员卡号").toString(), QStringLiteral("1001"));
    }
};

QTEST_MAIN(TestStockWindows)
#include "tst_stockwindows.moc"
