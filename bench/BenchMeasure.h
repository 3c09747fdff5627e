#pragma once
// Timing for benchmarks: the app and the bare side alternate in one process after a warm-up,
// and each is reported by its median and 95th percentile.

#include "core/Db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <functional>
#include "Namespaces.h"

namespace bench {

struct Times {
    QList<double> ms;
    double percentile(double p) const
    {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        if (s.isEmpty())
            return 0;
        const int i = std::clamp(int(std::ceil(p * double(s.size()))) - 1, 0, int(s.size()) - 1);
        return s[i];
    }
    double median() const { return percentile(0.5); }
    double p95() const { return percentile(0.95); }
};

inline double timed(const std::function<void()> &op)
{
    QElapsedTimer t;
    t.start();
    op();
    return double(t.nsecsElapsed()) / 1e6;
}

// Runs app(i) and bare(i) for i in 0..warmup+runs-1, swapping which goes first each time;
// the first `warmup` pairs are not counted.
inline void alternate(int warmup, int runs, const std::function<void(int)> &app, const std::function<void(int)> &bare,
                      Times &appTimes, Times &bareTimes)
{
    for (int i = 0; i < warmup + runs; ++i) {
        double a = 0, b = 0;
        if (i % 2 == 0) {
            a = timed([&] { app(i); });
            b = timed([&] { bare(i); });
        } else {
            b = timed([&] { bare(i); });
            a = timed([&] { app(i); });
        }
        if (i >= warmup) {
            appTimes.ms << a;
            bareTimes.ms << b;
        }
    }
}

// The fastest of `ways` ways of doing the same work, for the bare side: way w runs once untimed,
// then `trials` times (op(w, trial)); the lowest total wins.
inline int fastest(int ways, int trials, const std::function<void(int, int)> &op)
{
    int best = 0;
    double bestMs = -1;
    for (int w = 0; w < ways; ++w) {
        op(w, 0);
        const double ms = timed([&] {
            for (int t = 0; t < trials; ++t)
                op(w, t);
        });
        if (bestMs < 0 || ms < bestMs) {
            best = w;
            bestMs = ms;
        }
    }
    return best;
}

// "<measure> (<engine>): app <ms> ms, bare <ms> ms, ratio <r>" on medians, then the 95th percentiles.
inline void report(QTextStream &out, const QString &measure, const QString &engine, const Times &app, const Times &bare)
{
    const double ratio = bare.median() > 0 ? app.median() / bare.median() : 0;
    out << QString::asprintf("%s (%s): app %.3f ms, bare %.3f ms, ratio %.2f", qPrintable(measure), qPrintable(engine),
                             app.median(), bare.median(), ratio)
        << Qt::endl;
    out << QString::asprintf("  %s (%s) p95: app %.3f ms, bare %.3f ms, %d runs each", qPrintable(measure),
                             qPrintable(engine), app.p95(), bare.p95(), int(app.ms.size()))
        << Qt::endl;
}

// The bare side's statements: prepared once, run with bound values.
inline QSqlQuery prepared(Db &db, const QString &sql)
{
    QSqlQuery q(db.connection());
    if (!q.prepare(sql))
        throw DbError(q.lastError().text(), sql);
    return q;
}

inline void run(QSqlQuery &q, Db &db, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, db.bindable(values[i]));
    if (!q.exec())
        throw DbError(q.lastError().text());
}

// `count` different numbers below `bound`, in the order drawn.
inline QList<int> distinctIndexes(QRandomGenerator &rng, int count, int bound)
{
    QList<int> picked;
    QSet<int> seen;
    while (picked.size() < count) {
        const int i = rng.bounded(bound);
        if (!seen.contains(i)) {
            seen.insert(i);
            picked << i;
        }
    }
    return picked;
}

// A counter window shown with the member of `card` looked up; false when it refused the member.
template <class Window>
bool showWithMember(Window &w, const QString &card)
{
    w.show();
    QCoreApplication::processEvents();
    w.Edit1->setText(card);
    w.lookupMember();
    return bool(w.member());
}

// Keeps the member and drops the lines once there are five, so no line limit is reached.
template <class Window>
void dropLinesAtFive(Window &w)
{
    if (w.lines().size() < 5)
        return;
    while (!w.lines().isEmpty()) {
        w.ListView1->setCurrentLine(0);
        w.removeLine();
    }
}

} // namespace bench
