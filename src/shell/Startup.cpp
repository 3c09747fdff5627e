/*
 * Starts the program in one of two modes, chosen by scanning the raw arguments before any Qt
 * application object exists. The console mode handles only --init-shop, help and version. The GUI
 * mode shows the splash, makes sure the shop folder exists, and opens the data module. It then
 * readies the tables, copying and upgrading an older shop, and offers to create the first operator
 * on an empty database. Last it shows the main window, whose own first show brings up the login.
 * Both modes build their parser from the same option functions, so their help text matches.
 */
#include "shell/Startup.h"
#include "shell/NewShop.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"
#include "shell/TfrmLogin.h"
#include "shell/TfrmMain.h"
#include "shell/Tfrmqidong.h"
#include "maintenance/BackupJobs.h"
#include "maintenance/DatabaseBackup.h"
#include "ui/JobProgress.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/QtTranslations.h"
#include "ui/ShopApplication.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lanxi::shell {

namespace {

const char appTitle[] = "岚溪图书光盘东东出租销售系统";

void describe(QCommandLineParser &parser, QCommandLineOption &home, QCommandLineOption &initShop)
{
    parser.setApplicationDescription(QString::fromUtf8(appTitle));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(home);
    parser.addOption(initShop);
}

// The mode must be known before a QCoreApplication or QApplication is created, so argv is compared
// by hand. An argument equal to one of the flags, or starting with "--init-shop=", picks console
// mode. For "lanxi --home /tmp/s --init-shop boss", the loop returns true at the fourth argument.
bool wantsConsoleOnly(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        for (const char *flag : {"--init-shop", "-h", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], flag) == 0 || std::strncmp(argv[i], "--init-shop=", 12) == 0)
                return true;
    return false;
}

QCommandLineOption homeOption()
{
    return QCommandLineOption(QStringLiteral("home"),
                              QStringLiteral("商店文件夹（默认 $LANXI_HOME，否则 ~/.local/share/lanxi）。"),
                              QStringLiteral("DIR"));
}

QCommandLineOption initShopOption()
{
    return QCommandLineOption(QStringLiteral("init-shop"),
                              QStringLiteral("建立商店数据库和拥有全部权限的管理员 NAME（密码从标准输入读取），然后退出。"),
                              QStringLiteral("NAME"));
}

// With LANXI_QUIT_AT_LOGIN set, the program prints a line and ends as soon as the login
// window has painted (the start-up benchmark times the process up to that line).
class QuitAtLoginPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<TfrmLogin *>(watched)) {
            // Removed first, so later paint events cannot queue a second exit.
            watched->removeEventFilter(this);
            // Queued, so the login's paint finishes before _Exit ends the process without running
            // destructors.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::printf("login painted\n");
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        // Always false, so the paint still reaches the login window.
        return false;
    }
};

int runConsole(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("lanxi"));
    app.setApplicationVersion(QStringLiteral(LANXI_VERSION));
    QCommandLineParser parser;
    QCommandLineOption home = homeOption();
    QCommandLineOption initShop = initShopOption();
    describe(parser, home, initShop);
    // QCommandLineParser::process prints and exits on help, version or an unknown option, so only
    // real runs go past this line.
    parser.process(app);
    QTextStream in(stdin), out(stdout), err(stderr);
    const QString name = parser.value(initShop);
    // A missing or blank --init-shop name ends with exit code 2 before the shop folder is touched.
    if (name.trimmed().isEmpty()) {
        err << "--init-shop 需要一个用户名。" << Qt::endl;
        return 2;
    }
    const ShopFolder folder(ShopFolder::resolveRoot(parser.value(home)));
    return NewShop::initShopCommand(folder, name, in, out, err);
}

int runGui(int argc, char **argv)
{
    // The menus stay in the window (no search for a desktop-wide menu bar at start-up).
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    ui::ShopApplication app(argc, argv);
    ui::loadQtTranslations(); // Qt's own dialogs and menus in Chinese
    ui::preferChineseFont();
    ui::installKeyboardWork();
    app.setApplicationName(QStringLiteral("lanxi"));
    app.setApplicationVersion(QStringLiteral(LANXI_VERSION));
    QCommandLineParser parser;
    QCommandLineOption home = homeOption();
    QCommandLineOption initShop = initShopOption();
    describe(parser, home, initShop);
    parser.process(app);
    // Lives on the stack until app.exec returns; the filter is installed only when the variable is
    // set.
    QuitAtLoginPaint quitAtLogin;
    if (qEnvironmentVariableIsSet("LANXI_QUIT_AT_LOGIN"))
        app.installEventFilter(&quitAtLogin);

    // The splash is shown, repainted and given an event pass so that it is on screen before the
    // slow folder and database work that follows.
    auto *splash = new Tfrmqidong;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    const ShopFolder folder(ShopFolder::resolveRoot(parser.value(home)));
    if (!folder.ensure()) {
        // The splash is deleted first so the error box is not hidden behind it.
        delete splash;
        ui::Prompts::error(nullptr, QStringLiteral("无法创建商店文件夹：") + folder.root());
        return 1;
    }

    TDataModule1 dm(folder);
    // The result is not checked here: a failed connection has already shown its message, and the
    // table work below runs only when dm.db() yields a database.
    Startup::openDataModule(dm, splash);

    if (Db *db = dm.db()) {
        try {
            // A refused or failed upgrade ends with exit code 1; cancelling the first operator
            // ends with 0 and creates nothing.
            if (!Startup::prepareTables(dm, splash)) {
                delete splash;
                return 1;
            }
            splash->hide();
            if (!NewShop::prepareOnFirstStart(*db, nullptr)) {
                delete splash;
                return 0;
            }
        } catch (const DbError &e) {
            ui::Prompts::error(nullptr, e.message());
        }
    }

    // The main window is built while the splash still exists; the splash is deleted only after
    // construction.
    TfrmMain mainWindow(dm);
    delete splash;
    mainWindow.showMaximized();
    return app.exec();
}

} // namespace

namespace Startup {

bool openDataModule(TDataModule1 &dm, QWidget *dialogParent)
{
    dm.DataModuleCreate();
    // DataModuleCreate reports failure through connectionError, and an empty text means connected.
    if (dm.connectionError.isEmpty())
        return true;
    ui::Prompts::error(dialogParent, QStringLiteral("数据库连接错误！"));
    return false;
}

bool prepareTables(TDataModule1 &dm, QWidget *splash)
{
    Db &db = *dm.db();
    // Hides the splash before every message or progress window, so neither appears behind it; a
    // null splash is allowed.
    const auto tell = [splash] {
        if (splash)
            splash->hide();
    };
    // A copy of a big shop takes a while: it runs in the background behind a progress window.
    const DbSource source = DbSource::of(db);
    const auto copyInBackground = [&](const QString &path) {
        tell();
        const QString text = maintenance::BackupJobs::backingUpText();
        const bool made =
            ui::runJob(nullptr, {QStringLiteral("升级数据库"), text, false}, [source, path, text](JobControl &job) {
                job.progress(0, text);
                maintenance::DatabaseBackup::backup(source, path, &job);
            });
        // runJob returns false when the job did not complete, and the throw turns that into a
        // refused upgrade.
        if (!made) // never offered; an upgrade without its copy does not go on
            throw DbError(QStringLiteral("备份被中止。"));
    };
    QString copy;
    try {
        // An empty result means no copy was made and no message is shown. A non-empty result is
        // the copy's path, which is reported to the operator below.
        copy = maintenance::DatabaseBackup::upgradeWithCopy(db, dm.folder(), copyInBackground);
    } catch (const maintenance::DatabaseBackup::UpgradeRefused &e) {
        tell();
        ui::Prompts::error(nullptr, e.message());
        return false;
    } catch (const DbError &e) {
        // The upgrade rolled back: the counters would meet tables older than their queries.
        tell();
        ui::Prompts::error(nullptr, QStringLiteral("数据库升级失败，程序没有打开这个数据库：") + e.message());
        return false;
    }
    if (!copy.isEmpty()) {
        tell();
        ui::Prompts::information(nullptr, QStringLiteral("数据库已升级到本程序的版本。\n升级前的数据已备份到：%1").arg(copy));
    }
    return true;
}

int run(int argc, char **argv)
{
    // Checked before any Qt object exists, because the two modes create different application
    // classes.
    if (wantsConsoleOnly(argc, argv))
        return runConsole(argc, argv);
    return runGui(argc, argv);
}

} // namespace Startup

} // namespace lanxi::shell
