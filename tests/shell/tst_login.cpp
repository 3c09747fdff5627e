// The login window and the operator session, driven offscreen on both engines.

#include "StrictPrompts.h"
#include "TestShop.h"
#include "shell/NewShop.h"
#include "core/OperatorSession.h"
#include "core/Operators.h"
#include "core/Profile.h"
#include "core/TDataModule1.h"
#include "shell/TfrmLogin.h"
#include "core/Clock.h"
#include "core/Schema.h"
#include "ui/Prompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

namespace {

using Shop = testdb::TestShop;

// Creates an operator, then turns off each right named in deniedRights by writing false into that
// column of "管理员" for this user. The column name goes into the SQL text through Dialect::quote
// because a column cannot be a bound parameter. The value and the user name stay bound.
void addOperator(Db &db, const QString &name, const QString &password, const QStringList &deniedRights = {})
{
    Operators::add(db, name, password, true);
    for (const QString &right : deniedRights)
        db.exec(QStringLiteral(R"(update "管理员" set %1 = ? where "用户名" = ?)").arg(Dialect::quote(right)),
                {false, name});
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT

private slots:
    // Each row from addEngineRows carries an "engine" value, so loginWindow runs once per database
    // engine.
    void loginWindow_data() { testdb::addEngineRows(); }
    void loginWindow()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        NewShop::create(shop.db(), "zhang", "  s3cret ");
        addOperator(shop.db(), "admin", "pw");
        addOperator(shop.db(), "王五", "pw2");
        PinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 0)));

        testdb::StrictPrompts prompts;
        OperatorSession session;
        TfrmLogin w(shop.dm, session);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        auto *combo = w.findChild<QComboBox *>("ComboBox1");
        auto *edit = w.findChild<QLineEdit *>("Edit1");
        auto *login = w.findChild<QPushButton *>("BitBtn1");
        QVERIFY(combo && edit && login && w.findChild<QPushButton *>("BitBtn2"));
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(login->text(), QStringLiteral("登录(&E)"));
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        // zhang was created first but is not listed first, so the combo's order is not the order
        // of insertion.
        QCOMPARE(names, QStringList({"admin", "zhang", "王五"}));
        QCOMPARE(combo->currentIndex(), 0);

        combo->setCurrentText("zhang");
        // Wrong passwords, a quote trick and another operator's password: all refused, nothing logged.
        for (const QString &typed : {QString("wrong"), QString("' or '1'='1"), QString("pw"), QString()}) {
            prompts.clear();
            edit->setText(typed);
            QTest::mouseClick(login, Qt::LeftButton);
            QCOMPARE(prompts.texts(), QStringList({"密码错误！"}));
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
            QVERIFY(!session.loginOk);
            QVERIFY(w.isVisible());
            QCOMPARE(shop.count("考勤日志"), 0);
            // After each refusal the whole typed text is left selected, so the next try replaces
            // it. For the empty case the selection is empty.
            QCOMPARE(edit->selectedText(), typed);
        }

        // Blanks around the password are not part of it; Enter logs in.
        prompts.clear();
        edit->setText(" s3cret   ");
        edit->setFocus();
        // Return in the password field triggers the same login as clicking BitBtn1.
        QTest::keyClick(edit, Qt::Key_Return);
        // A successful login shows no prompt at all, and StrictPrompts would record any that
        // appeared.
        QCOMPARE(prompts.count(), 0);
        QVERIFY(session.loginOk);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(session.operatorName, QStringLiteral("zhang"));
        const auto log = shop.db().rows(R"(select * from "考勤日志")");
        // Exactly one row is expected, which shows that the four refused attempts above left
        // nothing behind.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].value("操作员").toString(), QStringLiteral("zhang"));
        QCOMPARE(log[0].value("操作内容").toString(), QStringLiteral("登录软件"));
        QCOMPARE(log[0].value("结果").toString(), QStringLiteral("成功"));
        QCOMPARE(log[0].value("日期").toDate(), QDate(2026, 12, 13));
        QCOMPARE(log[0].value("时间").toTime(), QTime(9, 30, 0));

        // No password is readable in the database.
        for (const QVariantMap &row : shop.db().rows(R"(select "密码" from "管理员")")) {
            const QString stored = row.value("密码").toString();
            // Every operator row is checked, including those from addOperator. Each stored value
            // must be an Argon2id hash string, not the password itself.
            QVERIFY(stored.startsWith("$argon2id$"));
            QVERIFY(!stored.contains("s3cret"));
        }
    }

    // Tests three ways of leaving the dialog: BitBtn2, Escape and close(). Each dialog sits in its
    // own scope, so it is destroyed before the next one is built. The one shared session must
    // still show no login and no log row at the end.
    void cancelAndEscape()
    {
        Shop shop("sqlite");
        NewShop::create(shop.db(), "admin", "pw");
        testdb::StrictPrompts prompts;
        OperatorSession session;
        {
            TfrmLogin w(shop.dm, session);
            w.show();
            QTest::mouseClick(w.findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
            QCOMPARE(w.result(), int(QDialog::Rejected));
        }
        {
            TfrmLogin w(shop.dm, session);
            w.show();
            QTest::keyClick(w.findChild<QLineEdit *>("Edit1"), Qt::Key_Escape);
            QVERIFY(!w.isVisible());
            QCOMPARE(w.result(), int(QDialog::Rejected));
        }
        {
            TfrmLogin w(shop.dm, session);
            w.show();
            w.close();
            QCOMPARE(w.result(), int(QDialog::Rejected));
        }
        QVERIFY(!session.loginOk);
        QCOMPARE(shop.count("考勤日志"), 0);
    }

    void settingsAndCardReaderAtShow()
    {
        Shop shop("sqlite");
        NewShop::create(shop.db(), "admin", "pw");
        // These settings are set before show() so the test can check that the dialog copies each
        // of them into the session.
        InitSettings &ini = shop.dm.initIni();
        ini.setUserName("岚溪书屋");
        ini.setPrintPost("COM2");
        ini.setCheckYes(true);
        ini.setListNum(4);
        ini.setIsOpenCard(true);
        ini.setPathstr("bg.jpg");

        testdb::StrictPrompts prompts;
        OperatorSession session;
        // The right is set false first, to prove that showing the dialog resets every right to
        // true.
        session.允许免单 = false;
        TfrmLogin w(shop.dm, session);
        int openedWith = -1;
        w.setCardReaderOpener([&](int port) { openedWith = port; return 3; });
        w.show();
        QCOMPARE(openedWith, 1);
        QCOMPARE(prompts.count(), 0); // the reader's failure is the main window's notice, no box
        QVERIFY(session.允许免单); // every right is true before a login
        QCOMPARE(session.UserName, QStringLiteral("岚溪书屋"));
        QCOMPARE(session.PrintPost, QStringLiteral("COM2"));
        QVERIFY(session.CheckYes);
        QCOMPARE(session.ListNum, 4);
        QVERIFY(session.IsOpenCard);
        QCOMPARE(session.pathstr, QStringLiteral("bg.jpg"));

        // The login goes on after the reader failed.
        w.findChild<QLineEdit *>("Edit1")->setText("pw");
        w.findChild<QPushButton *>("BitBtn1")->click();
        QVERIFY(session.loginOk);
    }

    // A data module whose folder exists but which never connects. The combo stays empty, and a
    // login attempt gets the ordinary wrong-password message, not some other error.
    void noDatabase()
    {
        QTemporaryDir home;
        const ShopFolder folder(home.path());
        folder.ensure();
        TDataModule1 dm(folder); // never connected
        testdb::StrictPrompts prompts;
        OperatorSession session;
        TfrmLogin w(dm, session);
        w.show();
        QCOMPARE(w.findChild<QComboBox *>("ComboBox1")->count(), 0);
        w.findChild<QLineEdit *>("Edit1")->setText("x");
        w.findChild<QPushButton *>("BitBtn1")->click();
        QCOMPARE(prompts.texts(), QStringList({"密码错误！"}));
        QVERIFY(!session.loginOk);
        QVERIFY(w.isVisible());
    }

    void rightsAreApplied_data() { testdb::addEngineRows(); }
    void rightsAreApplied()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        NewShop::create(shop.db(), "boss", "pw");
        addOperator(shop.db(), "clerk", "pw",
                    {"允许免单", "销售商品查询", "查看使用帮助", "利润分析", "今日帐单汇总", "删除会员"});
        // Every right column is denied, yet the login itself must still succeed.
        addOperator(shop.db(), "nobody", "pw", Operators::rightColumns());

        OperatorSession boss;
        QVERIFY(Operators::logIn(shop.db(), boss, "boss", "pw"));
        QVERIFY(boss.disabledMenuItems.isEmpty() && boss.disabledToolButtons.isEmpty());

        OperatorSession clerk;
        QVERIFY(Operators::logIn(shop.db(), clerk, "clerk", " pw "));
        QVERIFY(!clerk.允许免单 && !clerk.删除会员);
        QVERIFY(clerk.修改会员资料 && clerk.本月帐单汇总);
        // 销售商品查询 also takes 采购进货查询, whatever 采购进货查询 holds.
        QCOMPARE(clerk.disabledMenuItems,
                 QSet<QString>({"销售库存查询", "采购进货查询", "使用帮助", "今日帐单汇总", "本月帐单汇总",
                                "任意时间段汇总"}));
        QCOMPARE(clerk.disabledToolButtons, QSet<QString>({"使用帮助", "利润分析"}));

        OperatorSession nobody;
        QVERIFY(Operators::logIn(shop.db(), nobody, "nobody", "pw"));
        QVERIFY(nobody.loginOk);
        // rightRules entries may point at a bool member of OperatorSession. Each such member must
        // be false for an operator with no rights. The column name is the failure message.
        for (const RightRule &rule : rightRules())
            if (rule.sessionField)
                QVERIFY2(!(nobody.*rule.sessionField), rule.column);
        QVERIFY(nobody.disabledMenuItems.contains("管理员权限设置"));
        QVERIFY(nobody.disabledMenuItems.contains("会员类型分类租赁统计"));
    }

    void everyRightHasARule()
    {
        QStringList ruled;
        for (const RightRule &rule : rightRules()) {
            ruled << QString::fromUtf8(rule.column);
            // Each rule must have some effect: a menu item, a tool button or a session field.
            QVERIFY2(!rule.menuItems.empty() || !rule.toolButtons.empty() || rule.sessionField, rule.column);
        }
        QStringList columns = Operators::rightColumns();
        QCOMPARE(columns.size(), 98);
        columns.sort();
        ruled.sort();
        // The two sorted lists must be equal. So every right column has exactly one rule, no rule
        // names an unknown column, and a duplicate on either side would make the lists differ.
        QCOMPARE(ruled, columns);
    }
};

// QTEST_MAIN builds the application object and runs every private slot of TestLogin as a test,
// feeding the _data slots' rows to their partners.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
