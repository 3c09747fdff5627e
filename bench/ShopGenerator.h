#pragma once
// A seeded generator of a realistic shop for benchmarks: the same seed gives the same shop.
// The shop is generated once into a cache folder and reused while the generator's version and
// the sizes stay the same.

#include "core/AppContext.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdint>
#include <memory>
#include "Namespaces.h"

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { struct PostgresParams; } }

namespace ShopGenerator {

struct Sizes {
    int rentalCopies = 200000;
    int members = 50000;
    int historyRows = 1000000; // member returns
    int goodsTypes = 12;
    int memberTypes = 4;
};

// Fills an empty shop (tables created) with goods types, member types and their rental terms,
// rental copies, members and return history. Progress goes to stderr.
void fill(Db &db, const Sizes &sizes, const QDate &today, std::uint32_t seed = 20261213);

// Parts of fill, for benchmarks that need only some tables.
void fillTypes(Db &db, const Sizes &sizes);
void fillRentalCopies(Db &db, int count, std::uint32_t seed);
void fillMembers(Db &db, int count, int memberTypes, std::uint32_t seed);
void fillReturnHistory(Db &db, int count, int members, int copies, std::uint32_t seed);
// Every Saturday and Sunday of three years ending a year after `today` as rest days.
void fillRestDays(Db &db, const QDate &today);

// ---- Sale stock: 100,000 sale goods and 1,000,000 sale lines ----------------------------------
constexpr int saleGoodsCount = 100000;
constexpr int memberSaleLines = 700000; // 会员销售
constexpr int retailSaleLines = 300000; // 顾客零售
QString saleNumber(int i);
// Sale goods S0000001.. with stock, prices and discounts, and the sale history of members and
// walk-in customers over them.
void fillSaleGoods(Db &db, int count, std::uint32_t seed);
void fillSaleHistory(Db &db, int memberLines, int retailLines, int members, int goods, std::uint32_t seed);

// Walk-in rentals: `history` returned copies (零租归还) in rentals of one to three copies, each
// rental with its deposit record (零租押金) and refund (退押金); then `open` open walk-in loans
// (顾客零租) in rentals of one to three copies on rented-out copies of their own
// (walkInCopyNumber, ids after the `copies` rental copies), rented in the 20 days before
// `today`, every tenth rental against an identity document; 零租号 follows the last ticket.
constexpr int walkInHistoryRows = 200000;
constexpr int walkInOpenLoans = 6000;
void fillWalkIns(Db &db, int history, int open, int copies, const QDate &today, std::uint32_t seed);
QString walkInCopyNumber(int i);
QString walkInCustomer(int i);

// Bumped whenever fill changes what it writes.
constexpr int version = 4;
// The generated shop (SQLite file, schema created, analysed) in `cacheDir`, generated when
// missing. A cached shop gets the tables and indexes declared since it was made (every copy
// therefore has them). Benchmarks that write copy it first.
QString cachedShop(const QString &cacheDir, const Sizes &sizes, const QDate &today);
// The shop folder `root` made with a copy of the cached shop (sizes from the environment) as its
// database, so that benchmarks may write. Gives the cached file.
QString placeShop(const QString &root, const QDate &today);
// Sizes from LANXI_BENCH_COPIES, LANXI_BENCH_MEMBERS and LANXI_BENCH_HISTORY, else the defaults.
Sizes sizesFromEnvironment();
// The cache folder: LANXI_BENCH_SHOP, else bench-shop beside the working directory.
QString cacheFolder();
// Copies every table of a shop file into an empty database whose tables are created, many rows
// to an insert.
void copyShop(const QString &sqliteFile, Db &target);
// A connection to the PostgreSQL server the PG* variables name (its PGDATABASE), or null.
std::unique_ptr<Db> serverFromEnvironment();

// ---- PostgreSQL: the shop loaded once, a database of its own for every benchmark -------------
// The database on the server holding the generated shop, the template of every benchmark's copy.
inline constexpr const char *templateDatabase = "lanxi_bench_shop";
// Loads the shop file into templateDatabase on `server` unless it already holds that file's shop
// under the same PostgreSQL tables and indexes (the database's comment records which). Loaders
// on one server take turns.
void ensureTemplate(Db &server, const QString &sqliteShop);
// A new database of its own on the server, a copy of templateDatabase (loaded first when needed)
// or, with `sqliteShop` empty, with the shop's tables created and empty; opened.
std::unique_ptr<Db> openServerCopy(const QString &sqliteShop);
// Drops a database that openServerCopy made (its connections closed first).
void dropServerCopy(const QString &database);

// The shop placed in `root` (placeShop), opened on SQLite, or with `postgres` a copy of the
// template database on the server the PG* variables name (null when they name none).
std::unique_ptr<Db> openPlacedShop(const QString &root, const QDate &today, bool postgres);
// A benchmark's own copy of the shop (placeShop in a temporary folder), opened as
// openPlacedShop opens it, on PostgreSQL when --postgres is among the program's arguments.
// With Contents::Empty the shop's tables are created and left empty (a new SQLite file, or a new
// database on the server). `db` is null, and the reason written to `out`, when the PG* variables
// name no server. The database made on the server is dropped with the PlacedShop (declare the
// PlacedShop before whatever takes its `db`).
enum class Contents { Generated, Empty };
struct PlacedShop {
    PlacedShop(const QDate &today, QTextStream &out, Contents contents = Contents::Generated);
    ~PlacedShop();
    PlacedShop(const PlacedShop &) = delete;
    PlacedShop &operator=(const PlacedShop &) = delete;
    bool postgres;
    QString engine; // "SQLite" or "PostgreSQL", as the report lines name it
    QTemporaryDir home;
    std::unique_ptr<Db> db;
    QString serverDatabase; // the database made on the server, empty on SQLite
};
// An opened shop in the folder `root` as the program holds it: its data module and the
// operator "bench", for benchmarks that drive windows.
struct ProgramShop {
    ProgramShop(const QString &root, std::unique_ptr<Db> db);
    ShopFolder folder;
    TDataModule1 dm;
    OperatorSession session;
    AppContext ctx{dm, session};
};

QString goodsTypeName(int i);
QString memberTypeName(int i);
QString memberCard(int i);
QString copyNumber(int i);

} // namespace ShopGenerator
