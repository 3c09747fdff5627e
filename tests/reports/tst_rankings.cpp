// Goods and member rankings and the category statistics on a fixed shop, against figures worked
// out by hand, on both engines with the clock pinned to Sunday 2026-12-13 (this week: 12-06 to
// 12-13, this month: 12-01 to 12-13).

#include "ChartTexts.h"
#include "PdfText.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "reports/MemberRankingWindow.h"
#include "reports/Rankings.h"
#include "reports/StatisticsWindow.h"
#include "reports/TfrmBorrowHisLei.h"
#include "reports/TfrmBorrowSort.h"
#include "reports/TfrmSellHisLei.h"
#include "reports/TfrmSellSort.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include "Namespaces.h"

using rankings::Period;
using rankings::Span;
using testdb::TestShop;

namespace {

// The pinned "today" (a Sunday) ends every week and month period here. It is also the day
// FixedShop's clock stands on, so windows that work out their own period get the same dates as the
// direct calls.
const QDate today(2026, 12, 13);
// The periods are given explicitly. The periods test shows december equals periodOf(Span::Month,
// today), and november is the whole previous month, which holds some of the fixture's history.
const Period december{QDate(2026, 12, 1), today};
const Period november{QDate(2026, 11, 1), QDate(2026, 11, 30)};

// Turns decimal text such as "50.5" into the database value Money uses. The parse result is
// dereferenced directly, so only literal amounts that parse belong here.
QVariant money(const char *text)
{
    return Money::parse(QString::fromLatin1(text))->toVariant();
}

// Sale goods S1..S3, rental goods B1..B3 and members C01..C03; C99 and goods id 999 are deleted
// ones that history still names.
struct Fixture {
    // Inserts the catalogue and members before any history, because each history helper looks up
    // the goods' row id in ids. Calling memberSale or sale before the goods loop would bind a zero
    // id.
    explicit Fixture(Db &db) : db(db)
    {
        const struct {
            const char *number, *name, *type;
            int stock;
            const char *cost;
        } saleGoods[] = {{"S1", "甲片", "影碟", 10, "2"}, {"S2", "乙书", "图书", 4, "5"}, {"S3", "丙片", "影碟", 6, "1.5"}};
        for (const auto &g : saleGoods) {
            db.exec(R"(insert into "销售商品" ("商品编号", "商品名称", "商品类型", "库存总量", "采购价格") values (?, ?, ?, ?, ?))",
                    {g.number, QString::fromUtf8(g.name), QString::fromUtf8(g.type), g.stock, money(g.cost)});
            // History rows point at goods by the generated row id (mainid), not by goods number,
            // so the id is read back after each insert.
            ids[g.number] = db.scalar(R"(select "id" from "销售商品" where "商品编号" = ?)", {g.number}).toInt();
        }
        const struct {
            const char *number, *name, *type;
            int rented;
            const char *price;
        } rentalGoods[] = {{"B1", "丁碟", "影碟", 7, "20"}, {"B2", "戊书", "图书", 3, "15"}, {"B3", "己碟", "影碟", 12, "25"}};
        for (const auto &g : rentalGoods) {
            db.exec(R"(insert into "租赁商品" ("商品编号", "商品名称", "商品类型", "租出次数", "商品价格") values (?, ?, ?, ?, ?))",
                    {g.number, QString::fromUtf8(g.name), QString::fromUtf8(g.type), g.rented, money(g.price)});
            ids[g.number] = db.scalar(R"(select "id" from "租赁商品" where "商品编号" = ?)", {g.number}).toInt();
        }
        // No goods row is given id 999, so every line naming "X" stands for deleted goods. Its 50
        // retail units never appear in a ranking, but they do reach the ranking work table.
        ids["X"] = 999;
        const struct {
            const char *card, *name, *type, *balance;
            int points;
        } members[] = {{"C01", "张三", "金卡", "100", 10}, {"C02", "李四", "普通", "50.5", 5}, {"C03", "王五", "金卡", "20", 0}};
        // C99, which later history names, is never inserted here, so it plays the deleted member.
        for (const auto &m : members)
            db.exec(R"(insert into "会员管理" ("会员卡号", "会员姓名", "会员类型", "卡内金额", "会员积分", "密码") values (?, ?, ?, ?, ?, ?))",
                    {m.card, QString::fromUtf8(m.name), QString::fromUtf8(m.type), money(m.balance), m.points, "secret"});

        // Units sold over all time: S1 2+1+3+1 = 7, S2 1+2+5 = 8 and S3 4+10 = 14, which is the
        // "sales all time" ranking. From 12-06 to 12-13, S1 has 2+1+3 = 6 and S3 has 10. S1's 6
        // includes C99's unit, so deleted members still count for goods.
        memberSale("C01", "S1", 2, "20", QDate(2026, 12, 12));
        memberSale("C02", "S2", 1, "30", QDate(2026, 12, 3));
        memberSale("C01", "S3", 4, "12", QDate(2026, 11, 20));
        memberSale("C99", "S1", 1, "10", QDate(2026, 12, 10));
        sale("顾客零售", "S1", 3, "30", QDate(2026, 12, 6));
        sale("顾客零售", "S2", 2, "60", QDate(2026, 12, 5));
        sale("顾客零售", "X", 50, "500", QDate(2026, 12, 10));
        sale("批发销售", "S3", 10, "10", QDate(2026, 12, 13));
        // This wholesale of S2 falls in 2025 and so shows only in all-time figures. It lifts S2
        // from 3 to 8, and 图书 all-time takings to 190.
        sale("批发销售", "S2", 5, "100", QDate(2025, 6, 1));
        sale("批发销售", "S1", 1, "8", QDate(2026, 11, 30));

        // The rental rankings count by lending date: in December B2 was lent 3 times (12-09,
        // 12-06, 12-13) and B1 twice. Member rentals and rental history count by return date. So
        // C01's B2, lent 11-25 and returned 12-01, falls in December for them, and November's
        // member rentals are empty.
        memberReturn("C01", "B1", QDate(2026, 12, 8), QDate(2026, 12, 10), "2");
        memberReturn("C02", "B1", QDate(2026, 12, 2), QDate(2026, 12, 6), "4");
        memberReturn("C01", "B2", QDate(2026, 11, 25), QDate(2026, 12, 1), "3");
        memberReturn("C99", "B2", QDate(2026, 12, 9), QDate(2026, 12, 11), "1");
        walkInReturn("B2", QDate(2026, 12, 6), QDate(2026, 12, 7), "1.5");
        walkInReturn("B3", QDate(2026, 11, 10), QDate(2026, 11, 12), "5");
        walkInReturn("B2", QDate(2026, 12, 13), QDate(2026, 12, 13), "1");
    }

    void memberSale(const char *card, const char *goods, int quantity, const char *total, const QDate &day)
    {
        db.exec(R"(insert into "会员销售" ("会员卡号", "mainid", "数量", "合计", "销售日期") values (?, ?, ?, ?, ?))",
                {card, ids[goods], quantity, money(total), day});
    }
    void sale(const char *table, const char *goods, int quantity, const char *total, const QDate &day)
    {
        // A table name cannot be bound as a parameter, so it is spliced into the quoted
        // identifier. Only the two fixed sale tables are passed in.
        db.exec(QStringLiteral(R"(insert into "%1" ("mainid", "数量", "合计", "销售日期") values (?, ?, ?, ?))")
                    .arg(QString::fromUtf8(table)),
                {ids[goods], quantity, money(total), day});
    }
    void memberReturn(const char *card, const char *goods, const QDate &out, const QDate &back, const char *rent)
    {
        db.exec(R"(insert into "会员归还" ("会员卡号", "mainid", "租出日期", "归还日期", "应收租金") values (?, ?, ?, ?, ?))",
                {card, ids[goods], out, back, money(rent)});
    }
    void walkInReturn(const char *goods, const QDate &out, const QDate &back, const char *rent)
    {
        db.exec(R"(insert into "零租归还" ("mainid", "租出日期", "归还日期", "应收租金") values (?, ?, ?, ?))",
                {ids[goods], out, back, money(rent)});
    }

    // Only a reference is held, so a Fixture must not outlive the database it fills.
    Db &db;
    QHash<QString, int> ids;
};

// The fixture's shop on one engine, the clock pinned to today.
struct FixedShop : TestShop {
    // The clock member is built before this body runs, so the clock is already pinned while
    // create() and the fixture's inserts run. The Fixture is a temporary and its ids map is
    // dropped afterwards.
    explicit FixedShop(const QString &engine) : TestShop(engine)
    {
        create();
        Fixture fixture(db());
    }
    PinnedClock clock{QDateTime(today, QTime(9, 0))};
};

// These columns are compared as text. Every other column goes through Money's plain form, so a
// count and an amount read alike, e.g. 50.5 and 120 rather than 50.50 and 120.00.
const QStringList textFields = {"商品编号", "商品名称", "商品类型", "会员卡号", "会员姓名", "会员类型"};

QString cell(const QString &field, const QVariant &value)
{
    return textFields.contains(field) ? value.toString() : Money::fromVariant(value).plainText();
}

// Each row as "value|value|...", amounts and counts as plain numbers.
QStringList lines(const RowSet &set)
{
    // Every column of the set, in the record's order, so the expected strings fix the shape of
    // each result too.
    QStringList list;
    for (int r = 0; r < set.rows.size(); ++r) {
        QStringList cells;
        for (int c = 0; c < set.record.count(); ++c)
            cells << cell(set.record.fieldName(c), set.rows[r][c]);
        list << cells.join('|');
    }
    return list;
}

// Reads only the named fields, in the order given, from the grid's model. The grid may hold more
// columns than a check needs.
QStringList lines(const ui::DataGrid &grid, const QStringList &fields)
{
    QStringList list;
    for (int r = 0; r < grid.model()->rowCount(); ++r) {
        QStringList cells;
        for (const QString &f : fields)
            cells << cell(f, grid.model()->value(r, f));
        list << cells.join('|');
    }
    return list;
}

} // namespace

class TestRankings : public QObject {
    Q_OBJECT

private slots:
    // A week is today and the seven days before it: 2027-01-03 reaches back across the year to
    // 2026-12-27, and 2028-03-01 reaches back across 29 February to 02-23. A month starts on its
    // first day, and all time is the fixed range 1900-01-01 to 2099-12-31.
    void periods()
    {
        const struct {
            QDate today;
            Span span;
            Period period;
        } cases[] = {
            {today, Span::Week, {QDate(2026, 12, 6), today}},
            {today, Span::Month, december},
            {QDate(2027, 1, 3), Span::Week, {QDate(2026, 12, 27), QDate(2027, 1, 3)}},
            {QDate(2027, 1, 3), Span::Month, {QDate(2027, 1, 1), QDate(2027, 1, 3)}},
            {QDate(2028, 3, 1), Span::Week, {QDate(2028, 2, 23), QDate(2028, 3, 1)}},
            {today, Span::All, {QDate(1900, 1, 1), QDate(2099, 12, 31)}},
        };
        for (const auto &c : cases)
            QCOMPARE(rankings::periodOf(c.span, c.today), c.period);
        QCOMPARE(rankings::saleHeading(Span::Month), QStringLiteral("本月销售排行榜"));
        QCOMPARE(rankings::rentalHeading(Span::All), QStringLiteral("全部租赁排行榜"));
    }

    void goodsRankings_data() { testdb::addEngineRows(); }
    void goodsRankings()
    {
        QFETCH(QString, engine);
        FixedShop shop(engine);
        const Period week = rankings::periodOf(Span::Week, today);
        const Period all = rankings::periodOf(Span::All, today);
        // Ties go by the catalogue's order. Goods id 999 (deleted) sold 50 and is never ranked.
        const struct {
            const char *name;
            bool sale;
            Span span;
            Period period;
            QStringList rows;
        } cases[] = {
            {"sales this week", true, Span::Week, week, {"S3|丙片|影碟|10", "S1|甲片|影碟|6"}},
            {"sales this month", true, Span::Month, december, {"S3|丙片|影碟|10", "S1|甲片|影碟|6", "S2|乙书|图书|3"}},
            {"sales all time", true, Span::All, all, {"S3|丙片|影碟|14", "S2|乙书|图书|8", "S1|甲片|影碟|7"}},
            {"sales in november", true, Span::Month, november, {"S3|丙片|影碟|4", "S1|甲片|影碟|1"}},
            {"sales in an empty week", true, Span::Week, {QDate(2026, 1, 1), QDate(2026, 1, 8)}, {}},
            {"rentals this week", false, Span::Week, week, {"B2|戊书|图书|3", "B1|丁碟|影碟|1"}},
            {"rentals this month", false, Span::Month, december, {"B2|戊书|图书|3", "B1|丁碟|影碟|2"}},
            {"rentals all time (stored counts)", false, Span::All, all,
             {"B3|己碟|影碟|12", "B1|丁碟|影碟|7", "B2|戊书|图书|3"}},
            {"rentals in november", false, Span::Month, november, {"B2|戊书|图书|1", "B3|己碟|影碟|1"}},
        };
        // Each case runs the ranking its flag picks. On a mismatch the message gives the case name
        // and the lines actually produced.
        for (const auto &c : cases) {
            const RowSet set = c.sale ? rankings::saleRanking(shop.db(), c.span, c.period)
                                      : rankings::rentalRanking(shop.db(), c.span, c.period);
            QVERIFY2(lines(set) == c.rows, qPrintable(QStringLiteral("%1: %2").arg(c.name, lines(set).join(", "))));
        }
    }

    // A second run keeps only its own range's rows in the work tables.
    void rerunReplacesTheWorkTables_data() { testdb::addEngineRows(); }
    void rerunReplacesTheWorkTables()
    {
        QFETCH(QString, engine);
        FixedShop shop(engine);
        // An all-time run puts one row per goods id sold into the work table: S1, S2, S3 and 999.
        rankings::saleRanking(shop.db(), Span::All, rankings::periodOf(Span::All, today));
        // One row per goods item sold: S1, S2, S3 and the deleted 999.
        QCOMPARE(shop.count("销售排名表"), 4);
        // The week run replaces those rows rather than adding to them. It leaves 3 rows, S1 6, S3
        // 10 and the deleted 999's 50, while the other table 销售排名 ends empty.
        rankings::saleRanking(shop.db(), Span::Week, rankings::periodOf(Span::Week, today));
        QCOMPARE(shop.count("销售排名"), 0);
        QCOMPARE(shop.count("销售排名表"), 3);
        QCOMPARE(shop.db().scalar(R"(select sum("销售数量") from "销售排名表")").toInt(), 6 + 10 + 50);

        rankings::rentalRanking(shop.db(), Span::Month, december);
        QCOMPARE(shop.count("租赁排名表"), 2);
        // After the November run, its two goods each lent once remain: B2 on 11-25 and B3 on
        // 11-10, which sum to 2.
        rankings::rentalRanking(shop.db(), Span::Month, november);
        QCOMPARE(shop.count("租赁排名"), 2);
        QCOMPARE(shop.db().scalar(R"(select sum("租出次数") from "租赁排名表")").toInt(), 2);

        rankings::saleHistory(shop.db(), rankings::SaleChannel::All, december);
        QCOMPARE(shop.count("销售分类统计"), 5);
        rankings::saleHistory(shop.db(), rankings::SaleChannel::All, november);
        QCOMPARE(shop.count("销售分类统计"), 2);
        rankings::rentalHistory(shop.db(), december);
        QCOMPARE(shop.count("租赁分类统计"), 3);
        rankings::rentalHistory(shop.db(), november);
        QCOMPARE(shop.count("租赁分类统计"), 1);
    }

    void memberRankingsAndStatistics_data() { testdb::addEngineRows(); }
    // Each result is compared line for line. Worked examples: 影碟 history in December is S1 6
    // (C99's unit included) plus S3 10, making 16; cost is 6×2 + 10×1.5 = 27 at today's purchase
    // prices, and profit is 70 − 27 = 43. Wholesale S3 is 10 − 15 = −5, and the loss is kept. Sale
    // stock 影碟 is 10×2 + 6×1.5 = 29.
    void memberRankingsAndStatistics()
    {
        QFETCH(QString, engine);
        FixedShop shop(engine);
        Db &db = shop.db();
        using rankings::SaleChannel;
        // Deleted members (C99) and goods (999) drop out; text keys in code-point order
        // (图书 U+56FE before 影碟 U+5F71, 普通 U+666E before 金卡 U+91D1).
        const struct {
            const char *name;
            std::function<RowSet()> run;
            QStringList rows;
        } cases[] = {
            {"member sales, december", [&] { return rankings::memberSales(db, december); }, {"C01|张三|2|20", "C02|李四|1|30"}},
            {"member sales, november", [&] { return rankings::memberSales(db, november); }, {"C01|张三|4|12"}},
            {"member rentals, december", [&] { return rankings::memberRentals(db, december); }, {"C01|张三|2|5", "C02|李四|1|4"}},
            {"member rentals, november", [&] { return rankings::memberRentals(db, november); }, {}},
            {"sale stock", [&] { return rankings::saleStock(db); }, {"图书|4|20", "影碟|16|29"}},
            {"rental stock", [&] { return rankings::rentalStock(db); }, {"图书|1|15|3", "影碟|2|45|19"}},
            {"member types", [&] { return rankings::memberTypes(db); }, {"普通|1|50.5|5", "金卡|2|120|10"}},
            {"sales history, all channels", [&] { return rankings::saleHistory(db, SaleChannel::All, december); },
             {"图书|3|90|15|75", "影碟|16|70|27|43"}},
            {"sales history, walk-in", [&] { return rankings::saleHistory(db, SaleChannel::Retail, december); },
             {"图书|2|60|10|50", "影碟|3|30|6|24"}},
            {"sales history, members", [&] { return rankings::saleHistory(db, SaleChannel::Member, december); },
             {"图书|1|30|5|25", "影碟|3|30|6|24"}},
            {"sales history, wholesale", [&] { return rankings::saleHistory(db, SaleChannel::Wholesale, december); },
             {"影碟|10|10|15|-5"}},
            {"sales history, all time", [&] { return rankings::saleHistory(db, SaleChannel::All, {QDate(1900, 1, 1), QDate(2099, 12, 31)}); },
             {"图书|8|190|40|150", "影碟|21|90|35|55"}},
            {"rentals history, both", [&] { return rankings::rentalHistory(db, december).all; }, {"图书|4|6.5", "影碟|2|6"}},
            {"rentals history, walk-in", [&] { return rankings::rentalHistory(db, december).walkIn; }, {"图书|2|2.5"}},
            {"rentals history, members", [&] { return rankings::rentalHistory(db, december).member; }, {"图书|2|4", "影碟|2|6"}},
            {"member type sales", [&] { return rankings::memberTypeSales(db, december); }, {"普通|1|30", "金卡|2|20"}},
            {"member type rentals", [&] { return rankings::memberTypeRentals(db, december); }, {"普通|1|4", "金卡|2|5"}},
        };
        for (const auto &c : cases) {
            const RowSet set = c.run();
            // The member table's 密码 column, filled with "secret" by the fixture, must not come
            // back from any of these queries.
            QVERIFY(set.fieldIndex(QStringLiteral("密码")) < 0);
            QVERIFY2(lines(set) == c.rows, qPrintable(QStringLiteral("%1: %2").arg(c.name, lines(set).join(", "))));
        }
    }

    // The sales ranking window: heading, period, list, chart of the top rows, chart pictures.
    void saleRankingWindow_data() { testdb::addEngineRows(); }
    void saleRankingWindow()
    {
        QFETCH(QString, engine);
        FixedShop shop(engine);
        testdb::StrictPrompts prompts;
        TfrmSellSort w(shop.ctx);
        testdb::show(w);

        // The week's range shows in the two pickers, 12-06 to today. The grid and the chart bars
        // use goods names and the same counts as the direct ranking.
        QVERIFY(w.showSpan(Span::Week));
        QCOMPARE(w.Label1->text(), QStringLiteral("本周销售排行榜"));
        QVERIFY(w.DateTimePicker1->isVisible());
        QCOMPARE(w.DateTimePicker1->date(), QDate(2026, 12, 6));
        QCOMPARE(w.DateTimePicker2->date(), today);
        QCOMPARE(lines(*w.grid(), {"商品编号", "销售数量"}), (QStringList{"S3|10", "S1|6"}));
        QCOMPARE(w.chartBars(), (QVector<ui::ChartBar>{{"丙片", 10}, {"甲片", 6}}));

        // For all time the period pickers and their label are hidden, since no range applies.
        QVERIFY(w.showSpan(Span::All));
        QCOMPARE(w.Label1->text(), QStringLiteral("全部销售排行榜"));
        QVERIFY(!w.DateTimePicker1->isVisible());
        QVERIFY(!w.Label2->isVisible());
        QCOMPARE(w.chartBars(), (QVector<ui::ChartBar>{{"丙片", 14}, {"乙书", 8}, {"甲片", 7}}));

        const QString pdf = shop.home.filePath("chart.pdf");
        const QString png = shop.home.filePath("chart.png");
        // saveChart picks PDF or PNG by the file's suffix. The PDF is checked by its "%PDF-"
        // header and the PNG by its fixed 960x600 size.
        QVERIFY(w.saveChart(pdf));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        QVERIFY(w.saveChart(png));
        QCOMPARE(QImage(png).size(), QSize(960, 600));

        // "图表导出" saves where the operator chooses and says so.
        const QString chosen = shop.home.filePath("排行.pdf");
        // The queued answer becomes the file name that "图表导出" asks for. After writing it, the
        // window reports with an Information prompt.
        prompts.answerText(chosen);
        w.actChartSave->trigger();
        QVERIFY(QFile::exists(chosen));
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Information);

        // A month without sales: an empty list and one bar "0" of height 0.
        PinnedClock later(QDateTime(QDate(2030, 2, 10), QTime(9, 0)));
        // With the clock moved to 2030-02-10, the month runs from 02-01 to 02-10 with no sales.
        // The chart then shows one placeholder bar rather than none.
        QVERIFY(w.showSpan(Span::Month));
        QVERIFY(w.grid()->isEmpty());
        QCOMPARE(w.chartBars(), (QVector<ui::ChartBar>{{"0", 0}}));
    }

    // The chart reads whole beside a usable grid as the window opens at 1024x700, with a long
    // name cut to a readable length and whole-number ticks; pictures and pages are laid out at
    // their own size however narrow the window was made.
    void rankingChartReadsWhole_data() { testdb::addEngineRows(); }
    void rankingChartReadsWhole()
    {
        QFETCH(QString, engine);
        FixedShop shop(engine);
        // The long name has 20 characters. The chart must show it cut, while the tool tip and the
        // bar data keep it whole.
        const QString longName = QStringLiteral("丙片：一部名字很长很长的纪录片合集第二季");
        shop.db().exec(R"(update "销售商品" set "商品名称" = ? where "商品编号" = 'S3')", {longName});
        testdb::StrictPrompts prompts;
        TfrmSellSort w(shop.ctx);
        // The window is resized before it is shown, so it first lays out at 1024x700.
        w.resize(1024, 700);
        QVERIFY(w.showSpan(Span::All));
        testdb::show(w);
        QCOMPARE(w.chartBars().first(), (ui::ChartBar{longName, 14}));

        // Every text as meant: the title, the names (the long one cut by us, not by the chart),
        // the bar values and ticks on whole numbers, none sticking out.
        const QStringList meant = [] {
            // The title, the three names (the long one cut to 11 characters plus "…"), the bar
            // values 14, 8 and 7, and the ticks 0 to 15 in steps of 5, enough to pass the top
            // value 14.
            QStringList t{"销售排名", "丙片：一部名字很长很长…", "乙书", "甲片", "14", "8", "7", "0", "5", "10", "15"};
            // Sorted, matching the order charttext::all returns, so the comparison does not hang
            // on where each text sits in the chart.
            std::sort(t.begin(), t.end());
            return t;
        }();
        QChart *onScreen = w.chartView()->chart();
        QCOMPARE(charttext::all(onScreen), meant);
        QCOMPARE(charttext::ticks(onScreen), (QStringList{"0", "5", "10", "15"}));
        QCOMPARE(charttext::outside(onScreen), QStringList());
        // The plot must keep at least 200 pixels of width beside the grid.
        QVERIFY2(onScreen->plotArea().width() >= 200, qPrintable(QString::number(onScreen->plotArea().width())));
        // The grid beside it shows its columns without scrolling.
        const QTableView *table = w.grid()->view();
        // The grid's columns must fit in its viewport, so no horizontal scroll bar is needed.
        QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(table->horizontalHeader()->length()).arg(table->viewport()->width())));

        // The bar's tool tip names the goods whole (the axis lists bars from the bottom up).
        auto *series = qobject_cast<QHorizontalBarSeries *>(onScreen->series().value(0));
        QVERIFY(series);
        // Bars are listed from the bottom up, so of the three, index 2 is the top bar, the
        // first-ranked S3 with the long name.
        emit series->hovered(true, 2, series->barSets().first());
        QVERIFY2(QToolTip::text().contains(longName), qPrintable(QToolTip::text()));
        // The hover is ended again, so the tool tip does not stay up for the later checks.
        emit series->hovered(false, 2, series->barSets().first());

        // Squeezed to its narrowest: the picture is laid out at 960x600 all the same.
        w.resize(200, 700);
        // Lets the resize take effect before the view's width is measured.
        QCoreApplication::processEvents();
        QVERIFY(w.chartView()->width() < 500);
        // The picture is a separate chart laid out at the asked size, so the squeezed on-screen
        // view does not shrink it.
        const ui::ChartPicture picture = w.chartPicture(QSizeF(960, 600));
        QCOMPARE(picture.chart->size(), QSizeF(960, 600));
        QCOMPARE(charttext::all(picture.chart), meant);
        QCOMPARE(charttext::outside(picture.chart), QStringList());

        // The PNG is that picture.
        const QString png = shop.home.filePath("chart.png");
        QVERIFY(w.saveChart(png));
        // The expected image renders that same picture on white with antialiasing. saveChart's PNG
        // must match it pixel for pixel.
        QImage expected(960, 600, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            picture.render(painter, QRectF(0, 0, 960, 600));
        }
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);

        // The PDF page carries the chart's texts as text (read as a reader would, compatibility
        // forms folded).
        PDFTEXT_REQUIRE();
        const QString pdf = shop.home.filePath("chart.pdf");
        QVERIFY(w.saveChart(pdf));
        // NFKC folds compatibility forms on both sides: the full-width colon in the cut name
        // becomes ':', so text extracted from the PDF still matches.
        const QString text = pdftext::text(pdf).normalized(QString::NormalizationForm_KC);
        for (const QString &piece : meant)
            QVERIFY2(text.contains(piece.normalized(QString::NormalizationForm_KC)), qPrintable(piece + " in: " + text));

        // "图表打印" previews the chart on one page.
        ui::ScriptedModals modals;
        int pages = 0;
        // Records the page count of the preview widget inside the print preview dialog the chart
        // opens.
        modals.then([&pages](QDialog &d) {
            if (auto *view = d.findChild<QPrintPreviewWidget *>())
                pages = view->pageCount();
        });
        w.actChartPrint->trigger();
        // Exactly one modal may open, the preview titled after the chart, and the chart must fit
        // on one page.
        QCOMPARE(modals.shown(), (QStringList{"打印预览 - 销售排名"}));
        QCOMPARE(pages, 1);
        QCOMPARE(prompts.count(), 0);
    }

    // The rental ranking window's caption follows the span; ranked by the stored counts for all time.
    void rentalRankingWindow_data() { testdb::addEngineRows(); }
    void rentalRankingWindow()
    {
        QFETCH(QString, engine);
        FixedShop shop(engine);
        testdb::StrictPrompts prompts;
        TfrmBorrowSort w(shop.ctx);
        // Asking for a span before the window is shown does not list yet; the ranking runs when
        // the window is shown.
        QVERIFY(w.showSpan(Span::Month)); // ranked when shown
        QVERIFY(w.grid()->isEmpty());
        testdb::show(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("本月排行榜"));
        // December counted by lending date: B2 lent 3 times and B1 twice, shown by name.
        QCOMPARE(w.chartBars(), (QVector<ui::ChartBar>{{"戊书", 3}, {"丁碟", 2}}));
        QVERIFY(w.showSpan(Span::All));
        QCOMPARE(w.windowTitle(), QStringLiteral("全部排行榜"));
        // For all time the stored lending counts are used, 12, 7 and 3, not the history rows.
        QCOMPARE(w.chartBars(), (QVector<ui::ChartBar>{{"己碟", 12}, {"丁碟", 7}, {"戊书", 3}}));
    }

    // The member ranking as the shop uses it: dates typed, "开始查询", footers, rows sorted by a title click.
    void memberRankingWindow_data() { testdb::addEngineRows(); }
    void memberRankingWindow()
    {
        QFETCH(QString, engine);
        FixedShop shop(engine);
        testdb::StrictPrompts prompts;
        Tfrmcussellsort w(shop.ctx);
        testdb::show(w);
        // The start date defaults to today, and nothing is listed until "开始查询".
        QCOMPARE(w.DateTimePicker1->date(), today);
        QVERIFY(w.grid()->isEmpty());
        w.DateTimePicker1->setDate(december.from);
        QTest::mouseClick(w.Button1, Qt::LeftButton);
        // Only C01 and C02 appear for December, because the deleted member C99's sale is dropped.
        QCOMPARE(lines(*w.grid(), {"会员卡号", "会员姓名", "销售数量", "销售金额"}), (QStringList{"C01|张三|2|20", "C02|李四|1|30"}));
        QCOMPARE(w.grid()->footerText("会员卡号"), QStringLiteral("合计"));
        // The name column's footer counts the rows (2). Quantity sums to 2+1 = 3 and the amount to
        // 20+30, shown with two decimals.
        QCOMPARE(w.grid()->footerText("会员姓名"), QStringLiteral("2"));
        QCOMPARE(w.grid()->footerText("销售数量"), QStringLiteral("3"));
        QCOMPARE(w.grid()->footerText("销售金额"), QStringLiteral("50.00"));
        // Sorting by amount, descending, puts C02 (30) above C01 (20).
        QVERIFY(w.grid()->sortBy("销售金额", Qt::DescendingOrder));
        QCOMPARE(w.grid()->model()->value(0, "会员卡号").toString(), QStringLiteral("C02"));
        QCOMPARE(prompts.count(), 0);
    }

    // The statistics windows list on show or at "开始查询"; the sales history tabs switch channel.
    void statisticsWindows_data() { testdb::addEngineRows(); }
    void statisticsWindows()
    {
        QFETCH(QString, engine);
        FixedShop shop(engine);
        testdb::StrictPrompts prompts;

        TfrmCusLei members(shop.ctx);
        testdb::show(members);
        // This window lists as soon as it is shown, with no query needed.
        QCOMPARE(lines(*members.grid(), {"会员类型", "数量", "卡内余额", "积分总数"}),
                 (QStringList{"普通|1|50.5|5", "金卡|2|120|10"}));
        // The balance footer is 100 + 50.5 + 20.
        QCOMPARE(members.grid()->footerText("卡内余额"), QStringLiteral("170.50"));

        TfrmSellHisLei history(shop.ctx);
        testdb::show(history);
        // The sales history lists nothing until queried.
        QVERIFY(history.grid()->isEmpty());
        history.DateTimePicker1->setDate(december.from);
        // A query started from the wholesale tab returns to the first tab, all channels, and lists
        // that.
        history.TabControl1->setCurrentIndex(3);
        history.actQuery->trigger();
        QCOMPARE(history.TabControl1->currentIndex(), 0);
        const QStringList fields = {"商品类型", "销售数量", "销售合计", "销售成本", "销售利润"};
        QCOMPARE(lines(*history.grid(), fields), (QStringList{"图书|3|90|15|75", "影碟|16|70|27|43"}));
        // Changing tab relists that channel for the chosen dates with no new query: wholesale
        // December is S3 alone.
        history.TabControl1->setCurrentIndex(3);
        QCOMPARE(lines(*history.grid(), fields), (QStringList{"影碟|10|10|15|-5"}));
        QCOMPARE(history.reportSetup().exportTitle, QStringLiteral("批发销售分类统计"));

        TfrmBorrowHisLei rentals(shop.ctx);
        testdb::show(rentals);
        rentals.DateTimePicker1->setDate(december.from);
        rentals.actQuery->trigger();
        const QStringList rentalFields = {"商品类型", "借阅次数", "租金总额"};
        // The three grids hold both kinds, walk-in and member returns. Walk-in 图书 is two returns
        // of 1.5 and 1, making 2.5.
        QCOMPARE(lines(*rentals.DBGrid1, rentalFields), (QStringList{"图书|4|6.5", "影碟|2|6"}));
        QCOMPARE(lines(*rentals.DBGrid2, rentalFields), (QStringList{"图书|2|2.5"}));
        QCOMPARE(lines(*rentals.DBGrid3, rentalFields), (QStringList{"图书|2|4", "影碟|2|6"}));
        QCOMPARE(prompts.count(), 0);
    }
};

QTEST_MAIN(TestRankings)
#include "tst_rankings.moc"
