// The report window pattern: the chart drawn from the grid's rows, conditions that "清空文本"
// resets, status figures, refusals and database errors of the query, the today preset and the
// shared condition window, on both engines.

#include "ChartTexts.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "core/Refusal.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ReportWindow.h"
#include "ui/TfrmFindElse.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QHorizontalBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include "Namespaces.h"

namespace {

using testdb::TestShop;

// Sale goods G01..G12: stock i, price i * 1.25, bought on 2024-03-(i).
void addGoods(Db &db)
{
    // Zero-padded numbers "G01".."G12" sort as text in the same order as i; the price in units is
    // i * 12500, so G10 costs 12.5 and G12 costs 15.
    for (int i = 1; i <= 12; ++i)
        db.exec(R"(insert into "销售商品" ("商品编号", "商品名称", "库存总量", "销售价格", "进货日期") values (?, ?, ?, ?, ?))",
                {QString("G%1").arg(i, 2, 10, QChar('0')), QString("商品%1").arg(i), i,
                 Money::fromUnits(qint64(i) * 12500).toVariant(), QDate(2024, 3, i)});
}

// The logic function of the ranking below: goods priced at least `price`, dearest first.
GridQuery dearerThan(const Money &price)
{
    // The fields are the SQL, its parameters, the order and a tie-break on the number. For
    // example, a price of 12.5 keeps G10, G11 and G12, giving G12 first.
    return {R"(select * from "销售商品" where "销售价格" >= ?)", {price.toVariant()}, R"("销售价格" desc)",
            R"("商品编号")"};
}

ui::ReportSetup rankingSetup()
{
    ui::ReportSetup s;
    s.objectName = "frmRanking";
    s.caption = "价格排行";
    // The number column's footer shows the text 合计 and the price column's footer shows a sum; the
    // chart labels its bars by name and sizes them by price.
    s.columns = {{"商品编号", {}, FooterKind::Text, "合计"}, {"商品名称"}, {"销售价格", {}, FooterKind::Sum}};
    s.chart = ui::ReportChart{"价格排名", "商品名称", "销售价格"};
    return s;
}

// The bars as the chart draws them, top down: its bar set's values beside its axis's names
// (which list from the bottom up).
QVector<ui::ChartBar> drawn(const ui::ReportWindow &w)
{
    QChart *chart = w.chartView()->chart();
    const auto *series = qobject_cast<QHorizontalBarSeries *>(chart->series().value(0));
    auto *axis = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Vertical).value(0));
    // Returns nothing unless there is exactly one bar set and both the series and the category
    // axis exist, so a mis-built chart fails the comparisons.
    if (!series || !axis || series->count() != 1)
        return {};
    const QBarSet *set = series->barSets().first();
    QVector<ui::ChartBar> bars;
    // The axis lists categories from the bottom up, so walking the indexes from the last one down
    // gives the bars from top to bottom.
    for (int i = set->count() - 1; i >= 0; --i)
        bars.append({axis->categories().value(i), set->at(i)});
    return bars;
}

// The first rows of the grid as bars.
QVector<ui::ChartBar> gridBars(const ui::ReportWindow &w, int count)
{
    ui::SqlGridModel *m = w.grid()->model();
    QVector<ui::ChartBar> bars;
    // Stops at the rows the model holds, so a short result gives fewer bars than count.
    for (int r = 0; r < count && r < m->rowCount(); ++r)
        bars.append({m->value(r, "商品名称").toString(),
                     double(Money::fromVariant(m->value(r, "销售价格")).units()) / Money::scale});
    return bars;
}

// The tool bar as "objectName:text", left to right.
QStringList toolBarTexts(ui::ReportWindow &w)
{
    QStringList out;
    for (QAction *a : w.toolBar()->actions())
        out << a->objectName() + ":" + a->text();
    return out;
}

QStringList numbers(const ui::ReportWindow &w)
{
    QStringList list;
    for (int r = 0; r < w.grid()->model()->rowCount(); ++r)
        list << w.grid()->model()->value(r, "商品编号").toString();
    return list;
}

} // namespace

class TestReportWindow : public QObject {
    Q_OBJECT

private slots:
    void chartGetsTheGridsRows_data() { testdb::addEngineRows(); }
    void chartGetsTheGridsRows()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        shop.create();
        addGoods(shop.db());
        testdb::StrictPrompts prompts;
        ui::ReportWindow w(shop.ctx, rankingSetup());
        // With pages of 4 rows and 10 bars wanted at price 0, the chart has to read past the first
        // page of the grid.
        w.grid()->model()->setPageSize(4); // the chart needs more rows than the first page
        testdb::show(w);

        const struct {
            const char *price;
            int bars;
        } cases[] = {{"0", 10}, {"12.5", 3}, {"15", 1}};
        for (const auto &c : cases) {
            QVERIFY(w.showQuery(dearerThan(*Money::parse(c.price))));
            QCOMPARE(w.chartBars().size(), c.bars);
            QCOMPARE(w.chartBars(), gridBars(w, c.bars));
            QCOMPARE(drawn(w), w.chartBars());
        }
        QCOMPARE(w.chartBars().first(), (ui::ChartBar{"商品12", 15.0}));

        // No rows: one bar "0" of height 0.
        QVERIFY(w.showQuery(dearerThan(Money::fromYuan(100))));
        QVERIFY(w.grid()->isEmpty());
        QCOMPARE(drawn(w), (QVector<ui::ChartBar>{{"0", 0}}));

        // A query the database rejects: the error is shown, the grid and the chart are empty.
        QVERIFY(w.showQuery(dearerThan(Money())));
        QVERIFY(!w.showQuery({R"(select * from "无此表")", {}, {}, {}}));
        // StrictPrompts records the one error message the rejected query showed.
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
        QVERIFY(w.grid()->isEmpty());
        QCOMPARE(drawn(w), (QVector<ui::ChartBar>{{"0", 0}}));

        // A window without a chart draws none.
        ui::ReportSetup plain = rankingSetup();
        // Without a chart setup the window has no chart view, and chartBars is empty.
        plain.chart.reset();
        ui::ReportWindow list(shop.ctx, plain);
        QVERIFY(list.showQuery(dearerThan(Money())));
        QVERIFY(!list.chartView());
        QVERIFY(list.chartBars().isEmpty());
    }

    // A count axis ticks on whole numbers from 0 to at least 1; a money axis keeps its decimals.
    void valueAxisTicks_data() { testdb::addEngineRows(); }
    void valueAxisTicks()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        shop.create();
        addGoods(shop.db());
        // G12's stock is raised to 1234, so the widest range has a largest value of 1234, giving
        // ticks up to 1500 in steps of 500.
        shop.db().exec(R"(update "销售商品" set "库存总量" = 1234 where "商品编号" = 'G12')");
        testdb::StrictPrompts prompts;
        ui::ReportSetup s = rankingSetup();
        s.chart = ui::ReportChart{"库存排名", "商品名称", "库存总量"};
        s.chart->wholeNumbers = true;
        ui::ReportWindow w(shop.ctx, s);
        testdb::show(w);

        const struct {
            int atMost;
            QStringList ticks;
        } cases[] = {
            {0, {"0", "1"}}, // no rows: the one bar "0"
            {3, {"0", "1", "2", "3"}},
            {7, {"0", "2", "4", "6", "8"}},
            {11, {"0", "5", "10", "15"}},
            {100000, {"0", "500", "1000", "1500"}},
        };
        for (const auto &c : cases) {
            QVERIFY(w.showQuery({R"(select * from "销售商品" where "库存总量" <= ?)", {c.atMost}, R"("库存总量" desc)",
                                 R"("商品编号")"}));
            // Events are processed so the chart recomputes its axis before the ticks are read.
            QCoreApplication::processEvents(); // the chart lays itself out again
            QCOMPARE(charttext::ticks(w.chartView()->chart()), c.ticks);
        }

        ui::ReportWindow prices(shop.ctx, rankingSetup());
        testdb::show(prices);
        QVERIFY(prices.showQuery(dearerThan(Money())));
        QCoreApplication::processEvents();
        const QStringList ticks = charttext::ticks(prices.chartView()->chart());
        // Prices keep decimals, so the last tick must hold a point.
        QVERIFY2(ticks.size() > 2 && ticks.last().contains('.'), qPrintable(ticks.join(", ")));
        QCOMPARE(prompts.count(), 0);
    }

    void conditionsFiguresAndErrors_data() { testdb::addEngineRows(); }
    void conditionsFiguresAndErrors()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        // The operator created here is the one entry that the operator drop-down lists.
        shop.create("张三");
        addGoods(shop.db());
        // The pinned day, 2024-03-20, is what the date fields show once they are cleared.
        PinnedClock clock(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        testdb::StrictPrompts prompts;

        ui::ReportSetup s = rankingSetup();
        s.chart.reset();
        s.onShow = ui::ReportSetup::OnShow::Clear;
        // Clear empties the grid too, and Excel needs rows before it writes anything.
        s.clearEmptiesGrid = true;
        s.exportTitle = "商品查询结果";
        s.exportNeedsRows = true;
        ui::ReportWindow w(shop.ctx, s);
        QLineEdit *number = w.addTextCondition("Edit1", "商品编号：");
        QComboBox *operators = w.addOperatorCondition("ComboBox1", "操作员：");
        QComboBox *kind = w.addChoiceCondition("ComboBox2", "商品类型：", {"影碟", "图书"});
        const ui::DateRange dates = w.addDateRange("进货日期：", "CheckBox1", "DateTimePicker1", "DateTimePicker2");
        QLabel *count = w.addRowCountFigure("Panel1", "查找数量：");
        QLabel *stock = w.addStatusFigure("Panel2", "库存总量：", [&] {
            // Sums the stock of the goods matching the number prefix; the test below expects "0"
            // when the sum is empty.
            return shop.db().scalar(R"(select sum("库存总量") from "销售商品" where "商品编号" like ?)",
                                    {number->text().trimmed() + "%"}).toString();
        });
        // The query function: the number as a prefix, the dates when ticked; "?" is refused.
        w.setQuery([&] {
            // The refusal is thrown before any query is built, so the window keeps its current
            // rows.
            if (number->text() == "?")
                throw Refusal("商品编号不能含有问号！", Refusal::Box::Warning);
            GridQuery q{R"(select * from "销售商品" where "商品编号" like ?)", {number->text().trimmed() + "%"},
                        R"("商品编号")", R"("商品编号")"};
            if (dates.isOn()) {
                // Both date bounds are inclusive, and they are added only while the check box is
                // ticked.
                q.sql += R"( and "进货日期" >= ? and "进货日期" <= ?)";
                q.params << dates.from->date() << dates.to->date();
            }
            return q;
        });
        QAction *query = w.addToolCommand("actQuery", "开始查询", ui::ReportCommand::Query, Qt::Key_F5);
        QAction *clear = w.addToolCommand("actClear", "清空文本", ui::ReportCommand::Clear);
        QPushButton *excel = w.addButtonCommand("BitBtn1", "Excel", ui::ReportCommand::Excel);
        testdb::show(w);

        // Shown cleared: the operators to choose, nothing chosen, the dates today and off.
        QCOMPARE(operators->findText("张三"), 0);
        QCOMPARE(operators->currentText(), QString());
        QCOMPARE(kind->currentIndex(), -1);
        QVERIFY(!dates.check->isChecked() && !dates.from->isEnabled() && !dates.to->isEnabled());
        QCOMPARE(dates.from->date(), QDate(2024, 3, 20));
        QCOMPARE(count->text(), QString("0"));
        // On show the focus goes to the first condition.
        QVERIFY(number->hasFocus());

        // An empty result exports nothing.
        excel->click();
        QVERIFY(prompts.asked().isEmpty());
        QVERIFY(!QFile::exists(QDir(shop.folder.excelDir()).filePath("商品查询结果.xlsx")));

        number->setText("G1");
        query->trigger();
        // The prefix "G1" matches only G10, G11 and G12 (G01 starts with "G0"), and their stock
        // adds up to 10 + 11 + 12 = 33.
        QCOMPARE(numbers(w), QStringList({"G10", "G11", "G12"}));
        QCOMPARE(count->text(), QString("3"));
        QCOMPARE(stock->text(), QString("33"));
        dates.check->click();
        QVERIFY(dates.from->isEnabled() && dates.to->isEnabled());
        // G10 was bought on 2024-03-10, outside 11 to 12, so it drops out.
        dates.set(QDate(2024, 3, 11), QDate(2024, 3, 12));
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(numbers(w), QStringList({"G11", "G12"}));
        QCOMPARE(count->text(), QString("2"));

        // A refusal of the query function is shown and leaves the rows.
        number->setText("?");
        query->trigger();
        QCOMPARE(prompts.texts(), QStringList{"商品编号不能含有问号！"});
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Warning);
        QCOMPARE(numbers(w), QStringList({"G11", "G12"}));

        // A figure that cannot be read (an empty sum) shows "0" in every figure.
        number->setText("X");
        // This click unticks the dates again, so only the number "X" filters, and it matches
        // nothing.
        dates.check->click();
        query->trigger();
        QVERIFY(w.grid()->isEmpty());
        QCOMPARE(count->text(), QString("0"));
        QCOMPARE(stock->text(), QString("0"));

        number->setText("G0");
        // The query function never reads the goods type, so the prefix "G0" still gives G01 to
        // G09, nine rows.
        kind->setCurrentIndex(1);
        query->trigger();
        QCOMPARE(count->text(), QString("9"));
        // The earlier warning is cleared so that any prompt from the export would show.
        prompts.clear();
        excel->click();
        QVERIFY(QFile::exists(QDir(shop.folder.excelDir()).filePath("商品查询结果.xlsx")));

        // "清空文本" resets every condition and, here, closes the result.
        dates.check->click();
        clear->trigger();
        QCOMPARE(number->text(), QString());
        QCOMPARE(kind->currentIndex(), -1);
        QVERIFY(!dates.check->isChecked() && !dates.from->isEnabled());
        // Clearing keeps the operator list and only empties the choice.
        QCOMPARE(operators->count(), 1);
        QVERIFY(w.grid()->isEmpty());
        QCOMPARE(count->text(), QString("0"));
    }

    // The usual tool bar with what a window changes: its own query, no "清空文本", other texts,
    // commands of its own between the usual ones.
    void usualToolBar_data() { testdb::addEngineRows(); }
    void usualToolBar()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        shop.create();
        addGoods(shop.db());
        testdb::StrictPrompts prompts;
        ui::ReportSetup s = rankingSetup();
        s.chart.reset();

        ui::ReportWindow usual(shop.ctx, s);
        QLineEdit *number = usual.addTextCondition("Edit1", "商品编号：");
        // Goods priced 13 or more are G11 (13.75) and G12 (15), dearest first.
        usual.setQuery([] { return dearerThan(*Money::parse("13")); });
        // The default set is query, clear, Excel, print and close, in that order, on a tool bar
        // named ToolBar1.
        usual.addReportTools();
        testdb::show(usual);
        QCOMPARE(usual.toolBar()->objectName(), QString("ToolBar1"));
        QCOMPARE(toolBarTexts(usual),
                 QStringList({"actQuery:开始查询", "actClear:清空文本", "actExcel:Excel", "actPrint:报表打印", "actClose:退出"}));
        usual.actQuery->trigger();
        QCOMPARE(numbers(usual), QStringList({"G12", "G11"}));
        number->setText("G1");
        usual.actClear->trigger();
        QCOMPARE(number->text(), QString());
        usual.actClose->trigger();
        QVERIFY(!usual.isVisible());

        int ownQueries = 0;
        ui::ReportWindow own(shop.ctx, s);
        own.setQuery([] { return dearerThan(Money()); });
        // queryRun replaces what the query action does, so own's query only counts and the grid
        // stays empty; clear false leaves actClear null.
        own.addReportTools({.queryRun = [&] { ++ownQueries; },
                            .clear = false,
                            .excelText = "导出Excel",
                            .printText = "打印"});
        // Each command is inserted before the action given; actAll runs the window's own query,
        // which loads all 12 goods counted by totalRows.
        QAction *all = own.insertToolCommand(own.actExcel, "actAll", "显示全部", [&] { own.runQuery(); });
        own.insertToolCommand(own.actClose, "actChartPrint", "图表打印", [] {});
        testdb::show(own);
        QCOMPARE(toolBarTexts(own), QStringList({"actQuery:开始查询", "actAll:显示全部", "actExcel:导出Excel",
                                                 "actPrint:打印", "actChartPrint:图表打印", "actClose:退出"}));
        QVERIFY(!own.actClear);
        own.actQuery->trigger();
        QCOMPARE(ownQueries, 1);
        QVERIFY(own.grid()->isEmpty());
        all->trigger();
        QCOMPARE(own.grid()->model()->totalRows(), 12);

        ui::ReportWindow outputs(shop.ctx, s);
        // With query and clear turned off, only the output commands remain.
        outputs.addReportTools({.query = false, .clear = false});
        QCOMPARE(toolBarTexts(outputs), QStringList({"actExcel:Excel", "actPrint:报表打印", "actClose:退出"}));
        QVERIFY(!outputs.actQuery && !outputs.actClear);
        QVERIFY(prompts.asked().isEmpty());
    }

    void todayPresetAndConditionWindow_data() { testdb::addEngineRows(); }
    void todayPresetAndConditionWindow()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        shop.create();
        addGoods(shop.db());
        // On show, the today preset queries the pinned day 2024-03-05 and finds only G05, priced 5
        // * 1.25 = 6.25.
        PinnedClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;

        ui::ReportSetup s = rankingSetup();
        s.onShow = ui::ReportSetup::OnShow::Today;
        // The condition window searches 销售商品 with one text field and one number field, ordered and
        // tie-broken by number.
        ui::ReportConditionWindow byCondition;
        byCondition.table = "销售商品";
        byCondition.textFields = {"商品名称"};
        byCondition.numberFields = {"库存总量"};
        byCondition.order = R"("商品编号")";
        byCondition.tieBreak = R"("商品编号")";
        s.conditionWindow = byCondition;
        ui::ReportWindow w(shop.ctx, s);
        w.setTodayQuery([](const QDate &day) {
            return GridQuery{R"(select * from "销售商品" where "进货日期" = ?)", {day}, {}, R"("商品编号")"};
        });
        QPushButton *find = w.addButtonCommand("BitBtn1", "其他查询", ui::ReportCommand::ConditionWindow);
        testdb::show(w);
        QCOMPARE(numbers(w), QStringList{"G05"});
        QCOMPARE(w.chartBars(), (QVector<ui::ChartBar>{{"商品5", 6.25}}));

        // The condition window's condition replaces the rows; cancelling it keeps them.
        modals.then([](QDialog &d) {
            auto &f = static_cast<TfrmFindElse &>(d);
            f.ComboBox3->setCurrentIndex(f.ComboBox3->findText("库存总量"));
            f.ComboBox4->setCurrentIndex(f.ComboBox4->findText(">"));
            f.Edit2->setText("9");
            f.Button2->click();
            f.BitBtn1->click();
        });
        find->click();
        // ScriptedModals records the caption of each dialog it ran.
        QCOMPARE(modals.shown(), QStringList{"其他查询"});
        QCOMPARE(numbers(w), QStringList({"G10", "G11", "G12"}));
        QCOMPARE(w.chartBars().size(), 3);
        // Clicking BitBtn2 leaves the three rows as they were.
        modals.then([](QDialog &d) { static_cast<TfrmFindElse &>(d).BitBtn2->click(); });
        find->click();
        QCOMPARE(numbers(w), QStringList({"G10", "G11", "G12"}));
        QVERIFY(prompts.asked().isEmpty());
    }
};

QTEST_MAIN(TestReportWindow)
#include "tst_reportwindow.moc"
