// Clearing old rows: one month of member sale lines deleted through DataClearing::clear (its
// range check, transaction and log row) against the bare delete of another month of the same
// size in a transaction, on a table of two years of lines made here.
// Usage: bench_clearing [--postgres]   (240,000 lines in an empty shop of its own: a temporary
// SQLite file, or a new database on the server the PG* variables name).

#include "BenchMeasure.h"
#include "ShopGenerator.h"
#include "core/Db.h"
#include "maintenance/DataClearing.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include "Namespaces.h"

namespace {

const QDate firstDay(2024, 1, 1);
constexpr int months = 24;

// Lines spread evenly over the months: every month of 28 days or more gets the same count per
// day, and only the first 28 days of a month are filled, so every month holds the same rows.
void fill(Db &db, int lines)
{
    const int perDay = std::max(1, lines / (months * 28));
    Transaction tx(db);
    const QString sql = QStringLiteral(R"(insert into "会员销售" ("商品编号", "会员卡号", "销售日期", "数量") values (?, ?, ?, ?))");
    int n = 0;
    for (int m = 0; m < months; ++m)
        for (int d = 0; d < 28; ++d)
            for (int k = 0; k < perDay; ++k, ++n)
                db.exec(sql, {QStringLiteral("G%1").arg(n % 5000), QStringLiteral("C%1").arg(n % 900), firstDay.addMonths(m).addDays(d), 1});
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    constexpr int lines = 240000;
    // A shop of its own with empty tables: a new SQLite file, or a new database on the server.
    ShopGenerator::PlacedShop placed(firstDay, out, ShopGenerator::Contents::Empty);
    if (!placed.db)
        return 1;
    const QString &engine = placed.engine;
    Db *db = placed.db.get();
    fill(*db, lines);
    if (placed.postgres)
        db->exec(QStringLiteral("analyze"));

    const auto month = [](int i) { return std::pair{firstDay.addMonths(i), firstDay.addMonths(i + 1).addDays(-1)}; };
    QSqlQuery bare = bench::prepared(*db, QStringLiteral(R"(delete from "会员销售" where "销售日期" >= ? and "销售日期" <= ?)"));
    bench::Times appTimes, bareTimes;
    // Month 2i for the program, 2i+1 for the bare delete: never the same rows twice.
    bench::alternate(2, months / 2 - 2,
                     [&](int i) {
                         const auto [from, to] = month(2 * i);
                         DataClearing::clear(*db, QStringLiteral("bench"), {{0, from, to}});
                     },
                     [&](int i) {
                         const auto [from, to] = month(2 * i + 1);
                         Transaction tx(*db);
                         bench::run(bare, *db, {from, to});
                         tx.commit();
                     },
                     appTimes, bareTimes);
    bench::report(out, QStringLiteral("clear one month of %1 member sale lines").arg(lines), engine, appTimes, bareTimes);
    return 0;
}
