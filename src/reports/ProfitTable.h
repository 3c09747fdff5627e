#pragma once
// Takings, cost and gross profit of the goods sold, and the profit work table 利润分析.
// Cost is the quantity times the item's current purchase price; lines whose goods are no longer
// in 销售商品 drop out.

#include "core/Money.h"
#include "core/WorkTable.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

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

// How run lists the lines of the work table.
enum class Order {
    ByGoods, // by 商品编号, then as filled (the profit analysis)
    ByRow,   // by id, as filled (the combined sales query)
};

// One run over the work table: in one exclusive transaction 利润分析 is emptied and filled with
// the lines of the days (retail, then member, then wholesale lines, each in the order of its sale
// lines, or by goods number then sale line for Order::ByGoods); the rows come back from the
// inserts themselves, never read again. `columns` are the
// work table's columns returned (id and all when empty). The table keeps the run's lines.
RowSet run(Db &db, const QDate &from, const QDate &to, Order order = Order::ByGoods, const QStringList &columns = {});

// One profit analysis: the figures of each kind and their total, and the lines shown: all kinds
// through the work table (by goods number) when `shown` is empty, else the lines of that kind
// alone, in the order of its sale lines. Each sale table is read once.
struct Analysis {
    std::array<Figures, 3> perSale{}; // in the order of allSales
    Figures all;
    RowSet lines;
    Money quantity; // of the lines
};
Analysis analyse(Db &db, const QDate &from, const QDate &to, std::optional<Sale> shown = {});

} // namespace ProfitTable

} // namespace lanxi::reports
