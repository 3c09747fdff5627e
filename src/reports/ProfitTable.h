#pragma once
// Takings, cost and gross profit of the goods sold, and the profit work table 利润分析.
// Cost is the quantity times the item's current purchase price; lines whose goods are no longer
// in 销售商品 drop out.

#include "core/GridQuery.h"
#include "core/Money.h"
#include "core/WorkTable.h"

#include <QDate>
#include <QString>
#include <array>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::reports {

namespace ProfitTable {

// The three kinds of goods sale, in the order the work table lists them.
enum class Sale { Retail, Member, Wholesale };
inline constexpr std::array<Sale, 3> allSales{Sale::Retail, Sale::Member, Sale::Wholesale};

// The table of the sale lines of a kind (顾客零售, 会员销售, 批发销售).
QString tableOf(Sale sale);

struct Figures {
    Money takings; // sum of the line totals
    Money cost;
    Money profit;

    Figures &operator+=(const Figures &other);
    bool operator==(const Figures &other) const = default;
};

// The figures of one kind of sale over the days from..to (both included).
Figures figures(Db &db, Sale sale, const QDate &from, const QDate &to);

// The sold lines of one kind over the days, with 商品编号, 商品名称, 定价, 数量, 折扣, 合计,
// 成本 and 利润, in the order of the sale lines.
GridQuery lines(Sale sale, const QDate &from, const QDate &to);

// Inserts the lines of the days into 利润分析: retail, then member, then wholesale lines, each
// in the order of its sale lines. Call it as the fill of WorkTable::run.
void fill(Db &db, const QDate &from, const QDate &to);

// How run reads the work table back.
enum class Order {
    ByGoods, // by 商品编号 (the profit analysis)
    ByRow,   // by id, as filled (the combined sales query)
};

// One run over the work table: emptied, filled with the lines of the days and read whole, in one
// exclusive transaction, so that two counters running at once each get their own period's rows.
RowSet run(Db &db, const QDate &from, const QDate &to, Order order = Order::ByGoods);

} // namespace ProfitTable

} // namespace lanxi::reports
