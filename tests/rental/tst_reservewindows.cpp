// Reservations through the windows with a pinned clock: a member reserves a title whose only
// copy is out, the walk-in return holds it and says for whom (message and receipt), another
// member is refused it at the member rental counter, the member is told and collects it; the
// hold runs out after its days; the reservation window's refusals, scanning and cancelling; F9
// at the member rental counter; the reservation query.

#include "CounterShop.h"
#include "CounterTestKit.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "counter/CounterList.h"
#include "reports/TfrmReserveQuery.h"
#include "rental/MemberReturn.h"
#include "rental/RentalCommands.h"
#include "rental/TfrmCusBorrow.h"
#include "rental/TfrmCusBorrowConfirm.h"
#include "rental/TfrmLingBorrow.h"
#include "rental/TfrmLingReturn.h"
#include "rental/TfrmLingReturnCon.h"
#include "rental/TfrmReserve.h"
#include "rental/TfrmSetMoney.h"
#include "rental/WalkInRental.h"
#include "ui/CommandRegistry.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "ui/SqlGridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include "Namespaces.h"

using namespace countershop;
using testdb::cells;
using testdb::enter;
using testdb::scan;
using testdb::TestShop;

namespace {

const QDate day(2024, 5, 10);

// Members 1001 (M), 1002 (N), 1003 lost; 英雄 has one copy T1, lent to a walk-in customer;
// 红楼梦 has B1 on the shelf. Walk-in return receipts go to a file.
struct Counter {
    explicit Counter(const QString &engine) : shop(engine)
    {
        shop.create();
        fillTerms(db());
        addMember(db(), "1001", "100");
        addMember(db(), "1002", "100");
        addMember(db(), "1003", "100", "普通", "挂失");
        t1 = addCopy(db(), "T1", "英雄", "影碟", "30");
        addCopy(db(), "B1", "红楼梦", "图书", "40");
        session.operatorName = "张三";
        PinnedClock clock(QDateTime(day, QTime(9, 0)));
        WalkInRental rental(db());
        WalkInBasket basket;
        basket.insert(rental.lineFor(t1, AddWay::ByNumber, {}, basket));
        rental.book("王五", {}, basket, "张三");
    }
    Db &db() { return shop.db(); }
    QString copyState() { return db().scalar(R"(select "状态" from "租赁商品" where "id" = ?)", {t1}).toString(); }
    QStringList reservations()
    {
        QStringList out;
        for (const QVariantMap &r : db().rows(R"(select "会员卡号", "状态" from "会员预约" order by "id")"))
            out << r.value("会员卡号").toString() + "|" + r.value("状态").toString();
        return out;
    }

    TestShop shop;
    OperatorSession session;
    AppContext ctx{shop.dm, session};
    testdb::ReceiptFile receipts{shop, session, {ReceiptOperation::零租归还}};
    int t1 = 0;
};

// Reserves through the window: the card scanned, then a copy's code scanned or a title typed.
void reserve(Counter &c, const QString &card, const QString &title)
{
    TfrmReserve w(c.ctx);
    testdb::show(w);
    QCOMPARE(QApplication::focusWidget(), w.Edit1);
    scan(card);
    QCOMPARE(QApplication::focusWidget(), w.Edit2);
    if (title.front().unicode() < 128)
        scan(title);
    else
        enter(w.Edit2, title);
}

ui::ScriptedModals::Step confirmReturn()
{
    return [](QDialog &d) {
        auto *c = qobject_cast<TfrmLingReturnCon *>(&d);
        QVERIFY(c);
        c->BitBtn1->click();
    };
}

ui::ScriptedModals::Step confirmRental()
{
    return [](QDialog &d) {
        auto *c = qobject_cast<TfrmCusBorrowConfirm *>(&d);
        QVERIFY(c);
        QTest::keyClick(c->Edit4, Qt::Key_F3);
    };
}

} // namespace

class TestReserveWindows : public QObject {
    Q_OBJECT

private slots:
    void reservedCopyThroughTheCounters_data() { testdb::addEngineRows(); }
    void reservedCopyThroughTheCounters()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        PinnedClock clock(QDateTime(day, QTime(10, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;

        reserve(c, "1001", "T1");
        QCOMPARE(prompts.texts(), QStringList{"预约成功！【英雄】排在第1位。"});
        prompts.clear();

        // The walk-in return holds the copy for M and says so.
        {
            TfrmLingReturn w(c.ctx);
            testdb::show(w);
            enter(w.Edit6, "T1");
            modals.then(confirmReturn());
            QTest::keyClick(w.Edit6, Qt::Key_F5);
            QCOMPARE(prompts.texts(), QStringList{"此商品已被会员【1001 会员1001】预约，请留存！"});
            QCOMPARE(w.lines().size(), 0);
            prompts.clear();
        }
        QCOMPARE(c.copyState(), QStringLiteral("预留"));
        QVERIFY(c.receipts.take().contains(testdb::receiptBytes({"预约留存: T1", "预约会员: 1001 会员1001"})));

        // N is refused the copy; M is told and rents it, which collects the reservation.
        {
            TfrmCusBorrow w(c.ctx);
            testdb::show(w);
            enter(w.Edit1, "1002");
            enter(w.Edit6, "T1");
            QCOMPARE(prompts.texts(), QStringList{"此商品已为其他会员预留！"});
            QCOMPARE(w.ListView1->lineCount(), 0);
            prompts.clear();

            enter(w.Edit1, "1001");
            QCOMPARE(prompts.texts(), QStringList{"该会员预约的商品已到：【T1 英雄】保留到2024-05-13！"});
            prompts.clear();
            // The held copy and a copy from the shelf, scanned one after the other.
            scan("T1");
            scan("B1");
            QCOMPARE(w.ListView1->lineCount(), 2);
            modals.then(confirmRental());
            QTest::keyClick(w.Edit6, Qt::Key_F5);
            QCOMPARE(prompts.texts(), QStringList());
        }
        QCOMPARE(c.copyState(), QStringLiteral("租出"));
        QCOMPARE(c.db().scalar(R"(select count(*) from "会员租赁" where "会员卡号" = '1001')").toInt(), 2);
        QCOMPARE(c.reservations(), QStringList{"1001|已取"});

        // N queues now; M brings the copy back: held for N three days, on the shelf on the fourth.
        reserve(c, "1002", "英雄");
        prompts.clear();
        {
            MemberReturn ret(c.db(), true);
            const members::Member m = ret.findMember("1001");
            QCOMPARE(ret.book(m, ret.loansOf(m, day), {}, "张三").size(), 1);
        }
        QCOMPARE(c.copyState(), QStringLiteral("预留"));
        Clock::pin(QDateTime(day.addDays(4), QTime(9, 0)));
        {
            TfrmLingBorrow w(c.ctx);
            testdb::show(w);
            enter(w.Edit6, "T1");
            QCOMPARE(prompts.texts(), QStringList());
            QCOMPARE(cells(w.ListView1, 0).first(), QStringLiteral("T1"));
        }
        QCOMPARE(c.copyState(), QStringLiteral("待租"));
        QCOMPARE(c.reservations(), (QStringList{"1001|已取", "1002|过期"}));
        QCOMPARE(modals.pendingSteps(), 0);
    }

    // Each bad entry gets its message, keeps the focus on its field and stores nothing; the
    // member's list shows the place in the queue; a reservation is cancelled after the question.
    void reserveWindow_data() { testdb::addEngineRows(); }
    void reserveWindow()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        PinnedClock clock(QDateTime(day, QTime(10, 0)));
        testdb::StrictPrompts prompts;
        reserve(c, "1002", "英雄");
        prompts.clear();

        TfrmReserve w(c.ctx);
        testdb::show(w);
        for (QLineEdit *field : {w.Edit1, w.Edit2}) {
            bool hasBuddy = false;
            for (QLabel *l : w.findChildren<QLabel *>())
                hasBuddy = hasBuddy || l->buddy() == field;
            QVERIFY(hasBuddy);
        }
        const struct {
            const char *card;
            const char *title;
            const char *message;
            QLineEdit *TfrmReserve::*field;
        } cases[] = {
            {"9999", nullptr, "没有找到该会员，请检查会员卡号输入是否正确！", &TfrmReserve::Edit1},
            {"1003", nullptr, "1003卡号已经挂失，不能操作！", &TfrmReserve::Edit1},
            {"1001", "无此片", "没有找到该商品，请检查商品编号或商品名称是否正确！", &TfrmReserve::Edit2},
            {"1001", "B1", "此商品还有待租的库存，请直接租借，不需要预约！", &TfrmReserve::Edit2},
        };
        for (const auto &k : cases) {
            enter(w.Edit1, QString::fromUtf8(k.card));
            if (k.title)
                enter(w.Edit2, QString::fromUtf8(k.title));
            QCOMPARE(prompts.texts(), QStringList{QString::fromUtf8(k.message)});
            QCOMPARE(QApplication::focusWidget(), w.*k.field);
            prompts.clear();
        }
        QCOMPARE(c.reservations(), QStringList{"1002|等待"});

        enter(w.Edit1, "1001");
        enter(w.Edit2, "英雄");
        QCOMPARE(prompts.texts(), QStringList{"预约成功！【英雄】排在第2位。"});
        prompts.clear();
        enter(w.Edit2, "T1");
        QCOMPARE(prompts.texts(), QStringList{"该会员已经预约了此商品！"});
        prompts.clear();
        QCOMPARE(w.ListView1->lineCount(), 1);
        QCOMPARE(cells(w.ListView1, 0), (QStringList{"英雄", "2024-05-10", "等待", "2", "", ""}));

        w.BitBtn2->click();
        QCOMPARE(prompts.texts(), QStringList{"请选中要取消的预约！"});
        prompts.clear();
        w.ListView1->setCurrentLine(0);
        prompts.answerYes();
        w.BitBtn2->click();
        QCOMPARE(prompts.texts(), QStringList{"确定要取消【英雄】的预约吗？"});
        QCOMPARE(cells(w.ListView1, 0).at(2), QStringLiteral("取消"));
        QCOMPARE(c.reservations(), (QStringList{"1002|等待", "1001|取消"}));
    }

    // F9 at the member rental counter opens the member's reservations; without the right it
    // is refused.
    void fromTheRentalCounter()
    {
        Counter c(QStringLiteral("sqlite"));
        PinnedClock clock(QDateTime(day, QTime(10, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmCusBorrow w(c.ctx);
        testdb::show(w);
        QCOMPARE(w.BitBtn6->text(), QStringLiteral("会员预约【F9】"));
        enter(w.Edit1, "1001");
        QString shown;
        modals.then([&shown](QDialog &d) {
            auto *r = qobject_cast<TfrmReserve *>(&d);
            QVERIFY(r);
            shown = r->windowTitle() + "|" + r->Edit1->text() + "|" + r->Edit3->text();
            d.reject();
        });
        QTest::keyClick(w.Edit6, Qt::Key_F9);
        QCOMPARE(shown, QStringLiteral("会员预约|1001|会员1001"));

        c.session.disabledMenuItems.insert(QStringLiteral("会员预约"));
        QTest::keyClick(w.Edit6, Qt::Key_F9);
        QCOMPARE(prompts.texts(), QStringList{"您没有操作此项功能的权限！"});
        QCOMPARE(modals.pendingSteps(), 0);
    }

    // Holds that ran out are passed on after the login and when the day changes (the tick
    // reads the clock); "会员预约" opens the window.
    void loginAndDayChange()
    {
        Counter c(QStringLiteral("sqlite"));
        PinnedClock clock(QDateTime(day, QTime(10, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        // T1 out with member 1003, reserved by `card`, returned: held for `card`.
        c.db().exec(R"(delete from "顾客零租")");
        c.db().exec(R"(update "会员管理" set "状态" = '正常' where "会员卡号" = '1003')");
        const auto holdFor = [&c](const char *card) {
            c.db().exec(R"(update "租赁商品" set "状态" = '租出')");
            c.db().exec(R"(insert into "会员租赁" ("会员卡号", "商品编号", "mainid", "租出日期", "付款方式") values ('1003', 'T1', ?, ?, '包月'))",
                        {c.t1, Clock::today()});
            Reservations(c.db()).reserve(card, "英雄", "张三");
            MemberReturn ret(c.db(), true);
            const members::Member m = ret.findMember("1003");
            QCOMPARE(ret.book(m, ret.loansOf(m, Clock::today()), {}, "张三").size(), 1);
        };
        holdFor("1001");
        QWidget main;
        struct Host : ui::CounterHost {
            void showCounter(const QString &, const std::function<QWidget *()> &, bool) override {}
            void closeCounters() override {}
        } host;
        ui::CommandRegistry commands(c.ctx, &main, host);
        RentalCommands::addTo(commands);

        Clock::pin(QDateTime(day.addDays(4), QTime(9, 0)));
        commands.runAfterLogin();
        QCOMPARE(c.copyState(), QStringLiteral("待租"));
        auto *tick = main.findChild<QTimer *>("reservationDayTick");
        QVERIFY(tick && tick->isActive());
        commands.runAfterLogin(); // a second login keeps the one tick
        QCOMPARE(main.findChildren<QTimer *>("reservationDayTick").size(), 1);

        holdFor("1002"); // held from day + 4 to day + 7
        Clock::pin(QDateTime(day.addDays(7), QTime(23, 0)));
        QVERIFY(QMetaObject::invokeMethod(tick, "timeout"));
        QCOMPARE(c.copyState(), QStringLiteral("预留"));
        Clock::pin(QDateTime(day.addDays(8), QTime(0, 1)));
        QVERIFY(QMetaObject::invokeMethod(tick, "timeout"));
        QCOMPARE(c.copyState(), QStringLiteral("待租"));

        modals.then([](QDialog &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("会员预约"));
            d.reject();
        });
        QVERIFY(commands.run("会员预约"));
        QCOMPARE(modals.pendingSteps(), 0);
        QCOMPARE(prompts.texts(), QStringList());
    }

    // The hold days live with the rent modes: 3 until set, a whole number of days from 1.
    void holdDaysSetting()
    {
        QTemporaryDir home;
        InitSettings ini(home.filePath("setini/init_ini.ini"));
        testdb::StrictPrompts prompts;
        QCOMPARE(Reservations::holdDays(ini), 3);
        for (const char *typed : {" ", "0", "abc"}) {
            TfrmSetMoney w(ini);
            testdb::show(w);
            QCOMPARE(w.Edit1->text(), QStringLiteral("3"));
            w.Edit1->setText(QString::fromLatin1(typed));
            QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
            QCOMPARE(prompts.texts(), QStringList{*typed == ' ' ? "请输入预约保留天数！" : "预约保留天数输入错误！"});
            QVERIFY(w.isVisible());
            prompts.clear();
        }
        QVERIFY(!ini.profile().hasKey("SetReserve", "HoldDays"));
        TfrmSetMoney w(ini);
        testdb::show(w);
        w.Edit1->setText(" 5 ");
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{"设置之后请不要随意修改，否则将影响租金计算的正确性！"});
        QCOMPARE(Reservations::holdDays(ini), 5);
    }

    // The query by state, member, title and date.
    void query_data() { testdb::addEngineRows(); }
    void query()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        PinnedClock clock(QDateTime(day, QTime(10, 0)));
        testdb::StrictPrompts prompts;
        reserve(c, "1001", "英雄");
        Clock::pin(QDateTime(day.addDays(1), QTime(10, 0)));
        reserve(c, "1002", "T1");
        prompts.clear();
        Reservations(c.db()).cancel(c.db().scalar(R"(select min("id") from "会员预约")").toLongLong(), "1001", "张三");

        TfrmReserveQuery w(c.ctx);
        testdb::show(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("会员预约查询"));
        const auto rows = [&w] {
            ui::SqlGridModel *m = w.grid()->model();
            m->fetchAll();
            QStringList out;
            for (int r = 0; r < m->rowCount(); ++r)
                out << m->value(r, "会员卡号").toString() + "|" + m->value(r, "状态").toString();
            return out;
        };
        w.actQuery->trigger();
        QCOMPARE(rows(), (QStringList{"1001|取消", "1002|等待"}));
        QCOMPARE(w.grid()->footerText("会员姓名"), QStringLiteral("2"));
        w.ComboBox1->setCurrentText("等待");
        w.actQuery->trigger();
        QCOMPARE(rows(), QStringList{"1002|等待"});
        w.actClear->trigger();
        w.Edit2->setText("会员1001");
        w.actQuery->trigger();
        QCOMPARE(rows(), QStringList{"1001|取消"});
        w.actClear->trigger();
        w.CheckBox1->setChecked(true);
        w.DateTimePicker1->setDate(day.addDays(1));
        w.DateTimePicker2->setDate(day.addDays(1));
        w.Edit3->setText("英");
        w.actQuery->trigger();
        QCOMPARE(rows(), QStringList{"1002|等待"});
        QCOMPARE(prompts.texts(), QStringList());
    }
};

QTEST_MAIN(TestReserveWindows)
#include "tst_reservewindows.moc"
