// The reference lists through their windows: add, change, delete and cancel, the checks and
// their messages, the rent terms of the goods types, and the pick-lists.

#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/AppContext.h"
#include "core/Money.h"
#include "core/Schema.h"
#include "goods/ReferenceLists.h"
#include "core/NameLists.h"
#include "goods/TfrmAreaType.h"
#include "goods/TfrmObjectType.h"
#include "goods/TfrmProvider.h"
#include "goods/TfrmSelectArea.h"
#include "goods/TfrmSelectCbs.h"
#include "goods/TfrmSelectCusType.h"
#include "goods/TfrmSelectProvider.h"
#include "goods/TfrmSelectType.h"
#include "goods/TfrmSelectWhere.h"
#include "goods/TfrmSetcbs.h"
#include "goods/TfrmWhere.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QTest>
#include <functional>
#include <memory>
#include "Namespaces.h"

namespace {

// Creates the schema when the shop is constructed. rows() reads a whole table ordered by one
// column, with both names quoted through Dialect::quote.
struct Shop : testdb::TestShop {
    explicit Shop(const QString &engine) : TestShop(engine)
    {
        Schema::create(db());
    }
    QVector<QVariantMap> rows(const QString &table, const QString &order)
    {
        return db().rows(QString("select * from %1 order by %2").arg(Dialect::quote(table), Dialect::quote(order)));
    }
};

using testdb::show;

// Types into one field of the editor. The test fails if the field is missing or disabled, and in
// that case QVERIFY returns only from this helper.
void type(ui::ListEditor &w, const QString &column, const QString &text)
{
    QLineEdit *box = w.field(column);
    QVERIFY2(box, qPrintable(column));
    QVERIFY2(box->isEnabled(), qPrintable(column));
    box->clear();
    box->insert(text); // as typed (QTest::keyClicks takes Latin-1 only)
}

// Browse mode: ButtonFlag off, add, edit and delete on, save and cancel off, close on, and the
// first field read-only. editing() checks the reverse, except close, which is on in both modes.
bool browsing(const ui::ListEditor &w)
{
    return !w.ButtonFlag() && w.actAdd->isEnabled() && w.actEdit->isEnabled() && w.actDelete->isEnabled()
           && !w.actSave->isEnabled() && !w.actCancel->isEnabled() && w.actClose->isEnabled()
           && !w.field(w.setup().fields.first().column)->isEnabled();
}

bool editing(const ui::ListEditor &w)
{
    return w.ButtonFlag() && !w.actAdd->isEnabled() && !w.actEdit->isEnabled() && !w.actDelete->isEnabled()
           && w.actSave->isEnabled() && w.actCancel->isEnabled() && w.actClose->isEnabled()
           && w.field(w.setup().fields.first().column)->isEnabled();
}

// Walks the header in visual order and maps each position to its logical section. Hidden columns
// are skipped, so the titles read as they appear on screen.
QStringList shownTitles(const ui::DataGrid &grid)
{
    QHeaderView *header = grid.view()->horizontalHeader();
    QStringList titles;
    for (int v = 0; v < header->count(); ++v)
        if (!header->isSectionHidden(header->logicalIndex(v)))
            titles << grid.model()->headerData(header->logicalIndex(v), Qt::Horizontal).toString();
    return titles;
}

} // namespace

class TestReferenceLists : public QObject {
    Q_OBJECT

private slots:
    void goodsTypesWithRentTerms_data() { testdb::addEngineRows(); }
    void goodsTypesWithRentTerms()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        testdb::StrictPrompts prompts;
        TfrmObjectType w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("商品类型设置"));
        QVERIFY(browsing(w));
        QVERIFY(w.actExcel && w.actExcel->isEnabled());
        // Both direct-amount choices start checked. RadioButton1 is disabled while browsing, so
        // the choice can only change while editing.
        QVERIFY(w.RadioButton1->isChecked() && w.RadioButton3->isChecked());
        QVERIFY(!w.RadioButton1->isEnabled());
        // Only these six columns are visible; isZuBai, isChaoZuBai and the overdue percentage are
        // not shown.
        QCOMPARE(shownTitles(*w.grid()), QStringList({"类型名称", "每日租金", "租金百分比", "租借期限", "超期租金", "超期百分比"}));

        // 删除 on an empty list: nothing, no box.
        w.actDelete->trigger();
        QCOMPARE(prompts.count(), 0);

        // Checks in order, each refused with its box; nothing is stored and editing goes on.
        struct Check { const char *name, *term, *rent, *percent, *overdue, *overduePercent; bool directRent, directOverdue;
                       const char *message; ui::PromptKind kind; const char *focus; };
        // The checks run in this order. A blank name ("  ") comes first, then the amount the
        // chosen mode needs, then the term must be a non-negative integer ("三天" and "2.5" fail),
        // then each amount must be a non-negative number ("1元", "-1", "1.2.3", "x", "%"). Only the
        // name check uses an Error box.
        const Check checks[] = {
            {"  ", "3", "1", "", "1", "", true, true, "类型名称必须填写！", ui::PromptKind::Error, "类型名称"},
            {"碟片", "3", "", "10", "1", "", true, true, "请直接输入每日租金！", ui::PromptKind::Information, "每天租金"},
            {"碟片", "3", "1", "", "1", "", false, true, "请输入租金价格百分比！", ui::PromptKind::Information, "租金百分比"},
            {"碟片", "3", "1", "", "", "5", true, true, "请直接输入每日超期租金！", ui::PromptKind::Information, "超期租金"},
            {"碟片", "3", "1", "", "1", "", true, false, "请输入超期租金价格百分比！", ui::PromptKind::Information, "超期百分比"},
            {"碟片", "三天", "1", "", "1", "", true, true, "租借期限必须是不小于0的整数！", ui::PromptKind::Information, "租借期限"},
            {"碟片", "2.5", "1", "", "1", "", true, true, "租借期限必须是不小于0的整数！", ui::PromptKind::Information, "租借期限"},
            {"碟片", "3", "1元", "", "1", "", true, true, "每日租金必须是不小于0的数字！", ui::PromptKind::Information, "每天租金"},
            {"碟片", "3", "-1", "", "1", "", true, true, "每日租金必须是不小于0的数字！", ui::PromptKind::Information, "每天租金"},
            {"碟片", "3", "", "1.2.3", "1", "", false, true, "租金价格百分比必须是不小于0的数字！", ui::PromptKind::Information, "租金百分比"},
            {"碟片", "3", "1", "", "x", "", true, true, "每日超期租金必须是不小于0的数字！", ui::PromptKind::Information, "超期租金"},
            {"碟片", "3", "1", "", "", "%", true, false, "超期租金价格百分比必须是不小于0的数字！", ui::PromptKind::Information, "超期百分比"},
        };
        // Each case starts a fresh row and cancels it afterwards, so no case leaves input behind
        // for the next one.
        for (const Check &c : checks) {
            prompts.clear();
            w.actAdd->trigger();
            QVERIFY(editing(w));
            type(w, "类型名称", c.name);
            type(w, "租借期限", c.term);
            (c.directRent ? w.RadioButton1 : w.RadioButton2)->click();
            (c.directOverdue ? w.RadioButton3 : w.RadioButton4)->click();
            type(w, "每天租金", c.rent);
            type(w, "租金百分比", c.percent);
            type(w, "超期租金", c.overdue);
            type(w, "超期百分比", c.overduePercent);
            w.actSave->trigger();
            QCOMPARE(prompts.texts(), QStringList({c.message}));
            QCOMPARE(prompts.asked().first().kind, c.kind);
            QVERIFY2(w.field(c.focus)->hasFocus(), c.focus);
            QVERIFY(editing(w));
            // A refused save writes nothing to the table.
            QCOMPARE(shop.count("商品类型"), 0);
            w.actCancel->trigger();
            QVERIFY(browsing(w));
        }

        // Fixed rent: the percentage is stored empty. A blank passes the check and is stored empty.
        prompts.clear();
        w.actAdd->trigger();
        w.RadioButton1->click();
        w.RadioButton3->click();
        type(w, "类型名称", "碟片");
        type(w, "租借期限", "3");
        type(w, "每天租金", "1.5");
        // Fixed rent is chosen, so the 20 typed as a percentage must be dropped on save.
        type(w, "租金百分比", "20");
        type(w, "超期租金", " ");
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList({"操作成功！"}));
        // This editor reports success in a Warning box, while the simple editors below use
        // Information or Warning depending on the list.
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        QVERIFY(browsing(w));
        auto rows = shop.rows("商品类型", "类型名称");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("租借期限").toInt(), 3);
        // 1.5 is stored as 15000 units, just as 12.5 is stored as 125000 below: ten thousand units
        // per yuan.
        QCOMPARE(Money::fromVariant(rows[0].value("每天租金")), Money::fromUnits(15000));
        QVERIFY(rows[0].value("租金百分比").isNull());
        // isZuBai and isChaoZuBai are true when the direct amount is chosen, and false after
        // switching to percentages below.
        QVERIFY(rows[0].value("isZuBai").toBool());
        QVERIFY(rows[0].value("超期租金").isNull());
        QVERIFY(rows[0].value("isChaoZuBai").toBool());
        // The field shows the amount as typed, "1.5", not as the stored units.
        QCOMPARE(w.field("每天租金")->text(), QString("1.5"));

        // Switched to a percentage: the fixed amount is emptied.
        w.actEdit->trigger();
        QVERIFY(editing(w));
        QCOMPARE(w.field("类型名称")->text(), QString("碟片"));
        w.RadioButton2->click();
        type(w, "租金百分比", "10");
        w.RadioButton4->click();
        type(w, "超期百分比", "12.5");
        w.actSave->trigger();
        rows = shop.rows("商品类型", "类型名称");
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].value("每天租金").isNull());
        QCOMPARE(Money::fromVariant(rows[0].value("租金百分比")), Money::fromYuan(10));
        QVERIFY(!rows[0].value("isZuBai").toBool());
        QVERIFY(!rows[0].value("isChaoZuBai").toBool());
        QCOMPARE(Money::fromVariant(rows[0].value("超期百分比")), Money::fromUnits(125000));
        const auto terms = ReferenceLists::walkInTerms(shop.db(), "碟片");
        // walkInTerms reads the stored row back as rent terms: percentage mode, a 3-day term and
        // 10 percent.
        QVERIFY(terms && !terms->fixedRent && terms->days == 3 && terms->rentPercent == Money::fromYuan(10));

        // A new row starts with the choice last shown; browsing shows each row's own choice.
        w.actAdd->trigger();
        // The new row shows the percentage choices the 碟片 row left on screen.
        QVERIFY(w.RadioButton2->isChecked() && w.RadioButton4->isChecked());
        type(w, "类型名称", "图书");
        w.RadioButton1->click();
        w.RadioButton3->click();
        type(w, "每天租金", "0.5");
        type(w, "超期租金", "1");
        w.actSave->trigger();
        QCOMPARE(shop.count("商品类型"), 2);
        // Moving between rows switches the radio buttons to each row's stored choice.
        QVERIFY(w.grid()->locate("类型名称", "碟片"));
        QVERIFY(w.RadioButton2->isChecked() && w.RadioButton4->isChecked());
        QVERIFY(w.grid()->locate("类型名称", "图书"));
        QVERIFY(w.RadioButton1->isChecked() && w.RadioButton3->isChecked());
        QCOMPARE(w.field("每天租金")->text(), QString("0.5"));

        // Cancel puts the row back as it was.
        w.actEdit->trigger();
        type(w, "类型名称", "不要");
        w.actCancel->trigger();
        QVERIFY(browsing(w));
        QCOMPARE(w.field("类型名称")->text(), QString("图书"));
        // Cancel restores "图书" in the field, and "不要" never reaches the table.
        QCOMPARE(shop.db().scalar(R"(select count(*) from "商品类型" where "类型名称" = ?)", {"不要"}).toInt(), 0);

        // The database refuses a second 碟片: its message, still editing, nothing stored.
        prompts.clear();
        w.actAdd->trigger();
        w.RadioButton1->click();
        w.RadioButton3->click();
        type(w, "类型名称", "碟片");
        type(w, "每天租金", "1");
        type(w, "超期租金", "1");
        w.actSave->trigger();
        QCOMPARE(prompts.count(), 1);
        // The duplicate is refused by the database, not by the editor's checks; the database error
        // appears in an Error box.
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
        QVERIFY(editing(w));
        QCOMPARE(shop.count("商品类型"), 2);
        w.actCancel->trigger();

        // Excel: the grid under the title 商品类型.
        prompts.clear();
        w.actExcel->trigger();
        // The export writes "商品类型.xlsx" into the shop's Excel folder and reports the file name.
        QVERIFY(QFile::exists(QDir(shop.folder.excelDir()).filePath("商品类型.xlsx")));
        QVERIFY(prompts.texts().first().startsWith("数据已经成功导出，文件名为：<商品类型.xlsx>"));

        // Delete asks; No keeps the row, Yes removes it at once.
        QVERIFY(w.grid()->locate("类型名称", "图书"));
        prompts.clear();
        prompts.answerNo();
        w.actDelete->trigger();
        // The question box comes first. With No, the row stays.
        QCOMPARE(prompts.texts(), QStringList({"确定要删除当前记录吗？"}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Question);
        QCOMPARE(shop.count("商品类型"), 2);
        prompts.answerYes();
        w.actDelete->trigger();
        QCOMPARE(shop.count("商品类型"), 1);
        // Deleting 图书 leaves 碟片 in the table and one row in the grid.
        QCOMPARE(shop.rows("商品类型", "类型名称").first().value("类型名称").toString(), QString("碟片"));
        QCOMPARE(w.grid()->model()->rowCount(), 1);

        // Closing with a pending row discards it; the window opens again in browse mode.
        w.actAdd->trigger();
        type(w, "类型名称", "杂志");
        // Closing discards the unsaved "杂志" row without a prompt.
        w.close();
        QCOMPARE(shop.count("商品类型"), 1);
        show(w);
        QVERIFY(browsing(w));
        QCOMPARE(w.field("类型名称")->text(), QString("碟片"));
    }

    void simpleEditors_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("which");
        // Four editors for each engine; `which` indexes the members table below.
        for (const QString &engine : testdb::engines())
            for (int which = 0; which < 4; ++which)
                QTest::newRow(qPrintable(QString("%1/%2").arg(engine).arg(which))) << engine << which;
    }
    void simpleEditors()
    {
        QFETCH(QString, engine);
        QFETCH(int, which);
        Shop shop(engine);
        // Describes one editor: how to build it, its caption, table and required column, the check
        // message, the box kinds for the check and for success, the shown titles, where focus goes
        // on add, and whether it has an Excel action.
        struct Member {
            std::function<ui::ListEditor *(AppContext &)> make;
            QString caption, table, name, message;
            ui::PromptKind checkKind, successKind;
            QStringList titles;
            QString addFocus;
            bool excel;
        };
        const Member members[] = {
            {[](AppContext &c) { return new TfrmAreaType(c); }, "区域类型设置", "区域类型", "类型名称", "类型名称必须填写！",
             ui::PromptKind::Warning, ui::PromptKind::Information, {"类型名称"}, "类型名称", false},
            {[](AppContext &c) { return new TfrmWhere(c); }, "存放位置设置", "存放位置", "位置名称", "位置名称必须填写！",
             ui::PromptKind::Warning, ui::PromptKind::Information, {"位置名称"}, "位置名称", true},
            {[](AppContext &c) { return new TfrmProvider(c); }, "供应商设置", "供应商", "供应商编号",
             "供应商编号和名称必须填写！", ui::PromptKind::Warning, ui::PromptKind::Information,
             {"供应商编号", "供应商名称", "地址", "电话", "联系人"}, "供应商编号", false},
            {[](AppContext &c) { return new TfrmSetcbs(c); }, "出版社设置", "出版社", "出版社名称", "出版社名必须填写！",
             ui::PromptKind::Error, ui::PromptKind::Warning, {"出版社名", "出版地"}, "出版社名称", false},
        };
        const Member &m = members[which];
        testdb::StrictPrompts prompts;
        // The factory gives no parent, so the unique_ptr owns and deletes the editor.
        std::unique_ptr<ui::ListEditor> w(m.make(shop.ctx));
        show(*w);
        QCOMPARE(w->windowTitle(), m.caption);
        QVERIFY(browsing(*w));
        QCOMPARE(w->actExcel != nullptr, m.excel);
        QCOMPARE(shownTitles(*w->grid()), m.titles);
        w->actDelete->trigger();
        // Delete on an empty list does nothing and asks nothing. Edit with no current row starts a
        // new row instead.
        w->actEdit->trigger(); // on an empty list: a new row
        QVERIFY(editing(*w));
        w->actCancel->trigger();
        QCOMPARE(prompts.count(), 0);

        // The columns come from the editor's setup, so fill() reaches every field whatever the
        // editor.
        const QStringList columns = [&] {
            QStringList list;
            for (const auto &f : w->setup().fields)
                list << f.column;
            return list;
        }();
        // Fills every box; the first of them also takes the name.
        const auto fill = [&](const QString &name) {
            for (const QString &column : columns)
                type(*w, column, column == m.name ? name : name + "-" + column);
        };

        // The required field, blank: refused, still editing, nothing stored.
        w->actAdd->trigger();
        QVERIFY(w->field(m.addFocus)->hasFocus());
        // Three spaces count as blank in the required field, so the save is refused.
        fill("   ");
        w->actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList({m.message}));
        QCOMPARE(prompts.asked().first().kind, m.checkKind);
        QVERIFY(editing(*w));
        QCOMPARE(shop.count(m.table), 0);

        prompts.clear();
        fill("乙");
        w->actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList({"操作成功！"}));
        QCOMPARE(prompts.asked().first().kind, m.successKind);
        QVERIFY(browsing(*w));
        w->actAdd->trigger();
        fill("甲");
        w->actSave->trigger();
        QCOMPARE(shop.count(m.table), 2);
        QCOMPARE(w->grid()->model()->rowCount(), 2);
        // After two saves the current row is the last one saved, 甲, not the first.
        QCOMPARE(w->field(m.name)->text(), QString("甲")); // the saved row is current

        // Change the current row; the other stays as it was.
        w->actEdit->trigger();
        type(*w, m.name, "丙");
        w->actSave->trigger();
        QCOMPARE(shop.db().scalar(QString("select count(*) from %1 where %2 = ?").arg(Dialect::quote(m.table), Dialect::quote(m.name)), {"丙"}).toInt(), 1);
        QCOMPARE(shop.db().scalar(QString("select count(*) from %1 where %2 = ?").arg(Dialect::quote(m.table), Dialect::quote(m.name)), {"乙"}).toInt(), 1);
        QCOMPARE(shop.db().scalar(QString("select count(*) from %1 where %2 = ?").arg(Dialect::quote(m.table), Dialect::quote(m.name)), {"甲"}).toInt(), 0);
        // In multi-column editors, the last field of the changed row still holds "甲-<column>",
        // e.g. "甲-联系人" for suppliers.
        if (columns.size() > 1) // the other fields of the row went along unchanged
            QCOMPARE(shop.db().scalar(QString("select %1 from %2 where %3 = ?").arg(Dialect::quote(columns.last()), Dialect::quote(m.table), Dialect::quote(m.name)), {"丙"}).toString(),
                     QString("甲-") + columns.last());

        // Cancel.
        w->actEdit->trigger();
        type(*w, m.name, "丁");
        w->actCancel->trigger();
        QCOMPARE(w->field(m.name)->text(), QString("丙"));
        QCOMPARE(shop.count(m.table), 2);

        // Delete: No, then Yes.
        prompts.clear();
        prompts.answerNo();
        w->actDelete->trigger();
        QCOMPARE(prompts.texts(), QStringList({"确定要删除当前记录吗？"}));
        QCOMPARE(shop.count(m.table), 2);
        prompts.answerYes();
        w->actDelete->trigger();
        QCOMPARE(shop.count(m.table), 1);
        // The current row, 丙, was deleted, so 乙 is what remains.
        QCOMPARE(shop.rows(m.table, m.name).first().value(m.name).toString(), QString("乙"));
    }

    void supplierFocusFollowsWhatIsMissing()
    {
        Shop shop("sqlite");
        testdb::StrictPrompts prompts;
        TfrmProvider w(shop.ctx);
        show(w);
        w.actAdd->trigger();
        // A new supplier row puts focus on the number field.
        QVERIFY(w.field("供应商编号")->hasFocus());
        type(w, "供应商编号", "S01");
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList({"供应商编号和名称必须填写！"}));
        // With the number given and the name missing, focus moves to the name.
        QVERIFY(w.field("供应商名称")->hasFocus());
        type(w, "供应商编号", "");
        type(w, "供应商名称", "新华");
        w.actSave->trigger();
        // With the name given and the number empty, focus moves back to the number.
        QVERIFY(w.field("供应商编号")->hasFocus());
        // A number of blanks is text: the name field gets the focus.
        type(w, "供应商编号", "  ");
        w.actSave->trigger();
        QVERIFY(w.field("供应商名称")->hasFocus());
        // None of the three refused saves stored a supplier.
        QCOMPARE(shop.count("供应商"), 0);
    }

    void rowsWithoutKeyAreChangedOneAtATime_data() { testdb::addEngineRows(); }
    void rowsWithoutKeyAreChangedOneAtATime()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        Db &db = shop.db();
        // "存放位置" has no key, and two rows are identical.
        for (const char *place : {"A架", "A架", "B架"})
            db.exec(R"(insert into "存放位置" ("位置名称") values (?))", {place});
        ListTable places(db, "存放位置");
        const QVariantMap a{{"位置名称", "A架"}};
        // Removing by value deletes one of the two "A架" rows, not both: 3 rows become 2.
        places.remove(a);
        QCOMPARE(db.scalar(R"(select count(*) from "存放位置" where "位置名称" = ?)", {"A架"}).toInt(), 1);
        db.exec(R"(insert into "存放位置" ("位置名称") values (?))", {"A架"});
        // After re-adding an "A架", the update also touches only one of the two. The table ends as
        // A架, C架, B架, so the count is 3.
        places.update(a, {{"位置名称", "C架"}});
        QCOMPARE(db.scalar(R"(select count(*) from "存放位置" where "位置名称" = ?)", {"A架"}).toInt(), 1);
        QCOMPARE(db.scalar(R"(select count(*) from "存放位置" where "位置名称" = ?)", {"C架"}).toInt(), 1);
        QCOMPARE(shop.count("存放位置"), 3);
        // A column name that contains a double quote is refused by throwing std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, places.insert({{"位置名称\" text, \"x", "y"}}));

        // Another counter deletes the row being changed: refused, nothing written, still editing.
        testdb::StrictPrompts prompts;
        TfrmWhere w(shop.ctx);
        show(w);
        QVERIFY(w.grid()->locate("位置名称", "B架"));
        w.actEdit->trigger();
        type(w, "位置名称", "D架");
        // B架 is deleted behind the window while its edit is pending.
        shop.fresh.db().exec(R"(delete from "存放位置" where "位置名称" = ?)", {"B架"});
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList({QString("当前记录已被其他操作员修改或删除，请重新打开本窗口！")}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
        QVERIFY(editing(w));
        QCOMPARE(db.scalar(R"(select count(*) from "存放位置" where "位置名称" = ?)", {"D架"}).toInt(), 0);
        w.actCancel->trigger();
        prompts.clear();
        prompts.answerYes();
        // The grid still shows B架, so the delete is attempted and reports the same message. The
        // table keeps its two rows, A架 and C架.
        w.actDelete->trigger(); // the grid still shows B架
        QCOMPARE(prompts.texts().last(), QString("当前记录已被其他操作员修改或删除，请重新打开本窗口！"));
        QCOMPARE(shop.count("存放位置"), 2);
    }

    void pickListsReturnTheChosenName_data() { testdb::addEngineRows(); }
    void pickListsReturnTheChosenName()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        Db &db = shop.db();
        for (const char *t : {"碟片", "图书"})
            db.exec(R"(insert into "商品类型" ("类型名称") values (?))", {t});
        db.exec(R"(insert into "区域类型" ("类型名称") values (?))", {"一楼"});
        db.exec(R"(insert into "存放位置" ("位置名称") values (?))", {"A架"});
        db.exec(R"(insert into "会员类型" ("类型名称") values (?))", {"金卡"});
        for (const char *no : {"S2", "S1", "S3"})
            db.exec(R"(insert into "供应商" ("供应商编号", "供应商名称", "地址") values (?, ?, ?))",
                    {no, QString("供应商") + no, "地址"});

        QWidget caller;
        // The target starts with text "原来的"; next is the field that should get focus after a pick.
        auto *target = new QLineEdit("原来的", &caller);
        auto *next = new QLineEdit(&caller);
        new QVBoxLayout(&caller);
        caller.layout()->addWidget(target);
        caller.layout()->addWidget(next);
        show(caller);

        ui::ScriptedModals modals;
        // Choose the second row with 选择.
        TfrmSelectType types(db, &caller);
        modals.then([&](QDialog &d) {
            QCOMPARE(d.windowTitle(), QString("选择商品类型"));
            QCOMPARE(types.grid()->model()->rowCount(), 2);
            QCOMPARE(shownTitles(*types.grid()), QStringList({"类型名称"}));
            QVERIFY(types.BitBtn1->isDefault());
            // Rows are ordered by name, so row 1 is 碟片.
            types.grid()->setCurrentRow(1);
            types.BitBtn1->click();
        });
        // pickInto returns true when a row is chosen, writes the chosen name into the target and
        // moves focus to next.
        QVERIFY(ui::PickList::pickInto(types, target, next));
        QVERIFY(types.selected);
        QCOMPARE(target->text(), QString("碟片")); // ordered by name: 图书, 碟片
        QVERIFY(next->hasFocus());

        // 取消 leaves the field as it is, and the focus still moves on.
        target->setFocus();
        // With 取消, pickInto returns false and `selected` is cleared, but focus still moves to
        // next.
        modals.then([&](QDialog &) { types.BitBtn2->click(); });
        QVERIFY(!ui::PickList::pickInto(types, target, next));
        QVERIFY(!types.selected);
        QCOMPARE(target->text(), QString("碟片"));
        QVERIFY(next->hasFocus());

        // A double-click on a row chooses it.
        TfrmSelectProvider providers(db, &caller);
        modals.then([&](QDialog &d) {
            QCOMPARE(d.windowTitle(), QString("选择进货商"));
            QCOMPARE(shownTitles(*providers.grid()), QStringList({"供应商编号", "供应商名称"}));
            // The first row is painted with a fixed background colour, RGB 191, 255, 223.
            QCOMPARE(providers.grid()->model()->data(providers.grid()->model()->index(0, 0), Qt::BackgroundRole)
                         .value<QBrush>().color(),
                     QColor(191, 255, 223));
            // The window must be exposed before visualRect gives usable positions for the
            // simulated mouse events.
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QTableView *view = providers.grid()->view();
            // Inserted as S2, S1, S3 but listed by number, row 1 is S2, so the name picked is
            // "供应商S2".
            const QModelIndex second = view->model()->index(1, providers.grid()->model()->fieldIndex("供应商名称"));
            // The press of the first click, then the double-click, as a mouse sends them.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
        });
        QVERIFY(ui::PickList::pickInto(providers, target, next));
        QCOMPARE(target->text(), QString("供应商S2"));

        // Nothing to choose: the field stays.
        db.exec(R"(delete from "会员类型")");
        TfrmSelectCusType memberTypes(db, &caller);
        // With an empty list, 选择 chooses nothing: pickInto returns false and the target keeps its
        // text.
        modals.then([&](QDialog &) { memberTypes.BitBtn1->click(); });
        QVERIFY(!ui::PickList::pickInto(memberTypes, target, next));
        QCOMPARE(target->text(), QString("供应商S2"));

        // The others, each with its caption and name.
        TfrmSelectArea areas(db, &caller);
        TfrmSelectWhere places(db, &caller);
        // No next field is given here. Each pick overwrites the target, so the last one, the place
        // list, leaves "A架".
        for (ui::PickList *list : std::initializer_list<ui::PickList *>{&areas, &places}) {
            modals.then([list](QDialog &) { list->BitBtn1->click(); });
            QVERIFY(ui::PickList::pickInto(*list, target));
        }
        QCOMPARE(target->text(), QString("A架"));
        // Every dialog shown is recorded in order, including the cancelled type pick.
        QCOMPARE(modals.shown(), QStringList({"选择商品类型", "选择商品类型", "选择进货商", "选择会员类型", "选择区域类型", "选择存放位置"}));
    }

    void publisherSearchNarrowsAtEachKeystroke_data() { testdb::addEngineRows(); }
    void publisherSearchNarrowsAtEachKeystroke()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        for (const char *name : {"人民文学出版社", "人民邮电出版社", "中华书局", "ABC Press", "O'Reilly"})
            shop.db().exec(R"(insert into "出版社" ("出版社名称", "出版地") values (?, ?))", {name, "北京"});
        testdb::StrictPrompts prompts;
        TfrmSelectCbs w(shop.db());
        show(w);
        QCOMPARE(w.windowTitle(), QString("选择出版社"));
        QCOMPARE(shownTitles(*w.grid()), QStringList({"出版社名", "出版地"}));
        QCOMPARE(w.grid()->model()->rowCount(), 5);
        // Each insert re-filters: "人" matches both 人民 publishers, "人民" still both, and "人民邮" only
        // 人民邮电出版社.
        w.Edit1->insert("人");
        QCOMPARE(w.grid()->model()->rowCount(), 2);
        w.Edit1->insert("民");
        QCOMPARE(w.grid()->model()->rowCount(), 2);
        w.Edit1->insert("邮");
        QCOMPARE(w.grid()->model()->rowCount(), 1);
        QCOMPARE(w.selectedName(), QString("人民邮电出版社"));
        w.Edit1->clear();
        QCOMPARE(w.grid()->model()->rowCount(), 5);
        // keyClicks types Latin-1 letters one by one; "abc" finds "ABC Press" regardless of case.
        QTest::keyClicks(w.Edit1, "abc");
        QCOMPARE(w.grid()->model()->rowCount(), 1);
        // A lone quote is searched as text and finds "O'Reilly", with no error box.
        w.Edit1->setText("'");
        QCOMPARE(w.grid()->model()->rowCount(), 1);
        QCOMPARE(w.selectedName(), QString("O'Reilly"));
        QCOMPARE(prompts.count(), 0);
        // Shown again (the window serves the whole run): the box is empty, every publisher listed.
        w.hide();
        show(w);
        QCOMPARE(w.Edit1->text(), QString());
        QCOMPARE(w.grid()->model()->rowCount(), 5);
    }

    void namesForChoosing()
    {
        Shop shop("sqlite");
        // Supplier 2 has no name.
        shop.db().exec(R"(insert into "供应商" ("供应商编号", "供应商名称") values (?, ?), (?, ?), (?, ?))",
                       {"1", "乙", "2", QVariant(), "3", "甲"});
        // The supplier with a null name is left out of the names.
        QCOMPARE(NameLists::names(shop.db(), NameLists::NameList::Suppliers), QStringList({"乙", "甲"}));
        QVERIFY(NameLists::names(shop.db(), NameLists::NameList::Operators).isEmpty());
        // A goods type with no row gives no terms.
        QVERIFY(!ReferenceLists::walkInTerms(shop.db(), "没有"));
    }
};

QTEST_MAIN(TestReferenceLists)
#include "tst_referencelists.moc"
