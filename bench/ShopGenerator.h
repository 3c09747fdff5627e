#pragma once
// A seeded generator of a realistic shop for benchmarks: the same seed gives the same shop.

#include <QString>
#include <cstdint>

class Db;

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
void fill(Db &db, const Sizes &sizes, std::uint32_t seed = 20261213);

// Parts of fill, for benchmarks that need only some tables.
void fillTypes(Db &db, const Sizes &sizes);
void fillRentalCopies(Db &db, int count, std::uint32_t seed);
void fillMembers(Db &db, int count, int memberTypes, std::uint32_t seed);
void fillReturnHistory(Db &db, int count, int members, int copies, std::uint32_t seed);

QString goodsTypeName(int i);
QString memberTypeName(int i);
QString memberCard(int i);
QString copyNumber(int i);

} // namespace ShopGenerator
