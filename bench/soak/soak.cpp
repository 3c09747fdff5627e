// Soak probes of the bookings, run by scripts/soak (not part of the test suite). Every probe
// drives all sixteen kinds of booking (rentals, returns, walk-ins, packages, reservations, sales,
// purchases, customer returns, wholesale, top-ups, charges) through the counter logic.
//
//   soak kill DIR [bookings kills]
//       SQLite shop in DIR; the booking process is killed (SIGKILL) at random moments and just
//       before a random SQL statement; the shop is checked after every kill.
//   soak power DIR [bookings cuts]
//       SQLite shop in DIR written through a VFS that keeps only synced writes; after each cut
//       the shop is rebuilt from what was synced and checked. A control run with syncing off
//       must lose confirmed bookings, or the probe could not have failed.
//   soak pgkill [bookings kills]
//       The same kills on the PostgreSQL server named by the PG* variables.
//   soak race [processes bookings]
//       Processes booking at once on the PostgreSQL server, all as one operator (counters
//       sharing one operator's work tables); no conflict may reach the operator.
//
// Prints its figures; exits 1 when a check failed.

#include "Bookings.h"
#include "ShadowVfs.h"
#include "TestDb.h"
#include "core/Db.h"
#include "core/Refusal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <csignal>
#include <random>
#include <sqlite3.h>
#include "Namespaces.h"

namespace {

QTextStream out(stdout);
const QString kOperator = QStringLiteral("soak");
const soak::ShopSize kSize;

QString arg(const QStringList &args, int i, const QString &def)
{
    return i < args.size() ? args[i] : def;
}

PostgresParams server(const QString &schema)
{
    PostgresParams p = testdb::serverFromEnvironment();
    if (!schema.isEmpty())
        p.options = QStringLiteral("options='-c search_path=%1'").arg(schema);
    return p;
}

bool haveServer()
{
    if (qEnvironmentVariableIsEmpty("PGHOST") && qEnvironmentVariableIsEmpty("PGDATABASE")) {
        out << "no PostgreSQL server (run inside pg_virtualenv)" << Qt::endl;
        return false;
    }
    return true;
}

// "sqlite:FILE" or "pg:SCHEMA".
std::unique_ptr<Db> openShop(const QString &where)
{
    if (where.startsWith(QStringLiteral("pg:")))
        return Db::openPostgres(server(where.mid(3)));
    return Db::openSqlite(where.mid(7));
}

// ---- the booking process ---------------------------------------------------------------------

int g_statementsLeft = -1;
long g_statements = 0;

int countStatement(unsigned, void *, void *, void *)
{
    ++g_statements;
    if (g_statementsLeft > 0 && --g_statementsLeft == 0)
        std::raise(SIGKILL); // just before the statement runs
    return 0;
}

// soak book SHOP LOG SEED COUNT DIE_AT MODE: COUNT bookings (0: until killed), dying before
// statement DIE_AT (0: never; SQLite only). MODE: "plain", "power" (synced writes kept apart) or
// "power-nosync" (the same with syncing off). Appends each confirmed booking to LOG.
int book(const QStringList &args)
{
    const QString shop = args.value(0);
    const quint32 seed = args.value(2).toUInt();
    const int count = args.value(3).toInt();
    g_statementsLeft = args.value(4).toInt();
    const QString mode = args.value(5);
    if (mode.startsWith(QStringLiteral("power")))
        soak::installShadowVfs();
    auto db = openShop(shop);
    if (db->isEmbedded()) {
        const QVariant v = db->connection().driver()->handle();
        sqlite3_trace_v2(*static_cast<sqlite3 *const *>(v.constData()), SQLITE_TRACE_STMT, countStatement, nullptr);
        if (mode == QStringLiteral("power-nosync"))
            db->exec(QStringLiteral("pragma synchronous = off"));
    }
    QFile log(args.value(1));
    if (!log.open(QIODevice::Append | QIODevice::Unbuffered))
        return 2;
    soak::BookingMix mix(*db, kOperator, seed, kSize);
    int booked = 0;
    QElapsedTimer timer;
    timer.start();
    while (count == 0 || booked < count) {
        const std::optional<soak::Booked> b = mix.next();
        if (!b)
            continue;
        // The operator saw it booked: what a cut may not take back.
        log.write("booked " + b->kind.toUtf8() + " 1 " + QByteArray::number(b->lines) + '\n');
        ++booked;
    }
    out << "booked " << booked << " statements " << g_statements << " ms " << timer.elapsed() << Qt::endl;
    return 0;
}

struct Run {
    int booked = 0;
    long statements = 0;
    qint64 bookingMs = 0; // the bookings' time, without the start of the process
    qint64 totalMs = 0;
    bool killed = false;
};

// Runs the booking process; kills it after `killAfterMs` (< 0: never) unless it dies first.
Run runBooker(const QString &shop, const QString &log, quint32 seed, int count, int dieAt, const QString &mode,
              int killAfterMs)
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("book"), shop, log, QString::number(seed), QString::number(count), QString::number(dieAt),
             mode});
    p.waitForStarted();
    if (killAfterMs >= 0 && !p.waitForFinished(killAfterMs)) {
        p.kill(); // SIGKILL
        p.waitForFinished(-1);
    } else {
        p.waitForFinished(-1);
    }
    Run r;
    r.killed = p.exitStatus() == QProcess::CrashExit;
    const QStringList words = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    r.booked = words.value(1).toInt();
    r.statements = words.value(3).toLong();
    r.bookingMs = words.value(5).toLongLong();
    r.totalMs = timer.elapsed();
    return r;
}

soak::Tally readLog(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? soak::Tally::read(f.readAll()) : soak::Tally();
}

void printKinds(const soak::Tally &t)
{
    QStringList parts;
    for (const QString &k : soak::kinds())
        parts << QStringLiteral("%1 %2").arg(k).arg(t.bookings.value(k));
    out << "  bookings by kind:            " << parts.join(QStringLiteral(", ")) << Qt::endl;
}

int missingKinds(const soak::Tally &t)
{
    int n = 0;
    for (const QString &k : soak::kinds())
        n += t.bookings.value(k) == 0;
    if (n > 0)
        out << "  kinds never booked:          " << n << Qt::endl;
    return n;
}

// ---- interruptions: kill -9 and power cuts -----------------------------------------------------

struct Campaign {
    QString shop;      // "sqlite:FILE" or "pg:SCHEMA"
    QString log;
    QString mode;      // plain, power, power-nosync
    int target = 1000; // confirmed bookings
    int momentCuts = 20;
    int statementCuts = 20; // SQLite only
    quint32 seed = 20261213;
    bool verbose = true;
};

struct Outcome {
    soak::Findings total;
    soak::Tally confirmed;
    int moment = 0, statement = 0, checks = 0;
};

Outcome interrupt(const Campaign &c)
{
    QRandomGenerator rng(c.seed);
    const bool power = c.mode.startsWith(QStringLiteral("power"));
    const QString dbFile = c.shop.startsWith(QStringLiteral("sqlite:")) ? c.shop.mid(7) : QString();
    Outcome o;
    int interruptions = 0;
    const auto check = [&] {
        if (power)
            soak::restoreDurable(dbFile);
        auto db = openShop(c.shop);
        const soak::Findings f = soak::checkShop(*db, readLog(c.log), interruptions, false);
        ++o.checks;
        o.total.halfBookings += f.halfBookings;
        o.total.lost = std::max(o.total.lost, f.lost);
        o.total.unconfirmed = f.unconfirmed;
        if (c.verbose)
            for (const QString &n : f.notes)
                out << "  check " << o.checks << ": " << n << Qt::endl;
    };

    // Calibration: the start of the process, the time and the statements of one booking.
    const Run calibration = runBooker(c.shop, c.log, rng.generate(), 20, 0, c.mode, -1);
    check();
    const qint64 startMs = calibration.totalMs - calibration.bookingMs;
    const double msPerBooking = double(std::max<qint64>(1, calibration.bookingMs)) / std::max(1, calibration.booked);
    const double statementsPerBooking = double(calibration.statements) / std::max(1, calibration.booked);
    const int perCut = std::max(2, c.target / std::max(1, c.momentCuts + c.statementCuts));

    QList<bool> plan; // true: at a random moment; false: before a random statement
    for (int i = 0; i < c.momentCuts; ++i)
        plan << true;
    for (int i = 0; i < c.statementCuts; ++i)
        plan << false;
    std::shuffle(plan.begin(), plan.end(), std::mt19937(rng.generate()));
    for (const bool atMoment : plan) {
        Run r;
        if (atMoment) {
            const int delay = int(startMs) + rng.bounded(int(2 * perCut * msPerBooking) + 1);
            r = runBooker(c.shop, c.log, rng.generate(), 0, 0, c.mode, delay);
        } else {
            const int dieAt = 1 + rng.bounded(int(2 * perCut * statementsPerBooking) + 1);
            r = runBooker(c.shop, c.log, rng.generate(), 0, dieAt, c.mode, -1);
        }
        if (r.killed) {
            ++interruptions;
            (atMoment ? o.moment : o.statement)++;
        }
        check();
    }
    const int left = c.target - readLog(c.log).total();
    if (left > 0) {
        runBooker(c.shop, c.log, rng.generate(), left, 0, c.mode, -1);
        check();
    }
    o.confirmed = readLog(c.log);
    return o;
}

void report(const QString &title, const Outcome &o, const QString &cutWord)
{
    out << title << Qt::endl;
    out << "  bookings confirmed:          " << o.confirmed.total() << Qt::endl;
    printKinds(o.confirmed);
    out << "  " << cutWord << " at a random moment:  " << o.moment << Qt::endl;
    out << "  " << cutWord << " before a statement:  " << o.statement << Qt::endl;
    out << "  checks of the shop:          " << o.checks << Qt::endl;
    out << "  committed, not yet confirmed when stopped: " << o.total.unconfirmed << Qt::endl;
    out << "  half bookings:               " << o.total.halfBookings << Qt::endl;
    out << "  confirmed bookings lost:     " << o.total.lost << Qt::endl;
}

QString freshSqliteShop(const QString &dir)
{
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString file = QDir(dir).absoluteFilePath(QStringLiteral("database.db"));
    auto db = Db::openSqlite(file);
    soak::prepareShop(*db, kSize);
    return file;
}

int killCampaign(const QStringList &args)
{
    const QString dir = QDir(args.value(0)).absolutePath();
    Campaign c;
    c.shop = QStringLiteral("sqlite:") + freshSqliteShop(dir);
    c.log = dir + QStringLiteral("/confirmed.log");
    c.mode = QStringLiteral("plain");
    c.target = arg(args, 1, QStringLiteral("1000")).toInt();
    c.momentCuts = c.statementCuts = arg(args, 2, QStringLiteral("80")).toInt() / 2;
    const Outcome o = interrupt(c);
    report(QStringLiteral("kill -9 campaign (SQLite)"), o, QStringLiteral("kills"));
    const bool ok = o.total.halfBookings == 0 && o.total.lost == 0 && o.moment + o.statement > 0
                    && missingKinds(o.confirmed) == 0;
    return ok ? 0 : 1;
}

int powerCampaign(const QStringList &args)
{
    const QString dir = QDir(args.value(0)).absolutePath();
    Campaign c;
    c.shop = QStringLiteral("sqlite:") + freshSqliteShop(dir + QStringLiteral("/shop"));
    c.log = dir + QStringLiteral("/shop/confirmed.log");
    c.mode = QStringLiteral("power");
    c.target = arg(args, 1, QStringLiteral("1000")).toInt();
    c.momentCuts = c.statementCuts = arg(args, 2, QStringLiteral("80")).toInt() / 2;
    const Outcome o = interrupt(c);
    report(QStringLiteral("power cuts (SQLite, only synced writes kept)"), o, QStringLiteral("cuts"));

    // The control: the same probe with syncing off must lose what the operator saw booked.
    Campaign control = c;
    control.shop = QStringLiteral("sqlite:") + freshSqliteShop(dir + QStringLiteral("/control"));
    control.log = dir + QStringLiteral("/control/confirmed.log");
    control.mode = QStringLiteral("power-nosync");
    control.target = 200;
    control.momentCuts = control.statementCuts = 5;
    control.verbose = false;
    const Outcome k = interrupt(control);
    out << "  control with synchronous=off: " << k.total.lost << " confirmed bookings lost in "
        << k.moment + k.statement << " cuts (must be more than 0)" << Qt::endl;
    const bool ok = o.total.halfBookings == 0 && o.total.lost == 0 && o.moment + o.statement > 0
                    && missingKinds(o.confirmed) == 0 && k.total.lost > 0;
    return ok ? 0 : 1;
}

QString freshSchema(const QString &name)
{
    const QString schema = QStringLiteral("lanxi_%1_%2").arg(name).arg(QCoreApplication::applicationPid());
    auto admin = Db::openPostgres(server({}));
    admin->exec(QStringLiteral("create schema %1").arg(schema));
    auto db = Db::openPostgres(server(schema));
    soak::prepareShop(*db, kSize);
    return schema;
}

void dropSchema(const QString &schema)
{
    auto admin = Db::openPostgres(server({}));
    admin->exec(QStringLiteral("drop schema %1 cascade").arg(schema));
}

int pgKillCampaign(const QStringList &args)
{
    if (!haveServer())
        return 1;
    const QString schema = freshSchema(QStringLiteral("kill"));
    QTemporaryDir dir;
    Campaign c;
    c.shop = QStringLiteral("pg:") + schema;
    c.log = dir.filePath(QStringLiteral("confirmed.log"));
    c.mode = QStringLiteral("plain");
    c.target = arg(args, 0, QStringLiteral("1000")).toInt();
    c.momentCuts = arg(args, 1, QStringLiteral("40")).toInt();
    c.statementCuts = 0;
    const Outcome o = interrupt(c);
    dropSchema(schema);
    report(QStringLiteral("kill -9 campaign (PostgreSQL)"), o, QStringLiteral("kills"));
    const bool ok = o.total.halfBookings == 0 && o.total.lost == 0 && o.moment > 0 && missingKinds(o.confirmed) == 0;
    return ok ? 0 : 1;
}

// ---- PostgreSQL race -------------------------------------------------------------------------

// soak race-worker SCHEMA SEED BOOKINGS: books as the shared operator; prints its tally and the
// database errors that reached it.
int raceWorker(const QStringList &args)
{
    auto db = Db::openPostgres(server(args.value(0)));
    soak::BookingMix mix(*db, kOperator, args.value(1).toUInt(), kSize);
    const int attempts = args.value(2).toInt();
    soak::Tally tally;
    int conflicts = 0, errors = 0;
    for (int i = 0; i < attempts; ++i) {
        try {
            if (const std::optional<soak::Booked> b = mix.next())
                tally.add(*b);
        } catch (const DbError &e) {
            ++(e.isConflict() ? conflicts : errors);
            QTextStream(stderr) << "race-worker: " << e.message() << Qt::endl;
        }
    }
    tally.workAdded = mix.workAdded();
    QFile stdoutFile;
    (void)stdoutFile.open(stdout, QIODevice::WriteOnly);
    tally.write(stdoutFile);
    stdoutFile.write("errors " + QByteArray::number(conflicts) + ' ' + QByteArray::number(errors) + '\n');
    return 0;
}

int race(const QStringList &args)
{
    if (!haveServer())
        return 1;
    const int processes = arg(args, 0, QStringLiteral("4")).toInt();
    const int bookings = arg(args, 1, QStringLiteral("8000")).toInt();
    const QString schema = freshSchema(QStringLiteral("race"));

    QElapsedTimer t;
    t.start();
    QList<QProcess *> workers;
    for (int i = 0; i < processes; ++i) {
        auto *p = new QProcess;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("race-worker"), schema,
                                                           QString::number(1000 + i), QString::number(bookings / processes)});
        workers << p;
    }
    soak::Tally tally;
    int conflicts = 0, errors = 0, failedWorkers = 0;
    for (QProcess *p : workers) {
        p->waitForFinished(-1);
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            ++failedWorkers;
        const QByteArray text = p->readAllStandardOutput();
        tally.add(soak::Tally::read(text));
        for (const QByteArray &line : text.split('\n'))
            if (line.startsWith("errors ")) {
                conflicts += line.split(' ').value(1).toInt();
                errors += line.split(' ').value(2).toInt();
            }
        delete p;
    }
    const qint64 seconds = t.elapsed() / 1000;
    soak::Findings f;
    {
        auto db = Db::openPostgres(server(schema));
        f = soak::checkShop(*db, tally, 0, true);
    }
    dropSchema(schema);

    out << "PostgreSQL race: " << processes << " counters of one operator, " << bookings << " booking attempts ("
        << seconds << " s)" << Qt::endl;
    out << "  bookings made:               " << tally.total() << Qt::endl;
    printKinds(tally);
    out << "  conflicts shown to the operator: " << conflicts << Qt::endl;
    out << "  other database errors:       " << errors << Qt::endl;
    out << "  broken invariants:           " << f.halfBookings << Qt::endl;
    out << "  confirmed bookings lost:     " << f.lost << Qt::endl;
    for (const QString &n : f.notes)
        out << "    " << n << Qt::endl;
    if (failedWorkers > 0)
        out << "  workers that failed:         " << failedWorkers << Qt::endl;
    const bool ok = failedWorkers == 0 && conflicts == 0 && errors == 0 && f.halfBookings == 0 && f.lost == 0
                    && f.unconfirmed == 0 && missingKinds(tally) == 0;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    try {
        if (command == QStringLiteral("kill"))
            return killCampaign(args);
        if (command == QStringLiteral("power"))
            return powerCampaign(args);
        if (command == QStringLiteral("pgkill"))
            return pgKillCampaign(args);
        if (command == QStringLiteral("book"))
            return book(args);
        if (command == QStringLiteral("race"))
            return race(args);
        if (command == QStringLiteral("race-worker"))
            return raceWorker(args);
    } catch (const DbError &e) {
        QTextStream(stderr) << command << ": " << e.message() << Qt::endl;
        return 1;
    } catch (const ::Refusal &e) {
        QTextStream(stderr) << command << ": " << e.message() << Qt::endl;
        return 1;
    }
    QTextStream(stderr) << "usage: soak kill DIR [bookings kills] | soak power DIR [bookings cuts] | "
                           "soak pgkill [bookings kills] | soak race [processes bookings]"
                        << Qt::endl;
    return 2;
}
