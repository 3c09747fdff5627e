// The transaction queries driven through their windows on both engines, on a fixed shop of a
// few sales, rentals and returns around one pinned day: each condition narrows to exactly the
// rows it names, with footers; the today windows list the day with their status figures (taken
// from the transaction table alone, so a sale of a deleted member counts there but is not
// listed); the combined sales query fills the profit work table and shows only what it lists.

#include "PdfText.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "reports/TfrmCusBorrowQuery.h"
#include "reports/TfrmCusReturnQuery.h"
#include "reports/TfrmCusSellQuery.h"
#include "reports/TfrmLingBorrowQuery.h"
#include "reports/TfrmLingQuery.h"
#include "reports/TfrmLingSellQuery.h"
#include "reports/TfrmTodayCusBorrow.h"
#include "reports/TfrmTodayCusReturn.h"
#include "reports/TfrmTodayCusSell.h"
#include "reports/TfrmTodayLingBorrow.h"
#include "reports/TfrmTodayLingReturn.h"
#include "reports/TfrmTodayLingSell.h"
#include "reports/TfrmZhsell.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "ui/SqlGridModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include "Namespaces.h"

using reports::Trade;

// Registers Trade as a Qt meta-type so the data functions can add Trade columns and the test
// functions can QFETCH them.
Q_DECLARE_METATYPE(reports::Trade)

namespace {

// Every row and condition is placed relative to this pinned day. For example, day.addDays(-2) is
// 2024-06-01, the start of the period that printedPeriod expects in the printout.
const QDate day(2024, 6, 3);

// Parses a decimal literal into the stored money value and takes the parsed result without
// checking it, so callers pass only valid literals.
QVariant money(const char *text)
{
    return Money::parse(QString::fromUtf8(text)).value().toVariant();
}

// Sale goods A101 红楼梦 (25, cost 15) and B202 西游记 (12.5, cost 8); rental copies R101..R303;
// members 1001 and 1002 (with passwords), operators 张三 and 李四. Member sale 4 belongs to
// card 9999, which is no longer on file.
struct TradeShop {
    // The clock is pinned at 15:00 on the pinned day for the fixture's lifetime. The today windows
    // and the combined query's default period read this as today.
    explicit TradeShop(const QString &engine) : shop(engine), clock(QDateTime(day, QTime(15, 0)))
    {
        // The schema has to exist before any of the inserts below.
        shop.create();
        Db &db = shop.db();
        // The ids returned here fill the mainid column of each transaction row.
        const int a1 = addGoods("A101", "红楼梦", "25", "15");
        const int b2 = addGoods("B202", "西游记", "12.5", "8");
        const int r1 = addCopy("R101", "英雄"), r2 = addCopy("R202", "卧虎藏龙"), r3 = addCopy("R303", "十面埋伏");
        // Only cards 1001 and 1002 are put on file. That leaves card 9999 of the fourth member
        // sale with no member.
        for (const char *card : {"1001", "1002"})
            db.exec(R"(insert into "会员管理" ("会员卡号", "会员姓名", "会员类型", "卡内金额", "密码", "状态")
                       values (?, ?, '普通', 100, 'secret', '正常'))",
                    {card, QStringLiteral("会员") + card});
        for (const char *name : {"张三", "李四"})
            db.exec(R"(insert into "管理员" ("用户名", "密码") values (?, 'x'))", {name});

        // Member sales get ids 1 to 4 in insert order, and these ids are the keys the listings
        // compare. On the pinned day they are ids 1, 2 and 4, which gives the today figures of 3
        // sales, 2+1+1 = 4 pieces and 40+12.5+20 = 72.5.
        const QString memberSale = QStringLiteral(
            R"(insert into "会员销售" ("会员卡号", "商品编号", "mainid", "定价", "会员折扣", "折扣", "会员价", "数量", "合计",
               "销售日期", "时间", "操作员", "付款方式") values (?, ?, ?, ?, 1, 1, ?, ?, ?, ?, '10:00:00', ?, ?))");
        db.exec(memberSale, {"1001", "A101", a1, money("25"), money("20"), 2, money("40"), day, "张三", "现金支付"});
        db.exec(memberSale, {"1002", "B202", b2, money("12.5"), money("12.5"), 1, money("12.5"), day, "李四", "卡内扣除"});
        db.exec(memberSale, {"1001", "B202", b2, money("12.5"), money("12.5"), 3, money("37.5"), day.addDays(-1), "张三", "卡内扣除"});
        db.exec(memberSale, {"9999", "A101", a1, money("25"), money("20"), 1, money("20"), day, "张三", "现金支付"});

        // Retail rows 1 and 2 fall on the pinned day (6 pieces, 112.5). Row 3 falls two days
        // before, with quantity 15, the row that a quantity condition of 5 must not match.
        const QString retail = QStringLiteral(
            R"(insert into "顾客零售" ("商品编号", "mainid", "定价", "数量", "折扣", "合计", "销售日期", "操作员", "时间")
               values (?, ?, ?, ?, 1, ?, ?, ?, '11:00:00'))");
        db.exec(retail, {"A101", a1, money("25"), 5, money("100"), day, "张三"});
        db.exec(retail, {"B202", b2, money("12.5"), 1, money("12.5"), day, "李四"});
        db.exec(retail, {"A101", a1, money("25"), 15, money("300"), day.addDays(-2), "张三"});

        // The single wholesale line appears only in the combined sales query, as its last row: 10
        // pieces for 200.
        db.exec(R"(insert into "批发销售" ("商品编号", "定价", "数量", "折扣", "合计", "mainid", "操作员", "销售日期", "批发商",
                   "时间", "是否付款") values ('A101', ?, 10, ?, ?, ?, '张三', ?, '甲商行', '12:00:00', '是'))",
                {money("25"), money("0.8"), money("200"), a1, day});

        // One member rental per day: card 1002 on the day before (deposit 30) and card 1001 on the
        // day (deposit 20). Together they give the 50.00 deposit footer.
        const QString rental = QStringLiteral(
            R"(insert into "会员租赁" ("会员卡号", "商品编号", "mainid", "租出日期", "应还日期", "押金", "租金", "每天租金",
               "超期租金", "付款方式", "操作员", "时间") values (?, ?, ?, ?, ?, ?, 0, 1, 2, '卡内扣除', ?, '09:00:00'))");
        db.exec(rental, {"1002", "R202", r2, day.addDays(-1), day.addDays(2), money("30"), "李四"});
        db.exec(rental, {"1001", "R101", r1, day, day.addDays(3), money("20"), "张三"});

        // Card 1002 returns on the day before, paying cash; card 1001 returns on the day, paying
        // from the card. So rent is 4.5 + 3 = 7.50 and deposits back are 20 + 30 = 50.00.
        const QString memberReturn = QStringLiteral(
            R"(insert into "会员归还" ("会员卡号", "商品编号", "mainid", "租出日期", "归还日期", "应收租金", "退还押金",
               "付款方式", "操作员", "时间") values (?, ?, ?, ?, ?, ?, ?, ?, ?, '16:00:00'))");
        db.exec(memberReturn, {"1002", "R101", r1, day.addDays(-4), day.addDays(-1), money("4.5"), money("20"), "现金支付", "李四"});
        db.exec(memberReturn, {"1001", "R303", r3, day.addDays(-2), day, money("3"), money("30"), "卡内扣除", "张三"});

        // Walk-in rentals fall three days before (R303, deposit 30) and on the day (R202, deposit
        // 50). The customer names are what the customer condition searches.
        const QString walkInRental = QStringLiteral(
            R"(insert into "顾客零租" ("商品编号", "mainid", "顾客姓名", "证件", "租出日期", "押金", "随机号", "操作员", "时间")
               values (?, ?, ?, '身份证', ?, ?, ?, ?, '13:00:00'))");
        db.exec(walkInRental, {"R303", r3, "李女士", day.addDays(-3), money("30"), 1, "李四"});
        db.exec(walkInRental, {"R202", r2, "张先生", day, money("50"), 2, "张三"});

        // Walk-in returns fall on the day before (R202) and on the day (R101). That gives 3 + 2 =
        // 5.00 rent and 47 + 48 = 95.00 deposits back.
        const QString walkInReturn = QStringLiteral(
            R"(insert into "零租归还" ("商品编号", "mainid", "租出日期", "归还日期", "租借天数", "应收租金", "退还押金", "操作员",
               "时间") values (?, ?, ?, ?, ?, ?, ?, ?, '17:00:00'))");
        db.exec(walkInReturn, {"R202", r2, day.addDays(-3), day.addDays(-1), 2, money("3"), money("47"), "李四"});
        db.exec(walkInReturn, {"R101", r1, day.addDays(-1), day, 1, money("2"), money("48"), "张三"});
    }

    // Inserts a sale article with stock 100 and returns its new id, read back through the insert's
    // returning clause.
    int addGoods(const char *number, const char *name, const char *price, const char *cost)
    {
        return shop.db()
            .scalar(R"(insert into "销售商品" ("商品编号", "商品名称", "销售价格", "采购价格", "库存总量")
                       values (?, ?, ?, ?, 100) returning "id")",
                    {number, name, money(price), money(cost)})
            .toInt();
    }
    // Inserts one rental copy already marked as rented out once, and returns its id.
    int addCopy(const char *number, const char *name)
    {
        return shop.db()
            .scalar(R"(insert into "租赁商品" ("商品编号", "商品名称", "商品类型", "商品价格", "状态", "租出次数")
                       values (?, ?, '影碟', 50, '租出', 1) returning "id")",
                    {number, name})
            .toInt();
    }

    testdb::TestShop shop;
    PinnedClock clock;
    // Refers into the shop, so it is usable only while this fixture lives.
    AppContext &ctx = shop.ctx;
};

// Builds the condition query window for a trade. A value that no case names falls through to an
// empty pointer.
std::unique_ptr<reports::TradeQueryWindow> queryWindow(AppContext &ctx, Trade trade)
{
    switch (trade) {
    case Trade::MemberSale: return std::make_unique<TfrmCusSellQuery>(ctx);
    case Trade::MemberRental: return std::make_unique<TfrmCusBorrowQuery>(ctx);
    case Trade::MemberReturn: return std::make_unique<TfrmCusReturnQuery>(ctx);
    case Trade::WalkInSale: return std::make_unique<TfrmLingSellQuery>(ctx);
    case Trade::WalkInRental: return std::make_unique<TfrmLingBorrowQuery>(ctx);
    case Trade::WalkInReturn: return std::make_unique<TfrmLingQuery>(ctx);
    }
    return {};
}

// Builds the matching today window, with the same fall-through to an empty pointer.
std::unique_ptr<reports::TradeTodayWindow> todayWindow(AppContext &ctx, Trade trade)
{
    switch (trade) {
    case Trade::MemberSale: return std::make_unique<TfrmTodayCusSell>(ctx);
    case Trade::MemberRental: return std::make_unique<TfrmTodayCusBorrow>(ctx);
    case Trade::MemberReturn: return std::make_unique<TfrmTodayCusReturn>(ctx);
    case Trade::WalkInSale: return std::make_unique<TfrmTodayLingSell>(ctx);
    case Trade::WalkInRental: return std::make_unique<TfrmTodayLingBorrow>(ctx);
    case Trade::WalkInReturn: return std::make_unique<TfrmTodayLingReturn>(ctx);
    }
    return {};
}

// The rows' key: the line number of sales, "card goods" of member rentals and returns, the
// goods number of walk-in rentals and returns.
QStringList keys(ui::DataGrid *grid, Trade trade)
{
    // Fetches every row before counting, so the key list is compared against the whole result.
    ui::SqlGridModel *m = grid->model();
    m->fetchAll();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        switch (trade) {
        case Trade::MemberSale:
        // Sales are keyed by id because the same goods number appears on several lines.
        case Trade::WalkInSale: out << m->value(r, "id").toString(); break;
        case Trade::MemberRental:
        // Member rentals and returns are keyed on card plus goods, e.g. "1002 R202".
        case Trade::MemberReturn: out << m->value(r, "会员卡号").toString() + " " + m->value(r, "商品编号").toString(); break;
        case Trade::WalkInRental:
        case Trade::WalkInReturn: out << m->value(r, "商品编号").toString(); break;
        }
    }
    return out;
}

// Reads one column as its shown text. The combined sales checks use it because goods numbers
// repeat there.
QStringList column(ui::DataGrid *grid, const char *field)
{
    ui::SqlGridModel *m = grid->model();
    m->fetchAll();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->text(r, m->fieldIndex(QString::fromUtf8(field)));
    return out;
}

// Fills a condition control by object name: text boxes and drop-downs take the text; the
// pseudo-name "dates" ticks the date box and takes "from..to" as day offsets.
void fill(QWidget &w, const QString &name, const QString &text)
{
    // "dates=0..-1" splits into offsets 0 and -1: From is the pinned day and To is the day before.
    // The text must contain "..", or span[1] does not exist.
    if (name == "dates") {
        const QStringList span = text.split("..");
        // The box is ticked first because the pickers stay disabled until it is, as
        // conditionQueries checks on opening.
        w.findChild<QCheckBox *>("CheckBox1")->setChecked(true);
        w.findChild<QDateEdit *>("DateTimePicker1")->setDate(day.addDays(span[0].toInt()));
        w.findChild<QDateEdit *>("DateTimePicker2")->setDate(day.addDays(span[1].toInt()));
    } else if (auto *edit = w.findChild<QLineEdit *>(name)) {
        edit->setText(text);
    } else if (auto *box = w.findChild<QComboBox *>(name)) {
        box->setCurrentText(text);
    } else {
        // QFAIL inside this helper records the failure and returns from the helper only. The
        // calling test keeps running and also fails its own comparisons.
        QFAIL(qPrintable("no condition " + name));
    }
}

} // namespace

class TestTradeQueries : public QObject {
    Q_OBJECT

private slots:
    // Each condition of each query narrows to exactly the rows it names, with the footers of
    // the whole result.
    void conditionQueries_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Trade>("trade");
        QTest::addColumn<QStringList>("conditions"); // name=text pairs
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("footers"); // field=text pairs
        struct Case {
            const char *name;
            Trade trade;
            QStringList conditions, rows, footers;
        };
        // For all member sales: ids 1 to 3, with 2+1+3 = 6 pieces and 40+12.5+37.5 = 90.00. The
        // name footer shows the row count and the card footer shows the word 合计. The cases "b2",
        // "b20" and "002" show that goods and card numbers match in any case and anywhere inside
        // the number.
        const QVector<Case> cases = {
            // The sale of card 9999, whose member is gone, is not listed.
            {"member sale, all", Trade::MemberSale, {}, {"1", "2", "3"},
             {"会员卡号=合计", "会员姓名=3", "数量=6", "合计=90.00"}},
            {"member sale, card", Trade::MemberSale, {"Edit1=1001"}, {"1", "3"}, {"数量=5", "合计=77.50"}},
            {"member sale, goods number", Trade::MemberSale, {"Edit2=b2"}, {"2", "3"}, {}},
            {"member sale, goods number by its index", Trade::MemberSale, {"Edit2=b20"}, {"2", "3"}, {}},
            {"member sale, card by its index", Trade::MemberSale, {"Edit1=002"}, {"2"}, {}},
            {"member sale, member name", Trade::MemberSale, {"Edit3=会员1002"}, {"2"}, {}},
            {"member sale, goods name", Trade::MemberSale, {"Edit4=红楼"}, {"1"}, {}},
            {"member sale, payment", Trade::MemberSale, {"ComboBox2=卡内"}, {"2", "3"}, {}},
            {"member sale, operator", Trade::MemberSale, {"ComboBox1=张三"}, {"1", "3"}, {}},
            {"member sale, day", Trade::MemberSale, {"dates=0..0"}, {"1", "2"}, {"会员姓名=2", "合计=52.50"}},
            {"member sale, from after to", Trade::MemberSale, {"dates=0..-1"}, {}, {}},
            {"member sale, all together", Trade::MemberSale,
             {"Edit1=1001", "Edit2=B", "ComboBox2=卡内扣除", "ComboBox1=张", "dates=-1..0"}, {"3"}, {}},
            {"member sale, quoted text", Trade::MemberSale, {"Edit1=1' or '1'='1"}, {}, {}},
            {"member rental, all", Trade::MemberRental, {}, {"1001 R101", "1002 R202"}, {"会员姓名=2", "押金=50.00"}},
            {"member rental, day", Trade::MemberRental, {"dates=-1..-1"}, {"1002 R202"}, {"押金=30.00"}},
            {"member rental, goods name", Trade::MemberRental, {"Edit4=英雄"}, {"1001 R101"}, {}},
            {"member return, all", Trade::MemberReturn, {}, {"1001 R303", "1002 R101"},
             {"应收租金=7.50", "退还押金=50.00"}},
            {"member return, payment", Trade::MemberReturn, {"ComboBox2=现金"}, {"1002 R101"}, {}},
            {"member return, goods number and name", Trade::MemberReturn, {"Edit2=R30", "Edit4=十面埋伏"}, {"1001 R303"}, {}},
            {"member return, day", Trade::MemberReturn, {"dates=0..0"}, {"1001 R303"}, {}},
            {"retail, all", Trade::WalkInSale, {}, {"1", "2", "3"},
             {"商品编号=合计", "商品名称=3", "数量=21", "合计=412.50"}},
            // The quantity is compared whole: 5 does not find 15.
            {"retail, goods name", Trade::WalkInSale, {"Edit2=西游记"}, {"2"}, {}},
            {"retail, goods number", Trade::WalkInSale, {"Edit1=A10"}, {"1", "3"}, {}},
            {"retail, quantity", Trade::WalkInSale, {"Edit3=5"}, {"1"}, {}},
            {"retail, quantity 15", Trade::WalkInSale, {"Edit3= 15 "}, {"3"}, {}},
            {"retail, goods and day", Trade::WalkInSale, {"Edit1=A101", "dates=-2..0"}, {"1", "3"}, {}},
            {"walk-in rental, all", Trade::WalkInRental, {}, {"R202", "R303"}, {"商品编号=合计 ", "押金=80.00"}},
            {"walk-in rental, customer", Trade::WalkInRental, {"Edit1=张"}, {"R202"}, {}},
            {"walk-in rental, day", Trade::WalkInRental, {"dates=-3..-1"}, {"R303"}, {}},
            {"walk-in return, goods number", Trade::WalkInReturn, {"Edit1=r10"}, {"R101"}, {}},
            {"walk-in return, all", Trade::WalkInReturn, {}, {"R101", "R202"}, {"应收租金=5.00", "退还押金=95.00"}},
            {"walk-in return, operator and day", Trade::WalkInReturn, {"ComboBox1=李", "dates=-1..0"}, {"R202"}, {}},
        };
        // Each case runs once per engine, with the row named "engine: case".
        for (const QString &engine : testdb::engines())
            for (const Case &c : cases)
                QTest::newRow(qPrintable(engine + ": " + c.name)) << engine << c.trade << c.conditions << c.rows << c.footers;
    }
    void conditionQueries()
    {
        QFETCH(QString, engine);
        QFETCH(Trade, trade);
        QFETCH(QStringList, conditions);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, footers);
        TradeShop shop(engine);
        testdb::StrictPrompts prompts;
        auto w = queryWindow(shop.ctx, trade);
        testdb::show(*w);
        // Opening runs no query: the grid starts empty and the pickers stay disabled until the
        // date box is ticked.
        QVERIFY(w->DBGrid1->isEmpty());
        QVERIFY(!w->DateTimePicker1->isEnabled());
        for (const QString &c : conditions) {
            // Splits at the first '=' only, so "Edit1=1' or '1'='1" puts 1' or '1'='1 into Edit1.
            // That text must find no card rather than widen the result.
            const int eq = int(c.indexOf('='));
            fill(*w, c.left(eq), c.mid(eq + 1));
        }
        w->actQuery->trigger();
        // No message may appear, even for a From after To, which simply lists nothing.
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(keys(w->DBGrid1, trade), rows);
        for (const QString &f : footers) {
            const int eq = int(f.indexOf('='));
            // Footers are compared as shown text, e.g. 合计 under the first column and 90.00 under
            // the total.
            QCOMPARE(w->DBGrid1->footerText(f.left(eq)), f.mid(eq + 1));
        }
    }

    // "清空文本" empties the conditions and the grid and reads the operator names again; a
    // quantity that is no whole number is refused before any query.
    void clearAndRefusal_data() { testdb::addEngineRows(); }
    void clearAndRefusal()
    {
        QFETCH(QString, engine);
        TradeShop shop(engine);
        testdb::StrictPrompts prompts;
        TfrmLingSellQuery w(shop.ctx);
        testdb::show(w);
        // Index 0 holds an entry ahead of the operators, so the two operators make a count of 3
        // and 张三 sits at index 1.
        QCOMPARE(w.ComboBox1->count(), 3);
        QCOMPARE(w.ComboBox1->itemText(1), QStringLiteral("张三"));
        w.Edit1->setText("A101");
        w.actQuery->trigger();
        QCOMPARE(keys(w.DBGrid1, Trade::WalkInSale), QStringList({"1", "3"}));
        // The quantity must be a whole number before any query runs. This text brings a message
        // and leaves the grid empty.
        w.Edit3->setText("5 or 1=1");
        w.actQuery->trigger();
        QCOMPARE(prompts.texts(), QStringList("'5 or 1=1'不是有效的数值！"));
        QVERIFY(w.DBGrid1->isEmpty());
        // An operator added after opening must appear once the conditions are cleared, raising the
        // entries from 3 to 4.
        shop.shop.db().exec(R"(insert into "管理员" ("用户名", "密码") values ('王五', 'x'))");
        w.CheckBox1->setChecked(true);
        w.actClear->trigger();
        QVERIFY(w.Edit1->text().isEmpty() && w.Edit3->text().isEmpty());
        QVERIFY(!w.CheckBox1->isChecked() && !w.DateTimePicker1->isEnabled());
        // Clearing also sets To back to the pinned day.
        QCOMPARE(w.DateTimePicker2->date(), day);
        QVERIFY(w.DBGrid1->isEmpty());
        QCOMPARE(w.ComboBox1->count(), 4);
    }

    // "报表打印" prints the date condition in use under the title; an unticked one is not printed.
    void printedPeriod_data() { testdb::addEngineRows(); }
    void printedPeriod()
    {
        QFETCH(QString, engine);
        TradeShop shop(engine);
        testdb::StrictPrompts prompts;
        TfrmLingSellQuery w(shop.ctx);
        testdb::show(w);
        QTemporaryDir dir;
        // Answers each print by saving the preview as a PDF in the temporary folder, then reads
        // its text back.
        const auto printed = [&](const QString &name) {
            ui::ScriptedModals modals;
            const QString pdf = dir.filePath(name);
            modals.then([&](QDialog &d) { QVERIFY(pdftext::printPreview(d, pdf)); });
            w.actPrint->trigger();
            return pdftext::text(pdf);
        };
        w.CheckBox1->setChecked(true);
        w.DateTimePicker1->setDate(day.addDays(-2));
        w.actQuery->trigger();
        PDFTEXT_REQUIRE();
        // The period runs from two days back to the pinned day. The line is expected as the date
        // box's caption followed by "2024-06-01 到 2024-06-03", and it must include the 300.00
        // retail row of 2024-06-01.
        const QString period = w.CheckBox1->text() + QStringLiteral("2024-06-01 到 2024-06-03");
        QString text = printed("dated.pdf");
        QVERIFY2(text.contains(period) && text.contains(QStringLiteral("300.00")), qPrintable(period + "\n" + text));
        w.CheckBox1->setChecked(false);
        w.actQuery->trigger();
        text = printed("all.pdf");
        // With the box unticked the query covers every day, so 300.00 still prints but no period
        // line does.
        QVERIFY2(!text.contains(QStringLiteral(" 到 ")) && text.contains(QStringLiteral("300.00")), qPrintable(text));
    }

    // Each today window lists the pinned day and fills its status figures; on a day without
    // transactions the grid is empty and every figure shows "0".
    void todayWindows_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Trade>("trade");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<QString>("printTitle");
        struct Case {
            const char *name;
            Trade trade;
            int offset;
            QStringList rows, figures;
            const char *title;
        };
        const QVector<Case> cases = {
            // The figures count the sale of card 9999 that the listing leaves out.
            {"member sale", Trade::MemberSale, 0, {"1", "2"}, {"3", "4", "72.5"}, "2024-06-03 会员销售盘点"},
            {"member rental", Trade::MemberRental, 0, {"1001 R101"}, {"1", "20"}, "2024-06-03 会员租赁盘点"},
            {"member return", Trade::MemberReturn, 0, {"1001 R303"}, {"1", "3"}, "2024-06-03 会员归还盘点"},
            {"retail", Trade::WalkInSale, 0, {"1", "2"}, {"2", "6", "112.5"}, "2024-06-03 商品零售盘点"},
            {"walk-in rental", Trade::WalkInRental, 0, {"R202"}, {"1", "50"}, "2024-06-03 商品零租盘点"},
            {"walk-in return", Trade::WalkInReturn, 0, {"R101"}, {"1", "2"}, "2024-06-03 零租归还盘点"},
            {"retail, a day before", Trade::WalkInSale, -2, {"3"}, {"1", "15", "300"}, "2024-06-01 商品零售盘点"},
            {"member sale, empty day", Trade::MemberSale, 5, {}, {"0", "0", "0"}, "2024-06-08 会员销售盘点"},
            {"walk-in return, empty day", Trade::WalkInReturn, 5, {}, {"0", "0"}, "2024-06-08 零租归还盘点"},
        };
        for (const QString &engine : testdb::engines())
            for (const Case &c : cases)
                QTest::newRow(qPrintable(engine + ": " + c.name))
                    << engine << c.trade << c.offset << c.rows << c.figures << QString::fromUtf8(c.title);
    }
    void todayWindows()
    {
        QFETCH(QString, engine);
        QFETCH(Trade, trade);
        QFETCH(int, offset);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, figures);
        QFETCH(QString, printTitle);
        TradeShop shop(engine);
        // A second pinned clock, made after the shop's, sets the day the window opens on: 18:00 on
        // day plus offset. The expected rows and titles show that the window follows it.
        PinnedClock other(QDateTime(day.addDays(offset), QTime(18, 0)));
        testdb::StrictPrompts prompts;
        auto w = todayWindow(shop.ctx, trade);
        testdb::show(*w);
        QCOMPARE(prompts.texts(), QStringList());
        // The listings leave out the sale of card 9999, while the member sale figures count it.
        QCOMPARE(keys(w->DBGrid1, trade), rows);
        QStringList shown;
        // Labels are read in order. Sales show count, pieces and amount; the others show count and
        // one money figure, and an empty day shows 0 in each.
        for (QLabel *l : w->figures)
            shown << l->text();
        QCOMPARE(shown, figures);
        // The print title is the day as yyyy-MM-dd followed by the window's name, e.g. 2024-06-08
        // for offset 5.
        QCOMPARE(w->reportSetup().print.title, printTitle);
    }

    // No query window reads a member's password or a goods cost, so neither reaches an export.
    void noSecretsRead_data() { testdb::addEngineRows(); }
    void noSecretsRead()
    {
        QFETCH(QString, engine);
        TradeShop shop(engine);
        testdb::StrictPrompts prompts;
        for (Trade t : {Trade::MemberSale, Trade::MemberRental, Trade::MemberReturn, Trade::WalkInSale,
                        Trade::WalkInRental, Trade::WalkInReturn}) {
            auto w = queryWindow(shop.ctx, t);
            testdb::show(*w);
            w->actQuery->trigger();
            // Each query must list rows before its field names are checked.
            QVERIFY(!w->DBGrid1->isEmpty());
            const QStringList fields = w->DBGrid1->model()->fieldNames();
            QVERIFY2(!fields.contains("密码") && !fields.contains("采购价格"), qPrintable(fields.join(',')));
        }
        TfrmZhsell z(shop.ctx);
        testdb::show(z);
        // The combined query's fields are listed exactly, so it also carries neither a password
        // nor the cost column.
        QCOMPARE(z.DBGrid1->model()->fieldNames(),
                 QStringList({"id", "商品编号", "商品名称", "定价", "数量", "折扣", "合计"}));
    }

    // The combined sales query opens on today with its statistics run: retail, member and
    // wholesale lines in that order; "统计" runs the period chosen; "导出Excel" with no rows
    // does nothing.
    void combinedSales_data() { testdb::addEngineRows(); }
    void combinedSales()
    {
        QFETCH(QString, engine);
        TradeShop shop(engine);
        testdb::StrictPrompts prompts;
        TfrmZhsell w(shop.ctx);
        testdb::show(w);
        QCOMPARE(w.DateTimePicker1->date(), day);
        QCOMPARE(w.DateTimePicker2->date(), day);
        // Retail lines come first (A101 5, B202 1), then member lines (A101 2, B202 1, and A101 1
        // of card 9999, which this query does list), then the wholesale A101 10. The pieces add up
        // to 20.
        QCOMPARE(column(w.DBGrid1, "商品编号"), QStringList({"A101", "B202", "A101", "B202", "A101", "A101"}));
        QCOMPARE(column(w.DBGrid1, "数量"), QStringList({"5", "1", "2", "1", "1", "10"}));
        QCOMPARE(w.DBGrid1->footerText("数量"), QStringLiteral("20"));
        // 100 + 12.5 + 40 + 12.5 + 20 + 200 = 385.00.
        QCOMPARE(w.DBGrid1->footerText("合计"), QStringLiteral("385.00"));
        QCOMPARE(w.DBGrid1->footerText("商品编号"), QStringLiteral("合计"));
        // The profit work table gets one row per listed line, six here.
        QCOMPARE(shop.shop.count("利润分析"), 6);

        w.DateTimePicker1->setDate(day.addDays(-2));
        w.DateTimePicker2->setDate(day.addDays(-1));
        // The period from two days back to the day before holds retail A101 15 for 300 and member
        // B202 3 for 37.5, giving 337.50.
        QTest::mouseClick(w.Button1, Qt::LeftButton);
        QCOMPARE(column(w.DBGrid1, "商品编号"), QStringList({"A101", "B202"}));
        QCOMPARE(column(w.DBGrid1, "数量"), QStringList({"15", "3"}));
        QCOMPARE(w.DBGrid1->footerText("合计"), QStringLiteral("337.50"));

        w.DateTimePicker1->setDate(day.addDays(5));
        w.DateTimePicker2->setDate(day.addDays(5));
        QTest::mouseClick(w.Button1, Qt::LeftButton);
        QVERIFY(w.DBGrid1->isEmpty());
        // Exporting an empty grid shows no message and writes no file into the shop's Excel
        // folder.
        QTest::mouseClick(w.Button3, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList());
        QVERIFY(QDir(shop.shop.folder.path("Excel")).entryList(QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestTradeQueries)
#include "tst_tradequeries.moc"
