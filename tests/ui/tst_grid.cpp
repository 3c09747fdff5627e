// The grid pattern: lazy pages, footers over the whole query, sorting by asking the database
// again, the same cell texts on both engines, and printing every row.

#include "TestDb.h"
#include "core/Money.h"
#include "core/Schema.h"
#include "ui/DataGrid.h"
#include "ui/WriteExcel.h"
#include "ui/GridPrint.h"
#include "ui/ModalRunner.h"

#include <QDialog>
#include <QHeaderView>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

namespace {

// Sale goods G0000.. with stock i % 7 and price i * 0.1; every tenth name empty.
void addGoods(Db &db, int count)
{
    // All inserts are committed together once the loop ends, so each query below sees every row.
    Transaction tx(db);
    // Worked row: i = 14 gives code G0014, name 名称14, stock 0 and price fromUnits(14000), which
    // reads as 1.40; names are NULL when i is 0, 10, 20 and so on, and dates repeat every 30 rows.
    for (int i = 0; i < count; ++i)
        db.exec(R"(insert into "销售商品" ("商品编号", "商品名称", "库存总量", "销售价格", "进货日期") values (?, ?, ?, ?, ?))",
                {QString("G%1").arg(i, 4, 10, QChar('0')), i % 10 == 0 ? QVariant() : QVariant(QString("名称%1").arg(i)),
                 i % 7, Money::fromUnits(qint64(i) * 1000).toVariant(), QDate(2026, 1, 1).addDays(i % 30)});
    tx.commit();
}

// Fields in order: SQL, bound values, order, and tie-break key, so pages are ordered by 商品编号 and
// kept apart by "id".
GridQuery allGoods()
{
    return {R"(select * from "销售商品")", {}, R"("商品编号")", R"("id")"};
}

// Clicks the middle of the field's header section; the check on x fails the test when the section
// is scrolled out of the header's viewport, where a click would miss it.
void clickTitle(ui::DataGrid &grid, const QString &field)
{
    QHeaderView *header = grid.view()->horizontalHeader();
    const int logical = grid.model()->fieldIndex(field);
    QVERIFY(logical >= 0);
    const int x = header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2;
    QVERIFY(x > 0 && x < header->viewport()->width());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Looks the column up by field name and returns the model's display text for that row, the same
// text the grid shows.
QString cell(ui::DataGrid &grid, int row, const QString &field)
{
    return grid.model()->text(row, grid.model()->fieldIndex(field));
}

} // namespace

class TestGrid : public QObject {
    Q_OBJECT

private slots:
    // One data row per engine, so the whole test runs on SQLite and, when a server is configured,
    // on PostgreSQL.
    void lazyPagesFootersAndTitleSort_data() { testdb::addEngineRows(); }
    void lazyPagesFootersAndTitleSort()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Schema::create(fresh.db());
        addGoods(fresh.db(), 1000);

        ui::DataGrid grid(fresh.db());
        grid.resize(1200, 400);
        // With 100 rows a page the 1000 rows need ten pages, so a loaded count of 200 or less
        // shows the grid did not read the whole table.
        grid.model()->setPageSize(100);
        // Each entry gives field, title, footer kind, footer text and decimals; 销售价格 gets the
        // title 定价 and two decimals, 商品编号 shows the fixed text 合计.
        grid.setColumns({{"库存总量", {}, FooterKind::Sum},
                         {"商品编号", {}, FooterKind::Text, "合计"},
                         {"商品名称", {}, FooterKind::Count},
                         {"销售价格", "定价", FooterKind::Sum, {}, 2}});
        grid.setQuery(allGoods());
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QCOMPARE(grid.model()->totalRows(), 1000);
        QVERIFY(grid.model()->loadedRows() <= 200); // a page or two, not the table
        QVERIFY(grid.model()->canFetchMore());
        // Footers cover every row of the query, not the rows loaded.
        int stock = 0;
        for (int i = 0; i < 1000; ++i)
            stock += i % 7;
        QCOMPARE(grid.footerText("库存总量"), QString::number(stock));
        // Prices are i × 0.1, so 0.1 × (0 + … + 999) = 0.1 × 499500 = 49950, shown with the
        // column's two decimals.
        QCOMPARE(grid.footerText("销售价格"), QString("49950.00"));
        // The count footer reads 1000 although 100 names are NULL, so it counts rows rather than
        // non-empty names.
        QCOMPARE(grid.footerText("商品名称"), QString("1000"));
        QCOMPARE(grid.footerText("商品编号"), QString("合计"));
        // The footer view's own header carries the Text footer's words too.
        QCOMPARE(grid.footer()->model()->headerData(grid.model()->fieldIndex("商品编号"), Qt::Horizontal).toString(),
                 QString("合计"));
        QCOMPARE(grid.currentRow(), 0);
        QCOMPARE(cell(grid, 0, "商品编号"), QString("G0000"));

        // Title clicks: ascending, descending, ascending again. Descending shows the dearest
        // article, which was not among the rows loaded: the database was asked again.
        clickTitle(grid, "销售价格");
        // The first click on a column sorts ascending; the cheapest row is i = 0 at 0.00.
        QCOMPARE(grid.model()->sortOrder(), Qt::AscendingOrder);
        QCOMPARE(cell(grid, 0, "销售价格"), QString("0.00"));
        clickTitle(grid, "销售价格");
        QCOMPARE(grid.model()->sortOrder(), Qt::DescendingOrder);
        QCOMPARE(grid.view()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(grid.view()->horizontalHeader()->sortIndicatorSection(), grid.model()->fieldIndex("销售价格"));
        // G0999 is the last row in code order and lies on page ten, beyond the rows loaded, so it
        // can only be first here if the database was asked again; the footer stays at the query's
        // total after the sort.
        QCOMPARE(cell(grid, 0, "商品编号"), QString("G0999"));
        QCOMPARE(cell(grid, 0, "销售价格"), QString("99.90"));
        QVERIFY(grid.model()->loadedRows() < 1000);
        QCOMPARE(grid.footerText("销售价格"), QString("49950.00"));
        clickTitle(grid, "销售价格");
        QCOMPARE(grid.model()->sortOrder(), Qt::AscendingOrder);
        QCOMPARE(cell(grid, 0, "商品编号"), QString("G0000"));

        // Another column starts ascending again.
        clickTitle(grid, "商品编号");
        clickTitle(grid, "商品编号");
        QCOMPARE(cell(grid, 0, "商品编号"), QString("G0999"));
        clickTitle(grid, "库存总量");
        QCOMPARE(grid.model()->sortOrder(), Qt::AscendingOrder);
        QCOMPARE(cell(grid, 0, "库存总量"), QString("0"));

        // Loading on: every row once, in order.
        grid.model()->fetchAll();
        QCOMPARE(grid.model()->loadedRows(), 1000);
        QVERIFY(!grid.model()->canFetchMore());
        for (int r = 1; r < 1000; ++r)
            QVERIFY(cell(grid, r - 1, "库存总量").toInt() <= cell(grid, r, "库存总量").toInt());
    }

    void pagesNeverOverlap_data() { testdb::addEngineRows(); }
    void pagesNeverOverlap()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Schema::create(fresh.db());
        addGoods(fresh.db(), 500);
        // Every third id gets stock 3, making long runs of equal sort values; with 37 rows a page,
        // page ends fall inside those runs.
        fresh.db().exec(R"(update "销售商品" set "库存总量" = 3 where "id" % 3 = 0)");

        ui::DataGrid grid(fresh.db());
        grid.model()->setPageSize(37);
        grid.setQuery(allGoods());
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            // Many equal stock counts: the key keeps the pages apart.
            QVERIFY(grid.sortBy("库存总量", order));
            // Fetches page after page until none remain; 500 rows and 500 distinct ids together
            // prove no row was repeated or skipped.
            while (grid.model()->canFetchMore())
                grid.model()->fetchMore();
            QSet<int> ids;
            for (int r = 0; r < grid.model()->rowCount(); ++r)
                ids.insert(grid.model()->value(r, "id").toInt());
            QCOMPARE(grid.model()->rowCount(), 500);
            QCOMPARE(ids.size(), 500);
        }
        // sortBy answers false for a field the query does not have.
        QVERIFY(!grid.sortBy("没有这个字段", Qt::AscendingOrder));
    }

    // Pages read after the last row's key give exactly the rows of one ordered read, whatever
    // the order: duplicate sort values, NULLs first or last, a descending tie-break, bound values.
    void keyedPagesMatchOneOrderedRead_data()
    {
        // sortOrder travels as an int and is cast back; an empty sortField leaves the query's own
        // order, and sortBy is not called.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("tieBreak");
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<int>("sortOrder");
        const QString all = R"(select * from "销售商品")";
        const QString some = R"(select * from "销售商品" where "库存总量" <> ?)";
        // Nine cases per engine, each named with the engine so failures show where they happened.
        for (const QString &engine : testdb::engines()) {
            const QByteArray e = engine.toUtf8();
            // Every tenth name is NULL, so the name sorts check where NULLs land between pages.
            QTest::newRow(e + " name up, NULLs first") << engine << all << QVariantList{} << R"("商品编号")" << R"("id")"
                                                     << "商品名称" << int(Qt::AscendingOrder);
            QTest::newRow(e + " name down, NULLs last") << engine << all << QVariantList{} << R"("商品编号")" << R"("id")"
                                                      << "商品名称" << int(Qt::DescendingOrder);
            QTest::newRow(e + " equal stock up") << engine << all << QVariantList{} << R"("商品编号")" << R"("id")"
                                               << "库存总量" << int(Qt::AscendingOrder);
            // The bound value 2 drops rows with stock 2, checking that bound values are passed
            // with every page's query.
            QTest::newRow(e + " equal stock down, bound value") << engine << some << QVariantList{2} << R"("商品编号")"
                                                              << R"("id")" << "库存总量" << int(Qt::DescendingOrder);
            // Here the order itself is descending with a descending key, with no title sort
            // applied.
            QTest::newRow(e + " query order with NULLs, key down")
                << engine << all << QVariantList{} << R"("商品名称" desc)" << R"("id" desc)" << QString() << 0;
            QTest::newRow(e + " NULLs last in a second term")
                << engine << all << QVariantList{} << R"("库存总量" desc, "商品名称" asc nulls last)" << R"("id")"
                << QString() << 0;
            QTest::newRow(e + " equal dates, key down") << engine << all << QVariantList{} << R"("商品编号")"
                                                      << R"("id" desc)" << "进货日期" << int(Qt::DescendingOrder);
            QTest::newRow(e + " NULLs inside a run of terms") << engine << all << QVariantList{}
                                                            << R"("库存总量", "商品名称" nulls first)" << R"("id")" << QString() << 0;
            QTest::newRow(e + " NULLs after the values inside a run, down")
                << engine << all << QVariantList{} << R"("库存总量" desc nulls last, "商品名称" desc nulls last)"
                << R"("id" desc)" << QString() << 0;
        }
    }
    void keyedPagesMatchOneOrderedRead()
    {
        QFETCH(QString, engine);
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, order);
        QFETCH(QString, tieBreak);
        QFETCH(QString, sortField);
        QFETCH(int, sortOrder);
        testdb::Fresh fresh(engine);
        Schema::create(fresh.db());
        addGoods(fresh.db(), 300);
        // Rows whose id % 4 is 1 all get the same name 同名, so the name sort has long runs of equal
        // values as well as NULLs.
        fresh.db().exec(R"(update "销售商品" set "商品名称" = ? where "id" % 4 = 1)", {"同名"});

        ui::DataGrid grid(fresh.db());
        // Seven rows a page makes about 43 pages for 300 rows, so many page ends fall inside runs
        // of equal values.
        grid.model()->setPageSize(7);
        grid.setQuery({sql, params, order, tieBreak});
        if (!sortField.isEmpty())
            QVERIFY(grid.sortBy(sortField, Qt::SortOrder(sortOrder)));
        while (grid.model()->canFetchMore())
            grid.model()->fetchMore();

        QList<int> expected;
        // The expected ids come from one read of the model's current query, so the applied title
        // sort is part of that order.
        for (const QVariantMap &row : fresh.db().rows(grid.model()->currentQuery().orderedSql(), params))
            expected << row.value("id").toInt();
        QList<int> paged;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            paged << grid.model()->value(r, "id").toInt();
        // The row count check stops an empty or cut-short result from passing the comparison.
        QVERIFY(expected.size() > 200);
        QCOMPARE(paged, expected);
    }

    // A keyless result paged by the row's address: the address field is neither shown nor
    // exported, and pages and export chunks give the rows of one ordered read.
    void hiddenRowKey_data() { testdb::addEngineRows(); }
    void hiddenRowKey()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Db &db = fresh.db();
        Schema::create(db);
        addGoods(db, 120);
        // The selected fields hold no id; the dialect's row address, aliased "k", is the only key,
        // and the order ends on it to keep equal rows apart.
        GridQuery q{QStringLiteral(R"(select "商品名称", "库存总量", %1 as "k" from "销售商品")").arg(db.dialect().rowAddress()),
                    {}, R"("库存总量" nulls first)", R"("商品名称" nulls first, "k")"};
        // With keyFields at 1 the test expects "k" to be left out of the field names and column
        // count.
        q.keyFields = 1;
        // Rows are compared as name/stock text, built before the grid exists; a NULL name gives an
        // empty string before the slash.
        QStringList expected;
        for (const QVariantMap &row : db.rows(q.orderedSql()))
            expected << row.value("商品名称").toString() + "/" + row.value("库存总量").toString();

        ui::DataGrid grid(db);
        grid.model()->setPageSize(7);
        grid.setQuery(q);
        grid.model()->fetchAll();
        QCOMPARE(grid.model()->fieldNames(), (QStringList{"商品名称", "库存总量"}));
        QCOMPARE(grid.model()->columnCount(), 2);
        QStringList paged;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            paged << grid.model()->value(r, "商品名称").toString() + "/" + grid.model()->value(r, "库存总量").toString();
        QCOMPARE(paged, expected);

        // The export source reads the grid's current query itself and must offer only the two
        // visible fields.
        ui::QueryExportSource source(db, grid.model()->currentQuery(), {}, 9);
        QCOMPARE(source.fieldNames(), (QStringList{"商品名称", "库存总量"}));
        QStringList exported;
        QStringList cells;
        // next fills the cell list for one row and answers false when no rows remain; each row
        // must have exactly two cells.
        while (source.next(cells)) {
            QCOMPARE(cells.size(), 2);
            exported << cells.join("/");
        }
        QCOMPARE(exported, expected);
    }

    // Count and sums belong to the query: a sort reuses them, a refresh reads them again.
    void totalsOncePerQuery_data() { testdb::addEngineRows(); }
    void totalsOncePerQuery()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Schema::create(fresh.db());
        addGoods(fresh.db(), 20);

        ui::DataGrid grid(fresh.db());
        grid.setColumns({{"商品编号", {}, FooterKind::Count}, {"库存总量", {}, FooterKind::Sum}});
        // Totals are read when the query is set; the five rows added after it must not show until
        // a refresh.
        grid.setQuery(allGoods());
        addGoods(fresh.db(), 5);
        // A sort reuses the totals already read, so the count stays 20 while the table holds 25
        // rows.
        QVERIFY(grid.sortBy("库存总量", Qt::DescendingOrder));
        QCOMPARE(grid.model()->totalRows(), 20);
        QCOMPARE(grid.footerText("商品编号"), QString("20"));
        // refresh reads count and sums again (25) and keeps the descending sort that was chosen.
        grid.model()->refresh();
        QCOMPARE(grid.model()->totalRows(), 25);
        QCOMPARE(grid.footerText("商品编号"), QString("25"));
        QCOMPARE(grid.model()->sortOrder(), Qt::DescendingOrder);
    }

    void sameTextsAndNullOrderOnBothEngines_data() { testdb::addEngineRows(); }
    void sameTextsAndNullOrderOnBothEngines()
    {
        QFETCH(QString, engine);
        testdb::Fresh fresh(engine);
        Schema::create(fresh.db());
        Db &db = fresh.db();
        // fromUnits(125000) reads as 12.5 and fromUnits(50000) as 5; the second type has no 租借期限,
        // giving a NULL to sort.
        db.exec(R"(insert into "商品类型" ("类型名称", "租借期限", "每天租金", "租金百分比", "isZuBai") values (?, ?, ?, ?, ?))",
                {"碟片", 3, Money::fromUnits(125000).toVariant(), QVariant(), true});
        db.exec(R"(insert into "商品类型" ("类型名称", "租借期限", "每天租金", "租金百分比", "isZuBai") values (?, ?, ?, ?, ?))",
                {"图书", QVariant(), QVariant(), Money::fromUnits(50000).toVariant(), false});
        db.exec(R"(insert into "考勤日志" ("日期", "时间", "操作员", "操作内容", "结果") values (?, ?, ?, ?, ?))",
                {QDate(2026, 3, 4), QTime(8, 5, 9), "admin", "登录软件", "成功"});

        ui::DataGrid types(db);
        types.setColumns({{"类型名称"}, {"每天租金", "每日租金", FooterKind::Sum}, {"租金百分比"}, {"租借期限"}});
        types.setQuery({R"(select * from "商品类型")", {}, R"("类型名称")", {}});
        // On both engines the NULL comes first going up, so 图书 is row 0 and its empty period shows
        // as an empty text.
        QVERIFY(types.sortBy("租借期限", Qt::AscendingOrder));
        QCOMPARE(cell(types, 0, "类型名称"), QString("图书")); // empty first going up
        QCOMPARE(cell(types, 0, "租借期限"), QString());
        QCOMPARE(cell(types, 1, "每天租金"), QString("12.5"));
        // Booleans show as "1" and "0" on both engines, whatever each stores.
        QCOMPARE(cell(types, 1, "isZuBai"), QString("1"));
        QCOMPARE(cell(types, 0, "isZuBai"), QString("0"));
        QCOMPARE(cell(types, 0, "租金百分比"), QString("5"));
        // The sum skips the NULL rent of 图书, so it equals the one value, 12.5.
        QCOMPARE(types.footerText("每天租金"), QString("12.5"));
        QVERIFY(types.sortBy("租借期限", Qt::DescendingOrder));
        QCOMPARE(cell(types, 1, "类型名称"), QString("图书")); // and last going down
        QCOMPARE(types.model()->headerData(types.model()->fieldIndex("每天租金"), Qt::Horizontal).toString(),
                 QString("每日租金"));

        ui::DataGrid log(db);
        log.setColumns({{"日期"}, {"时间", {}, FooterKind::None}, {"操作员"}});
        log.setQuery({R"(select * from "考勤日志")", {}, R"("日期")", {}});
        // Dates and times read the same on both engines.
        QCOMPARE(cell(log, 0, "日期"), QString("2026-03-04"));
        QCOMPARE(cell(log, 0, "时间"), QString("08:05:09"));

        // A sum over no rows reads 0.
        types.setQuery({R"(select * from "商品类型" where "类型名称" = ?)", {"没有"}, R"("类型名称")", {}});
        QVERIFY(types.isEmpty());
        QCOMPARE(types.currentRow(), -1);
        QCOMPARE(types.footerText("每天租金"), QString("0"));
    }

    void columnsShownInOrderOthersHidden()
    {
        testdb::Fresh fresh("sqlite");
        Schema::create(fresh.db());
        addGoods(fresh.db(), 5);
        ui::DataGrid grid(fresh.db());
        // Only these three fields show, in this order; the others, "id" among them, are hidden
        // columns.
        grid.setColumns({{"商品名称", "名称"}, {"商品编号"}, {"库存总量", {}, FooterKind::Sum}});
        grid.setQuery(allGoods());
        grid.resize(800, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView *header = grid.view()->horizontalHeader();
        QStringList shown;
        for (int v = 0; v < header->count(); ++v)
            if (!header->isSectionHidden(header->logicalIndex(v)))
                shown << grid.model()->headerData(header->logicalIndex(v), Qt::Horizontal).toString();
        QCOMPARE(shown, QStringList({"名称", "商品编号", "库存总量"}));
        // Hidden fields stay in the model for exports.
        QVERIFY(grid.model()->fieldNames().contains("id"));
        QVERIFY(grid.footer()->isVisible());
        const int stock = grid.model()->fieldIndex("库存总量");
        // The footer follows the header: the same section width and visual position for each
        // field, and the same hidden sections.
        QCOMPARE(grid.footer()->sectionSize(stock), header->sectionSize(stock));
        QCOMPARE(grid.footer()->visualIndex(stock), header->visualIndex(stock));
        QVERIFY(grid.footer()->isSectionHidden(grid.model()->fieldIndex("id")));
        QCOMPARE(grid.currentValue("商品编号").toString(), QString("G0000"));
        // locate moves the current row to the first match and answers false, without a match, for
        // a code that does not exist.
        QVERIFY(grid.locate("商品编号", "G0003"));
        QCOMPARE(grid.currentRow(), 3);
        QVERIFY(!grid.locate("商品编号", "G9999"));

        // A refused query leaves an empty grid and tells why.
        QVERIFY_THROWS_EXCEPTION(DbError, grid.setQuery({R"(select * from "没有这个表")", {}, {}, {}}));
        QVERIFY(grid.isEmpty());
        QVERIFY(!grid.model()->isActive());
    }

    void printingLoadsEveryRow()
    {
        testdb::Fresh fresh("sqlite");
        Schema::create(fresh.db());
        addGoods(fresh.db(), 300);
        ui::DataGrid grid(fresh.db());
        // 50 rows a page makes six pages, and writing the PDF must load all of them; a file over
        // 1000 bytes shows something was written.
        grid.model()->setPageSize(50);
        grid.setColumns({{"商品编号"}, {"商品名称"}});
        grid.setQuery(allGoods());
        QTemporaryDir dir;
        const QString pdf = dir.filePath("grid.pdf");
        QVERIFY(grid.writePdf(pdf, "销售商品资料"));
        QCOMPARE(grid.model()->loadedRows(), 300);
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    void footerIsOneRowHigh_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(400, 150);
        QTest::newRow("medium") << QSize(800, 400);
        QTest::newRow("tall") << QSize(1200, 900);
    }
    void footerIsOneRowHigh()
    {
        QFETCH(QSize, size);
        testdb::Fresh fresh("sqlite");
        Schema::create(fresh.db());
        addGoods(fresh.db(), 3);
        ui::DataGrid grid(fresh.db());
        grid.setColumns({{"商品编号", {}, FooterKind::Text, "合计"}, {"库存总量", {}, FooterKind::Sum}});
        grid.setQuery(allGoods());
        grid.resize(size);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(grid.footer()->isVisible());
        // The footer must stay between one text line and two grid rows high at every window size,
        // and the table view keeps the rest of the height.
        const int row = grid.view()->verticalHeader()->defaultSectionSize();
        QVERIFY2(grid.footer()->height() <= 2 * row,
                 qPrintable(QString("footer %1 px, row %2 px").arg(grid.footer()->height()).arg(row)));
        QVERIFY(grid.footer()->height() >= grid.footer()->fontMetrics().height());
        QVERIFY(grid.view()->height() >= size.height() - 2 * row);
    }

    // Printed heads and values show whole across the page width: the font shrinks from 10.5
    // points until the columns fit the page, and when even the smallest does not, the texts
    // wrap inside their columns.
    void printedColumnsShowWholeTexts_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("valueLength");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("few narrow columns") << 3 << 6 << false;
        QTest::newRow("many columns, smaller font") << 12 << 8 << false;
        QTest::newRow("too wide for any font") << 14 << 40 << true;
    }
    void printedColumnsShowWholeTexts()
    {
        QFETCH(int, columns);
        QFETCH(int, valueLength);
        QFETCH(bool, wraps);
        QStringList heads;
        QList<QStringList> rows;
        // Value worked out: valueLength 6 gives three eights plus ".50", "888.50", six characters
        // long.
        for (int c = 0; c < columns; ++c)
            heads << QString("第%1列商品价格").arg(c);
        for (int r = 0; r < 5; ++r) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << QString("%1").arg(QString(valueLength - 3, QChar('8')) + ".50");
            rows << row;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The page width is the printable area in the printer's high-resolution device pixels, the
        // unit the widths are checked in.
        const int page = printer.pageLayout().paintRectPixels(printer.resolution()).width();
        const ui::PrintedColumns fit = ui::fitColumns(heads, rows, &printer, page);
        QCOMPARE(fit.wrap, wraps);
        QCOMPARE(fit.widths.size(), columns);
        int total = 0;
        for (int w : fit.widths)
            total += w;
        // Column widths must add up to exactly the page width, neither short nor over.
        QCOMPARE(total, page);
        // The font never shrinks below 6 points, and three narrow columns keep the full 10.5.
        QVERIFY(fit.body.pointSizeF() >= 6);
        if (columns == 3)
            QCOMPARE(fit.body.pointSizeF(), 10.5);
        // Every text fits its cell: on one line, or wrapped within the row's height.
        const auto fits = [&](const QStringList &texts, bool head) {
            const QFontMetrics fm(head ? fit.head() : fit.body, &printer);
            const int height = fit.rowHeight(texts, head, &printer);
            for (int c = 0; c < texts.size(); ++c) {
                // The text's room is the column width less padding on both sides, and the height
                // fit gives the whole row.
                const QRect room(0, 0, fit.widths[c] - 2 * fit.padding, height);
                const QRect needed = fm.boundingRect(room, fit.textFlags(), texts[c]);
                if (needed.width() > room.width() || needed.height() > room.height())
                    return QString("%1 needs %2x%3 in %4x%5").arg(texts[c]).arg(needed.width()).arg(needed.height())
                        .arg(room.width()).arg(room.height());
            }
            return QString();
        };
        QCOMPARE(fits(heads, true), QString());
        for (const QStringList &row : rows)
            QCOMPARE(fits(row, false), QString());
    }

    // ScriptedModals runs one queued step each time a modal window is shown; here the step clicks
    // the button, so exec returns Accepted.
    void scriptedModalsDriveAModalWindow()
    {
        QDialog dialog;
        dialog.setWindowTitle("测试");
        auto *ok = new QPushButton("确定", &dialog);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        {
            ui::ScriptedModals modals;
            modals.then([&](QDialog &shown) {
                QCOMPARE(&shown, &dialog);
                QVERIFY(shown.isVisible());
                ok->click();
            });
            QCOMPARE(ui::ModalRunner::exec(dialog), int(QDialog::Accepted));
            // Without a step the window is dismissed.
            QCOMPARE(ui::ModalRunner::exec(dialog), int(QDialog::Rejected));
            // shown lists the titles of both windows shown, including the one dismissed without a
            // step.
            QCOMPARE(modals.shown(), QStringList({"测试", "测试"}));
            QVERIFY(!dialog.isVisible());
        }
        // Once the ScriptedModals is destroyed, no modal runner is left in place.
        QCOMPARE(ui::ModalRunner::runner(), nullptr);
    }
};

// The grid tests show windows and click headers, so they need a full GUI application.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
