// The customer display: its lines in GBK, the screens of both command sets on a
// pseudo-terminal, a display that is not there, and a whole walk-in sale set up through the
// settings window.

#include "../sales/SaleShop.h"
#include "CounterTestKit.h"
#include "Pty.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/AppContext.h"
#include "core/InitSettings.h"
#include "counter/CounterConfirm.h"
#include "devices/CustomerDisplay.h"
#include "devices/TfrmSetDkq.h"
#include "sales/TfrmLingSell.h"
#include "ui/ModalRunner.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

using namespace devices;
using testdb::TestShop;

namespace {

QByteArray gbk(const QString &text)
{
    return QStringEncoder("GBK").encode(text);
}

// Twenty bytes: the text and blanks after it.
QByteArray line20(const QString &text)
{
    const QByteArray b = gbk(text);
    return b + QByteArray(20 - b.size(), ' ');
}

QByteArray cd5220(const QByteArray &l1, const QByteArray &l2)
{
    return "\x1B" "QA" + l1 + "\r" + "\x1B" "QB" + l2 + "\r";
}

QByteArray escpos(const QByteArray &l1, const QByteArray &l2)
{
    return QByteArray("\x0C\x1F\x24\x01\x01") + l1 + QByteArray("\x1F\x24\x01\x02") + l2;
}

const QByteArray init("\x1B\x40");
// The smaller of the two screens (CD5220: 48 bytes, ESC/POS: 49).
constexpr int screenBytes = 48;

} // namespace

class TestCustomerDisplay : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { CustomerDisplay::shared().close(); }

    // Twenty bytes, a Chinese character never split, the value kept whole on the right.
    void lines_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("short") << "合计:" << "12.50" << gbk("合计:") + QByteArray(10, ' ') + "12.50";
        QTest::newRow("long name cut at a character") << "一二三四五六七八九十" << "9.90"
                                                      << gbk("一二三四五六七") + "  9.90";
        QTest::newRow("odd room") << "ab一二三四五六七" << "100.00" << gbk("ab一二三四五") + "  100.00";
        QTest::newRow("no value") << "欢迎光临" << "" << line20("欢迎光临");
    }
    void lines()
    {
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        const QByteArray got = CustomerDisplay::row(label, value);
        QCOMPARE(got.size(), 20);
        QCOMPARE(got, expected);
        QCOMPARE(CustomerDisplay::fit(QStringLiteral("一二三四五六七八九十一")), gbk("一二三四五六七八九十"));
        QCOMPARE(CustomerDisplay::fit(QStringLiteral("a一二三四五六七八九十")), gbk("a一二三四五六七八九") + " ");
    }

    // Every screen of a sale, in both command sets; the paid screen stays while the window
    // clears, the next line replaces it.
    void screens_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("CD5220") << "cd5220";
        QTest::newRow("ESC/POS") << "ESCPOS ";
    }
    void screens()
    {
        QFETCH(QString, type);
        const auto screen = type == "cd5220" ? cd5220 : escpos;
        Pty pty;
        QVERIFY(pty.isValid());
        CustomerDisplay &d = CustomerDisplay::shared();
        d.setWelcome(QStringLiteral("欢迎光临"), QStringLiteral("岚溪书屋"));
        QVERIFY2(d.open(pty.slavePath(), 9600, CustomerDisplay::typeOf(type)), qPrintable(d.lastError()));
        const QByteArray welcome = screen(line20("欢迎光临"), line20("岚溪书屋"));
        QCOMPARE(pty.take(init.size() + welcome.size()), init + welcome);

        d.item(QStringLiteral("大话西游"), QStringLiteral("20.00"));
        const QByteArray item = gbk("大话西游") + QByteArray(7, ' ') + "20.00";
        QCOMPARE(pty.take(screenBytes), screen(item, QByteArray(20, ' ')));
        d.total(QStringLiteral("20.00"));
        const QByteArray due = gbk("合计:") + QByteArray(10, ' ') + "20.00";
        QCOMPARE(pty.take(screenBytes), screen(item, due));
        d.total(QStringLiteral("20.00")); // the same total again: nothing sent
        d.paid(QStringLiteral("50"), QStringLiteral("30.00"));
        QCOMPARE(pty.take(screenBytes), screen(gbk("实收:") + QByteArray(13, ' ') + "50",
                                      gbk("找零:") + QByteArray(10, ' ') + "30.00"));
        d.total(QStringLiteral("0.00")); // the window cleared after the sale
        QCOMPARE(pty.take(0, 200), QByteArray());
        d.item(QStringLiteral("红楼梦"), QStringLiteral("16.99"));
        QCOMPARE(pty.take(screenBytes), screen(gbk("红楼梦") + QByteArray(9, ' ') + "16.99", QByteArray(20, ' ')));
        d.total(QString());
        QCOMPARE(pty.take(screenBytes), welcome);
    }

    // A display that is not there: one report, then nothing, and no screen blocks or throws.
    // Chosen "无" nothing is opened at all.
    void missingDisplay()
    {
        QTemporaryDir dir;
        CustomerDisplay &d = CustomerDisplay::shared();
        QSignalSpy failed(&d, &CustomerDisplay::failed);
        QVERIFY(!d.open(dir.filePath("no-such-device"), 2400, DisplayType::Cd5220));
        QCOMPARE(failed.count(), 1);
        QVERIFY2(failed.first().first().toString().contains("no-such-device"), qPrintable(d.lastError()));
        d.item(QStringLiteral("大话西游"), QStringLiteral("20.00"));
        d.paid(QStringLiteral("50"), QStringLiteral("30.00"));
        QCOMPARE(failed.count(), 1);
        QVERIFY(d.open(dir.filePath("no-such-device"), 2400, DisplayType::None));
        QVERIFY(!d.isOpen());
        QCOMPARE(failed.count(), 1);
    }

    // The display set up in "读写卡器/顾客显示屏" (a device path, CD5220) is opened on saving;
    // a walk-in sale shows the welcome, the line at once, the total and the change.
    void walkInSale()
    {
        Pty pty;
        QVERIFY(pty.isValid());
        TestShop shop("sqlite");
        shop.create();
        saleshop::addArticle(shop.db(), "A1", "大话西游", "影碟", 5, "20");
        OperatorSession session;
        session.operatorName = QStringLiteral("张三");
        AppContext ctx{shop.dm, session};
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        CustomerDisplay::shared().setWelcome(QStringLiteral("欢迎光临"), QStringLiteral("岚溪书屋"));

        TfrmSetDkq settings(shop.dm.initIni());
        settings.show();
        settings.findChild<QComboBox *>("ComboBox1")->setCurrentText(pty.slavePath());
        auto *type = settings.findChild<QComboBox *>("ComboBox5");
        QCOMPARE(type->count(), 3);
        QCOMPARE(type->itemText(0), QStringLiteral("无"));
        QCOMPARE(type->currentIndex(), 0);
        type->setCurrentIndex(type->findText("CD5220"));
        QTest::mouseClick(settings.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{"设置成功！"});
        QCOMPARE(shop.dm.initIni().profile().readString("OpenCard", "DisplayType"), QStringLiteral("cd5220"));
        const QByteArray welcome = cd5220(line20("欢迎光临"), line20("岚溪书屋"));
        QCOMPARE(pty.take(init.size() + welcome.size()), init + welcome);

        TfrmLingSell w(ctx);
        w.show();
        QCOMPARE(pty.take(welcome.size()), welcome);
        testdb::enter(w.Edit5, "A1");
        testdb::enter(w.Edit6, "1");
        // The price and the total as the window shows them.
        const QByteArray item = gbk("大话西游") + QByteArray(10, ' ') + "20";
        const QByteArray due = gbk("合计:") + QByteArray(13, ' ') + "20";
        QCOMPARE(pty.take(2 * screenBytes), cd5220(item, QByteArray(20, ' ')) + cd5220(item, due));

        modals.then([](QDialog &d) {
            auto *c = qobject_cast<counter::CounterConfirm *>(&d);
            QVERIFY(c);
            c->Edit2->setText("50");
            QTest::keyClick(c->Edit4, Qt::Key_F3);
        });
        QTest::keyClick(w.Edit5, Qt::Key_F5);
        QCOMPARE(modals.pendingSteps(), 0);
        QCOMPARE(pty.take(screenBytes), cd5220(gbk("实收:") + QByteArray(13, ' ') + "50", gbk("找零:") + QByteArray(13, ' ') + "30"));
        QCOMPARE(pty.take(0, 200), QByteArray());
    }
};

QTEST_MAIN(TestCustomerDisplay)
#include "tst_customerdisplay.moc"
