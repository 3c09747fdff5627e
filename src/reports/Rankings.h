#pragma once
// Goods and member rankings and the category statistics: the periods of the goods rankings, the
// runs over the ranking work tables and the statistics queries. Every result is read whole; text
// keys are ordered in memory by code points so both engines list the same order.

#include "core/WorkTable.h"

#include <QDate>
#include <QString>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::reports {

namespace rankings {

enum class Span { Week, Month, All };

// A period of whole days, both ends included.
struct Period {
    QDate from;
    QDate to;
    bool operator==(const Period &) const = default;
};

// This week (today - 7 to today), this month (the 1st to today) or all time (1900-01-01 to 2099-12-31).
Period periodOf(Span span, const QDate &today);
// "本周销售排行榜" and the like.
QString saleHeading(Span span);
QString rentalHeading(Span span);

// Sale goods by quantity sold in the period over member, walk-in and wholesale sales (work tables
// 销售排名 and 销售排名表): 商品编号, 商品名称, 商品类型, 销售数量, most sold first. Goods no longer
// in the catalogue are left out.
RowSet saleRanking(Db &db, Span span, const Period &period);
// Rental goods by returned rentals rented out in the period (work tables 租赁排名 and 租赁排名表);
// for all time the running count kept on each item: 商品编号, 商品名称, 商品类型, 租出次数.
RowSet rentalRanking(Db &db, Span span, const Period &period);

// Members by sales (会员卡号, 会员姓名, 销售数量, 销售金额) and by returned rentals (会员卡号,
// 会员姓名, 租借次数, 租金金额) in the period, by card number. Deleted members are left out.
RowSet memberSales(Db &db, const Period &period);
RowSet memberRentals(Db &db, const Period &period);

// Per goods type: sale stock (库存量, 库存金额) and rental goods (数量, 价格总额, 借阅次数); per
// member type: members (数量, 卡内余额, 积分总数).
RowSet saleStock(Db &db);
RowSet rentalStock(Db &db);
RowSet memberTypes(Db &db);

enum class SaleChannel { All, Retail, Member, Wholesale };
// Sales per goods type in the period: 销售数量, 销售合计, 销售成本, 销售利润 (cost at the item's
// current purchase price). All channels go through the work table 销售分类统计.
RowSet saleHistory(Db &db, SaleChannel channel, const Period &period);

// Returned rentals per goods type in the period (借阅次数, 租金总额): walk-in, member and both
// (the last through the work table 租赁分类统计), all from one run.
struct RentalHistory {
    RowSet all;
    RowSet walkIn;
    RowSet member;
};
RentalHistory rentalHistory(Db &db, const Period &period);

// Per member type in the period: sales (销售数量, 销售合计) and returned rentals (借阅次数, 租金总额).
RowSet memberTypeSales(Db &db, const Period &period);
RowSet memberTypeRentals(Db &db, const Period &period);

// Orders the rows by a text field, by code points (nulls first).
void sortByText(RowSet &rows, const QString &field);

} // namespace rankings

} // namespace lanxi::reports
