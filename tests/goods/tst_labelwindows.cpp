// The label windows and their condition windows on both engines: the query each condition
// leaves (contained numbers and names, equal lists, state and operator, stock and dates), every
// value bound; "关闭ESC" gives every row, the title bar keeps the last rows; letters as the stock
// count are refused in the window; "打印(&P)" previews the grid's labels, warning first about
// numbers without bars; the catalogue's "打印条码" does the same over its list.

#include "StrictPrompts.h"
#include "TestShop.h"
#include "WindowControls.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "goods/GoodsConditions.h"
#include "goods/TfrmBorrow.h"
#include "goods/Tfrmtm.h"
#include "goods/Tfrmtmb.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QPrintPreviewWidget>
#include <QTest>
#include "Namespaces.h"

// Registering the struct lets QTest::addColumn and QFETCH carry it as a data column.
Q_DECLARE_METATYPE(goods::GoodsConditionInputs)

using namespace goods;
using testdb::TestShop;
using testdb::button;
using testdb::child;

namespace {

// Builds a shop database with four sale goods and three rental copies on the given engine. It pins
// the clock so any date the code reads from it is fixed.
struct Shop {
    explicit Shop(const QString &engine) : shop(engine), clock(QDateTime(QDate(2024, 6, 3), QTime(9, 0)))
    {
        shop.create();
        Db &db = shop.db();
        db.exec(R"(insert into "商品类型" ("类型名称") values ('图书'), ('影碟'))");
        db.exec(R"(insert into "供应商" ("供应商名称") values ('新华书店'))");
        const auto sale = [&](const char *number, const char *name, const char *type, int stock, const char *date,
                              const char *actors) {
            db.exec(R"(insert into "销售商品" ("商品编号", "商品名称", "商品类型", "库存总量", "销售价格", "进货日期", "主演", "供货商")
                       values (?, ?, ?, ?, ?, ?, ?, '新华书店'))",
                    {QString::fromUtf8(number), QString::fromUtf8(name), QString::fromUtf8(type), stock,
                     Money::parse("12.5")->toVariant(), QString::fromUtf8(date), QString::fromUtf8(actors)});
        };
        // A1 has stock 3, XA12 stock 0, B1 stock 3 and b2 stock 1. XA12 contains "A1", and b2 is
        // lower case, so only b2 lacks bars when printed.
        sale("A1", "大话西游", "影碟", 3, "2024-05-01", "周星驰");
        sale("XA12", "西游记 Journey", "图书", 0, "2024-06-01", "六小龄童");
        sale("B1", "红楼梦", "图书", 3, "2024-06-02", "");
        sale("b2", "红楼梦 续", "图书", 1, "2024-06-02", "");
        // Every copy is named '英雄' and priced 8. Only the state and operator differ: R1 is 待租 by
        // 张三, R2 is 租出 by 张三, R3 is 租出 by 李四.
        const auto copy = [&](const char *number, const char *state, const char *op) {
            db.exec(R"(insert into "租赁商品" ("商品编号", "商品名称", "商品类型", "状态", "操作员", "商品价格") values (?, '英雄', '影碟', ?, ?, 8))",
                    {QString::fromUtf8(number), QString::fromUtf8(state), QString::fromUtf8(op)});
        };
        copy("R1", "待租", "张三");
        copy("R2", "租出", "张三");
        copy("R3", "租出", "李四");
    }
    // Runs the query that GoodsConditions builds, with its bound params, and returns the numbers
    // in the query's order.
    QStringList numbers(LabelStock stock, const GoodsConditionInputs &in)
    {
        const GridQuery q = GoodsConditions::query(shop.db(), stock, in);
        QStringList out;
        for (const QVariantMap &r : shop.db().rows(q.orderedSql(), q.params))
            out << r["商品编号"].toString();
        return out;
    }
    TestShop shop;
    PinnedClock clock;
};

QStringList gridNumbers(ui::DataGrid *grid)
{
    QStringList out;
    // fetchAll first, so rowCount covers every row rather than only the first batch the model has
    // loaded.
    grid->model()->fetchAll();
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->value(r, QStringLiteral("商品编号")).toString();
    return out;
}

} // namespace

class TestLabelWindows : public QObject {
    Q_OBJECT
private slots:
    void conditions_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("stock");
        QTest::addColumn<GoodsConditionInputs>("inputs");
        QTest::addColumn<QStringList>("found");
        // Every case is added once per engine, so both engines must give the same rows in the same
        // order.
        for (const QString &e : testdb::engines()) {
            const auto row = [&](const char *name, LabelStock stock, GoodsConditionInputs in, QStringList found) {
                QTest::newRow(qPrintable(e + ": " + name)) << e << int(stock) << in << found;
            };
            GoodsConditionInputs in;
            // With no condition all four rows come back ordered by number: capitals before lower
            // case, so "b2" comes last.
            row("nothing: every row by number", LabelStock::Sale, in, {"A1", "B1", "XA12", "b2"});
            in.number = QStringLiteral(" a1 ");
            // Spaces are trimmed and case is ignored, so "a1" finds A1 and XA12 but not b2.
            row("number contained, trimmed, any case", LabelStock::Sale, in, {"A1", "XA12"});
            in = {};
            // "journey" matches "西游记 Journey" regardless of case.
            in.name = QStringLiteral("journey");
            row("name contained", LabelStock::Sale, in, {"XA12"});
            in = {};
            in.type = QStringLiteral("图书");
            in.stock = QStringLiteral("3");
            // Type 图书 with stock 3 leaves only B1, because XA12 holds 0 and b2 holds 1.
            row("type and stock", LabelStock::Sale, in, {"B1"});
            in = {};
            // Both ends of the range are included: XA12 falls on the first day, B1 and b2 on the
            // last, and A1's earlier date is left out.
            in.dates = std::make_pair(QDate(2024, 6, 1), QDate(2024, 6, 2));
            in.supplier = QStringLiteral("新华书店");
            row("date range and supplier", LabelStock::Sale, in, {"B1", "XA12", "b2"});
            in = {};
            in.actors = QStringLiteral("星");
            row("actors contained", LabelStock::Sale, in, {"A1"});
            in = {};
            // The quotes are bound as an ordinary value, so no name matches and the result is
            // empty rather than every row.
            in.name = QStringLiteral("' or ''='");
            row("a quote is a value", LabelStock::Sale, in, {});
            in = {};
            in.state = QStringLiteral("租出");
            row("state", LabelStock::Rental, in, {"R2", "R3"});
            // `in` is not reset here, so the state 租出 still applies; adding 李四 narrows R2 and R3
            // down to R3.
            in.operatorName = QStringLiteral("李四");
            row("state and operator", LabelStock::Rental, in, {"R3"});
        }
    }
    void conditions()
    {
        QFETCH(QString, engine);
        QFETCH(int, stock);
        QFETCH(GoodsConditionInputs, inputs);
        QFETCH(QStringList, found);
        Shop s(engine);
        // The stock column is stored as int and converted back to LabelStock here.
        QCOMPARE(s.numbers(LabelStock(stock), inputs), found);
    }

    void saleLabelWindow_data() { testdb::addEngineRows(); }
    void saleLabelWindow()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        // StrictPrompts records each message box, and ScriptedModals runs the next handler given
        // to then() on each dialog opened.
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        Tfrmtm w(s.shop.ctx);
        testdb::show(w);
        auto *grid = child<ui::DataGrid>(w, "DBGridEh1");
        // The grid stays inactive until a search runs.
        QVERIFY(!grid->model()->isActive());

        // Closed by the title bar before any search: nothing is loaded.
        modals.then([](QDialog &d) { d.close(); });
        button(w, "筛选(&S)")->click();
        QVERIFY(!grid->model()->isActive());

        // The number is contained; the lists come from their tables.
        modals.then([](QDialog &d) {
            QCOMPARE(child<QComboBox>(d, "ComboBox1")->count(), 3);
            child<QLineEdit>(d, "Edit1")->setText("A1");
            // Return in the number box runs the search without pressing the button.
            QTest::keyClick(child<QLineEdit>(d, "Edit1"), Qt::Key_Return);
        });
        button(w, "筛选(&S)")->click();
        QCOMPARE(gridNumbers(grid), (QStringList{"A1", "XA12"}));

        // Letters as the stock count: refused in the window, which stays open; the rows stay.
        modals.then([](QDialog &d) {
            QVERIFY(child<QLineEdit>(d, "Edit1")->text().isEmpty()); // cleared on show
            // The date picker is enabled only while CheckBox1 is checked.
            QVERIFY(!child<QDateEdit>(d, "DateTimePicker1")->isEnabled());
            child<QCheckBox>(d, "CheckBox1")->setChecked(true);
            QVERIFY(child<QDateEdit>(d, "DateTimePicker1")->isEnabled());
            child<QLineEdit>(d, "Edit5")->setText("三");
            // "三" is not a number, so the query is refused. The dialog stays visible with focus
            // back on Edit5, and the prompt is checked after the dialog closes.
            button(d, "开始查询(&E)")->click();
            QVERIFY(d.isVisible());
            QCOMPARE(d.focusWidget(), child<QLineEdit>(d, "Edit5"));
            d.close();
        });
        button(w, "筛选(&S)")->click();
        QCOMPARE(prompts.texts(), QStringList{"'三'不是有效的数值！"});
        // The refused query left the earlier result, A1 and XA12, in place.
        QCOMPARE(gridNumbers(grid), (QStringList{"A1", "XA12"}));

        // Esc: every row.
        modals.then([](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); });
        button(w, "筛选(&S)")->click();
        QCOMPARE(gridNumbers(grid), (QStringList{"A1", "B1", "XA12", "b2"}));

        // Printing: b2 has no bars, which the warning says before the preview, which opens
        // fitting the page width.
        prompts.clear();
        // Starting at CustomZoom means the check below passes only if the handler actually found a
        // preview widget set to FitToWidth.
        QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
        modals.then([&zoom](QDialog &d) {
            if (auto *view = d.findChild<QPrintPreviewWidget *>())
                zoom = view->zoomMode();
        });
        button(w, "打印(&P)")->click();
        QCOMPARE(zoom, QPrintPreviewWidget::FitToWidth);
        // Of the four listed numbers only "b2" is outside Code 39, so the warning names it alone,
        // before the preview opens.
        QCOMPARE(prompts.texts(), QStringList{GoodsLabels::unencodableMessage({"b2"})});
        QCOMPARE(modals.shown().last(), QStringLiteral("打印预览 - 销售商品条形码标签"));
    }

    void rentalLabelWindow_data() { testdb::addEngineRows(); }
    void rentalLabelWindow()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        Tfrmtmb w(s.shop.ctx);
        testdb::show(w);
        auto *grid = child<ui::DataGrid>(w, "DBGridEh1");
        // 全部 loads every copy without a condition window.
        button(w, "全部(&A)")->click();
        QCOMPARE(gridNumbers(grid), (QStringList{"R1", "R2", "R3"}));
        // The price footer sums three copies at 8 each: 24.00.
        QCOMPARE(grid->footerText("商品价格"), QStringLiteral("24.00"));

        modals.then([](QDialog &d) {
            QCOMPARE(child<QComboBox>(d, "ComboBox6")->count(), 1); // the operators, read at the clear
            QVERIFY(child<QComboBox>(d, "ComboBox5")->findText("预留") >= 0); // a copy held for a member
            child<QComboBox>(d, "ComboBox5")->setEditText("租出");
            child<QComboBox>(d, "ComboBox6")->setEditText("张三");
            // The dialog must be the active window for the F6 key to reach it.
            QApplication::setActiveWindow(&d);
            // F6 clears the conditions, dropping 张三. So only the state typed afterwards applies,
            // giving R2 and R3 rather than only R2.
            QTest::keyClick(&d, Qt::Key_F6); // clears
            child<QComboBox>(d, "ComboBox5")->setEditText("租出");
            button(d, "开始查询(&E)")->click();
        });
        button(w, "筛选(&S)")->click();
        QCOMPARE(gridNumbers(grid), (QStringList{"R2", "R3"}));

        button(w, "打印(&P)")->click();
        // R1 to R3 are all encodable, so no warning comes before the preview.
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(modals.shown().last(), QStringLiteral("打印预览 - 租赁商品条形码标签"));
    }

    void catalogueLabels()
    {
        Shop s(QStringLiteral("sqlite"));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmBorrow w(s.shop.ctx);
        testdb::show(w);
        // The catalogue's button opens only the rental label preview, with no warning and no other
        // dialog.
        child<QPushButton>(w, "ToolButton9")->click();
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(modals.shown(), QStringList{"打印预览 - 租赁商品条形码标签"});
    }
};

QTEST_MAIN(TestLabelWindows)
#include "tst_labelwindows.moc"
