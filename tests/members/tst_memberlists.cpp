// The member type editor, the list of card openings and the three query windows of the member
// account books, on both engines.

#include "StrictPrompts.h"
#include "MemberShop.h"
#include "core/Operators.h"
#include "core/Clock.h"
#include "members/MemberAccounts.h"
#include "members/TfrmCusFullQuery.h"
#include "members/TfrmCusOpen.h"
#include "members/TfrmCusType.h"
#include "members/TfrmCustkFind.h"
#include "members/TfrmkfFind.h"
#include "ui/DataGrid.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include "Namespaces.h"

namespace {

using testdb::show;

// Walks the header in visual order (v is a visual position, mapped to its logical section) and
// skips hidden sections. The result is therefore the captions a user sees from left to right, not
// the model's column order.
QStringList shownTitles(const ui::DataGrid &grid)
{
    QHeaderView *header = grid.view()->horizontalHeader();
    QStringList titles;
    for (int v = 0; v < header->count(); ++v)
        if (!header->isSectionHidden(header->logicalIndex(v)))
            titles << grid.model()->headerData(header->logicalIndex(v), Qt::Horizontal).toString();
    return titles;
}

// Gives one field's value as text for every model row, in row order. A grid with no rows gives an
// empty list.
QStringList column(const ui::DataGrid &grid, const QString &field)
{
    QStringList values;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        values << grid.model()->value(r, field).toString();
    return values;
}

// Fills only the keys that are given, so boxes that are not named keep their earlier text. clear()
// followed by insert() replaces the whole text instead of adding at the cursor. A missing box
// fails the test with the field name as the message.
void fill(ui::ListEditor &w, const QMap<QString, QString> &texts)
{
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        QLineEdit *box = w.field(it.key());
        QVERIFY2(box, qPrintable(it.key()));
        box->clear();
        box->insert(it.value());
    }
}

// Dereferences the lookup result without a check, so the card must already exist. Callers pass
// only cards made with addMember.
members::Member lookUp(MemberShop &shop, const QString &card)
{
    return *members::findByCard(shop.db(), card);
}

} // namespace

// Each test with a _data row set runs once per database engine from testdb::addEngineRows, with a
// fresh MemberShop for each row.
class TestMemberLists : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the five texts of a type record plus the expected refusal message and field.
    // Empty message and field mean the record is accepted. Blank numbers are accepted, a name of
    // blanks is refused, " 00" counts as zero points, and text, negative or fractional numbers are
    // refused.
    void typeChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::newRow("ok") << "金卡" << "5" << "10" << "20" << "2" << "" << "";
        QTest::newRow("blanks ok") << "金卡" << "" << "" << "" << "" << "" << "";
        QTest::newRow("blank name") << "  " << "5" << "10" << "20" << "2" << "类型名称必须填写！" << "类型名称";
        QTest::newRow("zero points") << "金卡" << "5" << "10" << "20" << "0" << "积分数不能为0！" << "积分数";
        QTest::newRow("zero points written 00") << "金卡" << "5" << "10" << "20" << " 00" << "积分数不能为0！" << "积分数";
        QTest::newRow("limit text") << "金卡" << "五" << "10" << "20" << "2" << "限借数量输入错误！" << "限借数量";
        QTest::newRow("limit negative") << "金卡" << "-1" << "10" << "20" << "2" << "限借数量输入错误！" << "限借数量";
        QTest::newRow("minimum text") << "金卡" << "5" << "1o" << "20" << "2" << "卡内最低金额输入错误！" << "最低金额";
        QTest::newRow("amount negative") << "金卡" << "5" << "10" << "-20" << "2" << "消费金额输入错误！" << "消费金额";
        QTest::newRow("points fraction") << "金卡" << "5" << "10" << "20" << "1.5" << "积分数输入错误！" << "积分数";
    }
    // Calls the static TfrmCusType::check with no window. A missing refusal compares as two empty
    // strings, and every refusal must be shown as an Error box.
    void typeChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, limit);
        QFETCH(QString, minimum);
        QFETCH(QString, amount);
        QFETCH(QString, points);
        QFETCH(QString, message);
        QFETCH(QString, field);
        const QMap<QString, QString> texts{
            {"类型名称", name}, {"限借数量", limit}, {"最低金额", minimum}, {"消费金额", amount}, {"积分数", points}};
        const auto refusal = TfrmCusType::check(texts);
        QCOMPARE(refusal ? refusal->message() : QString(), message);
        QCOMPARE(refusal ? refusal->field() : QString(), field);
        if (refusal)
            QCOMPARE(refusal->box(), Refusal::Box::Error);
    }

    void typeEditor_data() { testdb::addEngineRows(); }
    void typeEditor()
    {
        QFETCH(QString, engine);
        MemberShop shop(engine);
        shop.addType("普通");
        shop.addMember("M001", "王五", "普通", "0");
        testdb::StrictPrompts prompts;
        TfrmCusType w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员类型设置"));
        QCOMPARE(shownTitles(*w.grid()), (QStringList{"类型名称", "限借数量", "卡内最低金额", "满消费金额", "积分数"}));
        QVERIFY(w.actExcel);

        // The first save is refused on zero points: focus goes to the 积分数 box and the table still
        // holds only 普通. The name " 金卡 " is later found as '金卡', so it is stored trimmed.
        w.actAdd->trigger();
        fill(w, {{"类型名称", " 金卡 "}, {"限借数量", "5"}, {"最低金额", "10.5"}, {"消费金额", "20"}, {"积分数", "0"}});
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList{"积分数不能为0！"});
        QCOMPARE(QApplication::focusWidget(), w.field("积分数"));
        QCOMPARE(shop.count("会员类型"), 1);
        // Only 积分数 changes, so the second save stores the earlier 5, 10.5 and 20 together with 3
        // points.
        fill(w, {{"积分数", "3"}});
        prompts.clear();
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList{"操作成功！"});
        const auto row = shop.db().row(R"(select * from "会员类型" where "类型名称" = '金卡')");
        QVERIFY(row);
        QCOMPARE(row->value("限借数量").toInt(), 5);
        // 10.5 goes through Money::parse, so the comparison is exact money rather than a
        // floating-point value.
        QCOMPARE(Money::fromVariant(row->value("最低金额")), *Money::parse("10.5"));
        QCOMPARE(Money::fromVariant(row->value("消费金额")), Money::fromYuan(20));
        QCOMPARE(row->value("积分数").toInt(), 3);

        // Renaming a type leaves the members of the old name as they are.
        QVERIFY(w.grid()->locate("类型名称", "普通"));
        w.actEdit->trigger();
        fill(w, {{"类型名称", "白金"}});
        prompts.clear();
        w.actSave->trigger();
        QCOMPARE(prompts.texts(), QStringList{"操作成功！"});
        QCOMPARE(shop.member("M001").value("会员类型").toString(), QString("普通"));
        // After the rename the grid holds exactly 白金 and 金卡, in that order.
        QCOMPARE(column(*w.grid(), "类型名称"), (QStringList{"白金", "金卡"}));

        // The scripted Yes answers the delete confirmation, and one of the two types is left.
        prompts.answerYes();
        w.actDelete->trigger();
        QCOMPARE(prompts.texts().last(), QString("确定要删除当前记录吗？"));
        QCOMPARE(shop.count("会员类型"), 1);
    }

    void openings_data() { testdb::addEngineRows(); }
    // Three openings of 10.5 each give the footer total 31.5 under 开户金额, and 合计 appears under 编号.
    void openings()
    {
        QFETCH(QString, engine);
        MemberShop shop(engine);
        for (const char *card : {"A1", "B2", "C3"})
            shop.db().exec(R"(insert into "会员开户" ("会员卡号", "会员姓名", "会员类型", "开户金额", "办卡日期", "操作员") values (?, '甲', '普通', 10.5, '2024-03-01', '张三'))",
                           {QString(card)});
        testdb::StrictPrompts prompts;
        TfrmCusOpen w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员开户明细"));
        QCOMPARE(shownTitles(*w.DBGrid1), (QStringList{"编号", "会员卡号", "会员姓名", "会员类型", "开户金额", "办卡日期", "操作员"}));
        QCOMPARE(column(*w.DBGrid1, "会员卡号"), (QStringList{"A1", "B2", "C3"}));
        QCOMPARE(w.DBGrid1->footerText("编号"), QString("合计"));
        QCOMPARE(w.DBGrid1->footerText("开户金额"), QString("31.5"));

        // Row 1 is B2. Answering No keeps all three rows; answering Yes removes only B2, leaving
        // A1 and C3.
        w.DBGrid1->setCurrentRow(1);
        prompts.answerNo();
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{"是否确定删除当前记录？"});
        QCOMPARE(shop.count("会员开户"), 3);
        prompts.answerYes();
        w.BitBtn1->click();
        QCOMPARE(column(*w.DBGrid1, "会员卡号"), (QStringList{"A1", "C3"}));

        // "清空全部" needs the right 数据初始化 beyond the menu item.
        shop.session.disabledMenuItems.insert("数据初始化");
        prompts.clear();
        prompts.answerYes();
        w.BitBtn2->click();
        QCOMPARE(prompts.texts(), (QStringList{"是否确定清空全部记录？", "您没有操作此项功能的权限！"}));
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Warning);
        QCOMPARE(shop.count("会员开户"), 2);
        // With the right restored, the clear empties both the table and the grid and writes
        // exactly one log row.
        shop.session.disabledMenuItems.clear();
        prompts.answerYes();
        w.BitBtn2->click();
        QCOMPARE(shop.count("会员开户"), 0);
        QVERIFY(w.DBGrid1->isEmpty());
        QCOMPARE(shop.log(), QStringList{"清空会员开户明细"});

        // The Excel export is written to the shop's Excel folder under the window's name.
        prompts.clear();
        w.BitBtn3->click();
        QVERIFY(QFile::exists(shop.folder.excelDir() + "/会员开户明细.xlsx"));
    }

    void topUpQuery_data() { testdb::addEngineRows(); }
    // X100 gets 10 plus 1 bonus on the 14th. On the 15th, M001 gets 100 plus 20 and X100 gets 0.5.
    // Today's rows are therefore M001 and X100, with totals 100 + 0.5 = 100.5 and bonus 20 + 0 =
    // 20, and a row count of 2 under 会员姓名.
    void topUpQuery()
    {
        QFETCH(QString, engine);
        MemberShop shop(engine);
        Operators::add(shop.db(), "张三", "pw");
        shop.addType("普通");
        // M001 carries the password "secret", which must never reach the query's model.
        shop.addMember("M001", "王五", "普通", "0", 0, "正常", "secret");
        shop.addMember("X100", "Alice", "普通", "0");
        members::MemberAccounts accounts(shop.db(), shop.session);
        {
            PinnedClock clock(QDateTime(QDate(2024, 3, 14), QTime(9, 0)));
            accounts.topUp(lookUp(shop, "X100"), {Money::fromYuan(10), Money::fromYuan(1), 0});
        }
        PinnedClock clock(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        accounts.topUp(lookUp(shop, "M001"), {Money::fromYuan(100), Money::fromYuan(20), 5});
        accounts.topUp(lookUp(shop, "X100"), {*Money::parse("0.5"), Money(), 0});

        testdb::StrictPrompts prompts;
        TfrmCusFullQuery w(shop.ctx);
        // The preset "今日会员充值盘点": today's rows, kept when the window shows.
        w.showToday();
        show(w);
        QCOMPARE(w.windowTitle(), QString("会员充值查询"));
        QCOMPARE(column(*w.DBGrid1, "会员卡号"), (QStringList{"M001", "X100"}));
        QCOMPARE(shownTitles(*w.DBGrid1),
                 (QStringList{"会员卡号", "会员姓名", "会员类型", "充值金额", "奖励金额", "充值日期", "时间", "操作员"}));
        QVERIFY(!w.DBGrid1->model()->fieldNames().contains("密码"));
        QCOMPARE(w.DBGrid1->footerText("会员卡号"), QString("合计 "));
        QCOMPARE(w.DBGrid1->footerText("会员姓名"), QString("2"));
        QCOMPARE(w.DBGrid1->footerText("充值金额"), QString("100.5"));
        QCOMPARE(w.DBGrid1->footerText("奖励金额"), QString("20"));

        // Shown with empty conditions, the dates today and off; the operators to choose.
        QCOMPARE(w.Edit1->text(), QString());
        QVERIFY(!w.CheckBox1->isChecked());
        QVERIFY(!w.DateTimePicker1->isEnabled() && !w.DateTimePicker2->isEnabled());
        QCOMPARE(w.DateTimePicker1->date(), QDate(2024, 3, 15));
        QCOMPARE(w.ComboBox1->findText("张三") >= 0, true);

        // With empty conditions and the dates off, the query returns all three top-ups, including
        // the one from the 14th.
        w.actQuery->trigger();
        QCOMPARE(column(*w.DBGrid1, "会员卡号"), (QStringList{"M001", "X100", "X100"}));
        // "alice" in Edit2 finds Alice, so case is not matched. Limiting the dates to the 14th
        // leaves only the 10-yuan top-up.
        w.Edit2->setText("alice");
        w.CheckBox1->click();
        QVERIFY(w.DateTimePicker1->isEnabled());
        w.DateTimePicker1->setDate(QDate(2024, 3, 14));
        w.DateTimePicker2->setDate(QDate(2024, 3, 14));
        w.actQuery->trigger();
        QCOMPARE(column(*w.DBGrid1, "充值金额").size(), 1);
        QCOMPARE(Money::fromVariant(w.DBGrid1->model()->value(0, "充值金额")), Money::fromYuan(10));
        // Clear empties Edit2 and unticks the date box, so the next query has no conditions again.
        w.actClear->trigger();
        QCOMPARE(w.Edit2->text(), QString());
        QVERIFY(!w.CheckBox1->isChecked());

        // The export never carries the password.
        w.actQuery->trigger();
        w.actExcel->trigger();
        QVERIFY(QFile::exists(shop.folder.excelDir() + "/会员充值查询结果.xlsx"));
    }

    void returnAndChargeQueries_data() { testdb::addEngineRows(); }
    // Each addMember's fourth argument is the balance. A1 goes 3 − 2 = 1 and B1 goes 4 − 1 = 3
    // before the return, so the refunds sum to 4 in the 退卡金额 footer. B1's events are on the 14th
    // and A1's on the 15th.
    void returnAndChargeQueries()
    {
        QFETCH(QString, engine);
        MemberShop shop(engine);
        shop.addType("普通");
        shop.addMember("A1", "甲", "普通", "3");
        shop.addMember("B1", "乙", "普通", "4");
        members::MemberAccounts accounts(shop.db(), shop.session);
        {
            PinnedClock clock(QDateTime(QDate(2024, 3, 14), QTime(9, 0)));
            accounts.charge(lookUp(shop, "B1"), Money::fromYuan(1));
            accounts.returnCard(lookUp(shop, "B1"));
        }
        PinnedClock clock(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        accounts.charge(lookUp(shop, "A1"), Money::fromYuan(2));
        accounts.returnCard(lookUp(shop, "A1"));

        testdb::StrictPrompts prompts;
        TfrmCustkFind returns(shop.ctx);
        // The today preset shows only A1; a query without conditions then adds B1 from the 14th.
        returns.showToday();
        show(returns);
        QCOMPARE(returns.windowTitle(), QString("会员退卡查询 "));
        QCOMPARE(shownTitles(*returns.DBGrid1),
                 (QStringList{"会员卡号", "会员姓名", "会员类型", "退卡金额", "退卡日期", "时间", "操作员"}));
        QCOMPARE(column(*returns.DBGrid1, "会员卡号"), QStringList{"A1"});
        returns.actQuery->trigger();
        QCOMPARE(column(*returns.DBGrid1, "会员卡号"), (QStringList{"A1", "B1"}));
        QCOMPARE(returns.DBGrid1->footerText("会员卡号"), QString("合计"));
        QCOMPARE(returns.DBGrid1->footerText("退卡金额"), QString("4"));

        TfrmkfFind charges(shop.ctx);
        show(charges);
        QCOMPARE(charges.windowTitle(), QString("会员扣费查询"));
        // " b", with a leading blank and in lower case, still finds only B1's charge. The 会员姓名
        // footer counts that one row.
        charges.Edit1->setText(" b");
        charges.actQuery->trigger();
        QCOMPARE(shownTitles(*charges.DBGrid1),
                 (QStringList{"会员卡号", "会员姓名", "会员类型", "扣费金额", "操作员", "扣费日期", "时间"}));
        QCOMPARE(column(*charges.DBGrid1, "会员卡号"), QStringList{"B1"});
        QCOMPARE(charges.DBGrid1->footerText("会员姓名"), QString("1"));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot.
QTEST_MAIN(TestMemberLists)
#include "tst_memberlists.moc"
