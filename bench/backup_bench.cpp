// The backup of the generated shop as "备份数据库" runs it: a job on a thread of its own behind
// the progress dialog, over a shown window that repaints on a timer, against the bare copy
// (SQLite: one backup of the file in one step; PostgreSQL: pg_dump -Fc run directly). A second
// line says what the operator sees meanwhile: the progress updates that reached the window's
// thread, the window's repaints, and the longest time the window's event loop was held (the
// longest gap between the ticks of a 10 ms timer on that thread).
// A backup that fails, or during which no progress reaches the window, fails the benchmark.
// Usage: bench_backup [--postgres] [runs]   (the shop from the cache folder; --postgres loads it
// into the server the PG* variables name). Run with QT_QPA_PLATFORM=offscreen.

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/BackgroundJob.h"
#include "core/Db.h"
#include "maintenance/BackupJobs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPaintEvent>
#include <QProcess>
#include <QProgressDialog>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <sqlite3.h>
#include "Namespaces.h"

namespace {

// A stand-in for the main window: shown, repainted by its own timer every 10 ms, counting its
// paints and the longest gap between the timer's ticks.
class Window : public QWidget {
public:
    Window()
    {
        resize(1024, 700);
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const double now = double(m_clock.nsecsElapsed()) / 1e6;
            note(now);
            if (const auto *d = findChild<QProgressDialog *>(QStringLiteral("JobProgress")); d && d->isVisible())
                dialogSeen = true;
            update();
        });
    }
    // Starts counting afresh.
    void watch()
    {
        paints = 0;
        longestGap = 0;
        longestAt = 0;
        dialogSeen = false;
        m_clock.start();
        m_lastTick = 0;
        m_timer.start();
    }
    void stop()
    {
        // The wait from the last tick to the end counts as well.
        note(double(m_clock.nsecsElapsed()) / 1e6);
        elapsed = m_lastTick;
        m_timer.stop();
    }

    int paints = 0;
    double longestGap = 0;
    double longestAt = 0; // when that wait began, from watch()
    double elapsed = 0;   // from watch() to stop()
    bool dialogSeen = false;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }

private:
    void note(double now)
    {
        if (now - m_lastTick > longestGap) {
            longestGap = now - m_lastTick;
            longestAt = m_lastTick;
        }
        m_lastTick = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_lastTick = 0;
};

// One copy of the SQLite file at `source` into `target` in a single backup step.
void bareSqliteCopy(const QString &source, const QString &target)
{
    sqlite3 *from = nullptr, *to = nullptr;
    const auto close = [&] {
        sqlite3_close(from);
        sqlite3_close(to);
    };
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_open_v2(QFile::encodeName(target).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
               != SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(to ? to : from));
        close();
        throw DbError(error);
    }
    sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main");
    const int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(to);
    if (b)
        sqlite3_backup_finish(b);
    close();
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errstr(rc)));
}

// pg_dump -Fc of `database` into `target`, the server from the PG* variables.
void barePgDump(const QString &database, const QString &target)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("pg_dump"), {QStringLiteral("-Fc"), QStringLiteral("--no-password"), QStringLiteral("--file"), target,
                                        QStringLiteral("--dbname"), database});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw DbError(QStringLiteral("pg_dump failed: %1").arg(p.errorString()));
}

qint64 sizeOf(const QString &path)
{
    return QFileInfo(path).size();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    int runs = 3;
    for (const QString &a : QCoreApplication::arguments().mid(1))
        if (a.toInt() > 0)
            runs = a.toInt();
    ShopGenerator::PlacedShop placed(QDate(2026, 12, 13), out);
    if (!placed.db)
        return 1;
    const QString &engine = placed.engine;
    Db &db = *placed.db;
    const DbSource source = DbSource::of(db);
    const QString target = placed.home.filePath(QStringLiteral("copy") + (placed.postgres ? QStringLiteral(".dump") : QStringLiteral(".db")));

    Window window;
    window.show();
    QCoreApplication::processEvents();

    // Every progress update that reaches the window's thread.
    int steps = 0;
    BackgroundJob::setStartHook([&](BackgroundJob &job) {
        QObject::connect(&job, &BackgroundJob::progressed, &window, [&steps](int, const QString &) { ++steps; });
    });

    struct Seen {
        int steps = 0;
        int paints = 0;
        double longestGap = 0;
        double longestAt = 0;
        double elapsed = 0;
        bool dialog = false;
    };
    QList<Seen> seen;
    bool failed = false;
    const auto fail = [&](const QString &why) {
        if (!failed)
            out << "backup (" << engine << ") failed: " << why << Qt::endl;
        failed = true;
    };

    // Each side times its copy alone: removing the last copy (a large file) is not counted.
    const auto appRun = [&](bool counted) {
        QFile::remove(target);
        steps = 0;
        window.watch();
        bool made = false;
        QElapsedTimer t;
        t.start();
        try {
            made = BackupJobs::backup(&window, db, target, QStringLiteral("备份数据库"));
        } catch (const DbError &e) {
            window.stop();
            fail(e.message());
            return 0.0;
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        window.stop();
        if (!made)
            fail(QStringLiteral("cancelled"));
        else if (sizeOf(target) <= 0)
            fail(QStringLiteral("no copy in %1").arg(target));
        else if (steps == 0)
            fail(QStringLiteral("no progress reached the window (%1 repaints, longest wait %2 ms)")
                     .arg(window.paints)
                     .arg(window.longestGap, 0, 'f', 0));
        if (counted)
            seen << Seen{steps, window.paints, window.longestGap, window.longestAt, window.elapsed, window.dialogSeen};
        return ms;
    };
    const auto bareRun = [&] {
        QFile::remove(target);
        QElapsedTimer t;
        t.start();
        try {
            if (placed.postgres)
                barePgDump(placed.serverDatabase, target);
            else
                bareSqliteCopy(source.sqlitePath, target);
        } catch (const DbError &e) {
            fail(QStringLiteral("bare copy: ") + e.message());
        }
        return double(t.nsecsElapsed()) / 1e6;
    };
    bench::Times appTimes, bareTimes;
    constexpr int warmup = 1;
    // As bench::alternate: which side goes first swaps every time; the warm-up is not counted.
    for (int i = 0; i < warmup + runs && !failed; ++i) {
        const bool counted = i >= warmup;
        double a = 0, b = 0;
        if (i % 2 == 0) {
            a = appRun(counted);
            b = bareRun();
        } else {
            b = bareRun();
            a = appRun(counted);
        }
        if (counted) {
            appTimes.ms << a;
            bareTimes.ms << b;
        }
    }
    QFile::remove(target);
    BackgroundJob::setStartHook({});
    if (failed)
        return 1;

    bench::report(out, QStringLiteral("backup of the generated shop"), engine, appTimes, bareTimes);
    // Per backup: the median of the steps and repaints; the longest wait of all the runs.
    bench::Times stepCounts, paintCounts;
    Seen longest;
    int dialogs = 0;
    for (const Seen &s : seen) {
        stepCounts.ms << s.steps;
        paintCounts.ms << s.paints;
        if (s.longestGap > longest.longestGap)
            longest = s;
        dialogs += s.dialog ? 1 : 0;
    }
    out << QString::asprintf("backup of the generated shop (%s): %d progress steps, %d repaints, longest wait of the window "
                             "%.0f ms (medians of %d backups, the longest wait of all, from %.0f ms of %.0f; "
                             "progress dialog shown in %d)",
                             qPrintable(engine), int(stepCounts.median()), int(paintCounts.median()), longest.longestGap,
                             int(seen.size()), longest.longestAt, longest.elapsed, dialogs)
        << Qt::endl;
    return 0;
}
