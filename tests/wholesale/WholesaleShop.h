#pragma once
// A small shop for the wholesale tests: sale goods written with bound values, dealers, an
// operator session with receipt texts, a pinned clock, and a snapshot of what a booking touches.

#include "../rental/CounterShop.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/Refusal.h"
#include "devices/Receipt.h"
#include "TableSnapshot.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include "Namespaces.h"

namespace wholesaleshop {

using countershop::money;
using countershop::refusalOf;

inline const QDate saleDay(2024, 6, 3);

struct Shop {
    explicit Shop(const QString &engine) : shop(engine), clock(QDateTime(saleDay, QTime(14, 5, 9)))
    {
        shop.create();
        session.operatorName = QStringLiteral("张三");
        session.PrintTitle = QStringLiteral("岚溪书屋");
        session.PrintEnd1 = QStringLiteral("欢迎再来");
        session.PrintEnd2 = QStringLiteral("电话: 123");
        addDealer("P01", "甲商行", "东街1号", "5551");
        addDealer("P02", "乙书社", "西街2号", "5552");
    }
    Db &db() { return shop.db(); }

    int addGoods(const QString &number, const QString &name, const char *price, const char *discount, int stock,
                 const QString &code = {}, const QString &type = QStringLiteral("图书"))
    {
        return db().scalar(R"(insert into "销售商品" ("商品编号", "商品名称", "名称拼音", "商品类型", "销售价格", "批发折扣", "库存总量")
                              values (?, ?, ?, ?, ?, ?, ?) returning "id")",
                           {number, name, code, type, money(price), money(discount), stock})
            .toInt();
    }
    void addDealer(const QString &number, const QString &name, const QString &address, const QString &phone)
    {
        db().exec(R"(insert into "批发商" ("批发商编号", "批发商名称", "地址", "电话", "联系人") values (?, ?, ?, ?, ?))",
                  {number, name, address, phone, "王"});
    }
    int stock(int id) { return db().scalar(R"(select "库存总量" from "销售商品" where "id" = ?)", {id}).toInt(); }
    int count(const char *table) { return shop.count(QString::fromUtf8(table)); }
    // A receipt printer that is a file which exists.
    QString makePrinter()
    {
        const QString path = shop.home.filePath("printer.txt");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        session.PrintPost = path;
        return path;
    }
    QByteArray printed() const
    {
        QFile f(session.PrintPost);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    testdb::TestShop shop;
    PinnedClock clock;
    OperatorSession session;
    AppContext ctx{shop.dm, session};
};

// Every row of the tables a booking touches, as text, sorted.
inline QStringList snapshot(Db &db)
{
    return testdb::snapshot(db, {"销售商品", "批发销售", "临时批发", "批发商结帐", "考勤日志"});
}

// The bytes of receipt lines as the printer receives them; "\n" stands for a feed line.
inline QByteArray receiptBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += devices::Receipt::encode(l) + "\r\n";
    return out;
}

} // namespace wholesaleshop
