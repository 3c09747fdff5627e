// The receipt settings windows: the POS port with its test page, the receipt texts, and the
// print and drawer switches per operation.

#include "StrictPrompts.h"
#include "Pty.h"
#include "core/InitSettings.h"
#include "core/ReceiptOptions.h"
#include "core/ShopFolder.h"
#include "devices/TfrmPrintText.h"
#include "devices/TfrmSetPos.h"
#include "devices/TfrmSetPosBox.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

namespace {

struct Shop {
    Shop() : folder(dir.path()), init(folder.initIni()), printIni(folder.printIni()) { folder.ensure(); }
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    ShopFolder folder;
    InitSettings init;
    Profile printIni;
};

QByteArray gbkLine(const QString &text)
{
    return QStringEncoder("GBK").encode(text) + "\r\n";
}

template <typename T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

} // namespace

class TestDeviceWindows : public QObject {
    Q_OBJECT

private slots:
    void setPos()
    {
        Shop shop;
        Pty pty;
        QVERIFY(pty.isValid());
        shop.init.profile().writeString("ports", "LPT1", shop.path("lp0-missing"));
        shop.init.profile().writeString("ports", "COM3", pty.slavePath());
        shop.init.setPrintPost("LPT2");
        testdb::StrictPrompts prompts;

        TfrmSetPos w(shop.init);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("POS机设置"));
        QStringList names;
        for (int i = 1; i <= 6; ++i)
            names << child<QRadioButton>(w, qPrintable(QString("RadioButton%1").arg(i)))->text();
        QCOMPARE(names, QStringList({"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2"}));
        QVERIFY(child<QRadioButton>(w, "RadioButton5")->isChecked()); // LPT1
        auto *test = child<QPushButton>(w, "Button1");
        auto *save = child<QPushButton>(w, "Button2");
        QCOMPARE(test->text(), QStringLiteral("打印测试"));
        QCOMPARE(save->text(), QStringLiteral("保存退出"));
        QCOMPARE(child<QPushButton>(w, "Button3")->text(), QStringLiteral("取消退出"));

        // LPT1 leads nowhere: refused, nothing created.
        QTest::mouseClick(test, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"此端口不能进行打印！"}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        QVERIFY(!QFile::exists(shop.path("lp0-missing")));

        // COM3: the test page, without the initialise command.
        prompts.clear();
        QTest::mouseClick(child<QRadioButton>(w, "RadioButton3"), Qt::LeftButton);
        QTest::mouseClick(test, Qt::LeftButton);
        QCOMPARE(prompts.count(), 0);
        const QByteArray page = gbkLine("          小票打印测试页") + gbkLine("      北京朗岫软件开发有限公司")
                                + gbkLine("        电话:") + gbkLine("        传真:") + gbkLine("        网站:")
                                + gbkLine("        ----------------------") + gbkLine("        测试通过，请保存退出！")
                                + "\n\r\n\n\r\n\n\r\n";
        QCOMPARE(pty.take(page.size()), page);

        // Another port selected after the test: the tested one is stored, after a Yes.
        QTest::mouseClick(child<QRadioButton>(w, "RadioButton1"), Qt::LeftButton);
        prompts.answerNo();
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"是否已经确定好端口？"}));
        QVERIFY(w.isVisible());
        QCOMPARE(shop.init.printPost(), QStringLiteral("LPT2"));
        prompts.answerYes();
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(shop.init.printPost(), QStringLiteral("COM3"));
    }

    // Saving without a test page leaves the stored port alone; a failed test stores nothing.
    void setPosWithoutTestPage()
    {
        Shop shop;
        shop.init.setPrintPost("COM2");
        shop.init.profile().writeString("ports", "LPT1", shop.path("lp0-missing"));
        testdb::StrictPrompts prompts;
        TfrmSetPos w(shop.init);
        w.show();
        QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton); // fails on LPT1
        prompts.answerYes();
        QTest::mouseClick(child<QPushButton>(w, "Button2"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(shop.init.printPost(), QStringLiteral("COM2"));

        TfrmSetPos again(shop.init);
        again.show();
        QTest::mouseClick(child<QPushButton>(again, "Button3"), Qt::LeftButton);
        QVERIFY(!again.isVisible());
        QCOMPARE(shop.init.printPost(), QStringLiteral("COM2"));
    }

    void printText()
    {
        Shop shop;
        shop.init.setPrintTitle("岚溪书屋");
        shop.init.setPrintEnd1("多谢");
        testdb::StrictPrompts prompts;

        TfrmPrintText w(shop.init);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("小票打印内容设置"));
        auto *e1 = child<QLineEdit>(w, "Edit1");
        auto *e2 = child<QLineEdit>(w, "Edit2");
        auto *e3 = child<QLineEdit>(w, "Edit3");
        QCOMPARE(e1->text(), QStringLiteral("岚溪书屋"));
        QCOMPARE(e2->text(), QStringLiteral("多谢"));
        QCOMPARE(e3->text(), QString());
        QStringList captions;
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->buddy())
                captions << l->buddy()->objectName() + "=" + l->text();
        captions.sort();
        QCOMPARE(captions, QStringList({"Edit1=第一行标题：", "Edit2=结束行标语：", "Edit3=结束行标语："}));

        // Cancel writes nothing.
        e1->setText("changed");
        QTest::mouseClick(child<QPushButton>(w, "BitBtn2"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(shop.init.printTitle(), QStringLiteral("岚溪书屋"));

        w.show();
        QCOMPARE(e1->text(), QStringLiteral("岚溪书屋"));
        e1->setText("新店名");
        e2->clear();
        e3->setText("电话 ");
        QTest::keyClicks(e3, "123");
        QTest::mouseClick(child<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"修改成功！请重新运行本软件！"}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        QVERIFY(!w.isVisible());
        QCOMPARE(shop.init.printTitle(), QStringLiteral("新店名"));
        QCOMPARE(shop.init.printEnd1(), QString());
        QCOMPARE(shop.init.printEnd2(), QStringLiteral("电话 123"));
    }

    void setPosBox()
    {
        Shop shop;
        ReceiptOptions start;
        start[ReceiptOperation::会员租赁] = {true, true};
        start[ReceiptOperation::会员扣费] = {true, false};
        QVERIFY(start.write(shop.printIni));
        testdb::StrictPrompts prompts;

        TfrmSetPosBox w(shop.printIni);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("POS打印钱箱设置"));
        QCOMPARE(child<QPushButton>(w, "BitBtn2")->text(), QStringLiteral("取消 "));
        auto box = [&](int n) { return child<QCheckBox>(w, qPrintable(QString("CheckBox%1").arg(n))); };
        // Rows in the order of the operations, each labelled with its name and "时".
        QStringList rows;
        for (int row = 0; row < ReceiptOptions::count; ++row) {
            QCOMPARE(box(2 * row + 1)->text(), QStringLiteral("打印小票  并"));
            QCOMPARE(box(2 * row + 2)->text(), QStringLiteral("弹出钱箱"));
            for (QLabel *l : w.findChildren<QLabel *>())
                if (l->buddy() == box(2 * row + 1))
                    rows << l->text();
        }
        QCOMPARE(rows.size(), 13);
        QCOMPARE(rows.first(), QStringLiteral("会员销售时"));
        QCOMPARE(rows.last(), QStringLiteral("会员扣费时"));
        QVERIFY(box(3)->isChecked() && box(4)->isChecked());   // 会员租赁
        QVERIFY(box(25)->isChecked() && !box(26)->isChecked()); // 会员扣费
        QVERIFY(!box(1)->isChecked() && !box(2)->isChecked());
        QCOMPARE(prompts.count(), 0);

        // The drawer needs the receipt.
        QTest::mouseClick(box(2), Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"选择弹出钱箱必须选中打印小票！"}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        QVERIFY(!box(2)->isChecked());
        prompts.clear();
        QTest::mouseClick(box(1), Qt::LeftButton);
        QTest::mouseClick(box(2), Qt::LeftButton);
        QVERIFY(box(1)->isChecked() && box(2)->isChecked());
        // Unchecking the receipt later leaves the drawer box alone.
        QTest::mouseClick(box(3), Qt::LeftButton);
        QVERIFY(!box(3)->isChecked() && box(4)->isChecked());
        QCOMPARE(prompts.count(), 0);

        // No keeps the file as it was.
        prompts.answerNo();
        QTest::mouseClick(child<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"是否确定保存当前选项？"}));
        QVERIFY(w.isVisible());
        QVERIFY(!ReceiptOptions::read(shop.printIni)[ReceiptOperation::会员销售].printReceipt);

        prompts.clear();
        prompts.answerYes();
        QTest::mouseClick(child<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"是否确定保存当前选项？", "保存成功！重新启动软件才能使所选操作生效！"}));
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Information);
        QVERIFY(!w.isVisible());
        const ReceiptOptions saved = ReceiptOptions::read(shop.printIni);
        QVERIFY(saved[ReceiptOperation::会员销售].printReceipt && saved[ReceiptOperation::会员销售].openDrawer);
        QVERIFY(!saved[ReceiptOperation::会员租赁].printReceipt && saved[ReceiptOperation::会员租赁].openDrawer);
        QVERIFY(saved[ReceiptOperation::会员扣费].printReceipt && !saved[ReceiptOperation::会员扣费].openDrawer);
        // All 26 keys are in the file.
        for (const QString &section : ReceiptOptions::sections()) {
            QVERIFY(shop.printIni.hasKey(section, "打印小票"));
            QVERIFY(shop.printIni.hasKey(section, "弹出钱箱"));
        }
    }

    void unwritableSettingsFile()
    {
        Shop shop;
        // The profile path is a folder: nothing can be written there.
        InitSettings blocked(shop.dir.path());
        testdb::StrictPrompts prompts;
        TfrmPrintText w(blocked);
        w.show();
        child<QLineEdit>(w, "Edit1")->setText("x");
        QTest::mouseClick(child<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
        QVERIFY(prompts.texts().first().startsWith("设置文件无法写入："));
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(TestDeviceWindows)
#include "tst_devicewindows.moc"
