// The condition builder: its output, run by a caller, selects the rows the condition means on
// both engines; values are bound, fields and operators come only from fixed lists.

#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/Schema.h"
#include "core/Condition.h"
#include "ui/TfrmFindElse.h"
#include "ui/DataGrid.h"
#include "ui/Prompts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include "Namespaces.h"

namespace {

using query::ConditionBuilder;

// Five articles; G004's name and G003's supplier hold a quote trick as plain text.
void addGoods(Db &db)
{
    // Prices are Money units; the money cases show 10000 units are 1.00, so G002's 255000 is the
    // 25.50 that "money with decimals" finds, and G001's 100000 is the 10.00 that ">= 10" still
    // takes.
    struct G { const char *no, *name, *type, *supplier; int stock; qint64 priceUnits; QDate date; };
    const G goods[] = {
        {"G001", "Apple Pie", "碟片", "甲", 3, 100000, QDate(2026, 1, 5)},
        {"G002", "apple juice", "图书", "乙", 10, 255000, QDate(2026, 2, 1)},
        {"G003", "Banana", "碟片", "x' or '1'='1", 0, 70000, QDate(2026, 3, 1)},
        {"G004", "x' or '1'='1", "杂志", "甲", 5, 30000, QDate(2026, 1, 20)},
        {"G005", "100%纯", "图书", "乙", 7, 25000, QDate(2026, 2, 10)},
    };
    // Values are bound, so the quote-trick texts are stored as plain characters.
    for (const G &g : goods)
        db.exec(R"(insert into "销售商品" ("商品编号", "商品名称", "商品类型", "供货商", "库存总量", "销售价格", "进货日期") values (?, ?, ?, ?, ?, ?, ?))",
                {g.no, g.name, g.type, g.supplier, g.stock, Money::fromUnits(g.priceUnits).toVariant(), g.date});
    // The reference list the window offers for 商品类型; the window lists it in an order other than
    // this one.
    for (const char *type : {"碟片", "图书", "杂志"})
        db.exec(R"(insert into "商品类型" ("类型名称") values (?))", {type});
}

// Runs the composed condition as the grid would, with 商品编号 as the order column given; the expected
// lists of the cases without a sort are in goods-number order.
QStringList run(Db &db, const query::Condition &c)
{
    const GridQuery q = c.gridQuery("销售商品", R"("商品编号")");
    QStringList numbers;
    for (const QVariantMap &row : db.rows(q.orderedSql(), q.params))
        numbers << row.value("商品编号").toString();
    return numbers;
}

ConditionBuilder goodsBuilder(Db &db)
{
    ConditionBuilder b;
    // Four text fields, two number fields, one date field and two sort fields, all real columns of
    // 销售商品.
    b.setFields(db, "销售商品", {"商品编号", "商品名称", "商品类型", "供货商"}, {"库存总量", "销售价格"}, {"进货日期"},
                {"商品编号", "库存总量"});
    return b;
}

// A test shop whose database holds the schema and the five articles before the window opens.
struct Shop : testdb::TestShop {
    explicit Shop(const QString &engine) : TestShop(engine)
    {
        Schema::create(db());
        addGoods(db());
    }
};

// Picks the item and emits activated, which setCurrentIndex alone does not, so the window reacts
// as to a user's pick; a missing text fails the test, though QVERIFY2 returns only from this
// helper.
void choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    emit box->activated(i);
}

} // namespace

class TestCondition : public QObject {
    Q_OBJECT

private slots:
    void conditionsSelectWhatTheyMean_data() { testdb::addEngineRows(); }
    void conditionsSelectWhatTheyMean()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        addGoods(db);

        // The kind picks the add call: 't' text, 'n' number, otherwise date parsed as yyyy-MM-dd;
        // the connector joins the row to the next one.
        struct Row { char kind; QString field, op, value, connector; };
        // An empty text means the display text is not compared for that case.
        struct Case { const char *what; QList<Row> rows; QStringList expected; QString text; };
        // "And" binds tighter than "or": in the first mixed case, 碟片 and stock < 1 gives G003, or
        // G002 adds G002; in the second, G002 or (碟片 and stock >= 3) gives G002 and G001, since
        // G003's stock is 0. With the decimal 2.5, G001's stock of 3 matches and G003's 0 does
        // not.
        const QList<Case> cases = {
            {"text equal", {{'t', "商品类型", "=", "碟片", "并且"}}, {"G001", "G003"}, "商品类型='碟片'"},
            {"text unequal", {{'t', "商品类型", "<>", "碟片", "或者"}}, {"G002", "G004", "G005"}, "商品类型<>'碟片'"},
            {"like ignores letter case", {{'t', "商品名称", "模糊匹配", "APPLE", "并且"}}, {"G001", "G002"},
             "商品名称 like '%APPLE%'"},
            {"a quote trick matches nothing", {{'t', "商品编号", "=", "x' or '1'='1", "并且"}}, {}, {}},
            {"a quote trick in like matches nothing", {{'t', "商品类型", "模糊匹配", "x' or '1'='1", "并且"}}, {}, {}},
            {"a quote is just a character", {{'t', "商品名称", "=", "x' or '1'='1", "并且"}}, {"G004"}, {}},
            {"quote in like", {{'t', "供货商", "模糊匹配", "' or '", "并且"}}, {"G003"}, {}},
            // A and B or C = (A and B) or C
            {"and binds tighter than or",
             {{'t', "商品类型", "=", "碟片", "并且"}, {'n', "库存总量", "<", "1", "或者"}, {'t', "商品编号", "=", "G002", "并且"}},
             {"G002", "G003"}, "商品类型='碟片' and 库存总量<1 or 商品编号='G002'"},
            {"or then and",
             {{'t', "商品编号", "=", "G002", "或者"}, {'t', "商品类型", "=", "碟片", "并且"}, {'n', "库存总量", ">=", "3", "或者"}},
             {"G001", "G002"}, "商品编号='G002' or 商品类型='碟片' and 库存总量>=3"},
            {"the last connector is not used", {{'n', "库存总量", "=", "10", "或者"}}, {"G002"}, "库存总量=10"},
            {"decimal against a whole-number column", {{'n', "库存总量", ">", "2.5", "并且"}}, {"G001", "G002", "G004", "G005"},
             "库存总量>2.5"},
            {"money", {{'n', "销售价格", ">=", "10", "并且"}}, {"G001", "G002"}, {}},
            {"money with decimals", {{'n', "销售价格", "=", "25.50", "并且"}}, {"G002"}, {}},
            {"date from", {{'d', "进货日期", ">=", "2026-02-01", "并且"}}, {"G002", "G003", "G005"}, "进货日期>='2026-02-01'"},
            {"date equal", {{'d', "进货日期", "=", "2026-01-05", "并且"}}, {"G001"}, {}},
            {"date unequal and like",
             {{'d', "进货日期", "<>", "2026-01-05", "并且"}, {'t', "商品名称", "模糊匹配", "a", "并且"}}, {"G002", "G003"}, {}},
        };
        for (const Case &c : cases) {
            // A fresh builder per case, so no rows carry over from the case before.
            ConditionBuilder b = goodsBuilder(db);
            for (const Row &r : c.rows) {
                std::optional<Refusal> refused;
                if (r.kind == 't')
                    refused = b.addText(r.field, r.op, r.value, r.connector);
                else if (r.kind == 'n')
                    refused = b.addNumber(r.field, r.op, r.value, r.connector);
                else
                    refused = b.addDate(r.field, r.op, QDate::fromString(r.value, "yyyy-MM-dd"), r.connector);
                // Every row of these cases must be accepted; an empty optional means no refusal.
                QVERIFY2(!refused, c.what);
            }
            const auto condition = b.compose();
            QVERIFY(condition);
            // The where text holds no quote even for the quote-trick values, which shows each
            // value went in as a parameter.
            QVERIFY2(!condition->where.contains('\''), c.what); // every value is bound
            QCOMPARE(run(db, *condition), c.expected);
            // The display text, unlike the where, shows values quoted in place, for the operator
            // to read.
            if (!c.text.isEmpty())
                QCOMPARE(condition->text, c.text);
        }
    }

    void sortAndDisplayText_data() { testdb::addEngineRows(); }
    void sortAndDisplayText()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        addGoods(db);
        ConditionBuilder b = goodsBuilder(db);
        // The "或者" of the first row shows as "or"; the "并且" of the last row is never used.
        QVERIFY(!b.addText("商品类型", "=", "V", "或者"));
        QVERIFY(!b.addNumber("库存总量", "<", "5", "并且"));
        // False sorts ascending and adds nothing after the name; true adds " desc".
        QVERIFY(!b.addSort("商品编号", false));
        QCOMPARE(b.compose()->text, QString("商品类型='V' or 库存总量<5 order by 商品编号"));

        // Both lists are emptied, so the same builder composes a new condition.
        b.clearConditions();
        b.clearSort();
        QVERIFY(!b.addText("商品名称", "<>", "none", "并且"));
        QVERIFY(!b.addSort("库存总量", true));
        QVERIFY(!b.addSort("商品编号", false));
        // Each piece after the first starts with a comma, so the pieces join directly into the
        // order clause.
        QCOMPARE(b.sortPieces(), QStringList({"库存总量 desc", ",商品编号"}));
        const auto c = b.compose();
        QCOMPARE(c->text, QString("商品名称<>'none' order by 库存总量 desc,商品编号"));
        // No name equals "none", so all five come back by stock descending: G002 10, G005 7, G004
        // 5, G001 3, G003 0.
        QCOMPARE(run(db, *c), QStringList({"G002", "G005", "G004", "G001", "G003"}));
    }

    void onlyListedFieldsAndFixedOperators()
    {
        testdb::Fresh fresh("sqlite");
        Db &db = fresh.db();
        Schema::create(db);
        addGoods(db);
        ConditionBuilder b;
        // Only names that are columns of the table and given in the right list are kept: 不存在, 会员卡号
        // and the quote and semicolon names are dropped, and 商品名称 given twice is kept once.
        b.setFields(db, "销售商品", {"商品名称", "不存在", "商品名称\" or 1=1 --", "商品名称"}, {"库存总量", "会员卡号"},
                    {"进货日期"}, {"商品编号", "x; drop table"});
        QCOMPARE(b.textFields(), QStringList({"商品名称"}));
        QCOMPARE(b.numberFields(), QStringList({"库存总量"}));
        QCOMPARE(b.sortFields(), QStringList({"商品编号"}));

        // What is refused, and the control of the row that takes the focus.
        struct Refused { const char *what; std::optional<Refusal> got; QString message; QString focus; };
        // Every add here is called while the list is built, before the checks; a refused add
        // leaves no row behind.
        const QList<Refused> refusals = {
            {"no field", b.addText("", "=", "a", "并且"), "查询字段不能为空！", "field"},
            {"field of another list", b.addText("库存总量", "=", "a", "并且"), "查询字段不能为空！", "field"},
            {"field not offered", b.addText("商品编号", "=", "a", "并且"), "查询字段不能为空！", "field"},
            {"no operator", b.addText("商品名称", " ", "a", "并且"), "查询方法不能为空！", "operator"},
            {"operator not in the set", b.addText("商品名称", "like", "a", "并且"), "查询方法不能为空！", "operator"},
            {"comparison on text", b.addText("商品名称", ">", "a", "并且"), "查询方法不能为空！", "operator"},
            {"blank value", b.addText("商品名称", "=", "  ", "并且"), "查询内容不能为空！", "value"},
            {"no number", b.addNumber("库存总量", "<", "", "并且"), "查询内容不能为空！", "value"},
            {"two points", b.addNumber("库存总量", "<", "1.2.3", "并且"), "查询内容必须是数字！", "value"},
            {"letters", b.addNumber("库存总量", "<", "5 or 1=1", "并且"), "查询内容必须是数字！", "value"},
            {"negative", b.addNumber("库存总量", "<", "-1", "并且"), "查询内容必须是数字！", "value"},
            {"like on a number", b.addNumber("库存总量", "模糊匹配", "1", "并且"), "查询方法不能为空！", "operator"},
            {"no date", b.addDate("进货日期", "=", QDate(), "并且"), "查询内容不能为空！", "value"},
            {"no sort field", b.addSort("", false), "请选择要排序的字段！", "field"},
            {"sort field not offered", b.addSort("库存总量", false), "请选择要排序的字段！", "field"},
        };
        // Each refusal is a warning captioned 提示 and names the row control that takes the focus:
        // field, operator or value.
        for (const Refused &r : refusals) {
            QVERIFY2(r.got, r.what);
            QCOMPARE(r.got->message(), r.message);
            QCOMPARE(r.got->field(), r.focus);
            QCOMPARE(r.got->box(), Refusal::Box::Warning);
            QCOMPARE(r.got->caption(), QString("提示"));
        }
        // Since every add was refused, there are no rows and compose gives nothing.
        QVERIFY(b.rows().isEmpty());
        QVERIFY(!b.compose());
        QCOMPARE(ConditionBuilder::emptyMessage(), QString("查询条件不能为空！"));
        // Only a sort is not a condition.
        QVERIFY(!b.addSort("商品编号", true));
        QVERIFY(!b.compose());
    }

    void windowComposesAndCallerRunsIt_data() { testdb::addEngineRows(); }
    void windowComposesAndCallerRunsIt()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // The pinned clock is where the date picker starts.
        PinnedClock clock(QDateTime(QDate(2026, 2, 1), QTime(10, 0)));
        testdb::StrictPrompts prompts;
        TfrmFindElse w(shop.ctx);
        w.setFields("销售商品", {"商品编号", "商品名称", "商品类型", "会员性别", "不存在"}, {"库存总量", "销售价格"},
                    {"进货日期"}, {"商品编号", "库存总量"});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("其他查询"));
        // Only three of the five offered text fields are columns of 销售商品.
        QCOMPARE(w.ComboBox1->count(), 3); // 会员性别 and 不存在 are not columns of 销售商品
        QCOMPARE(w.ComboBox1->currentIndex(), -1);
        QCOMPARE(w.ComboBox2->currentText(), QString("="));
        QCOMPARE(w.ComboBox5->currentText(), QString("并且"));
        QCOMPARE(w.ComboBox12->currentText(), QString("升序"));
        QCOMPARE(w.DateTimePicker1->date(), QDate(2026, 2, 1));
        QCOMPARE(w.BitBtn1->text(), QString("确定【F3】"));

        // Accepting with nothing, or with a sort only.
        QTest::keyClick(&w, Qt::Key_F3);
        choose(w.ComboBox11, "商品编号");
        w.Button6->click();
        QCOMPARE(w.ListBox1->count(), 1);
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList({"查询条件不能为空！", "查询条件不能为空！"}));
        QCOMPARE(prompts.asked().first().caption, QString("提示"));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        QVERIFY(w.isVisible() && !w.accepted);
        prompts.clear();

        // A text field offers its reference list; choosing another list clears the first.
        choose(w.ComboBox1, "商品类型");
        QCOMPARE(w.currentField(), QString("商品类型"));
        QCOMPARE(w.ComboBox11->currentIndex(), -1);
        QStringList values;
        for (int i = 0; i < w.ComboBox10->count(); ++i)
            values << w.ComboBox10->itemText(i);
        QCOMPARE(values, QStringList({"图书", "杂志", "碟片"}));
        // Adding with no value is refused with the value warning, and no row is added.
        w.Button1->click();
        QCOMPARE(prompts.texts(), QStringList({"查询内容不能为空！"}));
        prompts.clear();
        // Picking a value from the list adds the condition.
        choose(w.ComboBox5, "或者");
        choose(w.ComboBox10, "碟片");
        QCOMPARE(w.ListView1->topLevelItemCount(), 1);
        QCOMPARE(w.ListView1->topLevelItem(0)->text(3), QString("或者"));
        QCOMPARE(w.ComboBox10->currentText(), QString());

        // Number: typed letters are not taken; Enter adds.
        choose(w.ComboBox3, "库存总量");
        QCOMPARE(w.ComboBox1->currentIndex(), -1);
        choose(w.ComboBox4, ">=");
        // The number box drops letters, so "x7" becomes 7; Enter adds the row and empties the box.
        QTest::keyClicks(w.Edit2, "x7");
        QCOMPARE(w.Edit2->text(), QString("7"));
        QTest::keyClick(w.Edit2, Qt::Key_Return);
        QCOMPARE(w.ListView1->topLevelItemCount(), 2);
        QCOMPARE(w.Edit2->text(), QString());
        QVERIFY(w.isVisible());

        // Text typed with Enter, a quote in it: one more row, removed again by 删除条件.
        choose(w.ComboBox1, "商品编号");
        QTest::keyClicks(w.ComboBox10->lineEdit(), "x' or '1'='1");
        QTest::keyClick(w.ComboBox10->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.ListView1->topLevelItemCount(), 3);
        // Column 2 shows the value as typed, quote and all.
        QCOMPARE(w.ListView1->topLevelItem(2)->text(2), QString("x' or '1'='1"));
        w.ListView1->setCurrentItem(w.ListView1->topLevelItem(2));
        // 删除条件 removes the selected row without a prompt.
        w.Button4->click();
        QCOMPARE(w.ListView1->topLevelItemCount(), 2);
        QVERIFY(w.isVisible() && prompts.count() == 0);

        QTest::keyClick(&w, Qt::Key_F3);
        QVERIFY(w.accepted);
        QVERIFY(!w.isVisible());
        // 碟片 gives G001 and G003, stock >= 7 gives G002 (10) and G005 (7); the grid shows them
        // sorted by number.
        QCOMPARE(w.conditionText(), QString("商品类型='碟片' or 库存总量>=7 order by 商品编号"));
        ui::DataGrid grid(shop.db());
        grid.setQuery(w.condition().gridQuery("销售商品", R"("id")"));
        QStringList found;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            found << grid.model()->value(r, "商品编号").toString();
        QCOMPARE(found, QStringList({"G001", "G002", "G003", "G005"}));

        // Shown again: empty lists, not accepted; a quote trick finds nothing.
        w.show();
        QCOMPARE(w.ListView1->topLevelItemCount(), 0);
        QCOMPARE(w.ListBox1->count(), 0);
        QVERIFY(!w.accepted);
        choose(w.ComboBox1, "商品名称");
        choose(w.ComboBox2, "模糊匹配");
        // No name contains this text, and every date is before 2026-12-31, so the empty grid comes
        // from the like row.
        QTest::keyClicks(w.ComboBox10->lineEdit(), "' or ''='");
        w.Button1->click();
        choose(w.ComboBox7, "进货日期");
        choose(w.ComboBox8, "<=");
        w.DateTimePicker1->setDate(QDate(2026, 12, 31));
        w.Button3->click();
        // The date row shows its value as yyyy-MM-dd.
        QCOMPARE(w.ListView1->topLevelItem(1)->text(2), QString("2026-12-31"));
        w.BitBtn1->click();
        QVERIFY(w.accepted);
        grid.setQuery(w.condition().gridQuery("销售商品"));
        QVERIFY(grid.isEmpty());

        // 删除全部, then Esc: not accepted.
        w.show();
        choose(w.ComboBox3, "销售价格");
        w.Edit2->setText("10");
        // The price condition is added, then 删除全部 empties the list; Esc then closes without
        // accepting.
        w.Button2->click();
        w.Button5->click();
        QCOMPARE(w.ListView1->topLevelItemCount(), 0);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible() && !w.accepted);
    }
};

QTEST_MAIN(TestCondition)
#include "tst_condition.moc"
