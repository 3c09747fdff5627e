// Operator accounts and the operation log: the rights window, the log window and the
// operator's own password change.

#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/OperationLog.h"
#include "core/PasswordHash.h"
#include "shell/SmallDialogs.h"
#include "shell/TfrmSetManager.h"
#include "maintenance/Tfrmkaoqin.h"
#include "core/Clock.h"
#include "ui/DataGrid.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QFileInfo>
#include <QTableView>
#include <QTest>

#include <optional>
#include "Namespaces.h"

using testdb::TestShop;

namespace {

// The rights window of a shop whose only operator, admin (password "pw"), is logged in.
struct RightsWindow {
    // Members are built in declaration order: shop first, then prompts. w is emplaced only after
    // the operator exists and the session names it. Members are destroyed in reverse order, so the
    // window goes before the prompts and the shop.
    explicit RightsWindow(const QString &engine) : shop(engine)
    {
        shop.create("admin", "pw");
        shop.session.operatorName = "admin";
        w.emplace(shop.ctx);
        w->show();
    }
    TestShop shop;
    testdb::StrictPrompts prompts;
    std::optional<TfrmSetManager> w;
};

} // namespace

class TestOperators : public QObject {
    Q_OBJECT

    static QString storedHash(Db &db, const QString &name)
    {
        // Reads the stored password column for one name; rightsWindow compares it before and after
        // an edit.
        return db.scalar(R"(select "密码" from "管理员" where "用户名" = ?)", {name}).toString();
    }

private slots:
    void checkBoxTableCoversEveryRight()
    {
        QStringList columns;
        for (const RightCheckDef &check : rightCheckBoxes())
            columns << QString::fromUtf8(check.column);
        // There are 98 check boxes. After sorting, both lists must be equal, so each right column
        // has exactly one box and no box names a column that does not exist.
        QCOMPARE(columns.size(), 98);
        QStringList all = Operators::rightColumns();
        columns.sort();
        all.sort();
        QCOMPARE(columns, all);
    }

    void rightsWindow_data() { testdb::addEngineRows(); }
    void rightsWindow()
    {
        QFETCH(QString, engine);
        RightsWindow f(engine);
        TestShop &shop = f.shop;
        OperatorSession &session = shop.session;
        ui::ScriptedPrompts &prompts = f.prompts;
        TfrmSetManager &w = *f.w;
        // The grid has one row, admin. Its boxes are ticked but disabled while browsing, and Save
        // is disabled.
        QCOMPARE(w.DBGrid1->count(), 1);
        QVERIFY(w.checkBox("允许免单")->isChecked());
        // Boxes are found by column name; the text shown on a box can differ from that name.
        QCOMPARE(w.checkBox("允许免单")->text(), QStringLiteral("更改售价|租金"));
        QVERIFY(!w.checkBox("允许免单")->isEnabled()); // browse state
        QVERIFY(!w.BtnSave->isEnabled());

        // Adding: the refusals, then an operator with two rights.
        w.BtnAdd->click();
        QVERIFY(w.BtnSave->isEnabled() && !w.BtnAdd->isEnabled());
        // Three saves, each refused in turn: empty name, empty password, then a confirmation that
        // differs. No row is added.
        w.BtnSave->click();
        w.Edit1->setText(" clerk ");
        w.BtnSave->click();
        w.Edit2->setText("abc");
        w.Edit3->setText("abd");
        w.BtnSave->click();
        QCOMPARE(prompts.texts(), QStringList({"用户名不能为空！", "密码不能为空！", "确认密码不符！"}));
        QCOMPARE(shop.count("管理员"), 1);
        // A confirmation with spaces around it matches "abc", so both fields are trimmed before
        // they are compared.
        w.Edit3->setText(" abc ");
        w.checkBox("会员租赁")->setChecked(true);
        w.checkBox("打开钱箱")->setChecked(true);
        w.BtnSave->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("操作成功！"));
        QCOMPARE(w.state(), TfrmSetManager::State::Browse);
        // A successful save returns to Browse and clears the password field.
        QVERIFY(w.Edit2->text().isEmpty());
        QVERIFY(Operators::authenticate(shop.db(), "clerk", "abc"));
        const Operators::Rights clerk = Operators::rightsOf(shop.db(), "clerk");
        QVERIFY(clerk.value("会员租赁") && clerk.value("打开钱箱") && !clerk.value("系统设置"));

        // Changing rights never touches the password, whatever the boxes hold.
        const QString before = storedHash(shop.db(), "clerk");
        // Selects the clerk row by matching its text exactly.
        w.DBGrid1->setCurrentRow(w.DBGrid1->row(w.DBGrid1->findItems("clerk", Qt::MatchExactly).first()));
        w.BtnEdit->click();
        // Text typed into the password field during an edit is not saved; only the rights change.
        w.Edit2->setText("other");
        w.checkBox("会员租赁")->setChecked(false);
        w.BtnSave->click();
        QCOMPARE(storedHash(shop.db(), "clerk"), before);
        QVERIFY(!Operators::rightsOf(shop.db(), "clerk").value("会员租赁"));

        // Cancel discards the change.
        w.BtnEdit->click();
        w.checkBox("系统设置")->setChecked(true);
        // Cancel restores both the box and the stored right.
        w.BtnCancel->click();
        QVERIFY(!w.checkBox("系统设置")->isChecked());
        QVERIFY(!Operators::rightsOf(shop.db(), "clerk").value("系统设置"));

        // Deleting: not the logged-in operator, not the last holder of 系统设置, refused before
        // the question.
        prompts.clear();
        w.DBGrid1->setCurrentRow(w.DBGrid1->row(w.DBGrid1->findItems("admin", Qt::MatchExactly).first()));
        // The first delete is refused because admin is logged in. After the session switches to
        // clerk, the second delete is refused because admin is the last holder of 系统设置. Both
        // refusals come before any confirmation is asked.
        w.BtnDelete->click();
        session.operatorName = "clerk";
        w.BtnDelete->click();
        QCOMPARE(prompts.texts(), QStringList({"不能删除当前登录的管理员！", "至少要保留一个拥有系统设置权限的管理员！"}));
        QCOMPARE(shop.count("管理员"), 2);
        session.operatorName = "admin";
        w.DBGrid1->setCurrentRow(w.DBGrid1->row(w.DBGrid1->findItems("clerk", Qt::MatchExactly).first()));
        // Queues one Yes for the delete confirmation of clerk.
        prompts.answerYes();
        w.BtnDelete->click();
        QCOMPARE(Operators::names(shop.db()), QStringList({"admin"}));
    }

    void rightsWindowKeepsTheShopUsable_data() { testdb::addEngineRows(); }
    void rightsWindowKeepsTheShopUsable()
    {
        QFETCH(QString, engine);
        RightsWindow window(engine);
        Db &db = window.shop.db();
        ui::ScriptedPrompts &prompts = window.prompts;
        TfrmSetManager &w = *window.w;

        // An edit cannot take 系统设置 from its last holder.
        w.BtnEdit->click();
        // Unticking 系统设置 for its only holder is refused on save, and the stored right stays set.
        w.checkBox("系统设置")->setChecked(false);
        w.BtnSave->click();
        QCOMPARE(prompts.texts(), QStringList({"至少要保留一个拥有系统设置权限的管理员！"}));
        QVERIFY(Operators::rightsOf(db, "admin").value("系统设置"));
        w.BtnCancel->click();

        // Renaming the logged-in operator: the session follows, so the password still checks.
        prompts.clear();
        w.BtnEdit->click();
        // The name is stored trimmed, and the session takes the new name, so the change-password
        // window still finds the operator.
        w.Edit1->setText(" boss ");
        w.BtnSave->click();
        QCOMPARE(prompts.texts(), QStringList({"操作成功！"}));
        QCOMPARE(window.shop.session.operatorName, QStringLiteral("boss"));
        QVERIFY(Operators::authenticate(db, window.shop.session.operatorName, "pw"));
        TfrmChangePass change(window.shop.ctx);
        change.show();
        change.Edit2->setText("pw");
        change.Edit3->setText("new");
        change.Edit4->setText("new");
        change.BitBtn1->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("密码修改成功！"));

        // A group's check box ticks or unticks the whole group; a mixed group shows partly.
        w.BtnAdd->click();
        // The group's tristate box is enabled in add mode and starts unchecked.
        QCheckBox *group = w.groupBox("基本操作");
        QVERIFY(group && group->isEnabled());
        QCOMPARE(group->checkState(), Qt::Unchecked);
        QStringList members;
        for (const RightCheckDef &check : rightCheckBoxes())
            if (QString::fromUtf8(check.group) == "基本操作")
                members << QString::fromUtf8(check.column);
        // Counts the ticked boxes in 基本操作 only.
        const auto ticked = [&] {
            int n = 0;
            for (const QString &c : members)
                n += w.checkBox(c)->isChecked() ? 1 : 0;
            return n;
        };
        QTest::mouseClick(group, Qt::LeftButton);
        QCOMPARE(ticked(), int(members.size()));
        QCOMPARE(group->checkState(), Qt::Checked);
        QVERIFY(!w.checkBox("系统设置")->isChecked()); // other groups stay
        w.checkBox("会员租赁")->setChecked(false);
        QCOMPARE(group->checkState(), Qt::PartiallyChecked);
        // Clicking a mixed group ticks every box rather than unticking them.
        QTest::mouseClick(group, Qt::LeftButton); // mixed: all ticked
        QCOMPARE(ticked(), int(members.size()));
        QTest::mouseClick(group, Qt::LeftButton); // all ticked: all unticked
        QCOMPARE(ticked(), 0);
        w.BtnCancel->click();
        // After Cancel, the group box is disabled again, as in browse state.
        QVERIFY(!w.groupBox("基本操作")->isEnabled());
    }

    void operationLogWindow_data() { testdb::addEngineRows(); }
    void operationLogWindow()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        shop.create();
        const struct {
            QDateTime at;
            const char *operation;
        } notes[] = {{QDateTime(QDate(2026, 12, 12), QTime(8, 0, 0)), "会员租赁"},
                     {QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)), "登录软件"},
                     {QDateTime(QDate(2026, 12, 13), QTime(8, 30, 0)), "会员归还"}};
        // PinnedClock fixes the time that each note is stamped with. The notes are written out of
        // time order so that the sort is tested.
        for (const auto &note : notes) {
            PinnedClock clock(note.at);
            kaoqinNote(shop.db(), "admin", note.operation);
        }
        OperatorSession session;
        AppContext ctx{shop.dm, session};
        testdb::StrictPrompts prompts;
        Tfrmkaoqin w(ctx);
        w.show();
        ui::SqlGridModel *m = w.DBGrid1->model();
        const auto operations = [m] {
            QStringList list;
            for (int r = 0; r < m->rowCount(); ++r)
                list << m->value(r, "操作内容").toString();
            return list;
        };
        // Sorted by date, then time, newest first: the second note, then the third, then the
        // first.
        QCOMPARE(operations(), QStringList({"登录软件", "会员归还", "会员租赁"})); // newest first
        QCOMPARE(m->text(0, m->fieldIndex("时间")), QStringLiteral("09:05:07"));
        QCOMPARE(m->text(0, m->fieldIndex("日期")), QStringLiteral("2026-12-13"));
        // The id column is hidden in the view.
        QVERIFY(w.DBGrid1->view()->isColumnHidden(m->fieldIndex("编号")));

        // Writing the printed grid to a PDF.
        const QString pdf = shop.home.filePath("log.pdf");
        QVERIFY(w.DBGrid1->writePdf(pdf, "考勤日志"));
        QVERIFY(QFileInfo(pdf).size() > 0);

        // "删除单个" deletes the selected row at once; the row after it becomes current.
        w.DBGrid1->setCurrentRow(1);
        // Deletes the selected row without asking; the current row stays at index 1, which is now
        // the following row.
        w.BitBtn4->click();
        QCOMPARE(operations(), QStringList({"登录软件", "会员租赁"}));
        QCOMPARE(w.DBGrid1->currentRow(), 1);
        QCOMPARE(shop.count("考勤日志"), 2);
        QVERIFY(prompts.asked().isEmpty());

        // No leaves the log untouched; Yes empties it.
        prompts.answerNo();
        w.BitBtn2->click();
        QCOMPARE(shop.count("考勤日志"), 2);
        prompts.answerYes();
        w.BitBtn2->click();
        QCOMPARE(prompts.asked().last().text, QStringLiteral("是否确定清空考勤记录？"));
        QCOMPARE(shop.count("考勤日志"), 0);
        QVERIFY(w.DBGrid1->isEmpty());
        // Deleting from an empty grid does nothing.
        w.BitBtn4->click(); // nothing to delete
        QCOMPARE(m->rowCount(), 0);
    }

    void changeOwnPassword()
    {
        TestShop shop;
        shop.create("admin", "old");
        OperatorSession session;
        session.operatorName = "admin";
        AppContext ctx{shop.dm, session};
        testdb::StrictPrompts prompts;
        TfrmChangePass w(ctx);
        w.show();
        QCOMPARE(w.Edit1->text(), QStringLiteral("admin"));
        QVERIFY(w.Edit1->isReadOnly());
        // Fills the three fields, clicks OK, and returns the latest prompt text.
        const auto attempt = [&](const char *oldPw, const char *newPw, const char *confirm) {
            w.Edit2->setText(oldPw);
            w.Edit3->setText(newPw);
            w.Edit4->setText(confirm);
            w.BitBtn1->click();
            return prompts.texts().last();
        };
        QCOMPARE(attempt("wrong", "new", "new"), QStringLiteral("旧密码错误！"));
        // A new password of spaces only is refused.
        QCOMPARE(attempt("old", " ", " "), QStringLiteral("新密码不能为空！"));
        QCOMPARE(attempt("old", "new", "neu"), QStringLiteral("确认密码不符！"));
        QVERIFY(Operators::authenticate(shop.db(), "admin", "old"));
        // An old password and a new password with spaces around them are accepted, so both are
        // trimmed; after this, "new" authenticates and "old" does not.
        QCOMPARE(attempt(" old", "new ", "new"), QStringLiteral("密码修改成功！"));
        QVERIFY(Operators::authenticate(shop.db(), "admin", "new"));
        QVERIFY(!Operators::authenticate(shop.db(), "admin", "old"));
    }
};

QTEST_MAIN(TestOperators)
#include "tst_operators.moc"
