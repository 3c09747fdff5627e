#pragma once
// A small shop for the walk-in counter tests: goods types with their walk-in terms and copies,
// written with bound values.

#include "CounterShop.h"
#include "Namespaces.h"

namespace walkinshop {

using countershop::money;

// 影碟: 2 a day fixed, 3 days, overdue 1 fixed. 图书: 5 % of the price a day, 3 days, overdue
// 10 %. 长租: 1 a day, 7 days, overdue 0.5.
inline void fillGoodsTypes(Db &db)
{
    const QString sql = QStringLiteral(R"(insert into "商品类型" ("类型名称", "租借期限", "每天租金", "租金百分比", "isZuBai",
                                          "超期租金", "超期百分比", "isChaoZuBai") values (?, ?, ?, ?, ?, ?, ?, ?))");
    db.exec(sql, {"影碟", 3, money("2"), 0, true, money("1"), 0, true});
    db.exec(sql, {"图书", 3, 0, money("5"), false, 0, money("10"), false});
    db.exec(sql, {"长租", 7, money("1"), 0, true, money("0.5"), 0, true});
}

inline QVector<QVariantMap> rowsOf(Db &db, const char *table, const char *order)
{
    return db.rows(QStringLiteral("select * from %1 order by %2").arg(Dialect::quote(QString::fromUtf8(table)), QString::fromUtf8(order)));
}

// Every row of the tables a walk-in rental or return writes.
inline QStringList walkInSnapshot(Db &db)
{
    return countershop::snapshot(db, {"租赁商品", "顾客零租", "零租押金", "零租号", "零租归还", "退押金", "考勤日志"});
}

inline int nextTicket(Db &db)
{
    return db.scalar(R"(select "ln" from "零租号")").toInt();
}

} // namespace walkinshop
