/*
 * Fills a database built by Schema::create with the fund-summary test rows, one parameterised
 * insert per row. `insert` builds the statement from quoted table and column names plus one
 * placeholder per column, and passes the values separately. `fill` writes the operators and the
 * catalogue first, then the sales, and then the other money movements. `day` and `earlier` fall in
 * the month the tests query, while the `outside` and `later` rows fall outside it, so date
 * filtering can be checked.
 */
#pragma once
// One shop's business on 2026-03-10 (operators 甲 and 乙), a few rows earlier in March, and rows
// outside the month, with every kind of money movement the fund summary and the profit analysis
// read. The figures the tests expect are worked out by hand beside each row.

#include "core/Db.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include "Namespaces.h"

namespace fundfixture {

inline const QDate day(2026, 3, 10);
inline const QDate earlier(2026, 3, 2);

// Columns and values pair up by position, so both lists must have the same length and the same
// order.
inline void insert(Db &db, const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList quoted, marks;
    for (const QString &c : columns) {
        quoted << Dialect::quote(c);
        marks << QStringLiteral("?");
    }
    // Only identifiers are spliced into the SQL text; every value, including typed strings such as
    // "15.555", goes in as a positional binding.
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(Dialect::quote(table), quoted.join(','), marks.join(',')),
            values);
}

inline void fill(Db &db)
{
    // February 28 falls before the month-to-day range, so the 1000.00 sale is counted by no query
    // in the tests.
    const QDate outside(2026, 2, 28);
    // March 20 falls after `day`, so the 999.00 top-up stays out of both the day and the
    // month-to-day figures.
    const QDate later(2026, 3, 20);
    insert(db, "管理员", {"用户名", "密码"}, {"甲", "x"});
    insert(db, "管理员", {"用户名", "密码"}, {"乙", "x"});
    // Goods: A001 now costs 12.00, B002 3.50; mainid 99 was deleted from the catalogue.
    insert(db, "销售商品", {"id", "商品编号", "商品名称", "采购价格"}, {1, "A001", "苹果", "12.00"});
    insert(db, "销售商品", {"id", "商品编号", "商品名称", "采购价格"}, {2, "B002", "香蕉", "3.50"});

    const QStringList retail{"商品编号", "mainid", "定价", "数量", "折扣", "合计", "销售日期", "操作员"};
    insert(db, "顾客零售", retail, {"A001", 1, "15.00", 2, "1", "30.00", day, "甲"});    // margin 6.00
    insert(db, "顾客零售", retail, {"B002", 2, "5.00", 1, "1", "5.00", day, "乙"});      // margin 1.50
    // mainid 99 has no catalogue row, so the summary adds this sale's total of 7.00 to cost: cost
    // 164.00 = 9×12.00 + 14×3.50 + 7.00.
    insert(db, "顾客零售", retail, {"X999", 99, "7.00", 1, "1", "7.00", day, "甲"});     // no margin
    insert(db, "顾客零售", retail, {"A001", 1, "20.00", 1, "1", "20.00", earlier, "甲"}); // margin 8.00
    insert(db, "顾客零售", retail, {"A001", 1, "1000.00", 1, "1", "1000.00", outside, "甲"});

    const QStringList member{"会员卡号", "商品编号", "mainid", "定价", "数量", "折扣", "合计", "销售日期", "操作员", "付款方式"};
    insert(db, "会员销售", member, {"0001", "A001", 1, "16.00", 1, "1", "16.00", day, "甲", "现金支付"}); // 4.00
    insert(db, "会员销售", member, {"0002", "B002", 2, "4.00", 3, "1", "12.00", day, "乙", "卡内扣除"}); // 1.50
    // The 赊账 row lands in neither the cash nor the card column but is counted in the whole, giving
    // member sales 16.00|12.00|42.50.
    insert(db, "会员销售", member, {"0001", "A001", 1, "14.50", 1, "1", "14.50", day, "甲", "赊账"});    // 2.50

    const QStringList wholesale{"商品编号", "mainid", "定价", "数量", "折扣", "合计", "销售日期", "操作员", "是否付款"};
    insert(db, "批发销售", wholesale, {"A001", 1, "14.00", 5, "1", "70.00", day, "甲", "已付"}); // 10.00
    // Unpaid wholesale still counts as cash: 70.00 + 40.00 = 110.00.
    insert(db, "批发销售", wholesale, {"B002", 2, "4.00", 10, "1", "40.00", day, "乙", "未付"}); // 5.00

    insert(db, "零租归还", {"商品编号", "归还日期", "应收租金", "操作员"}, {"R1", day, "3.00", "甲"});
    const QStringList memberReturn{"会员卡号", "归还日期", "应收租金", "付款方式", "操作员"};
    insert(db, "会员归还", memberReturn, {"0001", day, "2.00", "现金支付", "甲"});
    insert(db, "会员归还", memberReturn, {"0002", day, "4.00", "卡内扣除", "乙"});
    // The "其他" payment is counted nowhere, so member returns read 2.00|4.00|6.00.
    insert(db, "会员归还", memberReturn, {"0002", day, "1.00", "其他", "乙"});
    const QStringList package{"会员卡号", "包月金额", "起始日期", "付款方式", "操作员"};
    insert(db, "包月会员", package, {"0001", "30.00", day, "现金支付", "甲"});
    insert(db, "包月会员", package, {"0002", "50.00", day, "卡内扣除", "乙"});
    insert(db, "零租押金", {"随机号", "押金总额", "证件名称", "租赁日期", "操作员"}, {"1", "100.00", "身份证", day, "甲"});
    // Only the row with a real 证件名称 counts as a document, which gives 1 rather than 2.
    insert(db, "零租押金", {"随机号", "押金总额", "证件名称", "租赁日期", "操作员"}, {"2", "50.00", "无", day, "乙"});
    insert(db, "会员充值", {"会员卡号", "充值金额", "充值日期", "操作员"}, {"0001", "200.00", day, "甲"});
    insert(db, "会员充值", {"会员卡号", "充值金额", "充值日期", "操作员"}, {"0001", "999.00", later, "甲"});
    insert(db, "会员开户", {"会员卡号", "开户金额", "办卡日期", "操作员"}, {"0001", "20.00", day, "甲"});
    insert(db, "会员开户", {"会员卡号", "开户金额", "办卡日期", "操作员"}, {"0002", "20.00", day, "乙"});
    const QStringList book{"收支项目", "收支类型", "收支金额", "日期", "操作员"};
    insert(db, "收支管理", book, {"杂项", "收入", "15.555", day, "甲"}); // shows 15.56
    insert(db, "收支管理", book, {"电费", "支出", "8.20", day, "乙"});
    insert(db, "收支管理", book, {"房租", "支出", "100.00", earlier, "甲"});
    // This row and the next two appear in the expense rows at 60.00, 5.00 and 25.00.
    insert(db, "退押金", {"退押金额", "操作员", "退还日期"}, {"60.00", "甲", day});
    insert(db, "顾客退货", {"商品编号", "退货金额", "退货日期", "操作员"}, {"A001", "5.00", day, "乙"});
    insert(db, "会员退卡", {"会员卡号", "退卡金额", "退卡日期", "操作员"}, {"0003", "25.00", day, "甲"});
    // The two member rentals plus the retail rental on row R4 make rentedOut 3; the R2 and R4 rows
    // belong to 甲, so 甲 alone gets 2.
    insert(db, "会员租赁", {"会员卡号", "商品编号", "租出日期", "操作员"}, {"0001", "R2", day, "甲"});
    insert(db, "会员租赁", {"会员卡号", "商品编号", "租出日期", "操作员"}, {"0002", "R3", day, "乙"});
    insert(db, "顾客零租", {"商品编号", "租出日期", "押金", "操作员"}, {"R4", day, "100.00", "甲"});
}

} // namespace fundfixture
