#pragma once
// Sale goods, sale lines and members written with bound values for the stock tests, and a
// snapshot of the tables a booking touches.

#include "core/Db.h"
#include "core/Money.h"
#include "core/Refusal.h"
#include "TestDb.h"
#include "stock/Purchasing.h"
#include "TableSnapshot.h"

#include <QDate>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include "Namespaces.h"

namespace stockshop {

inline QVariant money(const char *text)
{
    return Money::parse(QString::fromUtf8(text)).value().toVariant();
}

inline Money yuan(const char *text)
{
    return Money::parse(QString::fromUtf8(text)).value();
}

// A sale goods row; returns its id.
inline int addGoods(Db &db, const QString &number, const QString &name, const QString &code, int stock,
                    const char *purchasePrice, const char *listPrice = "20", const char *memberPrice = "18")
{
    return db
        .scalar(R"(insert into "销售商品" ("商品编号", "商品名称", "名称拼音", "商品类型", "库存总量", "采购价格", "销售价格",
                   "会员售价", "进货折扣", "销售折扣", "批发折扣", "总金额")
                   values (?, ?, ?, '图书', ?, ?, ?, ?, ?, ?, ?, ?) returning "id")",
                {number, name, code, stock, money(purchasePrice), money(listPrice), money(memberPrice), money("0.8"),
                 money("0.95"), money("0.7"), money("100")})
        .toInt();
}

inline int stockOf(Db &db, int goodsId)
{
    return db.scalar(R"(select "库存总量" from "销售商品" where "id" = ?)", {goodsId}).toInt();
}

inline int count(Db &db, const char *table)
{
    return db.scalar(QStringLiteral("select count(*) from %1").arg(Dialect::quote(QString::fromUtf8(table)))).toInt();
}

// The refusal a call throws as "W:text" (warning) or "E:text" (error), "" when none; `field`
// receives the field it names.
template <class F>
QString refusalOf(F &&f, QString *field = nullptr)
{
    try {
        f();
    } catch (const Refusal &r) {
        if (field)
            *field = r.field();
        return QString::fromLatin1(r.box() == Refusal::Box::Warning ? "W:" : "E:") + r.message();
    }
    return {};
}

// One data row per engine and direction (columns "engine" and "direction").
inline void addDirectionRows()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("direction");
    for (const QString &e : testdb::engines()) {
        QTest::newRow(qPrintable(e + ": purchase")) << e << int(stock::Direction::Purchase);
        QTest::newRow(qPrintable(e + ": return")) << e << int(stock::Direction::Return);
    }
}

// Every row of the tables, as sorted text.
using testdb::snapshot;

// Renames a table so that the next statement on it fails, and back.
struct BrokenTable {
    BrokenTable(Db &db, const QString &table) : db(db), table(table)
    {
        db.exec(QStringLiteral("alter table %1 rename to %2").arg(Dialect::quote(table), Dialect::quote(table + "x")));
        db.clearStatements();
    }
    ~BrokenTable()
    {
        db.exec(QStringLiteral("alter table %1 rename to %2").arg(Dialect::quote(table + "x"), Dialect::quote(table)));
        db.clearStatements();
    }
    Db &db;
    QString table;
};

// Two counters at once: `first` runs inside a transaction on `db` that stays open while
// `second` runs on its own connection, then commits. Gives the refusal of the second as
// "W:text"/"E:text", "" when it went through, or "DB:message" on a database error.
inline QString secondCounter(Db &db, const std::function<std::unique_ptr<Db>()> &connect,
                             const std::function<void(Db &)> &first, const std::function<void(Db &)> &second)
{
    std::atomic<int> state{0};
    QString outcome;
    {
        Transaction outer(db);
        first(db);
        std::thread other([&] {
            std::unique_ptr<Db> another = connect();
            state = 1;
            try {
                outcome = refusalOf([&] { second(*another); });
            } catch (const DbError &e) {
                outcome = QStringLiteral("DB:") + e.message();
            }
            state = 2;
        });
        if (!QTest::qWaitFor([&] { return state >= 1; }, 5000))
            qWarning("the second counter did not start");
        QTest::qWait(200); // the second counter is now waiting for the first
        outer.commit();
        other.join();
    }
    return outcome;
}

} // namespace stockshop
