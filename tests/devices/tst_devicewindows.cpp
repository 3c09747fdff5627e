// The receipt settings windows: the POS port with its test page, the receipt texts, and the
// print and drawer switches per operation.

#include "StrictPrompts.h"
#include "Pty.h"
#include "core/InitSettings.h"
#include "core/ReceiptOptions.h"
#include "core/ShopFolder.h"
#include "devices/ReceiptEnd.h"
#include "devices/TfrmPrintText.h"
#include "devices/TfrmSetPos.h"
#include "devices/TfrmSetPosBox.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

#include <sys/stat.h>

namespace {

// Holds one temporary shop folder together with the init and print profiles taken from it. The
// members are built in declaration order, so `dir` exists before `folder` reads its path, and
// `folder` exists before both profiles are taken from it. `ensure()` runs only after every member
// is built. Each test makes its own Shop, so no settings carry over from one slot to the next.
struct Shop {
    Shop() : folder(dir.path()), init(folder.initIni()), printIni(folder.printIni()) { folder.ensure(); }
    // Gives a path inside the temporary folder. The tests use it for device paths that are never
    // created, such as "lp0-missing".
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    ShopFolder folder;
    InitSettings init;
    Profile printIni;
};

// Writes a shell script and makes it executable by its owner only, so a PATH lookup can run it. If
// a QVERIFY fails here, it returns from this helper alone. The failure is still recorded, and the
// calling test carries on.
void writeScript(const QString &path, const QByteArray &body)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The shebang line is put in front of `body`, so a body must not bring its own.
    f.write("#!/bin/sh\n" + body);
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// One line of the test page as the printer receives it: the text in GBK, then CR LF.
QByteArray gbkLine(const QString &text)
{
    return QStringEncoder("GBK").encode(text) + "\r\n";
}

// Looks a control up by object name. If no such control exists, qFatal ends the whole run at once,
// before a null pointer can be used.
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
        // LPT1 is mapped to a path that does not exist, and COM3 to the pty's slave side. The
        // window resolves a port name through this "ports" section.
        shop.init.profile().writeString("ports", "LPT1", shop.path("lp0-missing"));
        shop.init.profile().writeString("ports", "COM3", pty.slavePath());
        shop.init.setPrintPost("LPT2");
        shop.init.setPrintTitle("岚溪书屋");
        testdb::StrictPrompts prompts;

        TfrmSetPos w(shop.init);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("POS机设置"));
        QStringList names;
        // The buttons are found by the names RadioButton1 to RadioButton6. Entry i-1 of `names` is
        // the caption of button i.
        for (int i = 1; i <= 6; ++i)
            names << child<QRadioButton>(w, qPrintable(QString("RadioButton%1").arg(i)))->text();
        QCOMPARE(names, QStringList({"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2"}));
        QVERIFY(child<QRadioButton>(w, "RadioButton5")->isChecked()); // LPT1
        auto *test = child<QPushButton>(w, "Button1");
        auto *save = child<QPushButton>(w, "Button2");
        QCOMPARE(test->text(), QStringLiteral("打印测试"));
        QCOMPARE(save->text(), QStringLiteral("保存退出"));
        QCOMPARE(child<QPushButton>(w, "Button3")->text(), QStringLiteral("取消退出"));

        // LPT1 leads nowhere: refused with the device and why, nothing created.
        QTest::mouseClick(test, Qt::LeftButton);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        QVERIFY2(prompts.texts().first().startsWith("此端口不能进行打印！\n" + shop.path("lp0-missing") + "："),
                 qPrintable(prompts.texts().first()));
        QVERIFY(!QFile::exists(shop.path("lp0-missing")));

        // COM3: the test page with the shop's title, without the initialise command; it says
        // where it went.
        prompts.clear();
        QTest::mouseClick(child<QRadioButton>(w, "RadioButton3"), Qt::LeftButton);
        QCOMPARE(w.selectedPort(), QStringLiteral("COM3"));
        QTest::mouseClick(test, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{"测试页已送到 " + pty.slavePath() + "。"});
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Information);
        // The page is four GBK lines followed by three "\n\r\n" feeds. The shop title fills the
        // second line. The page does not start with ESC @, so exactly `page.size()` bytes are read
        // from the pty.
        const QByteArray page = gbkLine("          小票打印测试页") + gbkLine("      岚溪书屋")
                                + gbkLine("        ----------------------") + gbkLine("        测试通过，请保存退出！")
                                + "\n\r\n\n\r\n\n\r\n";
        QCOMPARE(pty.take(page.size()), page);
        prompts.clear();

        // Another port selected after the test: the tested one is stored, after a Yes.
        QTest::mouseClick(child<QRadioButton>(w, "RadioButton1"), Qt::LeftButton);
        // After the test on COM3, RadioButton1 (COM1) is selected. A No keeps the window open and
        // leaves LPT2 stored. The Yes that follows stores COM3, the port that passed the test, not
        // the one now selected.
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

    // "端口：" lists the port names, the devices of the machine (a fake device folder here) and
    // the printer queues (a stand-in CUPS client on PATH), and takes any path typed into it.
    // The test page goes where the field says, or the warning says why not.
    void setPosPorts()
    {
        Shop shop;
        Pty pty;
        QVERIFY(pty.isValid());
        shop.init.setPrintTitle("岚溪书屋");
        QTemporaryDir root;
        for (const char *dev : {"dev/usb/lp0", "dev/lp1", "dev/ttyUSB0", "dev/ttyACM0", "dev/ttyS0", "dev/ttyS1", "dev/sda"}) {
            QVERIFY(QDir(root.path()).mkpath(QFileInfo(root.filePath(dev)).path()));
            QFile f(root.filePath(dev));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Only ttyS1 gets a sys/class/tty/<name>/device folder. ttyS1 is listed and ttyS0 is not.
        QVERIFY(QDir(root.path()).mkpath("sys/class/tty/ttyS1/device")); // ttyS0 has no hardware
        // A FIFO that no process opens for reading. The test page cannot be delivered there, and
        // the last case expects the warning for it.
        QVERIFY(::mkfifo(QFile::encodeName(root.filePath("dev/lp9")).constData(), 0600) == 0); // nobody reads
        const QString bin = root.filePath("bin");
        QVERIFY(QDir().mkpath(bin));
        // Prints two queue names, one per line. They are listed in that order, as "cups:Receipt"
        // and "cups:Office".
        writeScript(bin + "/lpstat", "printf 'Receipt\\nOffice\\n'\n");
        // For a call such as `lp -d Office -o raw`, $2 is the queue name. For Office the script
        // writes an error to stderr and exits 1. Otherwise it saves its arguments to lp.args and
        // standard input to lp.job beside itself.
        writeScript(bin + "/lp", "if [ \"$2\" = Office ]; then echo 'lp: 打印机离线' >&2; exit 1; fi\n"
                                 "echo \"$@\" > \"$0.args\"; cat > \"$0.job\"\n");
        const QByteArray path = qgetenv("PATH");
        // The script folder goes in front of the inherited PATH, so its lpstat and lp are found
        // first. The scope guard puts the old PATH back when the function returns, including on an
        // early return from a failed QVERIFY.
        qputenv("PATH", QFile::encodeName(bin) + ":" + path);
        auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });

        testdb::StrictPrompts prompts;
        // The third argument is the root under which dev and sys are searched. That is why every
        // listed device starts with `root.path()`.
        TfrmSetPos w(shop.init, nullptr, root.path());
        w.show();
        auto *port = child<QComboBox>(w, "ComboBox1");
        QStringList listed;
        // `itemText` returns a copy, and `replace` changes only that copy. The root becomes
        // "<root>" so the expected list does not depend on the temporary folder's name.
        for (int i = 0; i < port->count(); ++i)
            listed << port->itemText(i).replace(root.path(), "<root>");
        QCOMPARE(listed, QStringList({"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "<root>/dev/usb/lp0",
                                      "<root>/dev/lp1", "<root>/dev/lp9", "<root>/dev/ttyUSB0", "<root>/dev/ttyACM0",
                                      "<root>/dev/ttyS1", "cups:Receipt", "cups:Office"}));
        // This shop has no stored port, so the field starts at LPT1.
        QCOMPARE(port->currentText(), QStringLiteral("LPT1"));

        // The same bytes are expected at every destination that accepts the page: a plain file,
        // the pty and the queue's job file.
        const QByteArray page = TfrmSetPos::testPage("岚溪书屋");
        // The pty case types the path with two leading blanks, so the field's text must be trimmed
        // before use. An empty `where` means no output is read back, only the prompt is checked.
        const struct {
            QString typed;
            QString where;     // where the page lands: a file, the pty or the queue's job
            QString says;      // the start of the prompt
        } cases[] = {
            {root.filePath("dev/usb/lp0"), root.filePath("dev/usb/lp0"), "测试页已送到 " + root.filePath("dev/usb/lp0")},
            {"  " + pty.slavePath(), "<pty>", "测试页已送到 " + pty.slavePath()},
            {"cups:Receipt", bin + "/lp.job", "测试页已送到 cups:Receipt"},
            {"cups:Office", {}, "此端口不能进行打印！\ncups:Office：lp: 打印机离线"},
            {"cups:Nowhere", {}, "此端口不能进行打印！\ncups:Nowhere：打印队列 Nowhere 不存在"},
            {root.filePath("dev/lp9"), {}, "此端口不能进行打印！\n" + root.filePath("dev/lp9") + "："},
        };
        // Prompts are cleared before each case, and exactly one prompt is expected per test click.
        for (const auto &c : cases) {
            prompts.clear();
            port->setCurrentText(c.typed);
            QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
            QCOMPARE(prompts.count(), 1);
            QVERIFY2(prompts.texts().first().startsWith(c.says), qPrintable(prompts.texts().first()));
            // "<pty>" marks the case read from the pseudo-terminal. Any other non-empty `where` is
            // a file that must now hold the page.
            if (c.where == "<pty>") {
                QCOMPARE(pty.take(page.size()), page);
            } else if (!c.where.isEmpty()) {
                QFile f(c.where);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), page);
            }
        }
        // lp.args must still hold the Receipt call. A run of lp for "Nowhere" would have
        // overwritten it with "-d Nowhere -o raw", so this check also shows lp was not run for
        // that queue. The Office run exits before writing the file.
        QFile args(bin + "/lp.args");
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readAll(), QByteArray("-d Receipt -o raw\n"));
        // No radio button stands for a path; the port names' own button follows the field.
        QVERIFY(!w.ports[0]->isChecked() && !w.ports[4]->isChecked());
        // ports[1] is COM2. The lowercase "com2" checks it, so a typed name matches its button
        // without regard to case.
        port->setCurrentText("com2");
        QVERIFY(w.ports[1]->isChecked());
    }

    // Saving without a test page leaves the stored port alone; a failed test stores nothing.
    void setPosWithoutTestPage()
    {
        // The stored port is COM2 and no test succeeds. The failed test on LPT1 followed by a Yes,
        // and then Cancel (Button3), both leave COM2 in place.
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

        // Edit3 starts empty because no second end line was stored.
        TfrmPrintText w(shop.init);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("小票打印内容设置"));
        auto *e1 = child<QLineEdit>(w, "Edit1");
        auto *e2 = child<QLineEdit>(w, "Edit2");
        auto *e3 = child<QLineEdit>(w, "Edit3");
        QCOMPARE(e1->text(), QStringLiteral("岚溪书屋"));
        QCOMPARE(e2->text(), QStringLiteral("多谢"));
        QCOMPARE(e3->text(), QString());
        // Only labels with a buddy are collected, and the list is sorted. The order of
        // findChildren is not relied on. Edit2 and Edit3 share the same caption.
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
        // After Cancel the title is unchanged. When the window is shown again, Edit1 holds the
        // stored title, not the typed "changed".
        QCOMPARE(shop.init.printTitle(), QStringLiteral("岚溪书屋"));

        w.show();
        QCOMPARE(e1->text(), QStringLiteral("岚溪书屋"));
        e1->setText("新店名");
        e2->clear();
        // "电话 " plus the typed "123" is stored as "电话 123", trailing blank included. The cleared
        // Edit2 is stored as an empty string.
        e3->setText("电话 ");
        QTest::keyClicks(e3, "123");
        QTest::mouseClick(child<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"修改成功！"}));
        // The success message is shown as a Warning, not as an Information.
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
        // Row r owns CheckBox(2r+1) for the receipt and CheckBox(2r+2) for the drawer. For
        // example, 会员租赁 is row 1, so its boxes are 3 and 4. 会员扣费 is the last of 13 rows (row 12),
        // so its boxes are 25 and 26.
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
        auto *chinese = child<QCheckBox>(w, "CheckBox27");
        auto *feed = child<QSpinBox>(w, "SpinEdit1");
        auto *cut = child<QCheckBox>(w, "CheckBox28");
        QVERIFY(!chinese->isChecked() && feed->value() == 0 && !cut->isChecked());
        QCOMPARE(feed->maximum(), 255);
        feed->setValue(4);
        cut->setChecked(true);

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
        QCOMPARE(prompts.texts(), QStringList({"是否确定保存当前选项？", "保存成功！"}));
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Information);
        QVERIFY(!w.isVisible());
        const ReceiptOptions saved = ReceiptOptions::read(shop.printIni);
        QVERIFY(saved[ReceiptOperation::会员销售].printReceipt && saved[ReceiptOperation::会员销售].openDrawer);
        QVERIFY(!saved[ReceiptOperation::会员租赁].printReceipt && saved[ReceiptOperation::会员租赁].openDrawer);
        QVERIFY(saved[ReceiptOperation::会员扣费].printReceipt && !saved[ReceiptOperation::会员扣费].openDrawer);
        // The receipt end as chosen.
        const ReceiptEnd end = ReceiptEnd::read(shop.printIni);
        QVERIFY(!end.chineseMode && end.feedLines == 4 && end.cut);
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
