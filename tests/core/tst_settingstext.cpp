// Settings texts with line breaks: the windows and rules that write settings refuse them with a
// message that says why, and the profile keeps its sections and keys.

#include "StrictPrompts.h"
#include "core/InitSettings.h"
#include "core/ShopFolder.h"
#include "devices/TfrmPrintText.h"
#include "shell/TfrmNetSet.h"
#include "shell/TfrmUserInfo.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

class TestSettingsText : public QObject {
    Q_OBJECT

    static QByteArray bytes(const QString &path)
    {
        // Reads the whole file, so the before and after comparisons catch any change of bytes,
        // including order and blank lines.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void receiptTextWithALineBreak()
    {
        QTemporaryDir dir;
        const ShopFolder folder(dir.path());
        folder.ensure();
        InitSettings init(folder.initIni());
        // A title is saved first so the file has content that the refused save must leave
        // untouched.
        QVERIFY(init.setPrintTitle(QStringLiteral("岚溪书屋")));
        const QByteArray before = bytes(folder.initIni());
        testdb::StrictPrompts prompts;

        TfrmPrintText w(init);
        w.show();
        auto *title = w.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        QVERIFY(title);
        // Pasted from a text with several lines.
        QGuiApplication::clipboard()->setText(QStringLiteral("欢迎光临\n[setnet]\nnet=1"));
        title->selectAll();
        title->paste();
        // This shows the line edit kept the break, so the refusal that follows comes from the
        // window's own check.
        QVERIFY(title->text().contains(QLatin1Char('\n')));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
        QCOMPARE(prompts.texts().first(), QStringLiteral("设置内容不能含有换行符或其他控制字符！"));
        // After the refusal the window stays open for correction.
        QVERIFY(w.isVisible());
        QCOMPARE(bytes(folder.initIni()), before);
        // Written as it stands, the pasted text would have added a [setnet] section with net=1.
        // The unchanged bytes and net still reading 0 show it was not written.
        QCOMPARE(init.net(), 0);
    }

    void shopNameWithALineBreak()
    {
        QTemporaryDir dir;
        InitSettings init(dir.filePath(QStringLiteral("init_ini.ini")));
        testdb::StrictPrompts prompts;
        TfrmUserInfo w(init);
        w.show();
        // A carriage return with a line feed is refused too, just as a lone line feed is.
        w.Edit1->setText(QStringLiteral("岚溪\r\n[setnet]"));
        w.Edit2->setText(QStringLiteral("张三"));
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("设置内容不能含有换行符或其他控制字符！")});
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
        // The focus goes back to the refused field.
        QCOMPARE(w.focusWidget(), w.Edit1);
        QVERIFY(!init.profile().hasKey(QStringLiteral("setnet"), QStringLiteral("net")));
        // userName still gives its default, so nothing was saved.
        QCOMPARE(init.userName(), QStringLiteral("我的小店"));
    }

    // A window that saves several values checks them all first: a refused later value leaves
    // the file as it was, with the message and the focus on that field.
    void laterTextRefusedSavesNothing()
    {
        QTemporaryDir dir;
        const ShopFolder folder(dir.path());
        folder.ensure();
        InitSettings init(folder.initIni());
        QVERIFY(init.setPrintTitle(QStringLiteral("岚溪书屋")));
        QVERIFY(init.setIsServer(true));
        const QByteArray before = bytes(folder.initIni());
        // The expected message is built by Profile for a character GBK cannot encode, so the text
        // is not written out in this test.
        const QString emoji = Profile::notInGbkMessage(QStringLiteral("😀"));
        testdb::StrictPrompts prompts;
        {
            TfrmPrintText w(init);
            w.show();
            w.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("新店名"));
            auto *last = w.findChild<QLineEdit *>(QStringLiteral("Edit3"));
            // Only the last field is bad. The valid new name in the first field must not be saved
            // either.
            last->setText(QStringLiteral("欢迎😀"));
            w.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
            // The focus moves to the field that held the bad text.
            QCOMPARE(prompts.texts(), QStringList{emoji});
            QCOMPARE(w.focusWidget(), last);
        }
        {
            prompts.clear();
            TfrmNetSet w(init);
            w.show();
            w.findChild<QRadioButton *>(QStringLiteral("RadioButton2"))->setChecked(true);
            w.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("/srv/店😀/database.db"));
            w.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
            QCOMPARE(prompts.texts(), QStringList{emoji});
        }
        {
            prompts.clear();
            TfrmUserInfo w(init);
            w.show();
            w.Edit1->setText(QStringLiteral("新店名"));
            w.Edit2->setText(QStringLiteral("张😀"));
            w.BitBtn1->click();
            QCOMPARE(prompts.texts(), QStringList{emoji});
            QCOMPARE(w.focusWidget(), w.Edit2);
        }
        // After all three refusals the file still holds exactly the bytes it held before.
        QCOMPARE(bytes(folder.initIni()), before);
    }
};

QTEST_MAIN(TestSettingsText)
#include "tst_settingstext.moc"
