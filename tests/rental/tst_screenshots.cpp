// The windows as the README shows them: the member rental counter inside the main window, the
// rental catalogue and Qt's file dialog in Chinese. Set LANXI_SCREENSHOTS to a folder to save
// them as PNG files there (the README's pictures come from docs/).

#include "StrictPrompts.h"
#include "CounterShop.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "goods/TfrmBorrow.h"
#include "rental/TfrmCusBorrow.h"
#include "shell/TfrmMain.h"
#include "ui/DataGrid.h"
#include "ui/Prompts.h"
#include "ui/QtTranslations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "Namespaces.h"

using namespace countershop;
using testdb::TestShop;

namespace {

void save(QWidget &w, const char *name)
{
    // Pending events are handled first, so the layout and painting queued by show() and resize()
    // reach the window before it is grabbed.
    QApplication::processEvents();
    const QPixmap shot = w.grab();
    QVERIFY(!shot.isNull());
    // The size check catches a window that was never resized or exposed. A failing QVERIFY here
    // ends only this helper, and the caller's test continues.
    QVERIFY(shot.width() >= 400 && shot.height() >= 300);
    // The folder is not created here. If it is missing, save() returns false and the check fails.
    // If the variable is unset, only the checks above run.
    const QString folder = qEnvironmentVariable("LANXI_SCREENSHOTS");
    if (!folder.isEmpty())
        QVERIFY(shot.save(QDir(folder).filePath(QString::fromLatin1(name)), "PNG"));
}

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT

private slots:
    // The translations are loaded before any test, so the Qt file dialog in chineseFileDialog
    // comes up with Chinese buttons.
    void initTestCase() { QVERIFY(ui::loadQtTranslations()); }

    void windows()
    {
        TestShop shop;
        shop.create();
        Db &db = shop.db();
        fillTerms(db);
        // Member 1001 is the one typed into the counter below.
        addMember(db, "1001", "100");
        // There are six copies, three of each type; the catalogue check further down expects
        // exactly six rows.
        const struct { const char *number, *name, *type, *price, *code; } copies[] = {
            {"A1", "大话西游", "影碟", "30", "DHXY"}, {"A2", "英雄", "影碟", "25", "YX"},
            {"A3", "卧虎藏龙", "影碟", "28", "WHCL"}, {"B1", "红楼梦", "图书", "40", "HLM"},
            {"B2", "西游记", "图书", "36", "XYJ"},   {"B3", "三国演义", "图书", "45", "SGYY"},
        };
        for (const auto &c : copies)
            addCopy(db, c.number, c.name, c.type, c.price, c.code);
        // It stays in scope for the rest of the test, so both windows are built with the same
        // fixed date and time.
        PinnedClock clock(QDateTime(QDate(2024, 5, 10), QTime(10, 0, 0)));
        testdb::StrictPrompts prompts;

        TfrmMain main(shop.dm);
        main.session().readSettings(shop.dm.initIni());
        // The login has to succeed before afterLogin() and openCounter() are used.
        QVERIFY(Operators::logIn(db, main.session(), "admin", "pw"));
        main.afterLogin();
        main.resize(1180, 760);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The main window is made active so that the key clicks below reach the counter's edit
        // boxes.
        QApplication::setActiveWindow(&main);
        QPointer<TfrmCusBorrow> rental;
        // The factory stores the new counter in a QPointer so the test can reach its widgets; the
        // QPointer turns null if the counter is destroyed.
        main.openCounter("会员租赁", [&] { return rental = new TfrmCusBorrow(main.context()); });
        QTest::keyClicks(rental->Edit1, "1001");
        QTest::keyClick(rental->Edit1, Qt::Key_Return);
        rental->RadioButton1->click();
        // Each copy number is confirmed with Return; three numbers give the three lines checked
        // below.
        for (const char *number : {"A1", "B1", "A3"}) {
            QTest::keyClicks(rental->Edit6, number);
            QTest::keyClick(rental->Edit6, Qt::Key_Return);
        }
        // StrictPrompts records every prompt, so any refusal of the member or a copy shows up here
        // before the picture is taken.
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(rental->lines().size(), 3);
        save(main, "rental-counter.png");
        // The counters are closed, so the next picture shows the catalogue on its own.
        main.closeCounters();

        // With a null parent the catalogue is a top-level window of its own, grabbed apart from
        // the main window.
        TfrmBorrow catalogue(main.context(), nullptr);
        catalogue.resize(1100, 620);
        catalogue.show();
        QVERIFY(QTest::qWaitForWindowExposed(&catalogue));
        // All six copies added above are listed.
        QCOMPARE(catalogue.grid()->model()->totalRows(), 6);
        save(catalogue, "rental-catalogue.png");
    }

    void chineseFileDialog()
    {
        QTemporaryDir photos;
        // The subfolder means the dialog lists a folder as well as files.
        QDir(photos.path()).mkdir("Backup");
        for (const char *name : {"店面.jpg", "新片推荐.png", "会员活动.jpg"}) {
            QFile f(QDir(photos.path()).filePath(QString::fromUtf8(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The content does not matter; the files only need to exist with names that match the
            // filter.
            f.write("image");
        }
        QFileDialog dialog(nullptr, "选择背景图片", photos.path(), "图片 (*.jpg *.png)");
        // Qt's own dialog is forced, so its translated buttons are drawn and findChildren can
        // reach them.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.resize(760, 460);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList labels;
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            labels << b->text();
        // The Chinese cancel label shows that the translations were applied; on failure the
        // message lists every button label found.
        QVERIFY2(labels.join('|').contains("取消"), qPrintable(labels.join('|')));
        save(dialog, "file-dialog.png");
    }
};

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
