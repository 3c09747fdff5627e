// Moving goods between the sale and the rental stock on both engines: exactly the found rows
// move, by id; copies out on loan stay; rows added or changed by another counter after the query
// are never lost; a failure leaves both stocks as they were.

#include "StockShop.h"
#include "core/Schema.h"
#include "stock/StockTransfer.h"

#include <QTest>
#include "Namespaces.h"

using namespace stock;
using namespace stockshop;

namespace {

struct Shop {
    explicit Shop(const QString &engine) : fresh(engine) { Schema::create(db()); }
    Db &db() { return fresh.db(); }

    qint64 copy(const char *number, const char *name, const char *state, const char *price = "5")
    {
        return db()
            .scalar(R"(insert into "租赁商品" ("商品编号", "商品名称", "名称拼音", "商品类型", "商品价格", "状态", "租出次数",
                       "进货日期", "操作员") values (?, ?, 'PY', '影碟', ?, ?, 3, '2024-01-02', '张三') returning "id")",
                    {QString::fromUtf8(number), QString::fromUtf8(name), money(price), QString::fromUtf8(state)})
            .toLongLong();
    }
    QStringList rentalRows()
    {
        QStringList out;
        for (const QVariantMap &r : db().rows(R"(select * from "租赁商品" order by "id")"))
            out << QStringList{r["商品编号"].toString(), r["商品名称"].toString(), r["状态"].toString(),
                               r["租出次数"].toString(), Money::fromVariant(r["商品价格"]).toString(), r["名称拼音"].toString()}
                       .join('|');
        return out;
    }
    QStringList saleRows()
    {
        QStringList out;
        for (const QVariantMap &r : db().rows(R"(select * from "销售商品" order by "id")"))
            out << QStringList{r["商品编号"].toString(), r["库存总量"].toString(), Money::fromVariant(r["采购价格"]).toString(),
                               Money::fromVariant(r["销售价格"]).toString(), r["进货日期"].toString()}
                       .join('|');
        return out;
    }
    QList<qint64> find(TransferWay way, const TransferFilter &f)
    {
        return StockTransfer::foundIds(db(), StockTransfer::query(way, f));
    }

    testdb::Fresh fresh;
};

} // namespace

class TestStockTransfer : public QObject {
    Q_OBJECT
private slots:
    void saleToRental_data() { testdb::addEngineRows(); }
    void saleToRental()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        addGoods(s.db(), "A1", "大话西游", "DHXY", 4, "6", "20");
        addGoods(s.db(), "A1", "大话西游", "DHXY", 0, "6", "22");
        addGoods(s.db(), "XA12", "西游记", "XYJ", 2, "6", "30");
        addGoods(s.db(), "B1", "红楼梦", "HLM", 2, "6", "25");

        // Exact matches: A1 finds the two A1 rows, not XA12.
        const QList<qint64> ids = s.find(TransferWay::SaleToRental, {QStringLiteral("A1"), {}, {}});
        QCOMPARE(ids.size(), 2);
        const TransferOutcome out = StockTransfer::transfer(s.db(), TransferWay::SaleToRental, ids);
        QCOMPARE(out.converted, 2);
        // One copy per row, whatever its count; a count of 0 becomes -1.
        QCOMPARE(s.rentalRows(), (QStringList{"A1|大话西游|待租|0|20.00|DHXY", "A1|大话西游|待租|0|22.00|DHXY"}));
        QCOMPARE(s.db().scalar(R"(select "库存总量" from "销售商品" where "id" = ?)", {ids[0]}).toInt(), 3);
        QCOMPARE(s.db().scalar(R"(select "库存总量" from "销售商品" where "id" = ?)", {ids[1]}).toInt(), -1);
        QCOMPARE(s.db().scalar(R"(select sum("库存总量") from "销售商品" where "商品编号" <> 'A1')").toInt(), 4);

        // Name and type narrow the rows further; every piece must hold.
        QCOMPARE(s.find(TransferWay::SaleToRental, {{}, QStringLiteral("红楼梦"), QStringLiteral("图书")}).size(), 1);
        QCOMPARE(s.find(TransferWay::SaleToRental, {QStringLiteral("B1"), {}, QStringLiteral("影碟")}).size(), 0);
        QCOMPARE(s.find(TransferWay::SaleToRental, {}).size(), 4);
        // A value is bound, never part of the statement.
        QCOMPARE(s.find(TransferWay::SaleToRental, {QStringLiteral("' or ''='"), {}, {}}).size(), 0);
    }

    void rentalToSale_data() { testdb::addEngineRows(); }
    void rentalToSale()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        s.copy("C1", "英雄", "待租", "8");
        s.copy("C1", "英雄", "待租", "9");
        s.copy("C1", "英雄", "", "7"); // no state (an old import): on the shelf, not on loan
        const qint64 out = s.copy("C1", "英雄", "租出");
        s.copy("D1", "无间道", "待租");

        const QList<qint64> ids = s.find(TransferWay::RentalToSale, {QStringLiteral("C1"), {}, {}});
        QCOMPARE(ids.size(), 4);
        const TransferOutcome result = StockTransfer::transfer(s.db(), TransferWay::RentalToSale, ids);
        QCOMPARE(result.converted, 3);
        QCOMPARE(result.onLoan, 1);
        // Copies of one number become sale rows of stock 1 each, bought at 0.
        QCOMPARE(s.saleRows(), (QStringList{"C1|1|0.00|8.00|2024-01-02", "C1|1|0.00|9.00|2024-01-02",
                                            "C1|1|0.00|7.00|2024-01-02"}));
        // The copy on loan and the copy not found stay.
        QCOMPARE(s.rentalRows(), (QStringList{"C1|英雄|租出|3|5.00|PY", "D1|无间道|待租|3|5.00|PY"}));
        QVERIFY(s.db().scalar(R"(select 1 from "租赁商品" where "id" = ?)", {out}).isValid());
    }

    // A copy kept for a member's reservation stays with the copies on loan, and the message
    // counts both.
    void heldCopyStays_data() { testdb::addEngineRows(); }
    void heldCopyStays()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        s.copy("H1", "英雄", "预留");
        s.copy("H1", "英雄", "租出");
        s.copy("H1", "英雄", "待租");
        const TransferOutcome result =
            StockTransfer::transfer(s.db(), TransferWay::RentalToSale, s.find(TransferWay::RentalToSale, {QStringLiteral("H1"), {}, {}}));
        QCOMPARE(result.converted, 1);
        QCOMPARE(result.onLoan, 2);
        QCOMPARE(s.rentalRows(), (QStringList{"H1|英雄|预留|3|5.00|PY", "H1|英雄|租出|3|5.00|PY"}));
        QCOMPARE(StockTransfer::onLoanMessage(result.onLoan), QStringLiteral("有2件租出或预留的商品没有转入销售库存。"));
    }

    // Between the query and the transfer another counter adds a copy that matches, rents one of
    // the found copies and removes another: the new copy and the rented one stay, the removed
    // one is not counted as converted, and the rest move.
    void changesAfterTheQuery_data() { testdb::addEngineRows(); }
    void changesAfterTheQuery()
    {
        QFETCH(QString, engine);
        Shop s(engine);
        const qint64 a = s.copy("E1", "甲", "待租");
        const qint64 b = s.copy("E1", "乙", "待租");
        const qint64 c = s.copy("E1", "丙", "待租");
        const QList<qint64> ids = s.find(TransferWay::RentalToSale, {QStringLiteral("E1"), {}, {}});

        auto other = s.fresh.connectAgain();
        other->exec(R"(insert into "租赁商品" ("商品编号", "商品名称", "状态") values ('E1', '新', '待租'))");
        other->exec(R"(update "租赁商品" set "状态" = '租出' where "id" = ?)", {b});
        other->exec(R"(delete from "租赁商品" where "id" = ?)", {c});
        other->exec(R"(update "租赁商品" set "商品名称" = '甲二' where "id" = ?)", {a});

        const TransferOutcome result = StockTransfer::transfer(s.db(), TransferWay::RentalToSale, ids);
        QCOMPARE(result.converted, 1);
        QCOMPARE(result.onLoan, 1);
        QCOMPARE(result.gone, 1);
        QCOMPARE(s.db().scalar(R"(select "商品名称" from "销售商品")").toString(), QStringLiteral("甲二"));
        QCOMPARE(s.db().scalar(R"(select count(*) from "租赁商品" where "商品名称" in ('新', '乙'))").toInt(), 2);
        QCOMPARE(count(s.db(), "租赁商品"), 2);
    }

    // A copy rented by another counter while the transfer runs is either converted before the
    // rental sees it (the rental then finds no copy) or left alone: never both, never lost.
    void rentalRacesTheTransfer_data() { testdb::addEngineRows(); }
    void rentalRacesTheTransfer()
    {
        QFETCH(QString, engine);
        if (engine == QStringLiteral("sqlite"))
            QSKIP("one writer at a time on SQLite");
        Shop s(engine);
        const qint64 a = s.copy("F1", "甲", "待租");
        const QList<qint64> ids{a};
        TransferOutcome result;
        const QString second = secondCounter(
            s.db(), [&] { return s.fresh.connectAgain(); },
            [&](Db &db) { result = StockTransfer::transfer(db, TransferWay::RentalToSale, ids); },
            [&](Db &db) {
                if (db.execCount(R"(update "租赁商品" set "状态" = '租出' where "id" = ? and "状态" = '待租')", {a}) != 1)
                    throw Refusal(QStringLiteral("gone"));
            });
        QCOMPARE(result.converted, 1);
        QCOMPARE(second, QStringLiteral("E:gone"));
        QCOMPARE(count(s.db(), "租赁商品"), 0);
        QCOMPARE(count(s.db(), "销售商品"), 1);
    }

    void failureChangesNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("way");
        for (const QString &e : testdb::engines()) {
            QTest::newRow(qPrintable(e + ": sale to rental")) << e << int(TransferWay::SaleToRental);
            QTest::newRow(qPrintable(e + ": rental to sale")) << e << int(TransferWay::RentalToSale);
        }
    }
    void failureChangesNothing()
    {
        QFETCH(QString, engine);
        QFETCH(int, way);
        Shop s(engine);
        addGoods(s.db(), "G1", "甲", "J", 3, "6");
        addGoods(s.db(), "G2", "乙", "Y", 3, "6");
        s.copy("G1", "甲", "待租");
        s.copy("G2", "乙", "待租");
        const auto w = TransferWay(way);
        const QList<qint64> ids = s.find(w, {});
        const QStringList before = snapshot(s.db(), {"销售商品", "租赁商品"});
        {
            // The target table is gone: the first insert fails after the first source row changed.
            BrokenTable broken(s.db(), w == TransferWay::SaleToRental ? QStringLiteral("租赁商品") : QStringLiteral("销售商品"));
            QVERIFY_THROWS_EXCEPTION(DbError, StockTransfer::transfer(s.db(), w, ids));
        }
        QCOMPARE(snapshot(s.db(), {"销售商品", "租赁商品"}), before);
    }
};

QTEST_GUILESS_MAIN(TestStockTransfer)
#include "tst_stocktransfer.moc"
