// The member catalogue: list, footers, search, history, rights, delete, data clearing and the
// birthday list.

#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "members/TfrmCustomer.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/SqlGridModel.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QBrush>
#include <QFont>
#include "Namespaces.h"

using testdb::TestShop;

namespace {

// Adds one member of type 普通 with status 正常. Its password is "secret-" followed by the card, so
// each row has a non-empty 密码 that the grid must not expose. The balance is given as text and
// parsed into Money before it is bound.
void addMember(Db &db, const QString &card, const QString &name, const QDate &birthday, const char *balance)
{
    db.exec(R"(insert into "会员管理" ("会员卡号", "会员姓名", "会员类型", "出生日期", "卡内金额", "密码", "状态")
               values (?, ?, ?, ?, ?, ?, '正常'))",
            {card, name, "普通", birthday, Money::parse(balance).value().toVariant(), "secret-" + card});
}

} // namespace

class TestCustomer : public QObject {
    Q_OBJECT

private slots:
    // Supplies the engine column that catalogue fetches, so the whole catalogue runs once per
    // engine row.
    void catalogue_data() { testdb::addEngineRows(); }
    void catalogue()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        shop.create();
        Db &db = shop.db();
        // The type row is needed for the tree below, where the first child of the type root is
        // expected to list all three members.
        db.exec(R"(insert into "会员类型" ("类型名称", "积分数") values ('普通', 1))");
        // The balances 10.5 + 20 + 0 give the 30.50 footer. The birthdays 12-13 and 12-14 are
        // matched later with the clock pinned at 2026-12-13, and 0003's June birthday matches
        // neither.
        addMember(db, "0001", "张三", QDate(1990, 12, 13), "10.5");
        addMember(db, "0002", "李四", QDate(1985, 12, 14), "20");
        addMember(db, "0003", "王五", QDate(1985, 6, 1), "0");
        db.exec(R"(insert into "租赁商品" ("商品编号", "商品名称", "状态") values ('B1', '天龙八部', '待租'))");
        // The copy's id fills mainid for the return row here and for the open loan added further
        // down.
        const qint64 copy = db.scalar(R"(select "id" from "租赁商品")").toLongLong();
        // This single return of 0001, with 应收租金 of 2, is what makes the history grid show one row
        // and a 2.00 footer.
        db.exec(R"(insert into "会员归还" ("会员卡号", "商品编号", "mainid", "租出日期", "归还日期", "应收租金", "付款方式")
                   values ('0001', 'B1', ?, '2026-12-01', '2026-12-03', 2, '现金支付'))",
                {copy});

        OperatorSession session;
        session.operatorName = "admin";
        AppContext ctx{shop.dm, session};
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmCustomer w(ctx);
        w.show();
        QCOMPARE(w.grid()->model()->totalRows(), 3);
        // The balance footer is a sum shown with two places (30.50), while the card footer is a
        // row count (3).
        QCOMPARE(w.grid()->footerText("卡内金额"), QStringLiteral("30.50"));
        QCOMPARE(w.grid()->footerText("会员卡号"), QStringLiteral("3"));
        QVERIFY(!w.grid()->model()->fieldNames().contains("密码")); // never read, never exported

        // 状态 stands out in red and bold; the other columns do not.
        {
            const ui::SqlGridModel *m = w.grid()->model();
            const QModelIndex state = m->index(0, m->fieldIndex("状态"));
            const QModelIndex name = m->index(0, m->fieldIndex("会员姓名"));
            QCOMPARE(m->data(state, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
            QVERIFY(m->data(state, Qt::FontRole).value<QFont>().bold());
            QVERIFY(!m->data(name, Qt::ForegroundRole).isValid());
            QVERIFY(!m->data(name, Qt::FontRole).isValid());
        }

        // The tree: a type lists its members, the type root lists none, 显示全部 all.
        const QTreeWidgetItem *all = w.tree()->topLevelItem(0);
        QTreeWidgetItem *root = w.tree()->topLevelItem(1);
        const QList<std::pair<QTreeWidgetItem *, int>> clicks{
            {root->child(0), 3}, {root, 0}, {const_cast<QTreeWidgetItem *>(all), 3}};
        for (const auto &[item, rows] : clicks) {
            emit w.tree()->itemClicked(item, 0);
            QCOMPARE(w.grid()->model()->totalRows(), rows);
        }

        // The return history of the current member.
        w.grid()->locate("会员卡号", "0001");
        // The history grid with index 2 is read after its tab is made current, and it follows the
        // member located just before.
        w.PageControl1->setCurrentIndex(2);
        QCOMPARE(w.historyGrid(2)->model()->totalRows(), 1);
        QCOMPARE(w.historyGrid(2)->currentValue("商品名称").toString(), QStringLiteral("天龙八部"));
        QCOMPARE(w.historyGrid(2)->footerText("应收租金"), QStringLiteral("2.00"));

        // Quick find by card, then by name.
        w.quickFindBox()->setText("李");
        // Return runs the search, and the current row moves to 0002, the only name containing 李.
        QTest::keyClick(w.quickFindBox(), Qt::Key_Return);
        QCOMPARE(w.grid()->currentValue("会员卡号").toString(), QStringLiteral("0002"));

        // Birthdays: today and tomorrow.
        PinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        QCOMPARE(w.showBirthdays(0), 1);
        QCOMPARE(w.grid()->currentValue("会员卡号").toString(), QStringLiteral("0001"));
        QCOMPARE(w.showBirthdays(1), 1);
        QCOMPARE(w.grid()->currentValue("会员卡号").toString(), QStringLiteral("0002"));
        // The day count typed into the 生日提醒 prompt is not a number, so the last message shown is
        // the input error.
        prompts.answerText("abc");
        w.command("生日提醒")->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("天数输入错误！"));

        // Rights.
        prompts.clear();
        session.删除会员 = false;
        session.修改会员资料 = false;
        w.command("删除【F6】")->click();
        w.command("修改【F5】")->click();
        // With both rights off, each click shows only its refusal, in click order, and nothing is
        // asked.
        QCOMPARE(prompts.texts(), QStringList({"您没有删除会员记录的权限！", "您没有修改会员记录的权限！"}));
        session.删除会员 = true;

        // A member with copies on loan is refused before the question.
        db.exec(R"(insert into "会员租赁" ("会员卡号", "商品编号", "mainid", "租出日期") values ('0002', 'B1', ?, '2026-12-10'))",
                {copy});
        prompts.clear();
        // showAll drops the birthday filter so that locate can reach 0002.
        w.showAll();
        w.grid()->locate("会员卡号", "0002");
        w.command("删除【F6】")->click();
        QCOMPARE(prompts.texts(), QStringList({"该会员还有未归还的商品，不能删除！"}));
        // The count is still 3 because the open loan stopped the delete before any question was
        // asked.
        QCOMPARE(shop.count("会员管理"), 3);

        // Delete with the question; clearing all balances needs 数据初始化.
        w.showAll();
        w.grid()->locate("会员卡号", "0003");
        prompts.answerYes();
        w.command("删除【F6】")->click();
        QCOMPARE(shop.count("会员管理"), 2);
        // The question is answered yes, but with the 数据初始化 menu item disabled the 卡内金额 total (10.5
        // + 20 left) stays above zero.
        session.disabledMenuItems.insert("数据初始化");
        prompts.answerYes();
        w.clearClick(2);
        QVERIFY(Money::fromVariant(db.scalar(R"(select sum("卡内金额") from "会员管理")")) > Money());
        session.disabledMenuItems.clear();
        prompts.answerYes();
        w.clearClick(2);
        QCOMPARE(Money::fromVariant(db.scalar(R"(select sum("卡内金额") from "会员管理")")), Money());

        // The birthday list from the main menu has no editing commands.
        w.setEditingEnabled(false);
        QVERIFY(!w.command("登记【F3】")->isEnabled() && !w.command("数据清零")->isEnabled());
    }
};

QTEST_MAIN(TestCustomer)
#include "tst_customer.moc"
