// Start-up time to the login window, on an empty shop and on a shop with many members.
// Usage: bench_startup [members...]   (default: 0 100000). Run with QT_QPA_PLATFORM=offscreen.
// Prints milliseconds per phase; it does not pass or fail.

#include "ShopGenerator.h"
#include "shell/NewShop.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"
#include "shell/TfrmLogin.h"
#include "shell/TfrmMain.h"
#include "core/Schema.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

double measure(int members, QTextStream &out)
{
    QTemporaryDir home;
    const ShopFolder folder(home.path());
    folder.ensure();
    {
        auto db = Db::openSqlite(folder.databaseFile());
        NewShop::create(*db, QStringLiteral("admin"), QStringLiteral("pw"));
        ShopGenerator::Sizes sizes;
        ShopGenerator::fillTypes(*db, sizes);
        ShopGenerator::fillMembers(*db, members, sizes.memberTypes, 20261213);
    }

    QElapsedTimer t;
    t.start();
    TDataModule1 dm(folder);
    dm.DataModuleCreate();
    const qint64 opened = t.elapsed();
    NewShop::prepareOnFirstStart(*dm.db(), nullptr);
    const qint64 checked = t.elapsed();
    // The main window is built and the login window comes up with its operator list (the
    // main window itself would open the login modally once shown).
    TfrmMain w(dm);
    w.loginWindow()->show();
    QApplication::processEvents();
    const qint64 login = t.elapsed();
    w.loginWindow()->hide();
    out << members << " members: database open " << opened << " ms, schema check " << (checked - opened)
        << " ms, login window shown at " << login << " ms" << Qt::endl;
    return double(login);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::ScriptedPrompts prompts; // no dialog may block a benchmark
    QTextStream out(stdout);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {0, 100000};
    for (int n : sizes)
        measure(n, out);
    return 0;
}
