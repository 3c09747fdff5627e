// Settings texts with line breaks: the windows and rules that write settings refuse them with a
// message that says why, and the profile keeps its sections and keys.

#include "StrictPrompts.h"
#include "core/InitSettings.h"
#include "core/Refusal.h"
#include "core/ShopFolder.h"
#include "core/ShopSettings.h"
#include "devices/TfrmPrintText.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsText : public QObject {
    Q_OBJECT

    static QByteArray bytes(const QString &path)
    {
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
        QVERIFY(title->text().contains(QLatin1Char('\n')));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
        QCOMPARE(prompts.texts().first(), QStringLiteral("设置内容不能含有换行符或其他控制字符！"));
        QVERIFY(w.isVisible());
        QCOMPARE(bytes(folder.initIni()), before);
        QCOMPARE(init.net(), 0);
    }

    void shopNameWithALineBreak()
    {
        QTemporaryDir dir;
        InitSettings init(dir.filePath(QStringLiteral("init_ini.ini")));
        try {
            ShopSettings::saveShopInfo(init, {QStringLiteral("岚溪\r\n[setnet]"), QStringLiteral("张三"), true, true});
            QFAIL("saved");
        } catch (const Refusal &r) {
            QCOMPARE(r.message(), QStringLiteral("设置内容不能含有换行符或其他控制字符！"));
        }
        QVERIFY(!init.profile().hasKey(QStringLiteral("setnet"), QStringLiteral("net")));
        QCOMPARE(init.userName(), InitSettings::defaultShopName());
    }
};

QTEST_MAIN(TestSettingsText)
#include "tst_settingstext.moc"
