#pragma once
// A small shop for the counter tests: member types with their rental terms, copies and
// members, written with bound values; and a snapshot of the tables a booking touches.

#include "core/Db.h"
#include "core/Money.h"
#include "core/Refusal.h"
#include "core/Schema.h"
#include "TableSnapshot.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include "Namespaces.h"

namespace countershop {

inline QVariant money(const char *text)
{
    return Money::parse(QString::fromUtf8(text)).value().toVariant();
}

// Member type 普通: 5 loans, minimum balance 10, 10 yuan earn 1 point.
// Terms of 普通: 影碟 fixed (1.5 a day, overdue 2, 3 days), 图书 by percentage (5 %, overdue
// 10 %, 3 days), 禁片 not allowed. 贵宾 has terms for 影碟 only (1 a day, 7 days).
inline void fillTerms(Db &db)
{
    const QString typeSql = QStringLiteral(R"(insert into "会员类型" ("类型名称", "限借数量", "会员折扣", "最低金额", "消费金额", "积分数")
                                             values (?, ?, ?, ?, ?, ?))");
    db.exec(typeSql, {"普通", 5, money("1"), money("10"), money("10"), 1});
    db.exec(typeSql, {"贵宾", 10, money("0.9"), money("0"), money("1"), 2});
    for (const char *g : {"影碟", "图书", "禁片"})
        db.exec(R"(insert into "商品类型" ("类型名称", "租借期限", "每天租金", "isZuBai") values (?, 3, 1, ?))",
                {QString::fromUtf8(g), true});
    const QString termsSql = QStringLiteral(R"(insert into "会员设置" ("会员类型", "商品类型", "租借期限", "包月期限", "每天租金",
                                              "价格百分比", "isZcBai", "超期租金", "超期价格百分比", "isZcChaoBai", "包月超期租金",
                                              "包月价格百分比", "isBaoChaoBai", "允许租借", "会员折扣")
                                              values (?, ?, ?, 7, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 1))");
    db.exec(termsSql, {"普通", "影碟", 3, money("1.5"), 0, true, money("2"), 0, true, true, "是"});
    db.exec(termsSql, {"普通", "图书", 3, 0, money("5"), false, 0, money("10"), false, true, "是"});
    db.exec(termsSql, {"普通", "禁片", 3, money("1"), 0, true, money("1"), 0, true, true, "否"});
    db.exec(termsSql, {"贵宾", "影碟", 7, money("1"), 0, true, money("1"), 0, true, true, "是"});
}

inline int addCopy(Db &db, const QString &number, const QString &name, const QString &type, const char *price,
                   const QString &code = {}, const QString &status = QStringLiteral("待租"))
{
    return db.scalar(R"(insert into "租赁商品" ("商品编号", "商品名称", "名称拼音", "商品类型", "商品价格", "状态", "租出次数")
                        values (?, ?, ?, ?, ?, ?, 0) returning "id")",
                     {number, name, code, type, money(price), status})
        .toInt();
}

inline void addMember(Db &db, const QString &card, const char *balance, const QString &type = QStringLiteral("普通"),
                      const QString &status = QStringLiteral("正常"), const QString &password = {},
                      const QDate &expiry = {}, const char *debt = "0")
{
    db.exec(R"(insert into "会员管理" ("会员卡号", "会员姓名", "会员类型", "卡内金额", "欠帐金额", "会员积分", "有无期限",
               "截止日期", "密码", "状态") values (?, ?, ?, ?, ?, 0, ?, ?, ?, ?))",
            {card, QStringLiteral("会员") + card, type, money(balance), money(debt),
             expiry.isValid() ? QStringLiteral("有") : QStringLiteral("无"), expiry, password, status});
}

inline void addRestDay(Db &db, const QDate &day)
{
    db.exec(R"(insert into "公休日" ("日期", "说明") values (?, ?))", {day, "公休"});
}

// The refusal a call throws, as "W:text" (warning), "E:text" (error) or "W[caption]:text", or ""
// when none; `field` receives the field it names.
template <class F>
QString refusalOf(F &&f, QString *field = nullptr)
{
    try {
        f();
    } catch (const Refusal &r) {
        if (field)
            *field = r.field();
        const char *box = r.box() == Refusal::Box::Warning ? "W" : r.box() == Refusal::Box::Error ? "E" : "?";
        return QString::fromLatin1(box) + (r.caption().isEmpty() ? QString() : QLatin1Char('[') + r.caption() + QLatin1Char(']'))
               + QLatin1Char(':') + r.message();
    }
    return {};
}

// The goods numbers of a counter's lines, in order.
template <class Lines>
QStringList goodsNumbers(const Lines &lines)
{
    QStringList out;
    for (const auto &line : lines)
        out << line.goodsNumber;
    return out;
}

// Every row of the tables, as sorted text.
using testdb::snapshot;

// Every row of the tables a rental or return writes.
inline QStringList snapshot(Db &db)
{
    return snapshot(db, {"租赁商品", "会员租赁", "会员归还", "会员管理", "零租押金", "退押金", "考勤日志"});
}

} // namespace countershop
