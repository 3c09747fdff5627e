// The profit analysis: the figures of each kind of sale and the lines of the work table against
// the fixture's hand-worked values on both engines; two counters running it for different
// periods at once each get their own period's lines; the window's tabs, footers and export title.

#include "FundFixture.h"
#include "PdfText.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "core/Schema.h"
#include "reports/ProfitTable.h"
#include "reports/TfrmIiRun.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QMutex>
#include <QThread>
#include <atomic>
#include "Namespaces.h"

namespace {

using fundfixture::day;
using fundfixture::earlier;
const QDate firstOfMonth(2026, 3, 1);

QString figure(const ProfitTable::Figures &f)
{
    return f.takings.toString(2) + '|' + f.cost.toString(2) + '|' + f.profit.toString(2);
}

// Each line as "商品编号|数量|合计|成本|利润".
template <class Value>
QStringList lineTexts(int rows, Value value)
{
    QStringList out;
    for (int r = 0; r < rows; ++r)
        out << value(r, "商品编号").toString() + '|' + QString::number(value(r, "数量").toLongLong()) + '|'
                   + Money::fromVariant(value(r, "合计")).toString(2) + '|'
                   + Money::fromVariant(value(r, "成本")).toString(2) + '|'
                   + Money::fromVariant(value(r, "利润")).toString(2);
    return out;
}

QStringList lines(const RowSet &set)
{
    return lineTexts(int(set.rows.size()), [&](int r, const char *f) { return set.value(r, QString::fromUtf8(f)); });
}

QStringList lines(const ui::DataGrid &grid)
{
    return lineTexts(grid.model()->rowCount(),
                     [&](int r, const char *f) { return grid.model()->value(r, QString::fromUtf8(f)); });
}

const QStringList dayByGoods{"A001|2|30.00|24.00|6.00",   "A001|1|16.00|12.00|4.00", "A001|1|14.50|12.00|2.50",
                             "A001|5|70.00|60.00|10.00",  "B002|1|5.00|3.50|1.50",   "B002|3|12.00|10.50|1.50",
                             "B002|10|40.00|35.00|5.00"};
const QStringList dayAsFilled{"A001|2|30.00|24.00|6.00",  "B002|1|5.00|3.50|1.50",   "A001|1|16.00|12.00|4.00",
                              "B002|3|12.00|10.50|1.50",  "A001|1|14.50|12.00|2.50", "A001|5|70.00|60.00|10.00",
                              "B002|10|40.00|35.00|5.00"};
const QStringList earlierLines{"A001|1|20.00|12.00|8.00"};

} // namespace

class TestProfitAnalysis : public QObject {
    Q_OBJECT

private slots:
    // Per kind of sale: takings, cost at today's purchase price, profit; deleted goods drop out.
    // The same figures whichever lines are listed with them (all kinds, or one kind's tab).
    void figuresPerKindOfSale_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QStringList>("expected"); // retail, member, wholesale, all
        for (const QString &engine : testdb::engines()) {
            QTest::newRow(qPrintable(engine + ": day")) << engine << day
                << QStringList{"35.00|27.50|7.50", "42.50|34.50|8.00", "110.00|95.00|15.00", "187.50|157.00|30.50"};
            QTest::newRow(qPrintable(engine + ": month")) << engine << firstOfMonth
                << QStringList{"55.00|39.50|15.50", "42.50|34.50|8.00", "110.00|95.00|15.00", "207.50|169.00|38.50"};
        }
    }
    void figuresPerKindOfSale()
    {
        QFETCH(QString, engine);
        QFETCH(QDate, from);
        QFETCH(QStringList, expected);
        testdb::Fresh fresh(engine);
        Schema::create(fresh.db());
        fundfixture::fill(fresh.db());
        const std::optional<ProfitTable::Sale> shown[] = {std::nullopt, ProfitTable::Sale::Retail,
                                                          ProfitTable::Sale::Member, ProfitTable::Sale::Wholesale};
        for (const auto &lines : shown) {
            const ProfitTable::Analysis a = ProfitTable::analyse(fresh.db(), from, day, lines);
            QStringList actual;
            for (const ProfitTable::Figures &f : a.perSale)
                actual << figure(f);
            actual << figure(a.all);
            QCOMPARE(actual, expected);
        }
    }

    // The work table holds the period's lines: by goods number for the analysis, as filled
    // (retail, member, wholesale) for the combined query; a kind's lines alone for its tab.
    void workTableLines_data() { testdb::addEngineRows(); }
    void workTableLines()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        fundfixture::fill(db);
        QCOMPARE(lines(ProfitTable::run(db, day, day)), dayByGoods);
        QCOMPARE(lines(ProfitTable::run(db, day, day, ProfitTable::Order::ByRow)), dayAsFilled);
        QCOMPARE(lines(ProfitTable::run(db, earlier, earlier)), earlierLines);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from \"利润分析\"")).toInt(), 1); // the last run stays
        QCOMPARE(lines(ProfitTable::analyse(db, day, day, ProfitTable::Sale::Member).lines),
                 QStringList({"A001|1|16.00|12.00|4.00", "B002|3|12.00|10.50|1.50", "A001|1|14.50|12.00|2.50"}));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from \"利润分析\"")).toInt(), 1); // one kind's tab leaves it
        QVERIFY(ProfitTable::run(db, QDate(2025, 1, 1), QDate(2025, 1, 2)).rows.isEmpty());
    }

    // The listing by goods number puts lines without one first, then compares code points (as
    // both databases do): the halfwidth ｱ (U+FF71) before 😀 (U+1F600), which UTF-16 units
    // would turn round; lines of one number stay in the order filled, across the kinds.
    void listingByCodePoint_data() { testdb::addEngineRows(); }
    void listingByCodePoint()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        fundfixture::insert(db, "销售商品", {"id", "商品编号", "商品名称", "采购价格"}, {1, "G", "货", "1.00"});
        const QStringList retail{"商品编号", "mainid", "定价", "数量", "折扣", "合计", "销售日期", "操作员"};
        const QStringList member{"会员卡号", "商品编号", "mainid", "定价", "数量", "折扣", "合计", "销售日期", "操作员"};
        int n = 0;
        const auto sell = [&](const QString &table, const QVariant &code) {
            const QString total = QString::number(++n) + QStringLiteral(".00");
            if (table == QStringLiteral("顾客零售"))
                fundfixture::insert(db, table, retail, {code, 1, total, 1, "1", total, day, "甲"});
            else
                fundfixture::insert(db, table, member, {"0001", code, 1, total, 1, "1", total, day, "甲"});
        };
        sell(QStringLiteral("顾客零售"), QStringLiteral("😀"));
        sell(QStringLiteral("顾客零售"), QStringLiteral("Z9"));
        sell(QStringLiteral("顾客零售"), QVariant(QMetaType::fromType<QString>()));
        sell(QStringLiteral("会员销售"), QStringLiteral("ｱ"));
        sell(QStringLiteral("会员销售"), QStringLiteral("中1"));
        sell(QStringLiteral("会员销售"), QStringLiteral("Z9"));
        sell(QStringLiteral("顾客零售"), QStringLiteral("中1"));
        QStringList listed;
        for (const RowSet &set : {ProfitTable::run(db, day, day), ProfitTable::analyse(db, day, day).lines}) {
            listed.clear();
            for (int r = 0; r < set.rows.size(); ++r)
                listed << set.value(r, QStringLiteral("商品编号")).toString() + QLatin1Char('|')
                              + Money::fromVariant(set.value(r, QStringLiteral("合计"))).toString(0);
            QCOMPARE(listed, QStringList({"|3", "Z9|2", "Z9|6", "中1|7", "中1|5", "ｱ|4", "😀|1"}));
        }
    }

    // The work table holds exactly what PostgreSQL's numeric would: a cost of 3 × 0.1 is 0.3.
    void workTableAmountsAreExact_data() { testdb::addEngineRows(); }
    void workTableAmountsAreExact()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        const auto money = [](const char *text) { return Money::parse(QString::fromLatin1(text))->toVariant(); };
        db.exec(R"(insert into "销售商品" ("id", "商品编号", "采购价格") values (?, ?, ?))", {1, "C003", money("0.1")});
        db.exec(R"(insert into "顾客零售" ("商品编号", "mainid", "数量", "合计", "销售日期") values (?, ?, ?, ?, ?))",
                {"C003", 1, 3, money("1"), day});
        ProfitTable::run(db, day, day);
        QCOMPARE(db.scalar(R"(select count(*) from "利润分析" where "成本" = ? and "利润" = ?)", {money("0.3"), money("0.7")})
                     .toInt(),
                 1);
    }

    // Two counters analysing different periods at the same time each get exactly their own lines.
    void concurrentRunsKeepTheirPeriods_data() { testdb::addEngineRows(); }
    void concurrentRunsKeepTheirPeriods()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Schema::create(fresh.db());
        fundfixture::fill(fresh.db());
        std::atomic<int> wrong{0};
        QStringList errors;
        QMutex errorLock;
        const auto counter = [&](QDate from, QDate to, QStringList expected) {
            return QThread::create([&, from, to, expected] {
                try {
                    std::unique_ptr<Db> db = fresh.connectAgain();
                    for (int i = 0; i < 25; ++i)
                        if (lines(ProfitTable::run(*db, from, to)) != expected)
                            ++wrong;
                } catch (const DbError &e) {
                    QMutexLocker lock(&errorLock);
                    errors << e.message();
                }
            });
        };
        QThread *first = counter(day, day, dayByGoods);
        QThread *second = counter(earlier, earlier, earlierLines);
        first->start();
        second->start();
        first->wait();
        second->wait();
        delete first;
        delete second;
        QCOMPARE(errors, QStringList());
        QCOMPARE(wrong.load(), 0);
    }

    // The window: figures of the three kinds and their total, the tab's lines with footers,
    // every tab change running the whole analysis again.
    void windowTabs_data() { testdb::addEngineRows(); }
    void windowTabs()
    {
        QFETCH(QString, engine);
        PinnedClock clock(QDateTime(day, QTime(9, 0)));
        testdb::TestShop shop(engine);
        shop.create();
        fundfixture::fill(shop.db());
        testdb::StrictPrompts prompts;
        TfrmIiRun w(shop.ctx);
        QCOMPARE(w.windowTitle(), QStringLiteral("利润分析"));
        w.analyse(day, day);
        const auto panel = [&] {
            QStringList rows;
            for (const auto &r : w.figures)
                rows << r[0]->text() + '|' + r[1]->text() + '|' + r[2]->text();
            return rows;
        };
        QCOMPARE(panel(), QStringList({"35.00|27.50|7.50", "42.50|34.50|8.00", "110.00|95.00|15.00",
                                       "187.50|157.00|30.50"}));
        QCOMPARE(lines(*w.DBGrid1), dayByGoods);
        QCOMPARE(w.DBGrid1->footerText("商品编号"), QStringLiteral("合计"));
        QCOMPARE(w.DBGrid1->footerText("数量"), QStringLiteral("23"));
        QCOMPARE(w.DBGrid1->footerText("合计"), QStringLiteral("187.50"));
        QCOMPARE(w.DBGrid1->footerText("成本"), QStringLiteral("157.00"));
        QCOMPARE(w.DBGrid1->footerText("利润"), QStringLiteral("30.50"));
        QCOMPARE(w.exportTitle(), QStringLiteral("全部销售记录利润分析"));

        // A sale added meanwhile shows on the next tab change, in the figures too.
        fundfixture::insert(shop.db(), "批发销售", {"商品编号", "mainid", "数量", "合计", "销售日期", "操作员"},
                            {"B002", 2, 1, "4.00", day, "甲"});
        w.TabControl1->setCurrentIndex(2);
        QCOMPARE(w.exportTitle(), QStringLiteral("会员销售记录利润分析"));
        QCOMPARE(lines(*w.DBGrid1),
                 QStringList({"A001|1|16.00|12.00|4.00", "B002|3|12.00|10.50|1.50", "A001|1|14.50|12.00|2.50"}));
        QCOMPARE(w.DBGrid1->footerText("数量"), QStringLiteral("5"));
        QCOMPARE(w.DBGrid1->footerText("合计"), QStringLiteral("42.50"));
        QCOMPARE(w.DBGrid1->footerText("成本"), QStringLiteral("34.50"));
        QCOMPARE(w.DBGrid1->footerText("利润"), QStringLiteral("8.00"));
        QCOMPARE(w.figures[2][0]->text(), QStringLiteral("114.00"));
        QCOMPARE(w.figures[3][2]->text(), QStringLiteral("31.00"));

        // The month through "统计".
        w.TabControl1->setCurrentIndex(1);
        w.DateTimePicker1->setDate(firstOfMonth);
        w.btnRun->click();
        QCOMPARE(w.figures[0][0]->text(), QStringLiteral("55.00"));
        QCOMPARE(lines(*w.DBGrid1), QStringList({"A001|2|30.00|24.00|6.00", "B002|1|5.00|3.50|1.50",
                                                 "A001|1|20.00|12.00|8.00"}));
        // "打印": the page and its period.
        {
            QTemporaryDir dir;
            const QString pdf = dir.filePath("profit.pdf");
            ui::ScriptedModals modals;
            modals.then([&](QDialog &d) { QVERIFY(pdftext::printPreview(d, pdf)); });
            w.btnPrint->click();
            PDFTEXT_REQUIRE();
            const QString text = pdftext::text(pdf);
            for (const QString &piece : {w.exportTitle(), QStringLiteral("2026-03-01 到 2026-03-10"), QStringLiteral("20.00")})
                QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" missing from:\n") + text));
        }

        // A period without sales: 0.00 everywhere, an empty grid, and "导出Excel" does nothing.
        w.TabControl1->setCurrentIndex(0);
        w.analyse(QDate(2025, 1, 1), QDate(2025, 1, 1));
        QCOMPARE(panel(), QStringList(4, QStringLiteral("0.00|0.00|0.00")));
        QVERIFY(w.DBGrid1->isEmpty());
        w.btnExcel->click();
        QVERIFY(prompts.asked().isEmpty());
    }
};

QTEST_MAIN(TestProfitAnalysis)
#include "tst_profitanalysis.moc"
