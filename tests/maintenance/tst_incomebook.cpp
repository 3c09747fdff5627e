// The income and expense book through its windows: the item list, the add dialog with its
// checks, the tree, deleting, searching and the footer sum.

#include "StrictPrompts.h"
#include "MaintenanceShop.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "maintenance/IncomeBook.h"
#include "maintenance/TfrmAddsz.h"
#include "maintenance/Tfrmsz.h"
#include "maintenance/Tfrmszfind.h"
#include "maintenance/TfrmSztype.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include "Namespaces.h"

namespace {

using testdb::show;

struct Shop : MaintenanceShop {
    using MaintenanceShop::MaintenanceShop;
    void item(const QString &name, const QString &direction)
    {
        db().exec(R"(insert into "收支类型" ("类型名称", "所属项目") values (?, ?))", {name, direction});
    }
    // Inserts one book entry with operator admin and remark 无. The amount literal is dereferenced
    // after Money::parse, so it must be a valid amount.
    void entry(const QString &item, const QString &direction, const char *amount, const QDate &day)
    {
        db().exec(R"(insert into "收支管理" ("收支项目", "收支类型", "收支金额", "日期", "操作员", "备注") values (?, ?, ?, ?, ?, ?))",
                  {item, direction, Money::parse(amount)->toVariant(), day, "admin", "无"});
    }
};

// The grid's rows as "item/direction/amount".
QStringList listed(const ui::DataGrid &grid)
{
    // The amount is printed with two decimals, so an entry of "20.5" lists as 20.50.
    QStringList rows;
    for (int r = 0; r < grid.model()->rowCount(); ++r) {
        const QVariantMap v = grid.model()->rowValues(r);
        rows << v.value("收支项目").toString() + "/" + v.value("收支类型").toString() + "/"
                    + Money::fromVariant(v.value("收支金额")).toString(2);
    }
    // Sorting makes the comparison independent of the grid's order; duplicates stay, so two
    // identical entries list twice, e.g. "杂项/收入/8.00" twice.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Each root becomes "root:child,child", with " (closed)" added when it is not expanded, so an
// expected "收入:杂项" also checks that the root is open.
QStringList treeText(const QTreeWidget &tree)
{
    QStringList out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem *root = tree.topLevelItem(i);
        QStringList children;
        for (int c = 0; c < root->childCount(); ++c)
            children << root->child(c)->text(0);
        out << root->text(0) + ":" + children.join(",") + (root->isExpanded() ? "" : " (closed)");
    }
    return out;
}

} // namespace

class TestIncomeBook : public QObject {
    Q_OBJECT

private slots:
    // The item list: both fields required, the focus going to the one missing; a saved item
    // lists under its direction.
    void itemList_data() { testdb::addEngineRows(); }
    void itemList()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        testdb::StrictPrompts prompts;
        TfrmSztype w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("收支类型设置"));
        // Before 新增 the direction box and the name field are disabled, so nothing can be typed
        // into the browsed row.
        QVERIFY(!w.DBComboBox1->isEnabled() && !w.field("类型名称")->isEnabled());

        struct Case { const char *name; int direction; const char *focus; };
        // Cases: a name of spaces with a direction focuses the name; a name with no direction
        // focuses 所属项目; both empty focuses the name, so the name is checked first.
        const Case refused[] = {{"  ", 0, "类型名称"}, {"房租", -1, "所属项目"}, {"", -1, "类型名称"}};
        w.actAdd->trigger();
        QVERIFY(w.DBComboBox1->isEnabled());
        for (const Case &c : refused) {
            prompts.clear();
            w.field("类型名称")->setText(c.name);
            w.DBComboBox1->setCurrentIndex(c.direction);
            // Index -1 alone may leave the bound field holding text, so it is emptied by hand to
            // make the direction truly missing.
            if (c.direction < 0)
                w.field("所属项目")->clear();
            w.actSave->trigger();
            QCOMPARE(prompts.texts(), QStringList({"收支项目和收支类型必须填写！"}));
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
            // The direction's box takes the focus through its drop-down.
            QWidget *focus = QString(c.focus) == "所属项目" ? static_cast<QWidget *>(w.DBComboBox1) : w.field(c.focus);
            QCOMPARE(QApplication::focusWidget(), focus);
            QCOMPARE(shop.count("收支类型"), 0);
        }
        QVERIFY(w.field("所属项目")->isReadOnly()); // only the two directions can be chosen
        prompts.clear();
        w.field("类型名称")->setText("房租");
        // Index 1 is 支出, as the stored row then shows.
        w.DBComboBox1->setCurrentIndex(1);
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList({"操作成功！"}));
        const QVariantMap row = shop.db().row(R"(select * from "收支类型")").value();
        QCOMPARE(row.value("类型名称").toString(), QString("房租"));
        QCOMPARE(row.value("所属项目").toString(), QString("支出"));
        // After a save the window is out of edit mode, and the field keeps the direction just
        // saved.
        QVERIFY(!w.ButtonFlag());
        QCOMPARE(w.field("所属项目")->text(), QString("支出"));
    }

    // The add dialog: each check in order, an amount that is not a number refused; a good entry
    // stores the amount exactly, the date, the operator and the remark "无".
    void addEntry_data() { testdb::addEngineRows(); }
    void addEntry()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.item("房租", "支出");
        shop.item("水电", "支出");
        shop.item("杂项", "收入");
        PinnedClock clock(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
        testdb::StrictPrompts prompts;
        TfrmAddsz w(shop.ctx);
        show(w);
        // Defaults: no direction chosen, no items until one is, today's pinned date and the remark
        // 无.
        QCOMPARE(w.ComboBox1->currentIndex(), -1);
        QCOMPARE(w.ComboBox2->count(), 0);
        QCOMPARE(w.DateTimePicker1->date(), QDate(2026, 6, 10));
        QCOMPARE(w.Memo1->toPlainText(), QString("无"));

        // Choosing a direction fills its items.
        w.ComboBox1->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which fires only on a user's choice, so it is
        // emitted here to make the window fill the item box.
        emit w.ComboBox1->activated(1);
        // Direction 1 is 支出, whose items are 房租 and 水电; 杂项 belongs to 收入 and stays out.
        QCOMPARE(w.ComboBox2->count(), 2);
        QCOMPARE(w.ComboBox2->itemText(0), QString("房租"));
        QCOMPARE(QApplication::focusWidget(), w.ComboBox2);

        struct Case { int direction, item; const char *amount, *message; QWidget *focus; };
        // Cases run in the order of the dialog's checks: direction, item, blank amount, then text
        // that is not a plain number; "1e3" is refused even though a float parser would accept the
        // exponent.
        const Case refused[] = {
            {-1, 0, "10", "请选择收支类型！", w.ComboBox1},
            {1, -1, "10", "请选择收支项目！", w.ComboBox2},
            {1, 0, "  ", "请输入收支金额！", w.Edit1},
            {1, 0, "12a", "'12a'不是有效的数值！", w.Edit1},
            {1, 0, "1e3", "'1e3'不是有效的数值！", w.Edit1},
        };
        for (const Case &c : refused) {
            prompts.clear();
            w.ComboBox1->setCurrentIndex(c.direction);
            w.ComboBox2->setCurrentIndex(c.item);
            w.Edit1->setText(c.amount);
            w.Button1->click();
            QCOMPARE(prompts.texts(), QStringList({c.message}));
            QCOMPARE(QApplication::focusWidget(), c.focus);
            QCOMPARE(shop.count("收支管理"), 0);
            QVERIFY(w.isVisible());
        }
        prompts.clear();
        w.ComboBox1->setCurrentIndex(1);
        // Item 1 under 支出 is 水电.
        w.ComboBox2->setCurrentIndex(1);
        w.Edit1->setText("1234.56");
        w.DateTimePicker1->setDate(QDate(2026, 6, 1));
        w.Button1->click();
        QCOMPARE(prompts.texts(), QStringList({"添加成功！"}));
        QVERIFY(!w.isVisible());
        const QVariantMap row = shop.db().row(R"(select * from "收支管理")").value();
        QCOMPARE(row.value("收支项目").toString(), QString("水电"));
        QCOMPARE(row.value("收支类型").toString(), QString("支出"));
        // Comparing Money values means 1234.56 must come back exactly, with no rounding through a
        // double.
        QCOMPARE(Money::fromVariant(row.value("收支金额")), *Money::parse("1234.56"));
        QCOMPARE(row.value("日期").toDate(), QDate(2026, 6, 1));
        QCOMPARE(row.value("操作员").toString(), QString("admin"));
        QCOMPARE(row.value("备注").toString(), QString("无"));
    }

    // The book: the tree, the lists of a root and of an item (of both directions), the sum,
    // the search (a range includes both ends; closing without a direction lists nothing) and
    // deleting exactly one of two identical entries.
    void book_data() { testdb::addEngineRows(); }
    void book()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        shop.item("房租", "支出");
        shop.item("杂项", "支出");
        shop.item("杂项", "收入");
        shop.entry("房租", "支出", "1500", QDate(2026, 6, 1));
        shop.entry("杂项", "支出", "20.5", QDate(2026, 6, 15));
        shop.entry("杂项", "收入", "8", QDate(2026, 6, 30));
        shop.entry("杂项", "收入", "8", QDate(2026, 6, 30));
        shop.entry("杂项", "收入", "3", QDate(2026, 7, 1));

        PinnedClock clock(QDateTime(QDate(2026, 7, 2), QTime(10, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        Tfrmsz w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("收支管理"));
        // 收入 lists only 杂项, while 支出 lists 房租 and 杂项; both roots are open, since no " (closed)" is
        // expected.
        QCOMPARE(treeText(*w.TreeView1), QStringList({"收入:杂项", "支出:房租,杂项"}));
        QCOMPARE(w.DBGrid1->model()->rowCount(), 5);
        QCOMPARE(w.DBGrid1->footerText("收支项目"), QString("合计"));
        // The footer adds every listed amount whatever its direction: 1500 + 20.5 + 8 + 8 + 3 =
        // 1539.50.
        QCOMPARE(w.DBGrid1->footerText("收支金额"), QString("1539.50"));

        // Root 1 is 支出, so only the two 支出 entries list.
        emit w.TreeView1->itemClicked(w.TreeView1->topLevelItem(1), 0);
        QCOMPARE(listed(*w.DBGrid1), QStringList({"房租/支出/1500.00", "杂项/支出/20.50"}));
        // Clicking the item 杂项 under 收入 also lists the 支出 entry of 杂项, so an item selects by its
        // name alone: four rows.
        emit w.TreeView1->itemClicked(w.TreeView1->topLevelItem(0)->child(0), 0);
        QCOMPARE(listed(*w.DBGrid1), QStringList({"杂项/支出/20.50", "杂项/收入/3.00", "杂项/收入/8.00", "杂项/收入/8.00"}));

        // Search: 收入 from the 15th to the 30th of June.
        modals.then([&](QDialog &d) {
            auto &find = static_cast<Tfrmszfind &>(d);
            QCOMPARE(find.ComboBox1->currentIndex(), -1);
            // The from-date defaults to the pinned day, 2 July.
            QCOMPARE(find.DateTimePicker1->date(), QDate(2026, 7, 2));
            find.Button1->click(); // no direction: refused, stays open
            QCOMPARE(prompts.texts(), QStringList({"请选择收支类型！"}));
            QVERIFY(find.isVisible());
            find.ComboBox1->setCurrentIndex(0);
            find.DateTimePicker1->setDate(QDate(2026, 6, 15));
            find.DateTimePicker2->setDate(QDate(2026, 6, 30));
            find.Button1->click();
        });
        w.actFind->trigger();
        // 收入 from 15 to 30 June keeps both 8.00 entries of the 30th; the 20.50 of the 15th is 支出
        // and 3.00 falls on 1 July. The sum is 16.00.
        QCOMPARE(listed(*w.DBGrid1), QStringList({"杂项/收入/8.00", "杂项/收入/8.00"}));
        QCOMPARE(w.DBGrid1->footerText("收支金额"), QString("16.00"));

        // Closed by the window button without a direction: nothing.
        modals.then([](QDialog &d) { d.reject(); });
        w.actFind->trigger();
        QCOMPARE(w.DBGrid1->model()->rowCount(), 0);

        // Delete one of the two identical entries: the other stays.
        emit w.TreeView1->itemClicked(w.TreeView1->topLevelItem(0), 0);
        QVERIFY(w.DBGrid1->locate("日期", QDate(2026, 6, 30)));
        prompts.clear();
        prompts.answerNo();
        // Answering No keeps all five entries, so the question comes before any delete.
        w.actDelete->trigger();
        QCOMPARE(shop.count("收支管理"), 5);
        prompts.answerYes();
        w.actDelete->trigger();
        // Both tries ask the same question; only the second, answered Yes, removes a row.
        QCOMPARE(prompts.texts(), QStringList({"确实要删除当前商品记录吗？", "确实要删除当前商品记录吗？"}));
        QCOMPARE(shop.count("收支管理"), 4);
        // Only the current row goes: one of the two identical 8.00 entries remains.
        QCOMPARE(listed(*w.DBGrid1), QStringList({"杂项/收入/3.00", "杂项/收入/8.00"}));

        // 添加收支 shows the add dialog and then everything.
        modals.then([](QDialog &d) { QCOMPARE(d.windowTitle(), QString("添加收支")); });
        w.actAdd->trigger();
        QCOMPARE(w.DBGrid1->model()->rowCount(), 4);
        QCOMPARE(modals.shown().last(), QString("添加收支"));
    }
};

QTEST_MAIN(TestIncomeBook)
#include "tst_incomebook.moc"
