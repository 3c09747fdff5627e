// Start-up to the login window: the real program, timed from its process start until it
// reports the login window painted, alternating with a bare Qt dialog that lists the operators
// from the same shop file.
// Usage: bench_startup <lanxi binary> <bench_bare_login binary>   (sizes from LANXI_BENCH_*).

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/ShopFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include "Namespaces.h"

namespace {

// Starts the program and waits for its "login painted" line.
void runToLogin(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, arguments);
    while (p.waitForReadyRead(30000))
        if (p.readAll().contains("login painted"))
            break;
    p.waitForFinished(30000);
    if (p.exitCode() != 0)
        qFatal("%s did not reach its login window", qPrintable(program));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 3) {
        out << "usage: bench_startup <lanxi> <bench_bare_login>" << Qt::endl;
        return 2;
    }
    QTemporaryDir home;
    ShopGenerator::placeShop(home.path(), QDate(2026, 12, 13));
    const ShopFolder folder(home.path());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANXI_QUIT_AT_LOGIN"), QStringLiteral("1"));
    env.insert(QStringLiteral("LANXI_HOME"), folder.root());
    const QString lanxi = QString::fromLocal8Bit(argv[1]);
    const QString bare = QString::fromLocal8Bit(argv[2]);
    bench::Times a, b;
    bench::alternate(
        2, 15, [&](int) { runToLogin(lanxi, {QStringLiteral("--home"), folder.root()}, env); },
        [&](int) { runToLogin(bare, {folder.databaseFile()}, env); }, a, b);
    bench::report(out, QStringLiteral("start-up to the login window"), QStringLiteral("SQLite"), a, b);
    return 0;
}
