// Soak probes of the bookings, run by scripts/soak (not part of the test suite).
//
//   soak kill DIR [bookings moment-kills statement-kills]
//       Books member rentals and top-ups on a SQLite shop in DIR through the counter logic,
//       killing the booking process (SIGKILL) at random moments and just before a random SQL
//       statement. After every kill the shop is checked: no half booking, every confirmed
//       booking present, the file intact, WAL with synchronous=full.
//   soak race [processes rentals copies members]
//       Processes racing rentals, returns and top-ups on the PostgreSQL server named by the PG*
//       variables; then no copy lent twice, no lost rental count, no lost balance update.
//
// Prints its figures; exits 1 when a check failed.

#include "ShopGenerator.h"
#include "TestDb.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/OperatorSession.h"
#include "core/Refusal.h"
#include "core/Schema.h"
#include "members/MemberAccounts.h"
#include "rental/MemberRental.h"
#include "rental/MemberReturn.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <random>
#include <csignal>
#include <sqlite3.h>

namespace {

QTextStream out(stdout);
const QString kOperator = QStringLiteral("soak");
const Money kOpeningBalance = Money::fromYuan(1000);

QString arg(const QStringList &args, int i, const QString &def)
{
    return i < args.size() ? args[i] : def;
}

Money fromVar(const QVariant &v)
{
    return Money::fromVariant(v);
}

// A shop for the probes: rental terms, copies all "待租" never lent, members with the opening
// balance.
void prepareShop(Db &db, int copies, int members)
{
    Schema::create(db);
    ShopGenerator::Sizes sizes;
    sizes.goodsTypes = 12;
    sizes.memberTypes = 2;
    ShopGenerator::fillTypes(db, sizes);
    ShopGenerator::fillRentalCopies(db, copies, 7);
    ShopGenerator::fillMembers(db, members, sizes.memberTypes, 7);
    db.exec(QStringLiteral(R"(update "租赁商品" set "租出次数" = 0)"));
    db.exec(QStringLiteral(R"(update "会员管理" set "卡内金额" = ?, "欠帐金额" = 0)"), {kOpeningBalance.toVariant()});
}

// An amount with cents, the kind that drifts in binary floating point.
Money randomAmount(QRandomGenerator &rng)
{
    return Money::fromUnits(qint64(rng.bounded(1, 50000)) * 100 + (rng.bounded(4) == 0 ? 1 : 0));
}

// ---- kill campaign: the booking process ------------------------------------------------------

int g_statementsLeft = -1;
long g_statements = 0;

int countStatement(unsigned, void *, void *, void *)
{
    ++g_statements;
    if (g_statementsLeft > 0 && --g_statementsLeft == 0)
        std::raise(SIGKILL); // just before the statement runs
    return 0;
}

sqlite3 *handleOf(Db &db)
{
    const QVariant v = db.connection().driver()->handle();
    return *static_cast<sqlite3 *const *>(v.constData());
}

// soak book DIR SEED COUNT DIE_AT: COUNT bookings (0: until killed), dying before statement
// DIE_AT (0: never). Appends "R" or "T" to DIR/confirmed.log after each confirmed booking.
int book(const QStringList &args)
{
    const QString dir = args.value(0);
    QRandomGenerator rng(args.value(1).toUInt());
    const int count = args.value(2).toInt();
    g_statementsLeft = args.value(3).toInt();

    auto db = Db::openSqlite(dir + QStringLiteral("/database.db"));
    sqlite3_trace_v2(handleOf(*db), SQLITE_TRACE_STMT, countStatement, nullptr);
    QFile log(dir + QStringLiteral("/confirmed.log"));
    if (!log.open(QIODevice::Append | QIODevice::Unbuffered))
        return 2;
    OperatorSession session;
    session.operatorName = kOperator;
    counter::MemberRental rental(*db, false);
    members::MemberAccounts accounts(*db, session);
    const int memberCount = db->scalar(QStringLiteral(R"(select count(*) from "会员管理")")).toInt();

    int booked = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; count == 0 || i < count; ++i) {
        const members::Member member = rental.findMember(ShopGenerator::memberCard(rng.bounded(memberCount)));
        if (rng.bounded(10) < 7) {
            counter::RentalBasket basket;
            const int lines = 1 + rng.bounded(3);
            for (const QVariantMap &r : db->rows(QStringLiteral(R"(select "id" from "租赁商品" where "状态" = '待租'
                                                                     order by random() limit ?)"),
                                                 {lines}))
                basket.insert(rental.lineFor(r.value(QStringLiteral("id")).toInt(), member.type, counter::AddWay::ByNumber,
                                             counter::DepositChoice::Price, {}, basket, Clock::today()));
            if (basket.isEmpty())
                break; // every copy is out
            rental.book(member, basket, kOperator);
            log.write("R\n");
        } else {
            accounts.topUp(member, {randomAmount(rng), rng.bounded(3) == 0 ? randomAmount(rng) : Money(), 0});
            log.write("T\n");
        }
        ++booked;
    }
    out << "booked " << booked << " statements " << g_statements << " ms " << timer.elapsed() << Qt::endl;
    return 0;
}

// ---- kill campaign: the checks -----------------------------------------------------------------

struct Confirmed {
    int rentals = 0;
    int topUps = 0;
};

Confirmed readConfirmed(const QString &dir)
{
    Confirmed c;
    QFile f(dir + QStringLiteral("/confirmed.log"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n')) {
            c.rentals += line == "R";
            c.topUps += line == "T";
        }
    return c;
}

struct Findings {
    int halfBookings = 0;   // rows of a booking without the rest of it
    int lost = 0;           // confirmed bookings missing
    int unconfirmed = 0;    // committed, the process killed before it could confirm
    QStringList notes;
};

int countOf(Db &db, const char *sql)
{
    return db.scalar(QString::fromUtf8(sql)).toInt();
}

// Every invariant of a shop that only ever took rentals and top-ups.
Findings checkShop(const QString &dir, int kills)
{
    Findings f;
    auto db = Db::openSqlite(dir + QStringLiteral("/database.db"));
    const auto expect = [&](bool ok, int *counter, const QString &what) {
        if (!ok) {
            ++*counter;
            f.notes << what;
        }
    };
    expect(db->scalar(QStringLiteral("pragma integrity_check")).toString() == QStringLiteral("ok"), &f.halfBookings,
           QStringLiteral("integrity_check failed"));
    expect(db->scalar(QStringLiteral("pragma journal_mode")).toString() == QStringLiteral("wal")
               && db->scalar(QStringLiteral("pragma synchronous")).toInt() == 2,
           &f.halfBookings, QStringLiteral("not WAL with synchronous=full"));

    // Rentals: each loan row has its copy out, each copy out has one loan, the rental counts
    // match, every booking has its deposit row and its log row, and the deposits add up.
    const int loans = countOf(*db, R"(select count(*) from "会员租赁")");
    const int copiesOut = countOf(*db, R"(select count(*) from "租赁商品" where "状态" = '租出')");
    const int lent = countOf(*db, R"(select coalesce(sum("租出次数"), 0) from "租赁商品")");
    const int distinctLoans = countOf(*db, R"(select count(distinct "mainid") from "会员租赁")");
    const int loansOut = countOf(*db, R"(select count(*) from "会员租赁" l join "租赁商品" c on c."id" = l."mainid"
                                       where c."状态" = '租出')");
    expect(loans == copiesOut && copiesOut == lent && distinctLoans == loans && loansOut == loans, &f.halfBookings,
           QStringLiteral("loans %1, copies out %2, rental counts %3, distinct copies %4, loans on copies out %5")
               .arg(loans).arg(copiesOut).arg(lent).arg(distinctLoans).arg(loansOut));
    const int rentals = countOf(*db, R"(select count(*) from "零租押金")");
    expect(rentals == countOf(*db, R"(select count(*) from "考勤日志" where "操作内容" = '会员租赁')"), &f.halfBookings,
           QStringLiteral("rental bookings and their log rows differ"));
    expect(fromVar(db->scalar(QStringLiteral(R"(select sum("押金总额") from "零租押金")")))
               == fromVar(db->scalar(QStringLiteral(R"(select sum("押金") from "会员租赁")"))),
           &f.halfBookings, QStringLiteral("deposit totals differ from the loans' deposits"));

    // Top-ups: each has its log row, and every balance is the opening balance plus its top-ups.
    const int topUps = countOf(*db, R"(select count(*) from "会员充值")");
    expect(topUps == countOf(*db, R"(select count(*) from "考勤日志" where "操作内容" = '会员充值')"), &f.halfBookings,
           QStringLiteral("top-ups and their log rows differ"));
    int wrongBalances = 0;
    for (const QVariantMap &r : db->rows(QStringLiteral(R"(select m."卡内金额" as balance,
                                                           (select sum(t."充值金额" + t."奖励金额") from "会员充值" t
                                                            where t."会员卡号" = m."会员卡号") as added
                                                           from "会员管理" m)")))
        wrongBalances += fromVar(r.value(QStringLiteral("balance")))
                         != kOpeningBalance + fromVar(r.value(QStringLiteral("added")));
    expect(wrongBalances == 0, &f.halfBookings, QStringLiteral("%1 balances differ from their top-ups").arg(wrongBalances));

    const Confirmed c = readConfirmed(dir);
    f.lost = std::max(0, c.rentals - rentals) + std::max(0, c.topUps - topUps);
    f.unconfirmed = (rentals - c.rentals) + (topUps - c.topUps);
    if (f.lost > 0)
        f.notes << QStringLiteral("%1 confirmed bookings missing").arg(f.lost);
    expect(f.unconfirmed <= kills, &f.halfBookings,
           QStringLiteral("%1 bookings nobody confirmed after %2 kills").arg(f.unconfirmed).arg(kills));
    return f;
}

// ---- kill campaign: the driver -----------------------------------------------------------------

struct Run {
    int booked = 0;
    long statements = 0;
    qint64 bookingMs = 0; // the bookings' time, without the start of the process
    qint64 totalMs = 0;
    bool killed = false;
};

// Runs the booking process; kills it after `killAfterMs` (< 0: never) unless it dies first.
Run runBooker(const QString &dir, quint32 seed, int count, int dieAt, int killAfterMs)
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("book"), dir, QString::number(seed), QString::number(count), QString::number(dieAt)});
    p.waitForStarted();
    Run r;
    if (killAfterMs >= 0) {
        if (!p.waitForFinished(killAfterMs)) {
            p.kill(); // SIGKILL
            p.waitForFinished(-1);
        }
    } else {
        p.waitForFinished(-1);
    }
    r.killed = p.exitStatus() == QProcess::CrashExit;
    const QStringList words = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    r.booked = words.value(1).toInt();
    r.statements = words.value(3).toLong();
    r.bookingMs = words.value(5).toLongLong();
    r.totalMs = timer.elapsed();
    return r;
}

int killCampaign(const QStringList &args)
{
    const QString dir = QDir(args.value(0)).absolutePath();
    const int target = arg(args, 1, QStringLiteral("1000")).toInt();
    const int momentKills = arg(args, 2, QStringLiteral("40")).toInt();
    const int statementKills = arg(args, 3, QStringLiteral("40")).toInt();
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    {
        auto db = Db::openSqlite(dir + QStringLiteral("/database.db"));
        prepareShop(*db, target * 3, 200);
    }
    QRandomGenerator rng(20261213);

    // Calibration: the start of the process, the time and the statements of one booking.
    const Run calibration = runBooker(dir, rng.generate(), 20, 0, -1);
    const qint64 startMs = calibration.totalMs - calibration.bookingMs;
    const double msPerBooking = double(std::max<qint64>(1, calibration.bookingMs)) / std::max(1, calibration.booked);
    const double statementsPerBooking = double(calibration.statements) / std::max(1, calibration.booked);
    const int perKill = std::max(2, target / std::max(1, momentKills + statementKills));

    QList<bool> plan; // true: kill at a random moment; false: before a random statement
    for (int i = 0; i < momentKills; ++i)
        plan << true;
    for (int i = 0; i < statementKills; ++i)
        plan << false;
    std::shuffle(plan.begin(), plan.end(), std::mt19937(rng.generate()));

    Findings total;
    int kills = 0, momentDone = 0, statementDone = 0, checks = 0;
    const auto check = [&] {
        const Findings f = checkShop(dir, kills);
        ++checks;
        total.halfBookings += f.halfBookings;
        total.lost += f.lost;
        total.unconfirmed = f.unconfirmed;
        for (const QString &n : f.notes)
            out << "  check " << checks << ": " << n << Qt::endl;
    };
    check();
    for (const bool atMoment : plan) {
        Run r;
        if (atMoment) {
            const int delay = int(startMs) + rng.bounded(int(2 * perKill * msPerBooking) + 1);
            r = runBooker(dir, rng.generate(), 0, 0, delay);
        } else {
            const int dieAt = 1 + rng.bounded(int(2 * perKill * statementsPerBooking));
            r = runBooker(dir, rng.generate(), 0, dieAt, -1);
        }
        if (r.killed) {
            ++kills;
            (atMoment ? momentDone : statementDone)++;
        }
        check();
    }
    const Confirmed before = readConfirmed(dir);
    const int left = target - (before.rentals + before.topUps);
    if (left > 0)
        runBooker(dir, rng.generate(), left, 0, -1);
    check();
    const Confirmed c = readConfirmed(dir);

    out << "kill -9 campaign (SQLite, WAL, synchronous=full)" << Qt::endl;
    out << "  bookings confirmed:          " << c.rentals + c.topUps << " (" << c.rentals << " rentals, " << c.topUps
        << " top-ups)" << Qt::endl;
    out << "  kills at a random moment:    " << momentDone << Qt::endl;
    out << "  kills before a statement:    " << statementDone << Qt::endl;
    out << "  checks of the shop:          " << checks << Qt::endl;
    out << "  committed, not yet confirmed when killed: " << total.unconfirmed << Qt::endl;
    out << "  half bookings:               " << total.halfBookings << Qt::endl;
    out << "  confirmed bookings lost:     " << total.lost << Qt::endl;
    out.flush();
    return total.halfBookings == 0 && total.lost == 0 && kills > 0 ? 0 : 1;
}

// ---- PostgreSQL race ---------------------------------------------------------------------------

PostgresParams server(const QString &schema)
{
    PostgresParams p = testdb::serverFromEnvironment();
    if (!schema.isEmpty())
        p.options = QStringLiteral("options='-c search_path=%1'").arg(schema);
    return p;
}

// soak race-worker SCHEMA SEED RENTALS COPIES MEMBERS: prints what it booked.
int raceWorker(const QStringList &args)
{
    auto db = Db::openPostgres(server(args.value(0)));
    QRandomGenerator rng(args.value(1).toUInt());
    const int attempts = args.value(2).toInt();
    const int copies = args.value(3).toInt();
    const int memberCount = args.value(4).toInt();
    OperatorSession session;
    session.operatorName = kOperator;
    counter::MemberRental rental(*db, false);
    counter::MemberReturn giveBack(*db, false);
    members::MemberAccounts accounts(*db, session);

    QMap<int, int> rentedPerCopy;
    QMap<QString, Money> balanceChange;
    int rented = 0, refused = 0, lostRace = 0, returned = 0, topUps = 0, dbRefused = 0;
    for (int i = 0; i < attempts; ++i) {
        const QString card = ShopGenerator::memberCard(rng.bounded(memberCount));
        bool looked = false;
        try {
            const members::Member member = rental.findMember(card);
            const int copy = 1 + rng.bounded(copies);
            counter::RentalBasket basket;
            basket.insert(rental.lineFor(copy, member.type, counter::AddWay::ByNumber, counter::DepositChoice::Price, {},
                                         basket, Clock::today()));
            looked = true;
            rental.book(member, basket, kOperator);
            ++rented;
            ++rentedPerCopy[copy];
        } catch (const ::Refusal &) {
            ++(looked ? lostRace : refused);
        } catch (const DbError &) {
            ++dbRefused;
        }
        if (rng.bounded(2) == 0) {
            const QString who = ShopGenerator::memberCard(rng.bounded(memberCount));
            try {
                const members::Member member = giveBack.findMember(who);
                const counter::ReturnBasket basket = giveBack.loansOf(member, Clock::today());
                giveBack.book(member, basket, {counter::PayChoice::Card, std::nullopt, 0}, kOperator);
                returned += basket.tickedCount();
                balanceChange[who] -= basket.chargeTotal();
            } catch (const ::Refusal &) {
            } catch (const DbError &) {
                ++dbRefused;
            }
        }
        if (rng.bounded(4) == 0) {
            const QString who = ShopGenerator::memberCard(rng.bounded(memberCount));
            try {
                const members::TopUp t{randomAmount(rng), randomAmount(rng), 0};
                accounts.topUp(rental.findMember(who), t);
                ++topUps;
                balanceChange[who] += t.amount + t.bonus;
            } catch (const ::Refusal &) {
            } catch (const DbError &) {
                ++dbRefused;
            }
        }
    }
    for (auto it = rentedPerCopy.cbegin(); it != rentedPerCopy.cend(); ++it)
        out << "copy " << it.key() << ' ' << it.value() << Qt::endl;
    for (auto it = balanceChange.cbegin(); it != balanceChange.cend(); ++it)
        out << "balance " << it.key() << ' ' << it.value().units() << Qt::endl;
    out << "summary " << rented << ' ' << refused << ' ' << returned << ' ' << topUps << ' ' << dbRefused << ' '
        << lostRace << Qt::endl;
    return 0;
}

int race(const QStringList &args)
{
    const int processes = arg(args, 0, QStringLiteral("4")).toInt();
    const int rentals = arg(args, 1, QStringLiteral("10000")).toInt();
    const int copies = arg(args, 2, QStringLiteral("50")).toInt();
    const int memberCount = arg(args, 3, QStringLiteral("20")).toInt();
    if (qEnvironmentVariableIsEmpty("PGHOST") && qEnvironmentVariableIsEmpty("PGDATABASE")) {
        out << "race: no PostgreSQL server (run inside pg_virtualenv)" << Qt::endl;
        return 1;
    }
    const QString schema = QStringLiteral("lanxi_soak_%1").arg(QCoreApplication::applicationPid());
    {
        auto admin = Db::openPostgres(server({}));
        admin->exec(QStringLiteral("create schema %1").arg(schema));
    }
    auto db = Db::openPostgres(server(schema));
    prepareShop(*db, copies, memberCount);

    QElapsedTimer t;
    t.start();
    QList<QProcess *> workers;
    for (int i = 0; i < processes; ++i) {
        auto *p = new QProcess;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("race-worker"), schema, QString::number(1000 + i),
                  QString::number(rentals / processes), QString::number(copies), QString::number(memberCount)});
        workers << p;
    }
    QMap<int, int> rentedPerCopy;
    QMap<QString, qint64> balanceChange;
    int rented = 0, refused = 0, lostRace = 0, returned = 0, topUps = 0, dbRefused = 0, failedWorkers = 0;
    for (QProcess *p : workers) {
        p->waitForFinished(-1);
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            ++failedWorkers;
        for (const QString &line : QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QStringList w = line.split(QLatin1Char(' '));
            if (w.value(0) == QStringLiteral("copy"))
                rentedPerCopy[w.value(1).toInt()] += w.value(2).toInt();
            else if (w.value(0) == QStringLiteral("balance"))
                balanceChange[w.value(1)] += w.value(2).toLongLong();
            else if (w.value(0) == QStringLiteral("summary")) {
                rented += w.value(1).toInt();
                refused += w.value(2).toInt();
                returned += w.value(3).toInt();
                topUps += w.value(4).toInt();
                dbRefused += w.value(5).toInt();
                lostRace += w.value(6).toInt();
            }
        }
        delete p;
    }
    const qint64 seconds = t.elapsed() / 1000;

    const int doubleLoans = db->scalar(QStringLiteral(R"(select count(*) from (select "mainid" from "会员租赁"
                                                             group by "mainid" having count(*) > 1) t)"))
                                .toInt();
    const int outWithoutLoan = db->scalar(QStringLiteral(R"(select count(*) from "租赁商品" c where c."状态" = '租出'
                                                                and not exists (select 1 from "会员租赁" l where l."mainid" = c."id"))"))
                                   .toInt();
    const int loanOnFreeCopy = db->scalar(QStringLiteral(R"(select count(*) from "会员租赁" l join "租赁商品" c
                                                                on c."id" = l."mainid" where c."状态" <> '租出')"))
                                   .toInt();
    int lostCounts = 0;
    for (const QVariantMap &r : db->rows(QStringLiteral(R"(select "id", "租出次数" from "租赁商品")")))
        if (r.value(QStringLiteral("租出次数")).toInt() != rentedPerCopy.value(r.value(QStringLiteral("id")).toInt()))
            ++lostCounts;
    int lostBalances = 0;
    for (const QVariantMap &r : db->rows(QStringLiteral(R"(select "会员卡号", "卡内金额" from "会员管理")"))) {
        const QString card = r.value(QStringLiteral("会员卡号")).toString();
        if (fromVar(r.value(QStringLiteral("卡内金额"))) != kOpeningBalance + Money::fromUnits(balanceChange.value(card)))
            ++lostBalances;
    }
    const int returnRows = db->scalar(QStringLiteral(R"(select count(*) from "会员归还")")).toInt();
    db.reset();
    {
        auto admin = Db::openPostgres(server({}));
        admin->exec(QStringLiteral("drop schema %1 cascade").arg(schema));
    }

    out << "PostgreSQL race: " << processes << " processes, " << rentals << " rental attempts on " << copies
        << " copies, " << memberCount << " members (" << seconds << " s)" << Qt::endl;
    out << "  rentals booked:              " << rented << Qt::endl;
    out << "  refused, copy out at lookup: " << refused << Qt::endl;
    out << "  refused, copy taken between lookup and booking: " << lostRace << Qt::endl;
    out << "  copies returned:             " << returned << " (return rows " << returnRows << ")" << Qt::endl;
    out << "  top-ups booked:              " << topUps << Qt::endl;
    out << "  refused by the database:     " << dbRefused << " (rolled back whole)" << Qt::endl;
    out << "  double loans:                " << doubleLoans << Qt::endl;
    out << "  copy and loan out of step:   " << outWithoutLoan + loanOnFreeCopy << Qt::endl;
    out << "  lost rental counts:          " << lostCounts << Qt::endl;
    out << "  lost balance updates:        " << lostBalances << Qt::endl;
    const bool ok = failedWorkers == 0 && doubleLoans == 0 && outWithoutLoan + loanOnFreeCopy == 0 && lostCounts == 0
                    && lostBalances == 0 && returnRows == returned && rented > 0;
    if (failedWorkers > 0)
        out << "  workers that failed:         " << failedWorkers << Qt::endl;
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
    QTextStream(stderr) << "usage: soak kill DIR [bookings moment-kills statement-kills] | "
                           "soak race [processes rentals copies members]"
                        << Qt::endl;
    return 2;
}
