#pragma once
// Articles of the sale stock and member discounts for the sale tests, written with bound values.

#include "../rental/CounterShop.h"
#include "TableSnapshot.h"
#include "Namespaces.h"

namespace saleshop {

using countershop::money;

inline int addArticle(Db &db, const QString &number, const QString &name, const QString &type, int stock,
                      const char *listPrice, const char *saleDiscount = "1", const char *memberPrice = "0",
                      const QString &code = {})
{
    return db.scalar(R"(insert into "销售商品" ("商品编号", "商品名称", "名称拼音", "商品类型", "库存总量", "销售价格",
                        "销售折扣", "会员售价", "进货折扣", "批发折扣", "采购价格")
                        values (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 0) returning "id")",
                     {number, name, code, type, stock, money(listPrice), money(saleDiscount), money(memberPrice)})
        .toInt();
}

// The member discount of a member type for a goods type.
inline void setMemberDiscount(Db &db, const QString &memberType, const QString &goodsType, const char *discount)
{
    if (db.execCount(R"(update "会员设置" set "会员折扣" = ? where "会员类型" = ? and "商品类型" = ?)",
                     {money(discount), memberType, goodsType})
        == 0)
        db.exec(R"(insert into "会员设置" ("会员类型", "商品类型", "会员折扣") values (?, ?, ?))",
                {memberType, goodsType, money(discount)});
}

inline int stockOf(Db &db, int id)
{
    return db.scalar(R"(select "库存总量" from "销售商品" where "id" = ?)", {id}).toInt();
}

// Every row of the tables a sale writes, as sorted text.
inline QStringList snapshot(Db &db)
{
    return testdb::snapshot(db, {"销售商品", "会员销售", "顾客零售", "会员管理", "考勤日志"});
}

} // namespace saleshop
