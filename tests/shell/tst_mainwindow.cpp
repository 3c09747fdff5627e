// The main window: rights on menus, keys and buttons; counter hosting; the birthday reminder;
// the cash drawer; the background picture; leaving with a backup; backup and restore.

#include "StrictPrompts.h"
#include "TestShop.h"
#include "members/BirthdayReminder.h"
#include "maintenance/DatabaseBackup.h"
#include "members/TfrmCustomer.h"
#include "shell/MainMenu.h"
#include "shell/SmallDialogs.h"
#include "shell/TfrmMain.h"
#include "counter/CounterWindow.h"
#include "core/InitSettings.h"
#include "devices/CardReader.h"
#include "devices/DeviceEvents.h"
#include "devices/TfrmSetPos.h"
#include "core/Clock.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ReportPrinter.h"
#include "ui/SqlGridModel.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include "Namespaces.h"

using testdb::TestShop;
using testdb::whenModal;

namespace {

// A main window logged in as `name` without the login dialog.
struct Main {
    Main(TestShop &shop, const QString &name, const QString &password = "pw") : w(shop.dm)
    {
        w.session().readSettings(shop.dm.initIni());
        if (!Operators::logIn(shop.db(), w.session(), name, password))
            qFatal("login failed");
        w.afterLogin();
        w.resize(1000, 700);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("main window not exposed");
        QApplication::setActiveWindow(&w);
    }
    ~Main() { w.closeCounters(); }
    TfrmMain w;
};

// The first function key whose command is not built yet, or null.
const FunctionKeyDef *unbuiltKey(TfrmMain &w)
{
    for (const FunctionKeyDef &k : functionKeys())
        if (!w.commands().contains(QString::fromUtf8(k.item)))
            return &k;
    return nullptr;
}

QString notBuiltMessage(const QString &item)
{
    return QStringLiteral("“%1”功能还没有完成，请等待以后的版本。").arg(item);
}

class StandIn : public CounterWindow {
public:
    explicit StandIn(bool persistent = false) : m_persistent(persistent)
    {
        edit = new QLineEdit(this);
        ++alive;
    }
    ~StandIn() override { --alive; }
    bool persistent() const override { return m_persistent; }
    bool hasUnsavedWork() const override { return unsaved; }
    QLineEdit *edit;
    bool unsaved = false;
    static int alive;

private:
    bool m_persistent;
};
int StandIn::alive = 0;

void addMember(Db &db, const QString &card, const QDate &birthday)
{
    db.exec(R"(insert into "会员管理" ("会员卡号", "会员姓名", "出生日期") values (?, ?, ?))", {card, card, birthday});
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void tablesAgree()
    {
        // Every caption a right governs is an item or button of the main window.
        TestShop shop;
        shop.create();
        TfrmMain w(shop.dm);
        for (const RightRule &rule : rightRules()) {
            for (const char *item : rule.menuItems)
                QVERIFY2(w.menuAction(QString::fromUtf8(item)), item);
            for (const char *button : rule.toolButtons)
                QVERIFY2(w.toolButton(QString::fromUtf8(button)), button);
        }
        int menus = 0;
        for (const MenuDef &m : mainMenus())
            menus += m.hidden ? 0 : 1;
        QCOMPARE(menus, 10);
        // Each function-key button names its own key; no menu item names a key, since F1 to F12
        // belong to the left panel (F1 is walk-in retail, not help).
        for (const FunctionKeyDef &k : functionKeys())
            QCOMPARE(w.functionButton(k.key)->text(),
                     QString::fromUtf8(k.item) + QStringLiteral("【F%1】").arg(k.key - Qt::Key_F1 + 1));
        QCOMPARE(w.functionButton(Qt::Key_F10)->text(), QStringLiteral("包月租还【F10】"));
        for (const MenuDef &m : mainMenus())
            for (const MenuItemDef &item : m.items)
                QVERIFY2(!QString::fromUtf8(item.caption).contains(QStringLiteral("【F")), item.caption);
        // Every command a subsystem adds sits behind an item of the main window.
        QVERIFY(!w.commands().captions().isEmpty());
        for (const QString &caption : w.commands().captions())
            QVERIFY2(w.menuAction(caption), qPrintable(caption));
        QVERIFY(!w.menuAction("网络设置")->isVisible());
        QVERIFY(w.menuAction("公休日/节假日设置")->isVisible());
    }

    void rightsReachItemsKeysAndButtons_data() { testdb::addEngineRows(); }
    void rightsReachItemsKeysAndButtons()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        shop.create();
        Operators::Rights rights;
        for (const QString &r : Operators::rightColumns())
            rights.insert(r, true);
        for (const char *denied : {"会员租赁", "系统设置", "会员资料管理", "利润分析", "查看使用帮助"})
            rights[denied] = false;
        Operators::add(shop.db(), "clerk", "pw", rights);

        Main m(shop, "clerk");
        TfrmMain &w = m.w;
        QStringList ran;
        for (const char *item : {"会员租赁", "商品零售", "商品类型设置", "会员资料管理", "会员充值", "今日销售利润分析"})
            w.setCommand(item, [&ran, c = QString::fromUtf8(item)] { ran << c; });

        // Exactly the governed items and those without a command are disabled.
        QStringList disabled;
        QStringList expected{"会员资料管理", "会员开户明细", "会员租赁", "使用帮助"};
        for (const MenuDef &menu : mainMenus())
            for (const MenuItemDef &item : menu.items) {
                const QString caption = QString::fromUtf8(item.caption);
                if (item.hidden || menu.hidden)
                    continue;
                if (!w.menuAction(caption)->isEnabled())
                    disabled << caption;
                if (!w.commands().contains(caption) && !expected.contains(caption))
                    expected << caption;
            }
        for (const RightRule &rule : rightRules())
            if (QString::fromUtf8(rule.column) == "系统设置")
                for (const char *item : rule.menuItems)
                    if (w.menuAction(QString::fromUtf8(item))->isVisible() && !expected.contains(QString::fromUtf8(item)))
                        expected << QString::fromUtf8(item);
        disabled.sort();
        expected.sort();
        QCOMPARE(disabled, expected);
        QVERIFY(!w.toolButton("利润分析")->isEnabled());
        QVERIFY(!w.toolButton("使用帮助")->isEnabled());
        QVERIFY(w.menuAction("今日销售利润分析")->isEnabled());

        testdb::StrictPrompts prompts;
        // F5 and its button: no right, the warning; F1: walk-in retail, whatever has the focus.
        auto *statusLabel = w.findChild<QLabel *>("StatusPanel1");
        QTest::keyClick(statusLabel, Qt::Key_F5);
        w.functionButton(Qt::Key_F5)->click();
        QCOMPARE(prompts.texts(), QStringList({"您没有操作此项功能的权限！", "您没有操作此项功能的权限！"}));
        QVERIFY(ran.isEmpty());
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(ran, QStringList({"商品零售"}));

        // Tool buttons: warning for an item without the right; the settings buttons stay silent.
        prompts.clear();
        w.toolButton("会员管理")->click();
        w.toolButton("商品类型")->click();
        w.toolButton("会员充值")->click();
        QCOMPARE(prompts.texts(), QStringList({"您没有操作此项功能的权限！"}));
        QCOMPARE(ran, QStringList({"商品零售", "会员充值"}));

        // Caption, the name printed reports carry, and status bar.
        QCOMPARE(w.windowTitle(), InitSettings::defaultShopName());
        QCOMPARE(ui::shopName(), InitSettings::defaultShopName());
        QCOMPARE(statusLabel->text(), QStringLiteral("操作员：  clerk"));
    }

    // A right that names a submenu closes every item in it, and the item itself checks the
    // right again however it is reached.
    void submenuRights()
    {
        TestShop shop("sqlite");
        shop.create();
        Operators::Rights rights;
        for (const QString &r : Operators::rightColumns())
            rights.insert(r, true);
        rights["POS设置"] = false;
        Operators::add(shop.db(), "clerk", "pw", rights);

        Main m(shop, "clerk");
        TfrmMain &w = m.w;
        QStringList ran;
        const QStringList printerItems{"打印端口设置", "打印内容设置", "打印小票|打开钱箱设置"};
        for (const QString &item : printerItems)
            w.setCommand(item, [&ran, item] { ran << item; });
        QVERIFY(!w.menuAction("打印机设置")->isEnabled());
        testdb::StrictPrompts prompts;
        for (const QString &item : printerItems) {
            QVERIFY2(!w.menuAction(item)->isEnabled(), qPrintable(item));
            w.triggerItem(item);
        }
        QVERIFY(ran.isEmpty());
        QCOMPARE(prompts.texts(), QStringList(3, "您没有操作此项功能的权限！"));
    }

    void commandsOpenTheirWindows()
    {
        TestShop shop;
        shop.create();
        shop.dm.initIni().setCheckYes(true);
        testdb::StrictPrompts prompts;
        Main m(shop, "admin");
        // CheckYes: the low-stock list is open without waiting.
        QTRY_VERIFY(m.w.findChild<QDialog *>("frmListNumQuery") && m.w.findChild<QDialog *>("frmListNumQuery")->isVisible());
        prompts.clear();

        ui::ScriptedModals modals;
        for (const char *item : {"商品类型设置", "区域类型设置", "存放位置设置", "出版社信息设置", "供应商信息设置",
                                 "库存报警数量设置", "店铺信息设置", "低于库存警戒线数量查询", "管理员权限设置",
                                 "查看历史操作日志", "更改口令", "打印端口设置", "读写卡器设置", "关于...",
                                 "使用帮助", "会员参数设置", "租金计算方式设置", "公休日/节假日设置",
                                 "会员密码功能设置", "会员销售设置", "会员升级设置", "卡内最低金额设置",
                                 "零售积分点数设置"})
            m.w.triggerItem(item);
        QCOMPARE(modals.shown().size(), 23);
        QCOMPARE(modals.shown().first(), QStringLiteral("商品类型设置"));
        for (const QString &text : prompts.texts())
            QVERIFY2(!text.contains("还没有完成"), qPrintable(text));

        // A command whose window is not built yet says so, naming no class.
        prompts.clear();
        QString unbuilt;
        for (const MenuDef &menu : mainMenus())
            for (const MenuItemDef &item : menu.items)
                if (unbuilt.isEmpty() && !item.hidden && !menu.hidden
                    && !m.w.commands().contains(QString::fromUtf8(item.caption)))
                    unbuilt = QString::fromUtf8(item.caption);
        QVERIFY(!unbuilt.isEmpty());
        m.w.triggerItem(unbuilt);
        QCOMPARE(prompts.texts(), QStringList({notBuiltMessage(unbuilt)}));

        // The member rental and return windows open over the picture area.
        m.w.triggerItem("会员租赁");
        QVERIFY(m.w.currentCounter());
        QCOMPARE(m.w.currentCounter()->objectName(), QStringLiteral("frmCusBorrow"));
        QCOMPARE(m.w.currentCounter()->geometry(), m.w.pictureArea());
        // The card field has the focus, so that a scanned card number is not lost.
        QCOMPARE(QApplication::focusWidget(), m.w.currentCounter()->findChild<QLineEdit *>("Edit1"));
        m.w.triggerItem("会员归还");
        QCOMPARE(m.w.currentCounter()->objectName(), QStringLiteral("frmCusReturn"));
        QCOMPARE(QApplication::focusWidget(), m.w.currentCounter()->findChild<QLineEdit *>("Edit1"));
    }

    void unbuiltCommandsAreGreyed()
    {
        TestShop shop;
        shop.create();
        Main m(shop, "admin");
        TfrmMain &w = m.w;
        testdb::StrictPrompts prompts;

        // Items, tool buttons and function keys are enabled exactly when they have a command.
        int unbuilt = 0;
        for (const MenuDef &menu : mainMenus())
            for (const MenuItemDef &item : menu.items) {
                const QString caption = QString::fromUtf8(item.caption);
                if (item.hidden || menu.hidden)
                    continue; // a hidden action is never enabled
                QVERIFY2(w.menuAction(caption)->isEnabled() == w.commands().contains(caption), qPrintable(caption));
                unbuilt += w.commands().contains(caption) ? 0 : 1;
            }
        QVERIFY(unbuilt > 0);
        for (const ToolButtonDef &tool : toolButtons())
            if (tool.kind == ToolKind::Item || tool.kind == ToolKind::SettingsMenu)
                QCOMPARE(w.toolButton(QString::fromUtf8(tool.caption))->isEnabled(),
                         w.commands().contains(QString::fromUtf8(tool.item)));
        for (const FunctionKeyDef &fkey : functionKeys())
            QCOMPARE(w.functionButton(fkey.key)->isEnabled(), w.commands().contains(QString::fromUtf8(fkey.item)));

        // Its key says that it is not built yet, not that a right is missing (while a function
        // key has no command).
        const FunctionKeyDef *key = unbuiltKey(w);
        if (!key)
            return;
        const QString item = QString::fromUtf8(key->item);
        QTest::keyClick(&w, Qt::Key(key->key));
        QCOMPARE(prompts.texts(), QStringList({notBuiltMessage(item)}));

        // A command added later enables its item and key.
        QStringList ran;
        w.setCommand(item, [&] { ran << item; });
        QVERIFY(w.menuAction(item)->isEnabled() && w.functionButton(key->key)->isEnabled());
        QTest::keyClick(&w, Qt::Key(key->key));
        QCOMPARE(ran, QStringList({item}));
    }

    void firstRunGuideOpensTheSettings()
    {
        TestShop shop;
        shop.create();
        Db &db = shop.db();
        Main m(shop, "admin");
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        db.exec(R"(insert into "会员管理" ("会员卡号", "会员姓名", "会员类型", "卡内金额", "欠帐金额", "状态")
                   values ('1001', '张三', '普通', 100, 0, '正常'))");
        const auto lookUp = [&](const char *counter, bool open = false) {
            prompts.clear();
            prompts.answer({open, {}});
            m.w.triggerItem(counter);
            auto *card = m.w.currentCounter()->findChild<QLineEdit *>("Edit1");
            card->setText("1001");
            QTest::keyClick(card, Qt::Key_Return);
        };

        // Nothing set up: the rental counter names the goods types first and offers their window.
        lookUp("会员租赁", true);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Question);
        QVERIFY(prompts.texts().first().startsWith("还没有设置商品类型"));
        QVERIFY(prompts.texts().first().endsWith("现在打开“商品类型设置”吗？"));
        QCOMPARE(modals.shown(), QStringList({"商品类型设置"}));

        // Then the member types (the return counter too), then the member type's terms.
        db.exec(R"(insert into "商品类型" ("类型名称") values ('影碟'))");
        lookUp("会员归还");
        QVERIFY(prompts.texts().first().startsWith("还没有设置会员类型"));
        db.exec(R"(insert into "会员类型" ("类型名称", "限借数量", "最低金额", "消费金额", "积分数") values ('普通', 5, 0, 10, 1))");
        lookUp("会员租赁", true);
        QVERIFY(prompts.texts().first().startsWith("会员类型“普通”还没有设置租金参数"));
        QCOMPARE(modals.shown().last(), QStringLiteral("会员参数设置"));

        // Without the right to open the window the guide is a plain warning.
        Operators::Rights rights;
        for (const QString &r : Operators::rightColumns())
            rights.insert(r, r != "系统设置");
        Operators::add(db, "clerk", "pw", rights);
        Main clerk(shop, "clerk");
        prompts.clear();
        clerk.w.triggerItem("会员租赁");
        auto *card = clerk.w.currentCounter()->findChild<QLineEdit *>("Edit1");
        card->setText("1001");
        QTest::keyClick(card, Qt::Key_Return);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        QVERIFY(prompts.texts().first().startsWith("会员类型“普通”还没有设置租金参数"));
    }

    void counterWindowsOneAtATime()
    {
        TestShop shop;
        shop.create();
        Main m(shop, "admin");
        TfrmMain &w = m.w;

        QPointer<StandIn> first;
        w.openCounter("会员销售", [&] { return first = new StandIn; });
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->parentWidget(), &w);
        QCOMPARE(first->geometry(), w.pictureArea());
        QVERIFY(!first->isWindow());

        QPointer<StandIn> second;
        w.openCounter("会员租赁", [&] { return second = new StandIn; });
        QTRY_VERIFY(!first);
        QCOMPARE(w.currentCounter(), second.data());
        QCOMPARE(StandIn::alive, 1);

        // A counter window keeps its own F3..F9 while it has the focus; other keys reach the menu.
        QStringList ran;
        w.setCommand("会员归还", [&] { ran << "会员归还"; });
        w.setCommand("商品零租", [&] { ran << "商品零租"; });
        second->edit->setFocus();
        QTest::keyClick(second->edit, Qt::Key_F6);
        QTest::keyClick(second->edit, Qt::Key_F2);
        QCOMPARE(ran, QStringList({"商品零租"}));

        // The persistent window is hidden, not destroyed, and comes back as it was.
        QPointer<StandIn> wholesale;
        int created = 0;
        const auto makeWholesale = [&] { ++created; return wholesale = new StandIn(true); };
        w.openCounter("批发销售", makeWholesale, true);
        QTRY_VERIFY(!second);
        w.openCounter("会员销售", [&] { return first = new StandIn; });
        QVERIFY(wholesale && !wholesale->isVisible());
        w.openCounter("批发销售", makeWholesale, true);
        QCOMPARE(created, 1);
        QVERIFY(wholesale->isVisible());
        QTRY_VERIFY(!first);

        // A resize closes the open counter window.
        w.openCounter("会员归还", [&] { return first = new StandIn; });
        w.resize(w.width() - 50, w.height() - 30);
        QTRY_VERIFY(!first);
        QVERIFY(!w.currentCounter());
    }

    // A resize closes the open counter, but asks first when it holds unsaved lines.
    void resizeAsksBeforeClosingUnsavedLines_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("stays");
        QTest::newRow("nothing unsaved: closed at once") << false << QList<bool>{} << false;
        QTest::newRow("unsaved, 是: closed") << true << QList<bool>{true} << false;
        QTest::newRow("unsaved, 否: kept over the picture") << true << QList<bool>{false} << true;
    }
    void resizeAsksBeforeClosingUnsavedLines()
    {
        QFETCH(bool, unsaved);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, stays);
        TestShop shop;
        shop.create();
        Main m(shop, "admin");
        TfrmMain &w = m.w;
        QPointer<StandIn> counter;
        w.openCounter("会员租赁", [&] { return counter = new StandIn; });
        QCOMPARE(QApplication::focusWidget(), counter->edit);
        counter->unsaved = unsaved;
        testdb::StrictPrompts prompts;
        for (bool yes : answers)
            yes ? prompts.answerYes() : prompts.answerNo();
        w.resize(w.width() - 60, w.height() - 40);
        QCOMPARE(prompts.texts(), unsaved ? QStringList{"当前窗口还有未保存的内容，确定要关闭吗？"} : QStringList{});
        if (unsaved)
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Question);
        if (!stays) {
            QTRY_VERIFY(!counter);
            QVERIFY(!w.currentCounter());
            return;
        }
        QVERIFY(counter && counter->isVisible());
        QCOMPARE(w.currentCounter(), counter.data());
        QCOMPARE(counter->geometry(), w.pictureArea());
        // Kept: it follows later resizes without asking again while its lines stay unsaved...
        prompts.clear();
        w.resize(w.width() + 100, w.height() + 50);
        QVERIFY(prompts.texts().isEmpty());
        QCOMPARE(counter->geometry(), w.pictureArea());
        // ...and closes as before once they are booked.
        counter->unsaved = false;
        w.resize(w.width() - 20, w.height());
        QTRY_VERIFY(!counter);
    }

    void birthdayReminder_data() { testdb::addEngineRows(); }
    void birthdayReminder()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        shop.create();
        addMember(shop.db(), "today", QDate(1990, 12, 13));
        addMember(shop.db(), "tomorrow", QDate(1985, 12, 14));
        addMember(shop.db(), "newyear", QDate(2000, 1, 1));
        addMember(shop.db(), "leap", QDate(1996, 2, 29));
        const auto cards = [&](const QDate &today, int days) {
            PinnedClock clock(QDateTime(today, QTime(10, 0)));
            QVariantList params;
            const QString sql = BirthdayReminder::query(shop.db().dialect(), days, &params);
            QStringList found;
            for (const QVariantMap &r : shop.db().rows(sql, params))
                found << r.value("会员卡号").toString();
            return found;
        };
        QCOMPARE(cards(QDate(2026, 12, 13), 0), QStringList({"today"}));
        QCOMPARE(cards(QDate(2026, 12, 13), 1), QStringList({"tomorrow"}));
        QCOMPARE(cards(QDate(2026, 12, 31), 1), QStringList({"newyear"}));
        QCOMPARE(cards(QDate(2028, 2, 29), 0), QStringList({"leap"}));

        // Through the menu: the typed number, the member catalogue listing them with its
        // editing commands off, and the count message.
        PinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        Main m(shop, "admin");
        const auto catalogue = [&] { return m.w.findChild<TfrmCustomer *>("frmCustomer"); };
        const auto listed = [&] {
            QStringList found;
            ui::SqlGridModel *model = catalogue()->grid()->model();
            for (int row = 0; row < model->rowCount(); ++row)
                found << model->value(row, "会员卡号").toString();
            return found;
        };
        testdb::StrictPrompts prompts;
        prompts.answerText("0");
        m.w.triggerItem("会员生日提醒");
        QVERIFY(catalogue() && catalogue()->isVisible());
        QCOMPARE(listed(), QStringList({"today"}));
        QVERIFY(!catalogue()->command("登记【F3】")->isEnabled());
        QCOMPARE(prompts.asked().last().text, QStringLiteral("有1个会员过生日!"));
        QCOMPARE(prompts.asked().first().initial, QStringLiteral("1"));

        prompts.clear();
        prompts.answerCancel(); // cancelling counts as the default 1
        m.w.triggerItem("会员生日提醒");
        QCOMPARE(listed(), QStringList({"tomorrow"}));

        // The same catalogue is the menu's member catalogue, editing again.
        m.w.triggerItem("会员资料管理");
        QCOMPARE(m.w.findChildren<TfrmCustomer *>().size(), 1);
        QVERIFY(catalogue()->command("登记【F3】")->isEnabled());

        delete catalogue();
        for (const char *bad : {"abc", "1' or '1'='1", "2.5"}) {
            prompts.clear();
            prompts.answerText(bad);
            m.w.triggerItem("会员生日提醒");
            QCOMPARE(prompts.texts().last(), QStringLiteral("天数输入错误！"));
            QVERIFY(!catalogue());
        }
        prompts.clear();
        prompts.answerText("30");
        m.w.triggerItem("会员生日提醒");
        QCOMPARE(prompts.texts().last(), QStringLiteral("没有过生日的会员!"));
        QCOMPARE(listed(), QStringList());
        prompts.clear();
        prompts.answerText("");
        m.w.triggerItem("会员生日提醒");
        QCOMPARE(prompts.count(), 1); // an empty answer ends the command
    }

    void cashDrawer()
    {
        TestShop shop;
        shop.create("admin", "pw");
        const QString port = shop.home.filePath("drawer.bin");
        QFile(port).open(QIODevice::WriteOnly); // ports are existing devices
        shop.dm.initIni().setPrintPost(port);
        Main m(shop, "admin");
        testdb::StrictPrompts prompts;

        // A wrong password first, then the right one.
        whenModal<TfrmInputPass>([](TfrmInputPass *d) {
            QCOMPARE(d->Edit1->text(), QStringLiteral("admin"));
            d->Edit2->setText("nope");
            d->BitBtn1->click();
            QVERIFY(d->isVisible());
            d->Edit2->setText("pw");
            d->BitBtn1->click();
        });
        m.w.triggerItem("打开钱箱");
        QCOMPARE(prompts.texts(), QStringList({"密码错误！"}));
        QFile f(port);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().toHex(' '), QByteArray("1b 40 0d 0a 1b 70 00 3c ff 0d 0a"));
        QCOMPARE(shop.db().scalar(R"(select count(*) from "考勤日志" where "操作内容" = '打开钱箱')").toInt(), 1);

        // Cancelled: nothing happens. A port that cannot be written: the message and no log row.
        whenModal<TfrmInputPass>([](TfrmInputPass *d) { d->BitBtn2->click(); });
        m.w.triggerItem("打开钱箱");
        m.w.session().PrintPost = shop.home.path(); // a folder
        prompts.clear();
        whenModal<TfrmInputPass>([](TfrmInputPass *d) {
            d->Edit2->setText("pw");
            d->BitBtn1->click();
        });
        m.w.triggerItem("打开钱箱");
        QCOMPARE(prompts.texts(), QStringList({"找不到钱箱设置,是否您没有打开电源或是端口设置错误"}));
        QCOMPARE(shop.db().scalar(R"(select count(*) from "考勤日志" where "操作内容" = '打开钱箱')").toInt(), 1);
    }

    // Device settings saved in their windows count at once: the port typed and tested in
    // "POS机设置" takes the drawer next; a card reader that cannot be opened is a notice in the
    // status bar, never a box, gone once the reader opens.
    void devicesTakeTheirSettingsWhenSaved()
    {
        TestShop shop;
        shop.create("admin", "pw");
        Main m(shop, "admin");
        testdb::StrictPrompts prompts;
        const QString port = shop.home.filePath("usb-lp0");
        QFile(port).open(QIODevice::WriteOnly);
        whenModal<devices::TfrmSetPos>([&](devices::TfrmSetPos *d) {
            d->ComboBox1->setCurrentText(port);
            d->Button1->click();
            prompts.answerYes();
            d->Button2->click();
        });
        m.w.triggerItem("打印端口设置");
        QCOMPARE(prompts.texts(), QStringList({"测试页已送到 " + port + "。", "是否已经确定好端口？"}));
        QCOMPARE(m.w.session().PrintPost, port);
        whenModal<TfrmInputPass>([](TfrmInputPass *d) {
            d->Edit2->setText("pw");
            d->BitBtn1->click();
        });
        m.w.triggerItem("打开钱箱");
        QFile f(port);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().toHex(' '), QByteArray("1b 40 0d 0a 1b 70 00 3c ff 0d 0a"));

        auto *notice = m.w.findChild<QLabel *>("DeviceNotice");
        QVERIFY(notice && notice->isHidden());
        InitSettings &init = shop.dm.initIni();
        QVERIFY(init.setIsOpenCard(true));
        QVERIFY(devices::CardReaderSettings::setBackend(init.profile(), "none"));
        emit devices::DeviceEvents::instance().settingsSaved();
        QVERIFY(!notice->isHidden());
        QCOMPARE(notice->text(), QStringLiteral("读卡机初始化失败！请在系统设置里进行设置！（没有找到读卡器，请检查读卡器的连接和读写卡器设置）"));
        QVERIFY(devices::CardReaderSettings::setBackend(init.profile(), "simulated"));
        emit devices::DeviceEvents::instance().settingsSaved();
        QVERIFY(notice->isHidden());
        auto *reader = dynamic_cast<devices::SimulatedCardReader *>(m.w.cardReader());
        QVERIFY(reader && reader->isOpen());
        QCOMPARE(m.w.context().cardReader, m.w.cardReader());
        QCOMPARE(prompts.count(), 2);
    }

    // The login window paints first; the main window's pictures, icons and content follow
    // behind it, and are all there once the operator is in.
    void contentFollowsTheLogin()
    {
        TestShop shop;
        shop.create();
        testdb::StrictPrompts prompts;
        TfrmMain w(shop.dm);
        auto *picture = w.findChild<QLabel *>("Image1");
        QVERIFY(picture);
        bool pictureBeforePaint = true, contentBeforePaint = true, pictureAfterPaint = false;
        ui::ScriptedModals modals;
        modals.then([&](QDialog &login) {
            pictureBeforePaint = !picture->pixmap().isNull();
            contentBeforePaint = w.centralWidget()->updatesEnabled();
            login.repaint();
            QTest::qWait(50); // the decoration queued by the login's first paint
            pictureAfterPaint = !picture->pixmap().isNull() && w.centralWidget()->updatesEnabled();
            login.findChild<QLineEdit *>("Edit1")->setText("pw");
            QTest::mouseClick(login.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
        });
        w.resize(1000, 700);
        w.show();
        QTRY_COMPARE(modals.pendingSteps(), 0);
        QTRY_VERIFY(w.session().loginOk);
        QVERIFY(!pictureBeforePaint);
        QVERIFY(!contentBeforePaint);
        QVERIFY(pictureAfterPaint);
        for (QToolButton *button : w.findChild<QToolBar *>("ToolBar1")->findChildren<QToolButton *>())
            if (!button->text().isEmpty())
                QVERIFY2(!button->icon().isNull(), qPrintable(button->text()));
        QVERIFY(w.menuBar()->updatesEnabled());
        w.closeCounters();
    }

    void backgroundPicture()
    {
        TestShop shop;
        shop.create();
        Main m(shop, "admin");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString source = shop.home.filePath("elsewhere/red.png");
        QDir().mkpath(shop.home.filePath("elsewhere"));
        QVERIFY(image.save(source));
        QFile broken(shop.home.filePath("elsewhere/broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();

        testdb::StrictPrompts prompts;
        prompts.answerText(source);
        m.w.triggerItem("设置背景");
        QVERIFY(QFile::exists(shop.folder.photoDir() + "/red.png"));
        QCOMPARE(shop.dm.initIni().pathstr(), QStringLiteral("red.png"));

        prompts.answerText(broken.fileName());
        m.w.triggerItem("设置背景");
        QCOMPARE(shop.dm.initIni().pathstr(), QStringLiteral("red.png"));
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Warning);

        // Only a file name inside photo is ever used.
        QVERIFY(m.w.loadBackground("../elsewhere/red.png"));
        QVERIFY(!m.w.loadBackground("missing.png"));
    }

    void leavingWithABackup()
    {
        TestShop shop;
        shop.create();
        addMember(shop.db(), "0001", QDate(1990, 1, 1));
        {
            Main m(shop, "admin");
            // Stay first, then leave with the backup.
            whenModal<TfrmExit>([](TfrmExit *d) { d->BitBtn3->click(); });
            QVERIFY(!m.w.close());
            QVERIFY(m.w.isVisible());
            whenModal<TfrmExit>([](TfrmExit *d) { d->BitBtn1->click(); });
            QVERIFY(m.w.close());
        }
        const QString copy = shop.folder.backupDir() + "/database.db";
        QVERIFY(QFile::exists(copy));
        auto backup = Db::openSqlite(copy);
        QCOMPARE(backup->scalar(R"(select "会员卡号" from "会员管理")").toString(), QStringLiteral("0001"));
        QCOMPARE(backup->scalar(R"(select count(*) from "管理员")").toInt(), 1);
        backup.reset();

        // A copy that cannot be written is reported, and the program still closes.
        QFile::remove(copy);
        QDir(shop.folder.backupDir()).removeRecursively();
        QFile blocker(shop.folder.backupDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Main m(shop, "admin");
        testdb::StrictPrompts prompts;
        whenModal<TfrmExit>([](TfrmExit *d) { d->BitBtn1->click(); });
        QVERIFY(m.w.close());
        QCOMPARE(prompts.count(), 1);
        QVERIFY(prompts.texts().first().startsWith("数据库备份失败"));
    }

    void backupAndRestore()
    {
        TestShop shop;
        shop.create();
        addMember(shop.db(), "0001", QDate(1990, 1, 1));
        Main m(shop, "admin");
        testdb::StrictPrompts prompts;
        const QString file = shop.home.filePath("copy.db");
        prompts.answerText(file);
        m.w.triggerItem("备份数据库");
        QCOMPARE(prompts.texts().last(), QStringLiteral("数据库备份成功！"));

        addMember(shop.db(), "0002", QDate(1990, 1, 1));
        QCOMPARE(shop.count("会员管理"), 2);

        // Not a shop database: refused, nothing changes.
        QFile other(shop.home.filePath("other.db"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("garbage");
        other.close();
        prompts.answerText(other.fileName());
        prompts.answerYes();
        m.w.triggerItem("恢复数据库");
        QVERIFY(prompts.texts().last().startsWith("数据库恢复失败"));
        QCOMPARE(shop.count("会员管理"), 2);

        prompts.answerText(file);
        prompts.answerNo();
        m.w.triggerItem("恢复数据库");
        QCOMPARE(shop.count("会员管理"), 2);

        prompts.answerText(file);
        prompts.answerYes();
        m.w.triggerItem("恢复数据库");
        QCOMPARE(prompts.texts().last(), QStringLiteral("数据库恢复成功！"));
        QCOMPARE(shop.count("会员管理"), 1);
    }

    void postgresDumpAndRestore()
    {
        if (!testdb::engines().contains("postgres"))
            QSKIP("no PostgreSQL server");
        // A database of its own, so that the restore cannot touch other tests' schemas.
        PostgresParams server = testdb::serverFromEnvironment();
        const QString name = QStringLiteral("restore_%1").arg(QCoreApplication::applicationPid());
        {
            auto admin = Db::openPostgres(server);
            admin->exec(QStringLiteral("drop database if exists %1").arg(name));
            admin->exec(QStringLiteral("create database %1").arg(name));
        }
        server.database = name;
        QTemporaryDir dir;
        const QString dump = dir.filePath("shop.dump");
        {
            auto db = Db::openPostgres(server);
            NewShop::create(*db, "admin", "pw");
            addMember(*db, "0001", QDate(1990, 1, 1));
            QCOMPARE(DatabaseBackup::fileSuffix(*db), QStringLiteral(".dump"));
            DatabaseBackup::backup(*db, dump);
            addMember(*db, "0002", QDate(1990, 1, 1));
        }
        DatabaseBackup::restorePostgres(server, dump);
        {
            auto db = Db::openPostgres(server);
            QCOMPARE(db->scalar(R"(select count(*) from "会员管理")").toInt(), 1);
            // The autonumbers go on after the restore.
            db->exec(R"(insert into "考勤日志" ("操作员") values ('x'))");
            addMember(*db, "0002", QDate(1990, 1, 1));
        }

        // Through the data module: a file that is no dump is refused and the module is
        // connected again; a good one leaves it a fresh connection to the restored rows.
        const ShopFolder folder(dir.filePath("shop"));
        TDataModule1 dm(folder);
        dm.setDb(Db::openPostgres(server));
        QFile junk(dir.filePath("junk.dump"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a dump");
        junk.close();
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseBackup::restore(dm, junk.fileName()));
        QVERIFY(dm.db());
        QCOMPARE(dm.db()->scalar(R"(select count(*) from "会员管理")").toInt(), 2);
        DatabaseBackup::restore(dm, dump);
        QVERIFY(dm.db());
        QCOMPARE(dm.db()->scalar(R"(select count(*) from "会员管理")").toInt(), 1);
        // Leaving with a backup copies nothing from a server database.
        DatabaseBackup::backupOnExit(dm);
        QVERIFY(!QFile::exists(folder.backupDir() + "/" + DatabaseBackup::exitBackupName()));
        dm.setDb(nullptr);

        auto admin = Db::openPostgres(testdb::serverFromEnvironment());
        admin->exec(QStringLiteral("drop database %1").arg(name));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
