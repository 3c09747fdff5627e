// The member, sale stock and rental stock condition windows with their result windows, and the
// walk-in and member reminder lists around month and year ends, on both engines.

#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "core/Money.h"
#include "reports/StockQueries.h"
#include "reports/TfrmBorrowQuery.h"
#include "reports/TfrmBorrowQueryIf.h"
#include "reports/TfrmCh.h"
#include "reports/TfrmChcus.h"
#include "reports/TfrmCusQuery.h"
#include "reports/TfrmCusQueryIf.h"
#include "reports/TfrmSellQuery.h"
#include "reports/TfrmSellQueryIf.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "ui/ReportColumns.h"
#include "ui/SqlGridModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include "Namespaces.h"

namespace {

using testdb::TestShop;
using Inputs = QMap<QString, QString>; // object name -> text; "CheckBox1" -> "from..to"

// Inserts the four sale goods that every "sale" case in conditions is checked against. Stock is
// stored as an int, cost and price go through Money::parse and are dereferenced, so each of these
// strings has to parse, and dates are ISO. S002 is the only row with stock 0 and operator 李四,
// which is why "stock zero" and "operator" each expect S002 alone.
void addSaleGoods(Db &db)
{
    // number, name, type, area, place, supplier, actor, director, stock, cost, price, date, operator
    const QList<QStringList> goods{
        {"S001", "大话西游", "影碟", "A区", "一号架", "甲供", "周星驰", "刘镇伟", "5", "6", "10", "2026-01-05", "admin"},
        {"S002", "西游记", "图书", "B区", "二号架", "乙供", "", "", "0", "20", "35", "2026-02-10", "李四"},
        {"S003", "Westward", "影碟", "A区", "二号架", "甲供", "周星驰", "王晶", "5", "6.5", "12", "2026-02-28", "admin"},
        {"S010", "大话西游 续", "影碟", "B区", "一号架", "乙供", "吴孟达", "刘镇伟", "12", "7.25", "15", "2026-03-01", "admin"},
    };
    for (const QStringList &g : goods)
        db.exec(R"(insert into "销售商品" ("商品编号", "商品名称", "商品类型", "区域类型", "存放位置", "供货商", "主演", "导演",
                   "库存总量", "采购价格", "销售价格", "进货日期", "操作员") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))",
                {g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8].toInt(), Money::parse(g[9])->toVariant(),
                 Money::parse(g[10])->toVariant(), QDate::fromString(g[11], Qt::ISODate), g[12]});
}

// Inserts four rental copies, each priced 20 yuan with 0 rentals and the same area, place and
// supplier. Only number, name, type, status and date differ. Their insert order gives them ids
// 1..4, and the "mainid" values in the overdue tests rely on that.
void addRentalCopies(Db &db)
{
    // number, name, type, status, date, operator; ids 1..4 in this order
    const QList<QStringList> copies{
        {"R001", "天下无贼", "影碟", "待租", "2026-01-01", "admin"},
        {"R002", "天下无双", "影碟", "租出", "2026-01-31", "李四"},
        {"R003", "无间道", "图书", "租出", "2026-02-01", "admin"},
        {"R004", "功夫", "影碟", "注销", "2026-02-01", "admin"},
    };
    for (const QStringList &c : copies)
        db.exec(R"(insert into "租赁商品" ("商品编号", "商品名称", "商品类型", "区域类型", "存放位置", "供货商", "状态",
                   "进货日期", "商品价格", "租出次数", "操作员") values (?, ?, ?, 'A区', '一号架', '甲供', ?, ?, ?, 0, ?))",
                {c[0], c[1], c[2], c[3], QDate::fromString(c[4], Qt::ISODate), Money::fromYuan(20).toVariant(), c[5]});
}

// Inserts three members, each with 50 yuan on the card, 100 yuan opening money, a zero debt,
// status '正常' and a "密码" value. The result grids are checked not to expose that "密码" field.
void addMembers(Db &db)
{
    // card, name, type, sex, phone, id, work unit, opened, operator
    const QList<QStringList> members{
        {"M001", "王五", "金卡", "男", "13900001111", "110101", "岚溪大学", "2026-01-31", "admin"},
        {"M002", "赵六", "普通", "女", "13900002222", "110102", "岚溪中学", "2026-02-01", "李四"},
        {"M010", "王小五", "普通", "女", "0571-888", "220101", "岚溪大学图书馆", "2026-12-31", "admin"},
    };
    for (const QStringList &m : members)
        db.exec(R"(insert into "会员管理" ("会员卡号", "会员姓名", "会员类型", "会员性别", "联系电话", "证件号码", "工作单位",
                   "办卡日期", "操作员", "卡内金额", "开户金额", "欠帐金额", "会员积分", "状态", "密码")
                   values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '正常', 'secret'))",
                {m[0], m[1], m[2], m[3], m[4], m[5], m[6], QDate::fromString(m[7], Qt::ISODate), m[8],
                 Money::fromYuan(50).toVariant(), Money::fromYuan(100).toVariant(), Money().toVariant()});
}

// A shop with the reference lists, a second operator and the fixtures.
struct QueryShop : TestShop {
    // create() builds the schema, so it must run before any insert. fill picks drop-down entries
    // by exact text, so every list value a case chooses has to be among the reference rows
    // inserted here before the fixtures.
    explicit QueryShop(const QString &engine) : TestShop(engine)
    {
        create();
        db().exec(R"(insert into "管理员" ("用户名") values ('李四'))");
        for (const char *t : {"影碟", "图书"})
            db().exec(R"(insert into "商品类型" ("类型名称") values (?))", {QString::fromUtf8(t)});
        for (const char *t : {"A区", "B区"})
            db().exec(R"(insert into "区域类型" ("类型名称") values (?))", {QString::fromUtf8(t)});
        for (const char *t : {"一号架", "二号架"})
            db().exec(R"(insert into "存放位置" ("位置名称") values (?))", {QString::fromUtf8(t)});
        for (const char *t : {"甲供", "乙供"})
            db().exec(R"(insert into "供应商" ("供应商名称") values (?))", {QString::fromUtf8(t)});
        for (const char *t : {"金卡", "普通"})
            db().exec(R"(insert into "会员类型" ("类型名称") values (?))", {QString::fromUtf8(t)});
        addSaleGoods(db());
        addRentalCopies(db());
        addMembers(db());
    }
};

// The model may hold only a first batch of rows, so all batches are fetched before reading.
// Without this loop, rowCount would miss later rows. Values come back as strings in the model's
// row order.
QStringList column(const ui::DataGrid &grid, const QString &field)
{
    ui::SqlGridModel *model = grid.model();
    while (model->canFetchMore())
        model->fetchMore();
    QStringList values;
    for (int r = 0; r < model->rowCount(); ++r)
        values << model->value(r, field).toString();
    return values;
}

// Types the inputs into the condition window; a drop-down's entry is chosen from its list.
void fill(reports::QueryIfWindow &w, const Inputs &inputs)
{
    // QMap iterates in key order, so inputs are applied alphabetically by object name ("CheckBox1"
    // before "ComboBox1" before "Edit1"), not in the order a case lists them.
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        // edit() and choice() look a widget up by a C-string object name, so the ASCII key is
        // converted to Latin-1 first.
        const QByteArray name = it.key().toLatin1();
        // A date range is written as "from..to": ticking the box enables the range, then both
        // pickers get their ISO dates. For example, "2026-02-10..2026-02-28" sets picker 1 to 10
        // February and picker 2 to 28 February.
        if (it.key() == "CheckBox1") {
            const QStringList range = it.value().split("..");
            w.CheckBox1->setChecked(true);
            w.DateTimePicker1->setDate(QDate::fromString(range[0], Qt::ISODate));
            w.DateTimePicker2->setDate(QDate::fromString(range[1], Qt::ISODate));
        } else if (QLineEdit *e = w.edit(name.constData())) {
            // Clearing first makes the typed text replace whatever the window prefilled rather
            // than being appended to it.
            e->clear();
            e->insert(it.value());
        } else if (QComboBox *c = w.choice(name.constData())) {
            // findText needs an exact match. QVERIFY2 returns from fill and marks the test failed
            // when the entry is absent, and the message names the input.
            const int i = c->findText(it.value());
            QVERIFY2(i >= 0, qPrintable(it.key() + " lacks " + it.value()));
            c->setCurrentIndex(i);
        } else {
            QFAIL(qPrintable("no input " + it.key()));
        }
    }
}

// Presses F5 in the condition window and gives the key column and the given fields of the
// result window (empty when none opened).
template <class If, class Result>
QStringList runQuery(If &w, const QString &key, std::function<void(Result &)> inspect = {})
{
    // The handler given to then receives the dialog opened modally while the F5 press is
    // processed. It reads the key column and runs inspect while that result window is still open.
    ui::ScriptedModals modals;
    QStringList found;
    modals.then([&](QDialog &d) {
        // Any other dialog type, such as a prompt, fails the cast; QVERIFY then leaves the handler
        // with found still empty.
        auto *r = qobject_cast<Result *>(&d);
        QVERIFY(r);
        found = column(*r->grid(), key);
        if (inspect)
            inspect(*r);
    });
    // The key press runs the modal dialog to completion before returning, so found is filled by
    // the next line whenever a result window opened.
    QTest::keyClick(&w, Qt::Key_F5);
    return found;
}

// Parses an ISO date; malformed text yields an invalid QDate rather than an error.
QDate day(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

} // namespace

// Each data function crosses its cases with testdb::engines(), so every check runs once per
// database engine with a fresh QueryShop.
class TestStockQueries : public QObject {
    Q_OBJECT

private slots:
    // Each condition window lists exactly the rows its conditions name, in code order.
    void conditions_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("window");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("refusal");
        // An empty refusal means the query is expected to run without any prompt.
        struct Case {
            const char *name;
            const char *window;
            Inputs inputs;
            QStringList expected;
            const char *refusal = "";
        };
        // Worked matches: " 00 " is trimmed and matched as a part, so it finds S001, S002 and S003
        // but not S010. For members, phone "139" keeps M001 and M002, id "1101" keeps both, and
        // unit "大学" drops M002, leaving M001. The quoted name is searched as literal text, so it
        // finds nothing.
        const QList<Case> cases{
            {"sale: nothing typed lists all", "sale", {}, {"S001", "S002", "S003", "S010"}},
            {"sale: number part", "sale", {{"Edit1", " 00 "}}, {"S001", "S002", "S003"}},
            {"sale: number ignores case", "sale", {{"Edit1", "s01"}}, {"S010"}},
            {"sale: name part", "sale", {{"Edit2", "西游"}}, {"S001", "S002", "S010"}},
            {"sale: type and actor", "sale", {{"ComboBox1", "影碟"}, {"Edit3", "周星驰"}}, {"S001", "S003"}},
            {"sale: area, place, supplier", "sale", {{"ComboBox3", "B区"}, {"ComboBox4", "一号架"}, {"ComboBox5", "乙供"}},
             {"S010"}},
            {"sale: director", "sale", {{"Edit4", "刘镇伟"}}, {"S001", "S010"}},
            {"sale: stock", "sale", {{"Edit5", " 5 "}}, {"S001", "S003"}},
            {"sale: stock zero", "sale", {{"Edit5", "0"}}, {"S002"}},
            {"sale: operator", "sale", {{"ComboBox2", "李四"}}, {"S002"}},
            {"sale: dates include both ends", "sale", {{"CheckBox1", "2026-02-10..2026-02-28"}}, {"S002", "S003"}},
            {"sale: quote in a name finds nothing", "sale", {{"Edit2", "x' or '1'='1"}}, {}},
            {"sale: stock text refused", "sale", {{"Edit5", "5 or 1=1"}}, {}, "'5 or 1=1'不是有效的数值！"},
            {"rental: all", "rental", {}, {"R001", "R002", "R003", "R004"}},
            {"rental: status", "rental", {{"ComboBox6", "租出"}}, {"R002", "R003"}},
            {"rental: status held is offered", "rental", {{"ComboBox6", "预留"}}, {}},
            {"rental: name and type", "rental", {{"Edit2", "天下"}, {"ComboBox1", "影碟"}, {"ComboBox2", "李四"}}, {"R002"}},
            {"rental: dates", "rental", {{"CheckBox1", "2026-01-31..2026-02-01"}}, {"R002", "R003", "R004"}},
            {"members: all", "members", {}, {"M001", "M002", "M010"}},
            {"members: name part", "members", {{"Edit2", "王"}}, {"M001", "M010"}},
            {"members: type and sex", "members", {{"ComboBox1", "普通"}, {"ComboBox3", "女"}}, {"M002", "M010"}},
            {"members: phone, id, unit", "members", {{"Edit3", "139"}, {"Edit4", "1101"}, {"Edit5", "大学"}}, {"M001"}},
            {"members: operator and opening date", "members",
             {{"ComboBox2", "admin"}, {"CheckBox1", "2026-12-31..2026-12-31"}}, {"M010"}},
            {"members: card part", "members", {{"Edit1", "01"}}, {"M001", "M010"}},
        };
        // Row names are prefixed with the engine so failures from the two runs stay apart.
        for (const QString &engine : testdb::engines())
            for (const Case &c : cases)
                QTest::addRow("%s %s", qPrintable(engine), c.name)
                    << engine << QString(c.window) << c.inputs << c.expected << QString::fromUtf8(c.refusal);
    }
    // Builds the named condition window, types the inputs, presses F5, and compares the result
    // window's key column with the expected rows. It also compares any prompt with the expected
    // refusal.
    void conditions()
    {
        QFETCH(QString, engine);
        QFETCH(QString, window);
        QFETCH(Inputs, inputs);
        QFETCH(QStringList, expected);
        QFETCH(QString, refusal);
        QueryShop shop(engine);
        testdb::StrictPrompts prompts;
        QStringList found;
        bool closed = false;
        // The generic lambda cannot take the result type as an explicit template argument, so the
        // type travels in a std::type_identity tag. The inspect callback checks that the result
        // window is titled by its report caption and has no "密码" column.
        const auto run = [&](auto &w, auto tag, const QString &key) {
            using Result = typename decltype(tag)::type;
            testdb::show(w);
            fill(w, inputs);
            found = runQuery<std::remove_reference_t<decltype(w)>, Result>(w, key, [&](Result &r) {
                QCOMPARE(r.windowTitle(), r.reportSetup().caption);
                QVERIFY(r.grid()->model()->fieldIndex("密码") < 0);
            });
            // Visibility is read after the modal result window has closed; a refused query never
            // opens one, so the condition window stays visible.
            closed = !w.isVisible();
        };
        if (window == "sale") {
            TfrmSellQueryIf w(shop.ctx);
            run(w, std::type_identity<TfrmSellQuery>{}, "商品编号");
        } else if (window == "rental") {
            TfrmBorrowQueryIf w(shop.ctx);
            run(w, std::type_identity<TfrmBorrowQuery>{}, "商品编号");
        } else {
            TfrmCusQueryIf w(shop.ctx);
            run(w, std::type_identity<TfrmCusQuery>{}, "会员卡号");
        }
        QCOMPARE(found, expected);
        // StrictPrompts records every prompt text, so a run that passes must show either no prompt
        // or exactly the one refusal.
        QCOMPARE(prompts.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // The condition window closes with its result window; a refused query keeps it open.
        QCOMPARE(closed, refusal.isEmpty());
    }

    // Sale stock: the three figures, "分类盘点" ignoring the conditions, "清空文本" keeping the
    // chosen lists, and the printed report.
    void saleStockResult_data() { testdb::addEngineRows(); }
    // Clock pinned to 2026-12-13 10:00 so the pickers' default date is known and can be checked
    // after clearing.
    void saleStockResult()
    {
        QFETCH(QString, engine);
        QueryShop shop(engine);
        PinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        testdb::StrictPrompts prompts;
        TfrmSellQueryIf w(shop.ctx);
        testdb::show(w);
        QCOMPARE(w.windowTitle(), QString("销售商品资料查询条件"));
        // The type drop-down starts with no entry chosen (index -1), which is what lets an empty
        // condition list every row.
        QCOMPARE(w.choice("ComboBox1")->currentIndex(), -1);
        fill(w, {{"ComboBox1", "影碟"}, {"Edit2", "大话"}});
        // F6 clears the typed "大话" but keeps the chosen "影碟". The query below therefore runs on
        // type alone and returns all three disc rows: S001, S003 and S010.
        QTest::keyClick(&w, Qt::Key_F6);
        QCOMPARE(w.edit("Edit2")->text(), QString());
        QCOMPARE(w.choice("ComboBox1")->currentText(), QString("影碟"));
        // Clearing also unticks the date box, disabling the range, and resets picker 1 to the
        // pinned day.
        QVERIFY(!w.CheckBox1->isChecked() && !w.DateTimePicker1->isEnabled());
        QCOMPARE(w.DateTimePicker1->date(), QDate(2026, 12, 13));
        QCOMPARE(w.choice("ComboBox2")->count(), 2);

        QTemporaryDir out;
        const auto inspect = [&](TfrmSellQuery &r) {
            QVERIFY(r.windowState() & Qt::WindowMaximized);
            // 影碟: 5 + 5 + 12 pieces worth 6 * 5 + 6.5 * 5 + 7.25 * 12.
            QCOMPARE(r.recordCount->text(), QString("3"));
            // The figures are 5 + 5 + 12 = 22 pieces and 30 + 32.5 + 87 = 149.5 in stock value.
            QCOMPARE(r.stockCount->text(), QString("22"));
            QCOMPARE(r.stockValue->text(), QString("149.5"));
            // The PDF is written from the live result model and the report's print columns while
            // the dialog is open; its size is checked after the dialog closes.
            QVERIFY(ui::writeReportPdf(out.filePath("stock.pdf"), *r.grid()->model(), r.reportSetup().print.columns,
                                       r.windowTitle()));
            // "分类盘点" shows the whole type, not the conditional rows.
            r.ComboBox1->textActivated("图书");
            // 图书 holds only S002, whose stock is 0, so its value is 0 × 20 = 0.
            QCOMPARE(column(*r.grid(), "商品编号"), QStringList{"S002"});
            QCOMPARE(r.stockValue->text(), QString("0"));
            // "全部" brings back all four goods. The totals return to 22 and 149.5 because S002 adds
            // 0 pieces.
            r.ComboBox1->textActivated("全部");
            QCOMPARE(column(*r.grid(), "商品编号").size(), 4);
            QCOMPARE(r.stockCount->text(), QString("22"));
            QCOMPARE(r.stockValue->text(), QString("149.5"));
            // The export file is named after the result window's caption and lands in the shop's
            // Excel folder.
            r.actExcel->trigger();
            QVERIFY(QFile::exists(QDir(shop.folder.excelDir()).filePath("销售商品资料查询结果.xlsx")));
        };
        QCOMPARE((runQuery<TfrmSellQueryIf, TfrmSellQuery>(w, "商品编号", inspect)),
                 (QStringList{"S001", "S003", "S010"}));
        QVERIFY(QFileInfo(out.filePath("stock.pdf")).size() > 0);

        // Nothing found: every figure reads 0.
        TfrmSellQueryIf none(shop.ctx);
        testdb::show(none);
        fill(none, {{"Edit1", "Z"}});
        runQuery<TfrmSellQueryIf, TfrmSellQuery>(none, "商品编号", [](TfrmSellQuery &r) {
            QCOMPARE(r.recordCount->text(), QString("0"));
            QCOMPARE(r.stockCount->text(), QString("0"));
            QCOMPARE(r.stockValue->text(), QString("0"));
        });
    }

    // Walk-in rentals out for more than the days entered, around month and year ends.
    void walkInOverdue_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QStringList>("expected");
        struct Case {
            const char *name;
            const char *today;
            const char *days;
            QStringList expected;
        };
        // Rented: W1 2026-02-28, W2 2026-03-01, W3 2026-12-31, W4 2028-02-28, W5 2028-02-29.
        const QList<Case> cases{
            {"1st rented, listed from the 3rd", "2026-03-03", "1", {"W1", "W2"}},
            {"1st rented, not on the 2nd", "2026-03-02", "1", {"W1"}},
            {"over the month end", "2026-03-01", "0", {"W1"}},
            {"year end, next day", "2027-01-01", "1", {"W1", "W2"}},
            {"year end, two days", "2027-01-02", " 1 ", {"W1", "W2", "W3"}},
            {"31 days over December", "2027-01-31", "30", {"W1", "W2", "W3"}},
            {"30 days not more than 30", "2027-01-30", "30", {"W1", "W2"}},
            {"leap day counts", "2028-03-01", "1", {"W1", "W2", "W3", "W4"}},
            {"leap day itself", "2028-03-01", "0", {"W1", "W2", "W3", "W4", "W5"}},
        };
        for (const QString &engine : testdb::engines())
            for (const Case &c : cases)
                QTest::addRow("%s %s", qPrintable(engine), c.name)
                    << engine << day(c.today) << QString(c.days) << c.expected;
    }
    void walkInOverdue()
    {
        QFETCH(QString, engine);
        QFETCH(QDate, today);
        QFETCH(QString, days);
        QFETCH(QStringList, expected);
        QueryShop shop(engine);
        // Worked rule: a loan is listed when today minus the rent date is more than the days
        // entered. For example, W4 (2028-02-28) on 2028-03-01 is 2 days out because of 29
        // February, so days 1 lists it, while W5 is 1 day out and needs days 0.
        const QList<QPair<const char *, const char *>> loans{
            {"W1", "2026-02-28"}, {"W2", "2026-03-01"}, {"W3", "2026-12-31"}, {"W4", "2028-02-28"}, {"W5", "2028-02-29"}};
        // mainid cycles 1, 2, 3, 4, 1, so every loan points at one of the four rental copy ids and
        // W5 shares id 1 with W1.
        int id = 0;
        for (const auto &[number, rented] : loans)
            shop.db().exec(R"(insert into "顾客零租" ("商品编号", "mainid", "顾客姓名", "证件", "租出日期", "押金", "随机号", "操作员")
                              values (?, ?, '顾客', '无', ?, ?, 1, 'admin'))",
                           {QString(number), id++ % 4 + 1, day(rented), Money::fromYuan(10).toVariant()});
        // Pinned at 23:59, so the expected lists show that days are counted by calendar date, not
        // by elapsed hours.
        PinnedClock clock(QDateTime(today, QTime(23, 59)));
        testdb::StrictPrompts prompts;
        TfrmCh w(shop.ctx);
        testdb::show(w);
        // The window opens with days "1" and an empty grid; nothing is listed until a query runs.
        QCOMPARE(w.Edit1->text(), QString("1"));
        QVERIFY(w.DBGrid1->isEmpty());
        w.Edit1->clear();
        w.Edit1->insert(days);
        w.actQuery->trigger();
        QStringList found = column(*w.DBGrid1, "商品编号");
        // The test states no row order for walk-in loans, so the numbers are sorted before
        // comparing.
        found.sort();
        QCOMPARE(found, expected);
        // The deposit footer sums the listed deposits of 10 yuan each. For example, three rows
        // read "30", and an empty list reads "0".
        QCOMPARE(w.DBGrid1->model()->footerText(w.DBGrid1->model()->fieldIndex("押金")),
                 expected.isEmpty() ? QString("0") : QString::number(10 * expected.size()));
        QVERIFY(prompts.asked().isEmpty());
    }

    // The days field: empty does nothing, text is refused, reopening starts afresh.
    void walkInDaysField_data() { testdb::addEngineRows(); }
    // No clock is pinned here; W1 is rented on 2026-12-01 and is expected to be listed with days
    // 3.
    void walkInDaysField()
    {
        QFETCH(QString, engine);
        QueryShop shop(engine);
        shop.db().exec(R"(insert into "顾客零租" ("商品编号", "mainid", "顾客姓名", "证件", "租出日期", "押金", "随机号", "操作员")
                          values ('W1', 1, '顾客', '无', ?, 10, 1, 'admin'))",
                       {QDate(2026, 12, 1)});
        testdb::StrictPrompts prompts;
        TfrmCh w(shop.ctx);
        testdb::show(w);
        w.Edit1->clear();
        // An empty days field neither queries nor prompts.
        w.actQuery->trigger();
        QVERIFY(w.DBGrid1->isEmpty());
        QVERIFY(prompts.texts().isEmpty());
        // Non-numeric days text is refused with the same prompt as the sale stock field, and the
        // grid stays empty.
        w.Edit1->insert("5 or 1=1");
        w.actQuery->trigger();
        QCOMPARE(prompts.texts(), QStringList{"'5 or 1=1'不是有效的数值！"});
        QVERIFY(w.DBGrid1->isEmpty());
        w.Edit1->setText("3");
        // Return in the days field runs the same query as actQuery.
        QTest::keyClick(w.Edit1, Qt::Key_Return);
        QCOMPARE(column(*w.DBGrid1, "顾客姓名"), QStringList{"顾客"});
        w.actExcel->trigger();
        QVERIFY(QFile::exists(QDir(shop.folder.excelDir()).filePath("零租催还查询结果.xlsx")));
        // Hiding and showing again resets the days to "1" and empties the grid, so no earlier
        // result survives a reopening.
        w.hide();
        testdb::show(w);
        QCOMPARE(w.Edit1->text(), QString("1"));
        QVERIFY(w.DBGrid1->isEmpty());
    }

    // Member rentals whose due date has come, the due day included, by card number.
    void memberOverdue_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("expected"); // card/goods in list order
        struct Case {
            const char *name;
            const char *today;
            QStringList expected;
        };
        // Due: M010/R001 2026-12-31, M001/R002 2027-01-01, M002/R003 2026-02-28, M001/R004 2028-02-29.
        const QList<Case> cases{
            {"before month end", "2026-02-27", {}},
            {"due on the month end", "2026-02-28", {"M002/R003"}},
            {"the day before year end", "2026-12-30", {"M002/R003"}},
            {"due on the year end", "2026-12-31", {"M002/R003", "M010/R001"}},
            {"new year", "2027-01-01", {"M001/R002", "M002/R003", "M010/R001"}},
            {"before the leap day", "2028-02-28", {"M001/R002", "M002/R003", "M010/R001"}},
            {"on the leap day", "2028-02-29", {"M001/R002", "M001/R004", "M002/R003", "M010/R001"}},
        };
        for (const QString &engine : testdb::engines())
            for (const Case &c : cases)
                QTest::addRow("%s %s", qPrintable(engine), c.name) << engine << day(c.today) << c.expected;
    }
    void memberOverdue()
    {
        QFETCH(QString, engine);
        QFETCH(QDate, today);
        QFETCH(QStringList, expected);
        QueryShop shop(engine);
        const QList<std::tuple<const char *, const char *, int, const char *>> loans{
            {"M010", "R001", 1, "2026-12-31"},
            {"M001", "R002", 2, "2027-01-01"},
            {"M002", "R003", 3, "2026-02-28"},
            {"M001", "R004", 4, "2028-02-29"}};
        // Each loan is rented three days before it is due, with mainid 1..4 matching R001..R004
        // and a deposit of as many yuan as its id.
        for (const auto &[card, number, id, due] : loans)
            shop.db().exec(R"(insert into "会员租赁" ("会员卡号", "商品编号", "mainid", "租出日期", "应还日期", "押金", "租金",
                              "付款方式", "操作员") values (?, ?, ?, ?, ?, ?, 2, '卡付', 'admin'))",
                           {QString(card), QString(number), id, day(due).addDays(-3), day(due), Money::fromYuan(id).toVariant()});
        // Pinned at midnight, so a loan due today is listed from the first minute of its due day.
        PinnedClock clock(QDateTime(today, QTime(0, 0)));
        testdb::StrictPrompts prompts;
        TfrmChcus w(shop.ctx);
        testdb::show(w);
        QStringList found;
        const QStringList cards = column(*w.DBGrid1, "会员卡号");
        const QStringList goods = column(*w.DBGrid1, "商品编号");
        // Card and goods columns are paired by row index; this assumes both reads saw the same
        // rows in the same order.
        for (int i = 0; i < cards.size(); ++i)
            found << cards[i] + "/" + goods[i];
        // Rows of one member keep no stated order among themselves.
        QStringList sorted = found;
        sorted.sort();
        QCOMPARE(sorted, expected);
        QStringList cardOrder = cards;
        // A stable sort of the card column must leave it unchanged, which holds only when rows are
        // already grouped in ascending card order.
        std::stable_sort(cardOrder.begin(), cardOrder.end());
        QCOMPARE(cards, cardOrder);
        if (!expected.isEmpty()) {
            // Cards ascend, so the first row belongs to the smallest card in the sorted expected
            // list. That card is M001 (王五) or M002 (赵六), and the name shown comes from the member
            // rows.
            QCOMPARE(column(*w.DBGrid1, "会员姓名").first(), QString(expected.first().startsWith("M001") ? "王五" : "赵六"));
            QVERIFY(w.DBGrid1->model()->fieldIndex("密码") < 0);
        }
        QVERIFY(prompts.asked().isEmpty());
    }

    // The member list is read afresh at every opening and exports under its caption.
    void memberOverdueReopens_data() { testdb::addEngineRows(); }
    void memberOverdueReopens()
    {
        QFETCH(QString, engine);
        QueryShop shop(engine);
        // On 2026-12-13 there are no loans, so the first opening shows an empty list.
        PinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        testdb::StrictPrompts prompts;
        TfrmChcus w(shop.ctx);
        testdb::show(w);
        QVERIFY(column(*w.DBGrid1, "会员卡号").isEmpty());
        w.hide();
        // The loan is inserted while the window is hidden and falls due on the pinned day itself.
        // It appears only because showing again rereads the data.
        shop.db().exec(R"(insert into "会员租赁" ("会员卡号", "商品编号", "mainid", "租出日期", "应还日期", "押金")
                          values ('M002', 'R003', 3, ?, ?, 5))",
                       {QDate(2026, 12, 1), QDate(2026, 12, 13)});
        testdb::show(w);
        QCOMPARE(column(*w.DBGrid1, "会员卡号"), QStringList{"M002"});
        w.actExcel->trigger();
        QVERIFY(QFile::exists(QDir(shop.folder.excelDir()).filePath("会员催还查询.xlsx")));
        QTemporaryDir out;
        // DataGrid writes its own PDF under the window title, separate from the report-column path
        // used for sale stock.
        QVERIFY(w.DBGrid1->writePdf(out.filePath("due.pdf"), w.windowTitle()));
    }

    // The logic refuses a column that is not the table's, so no typed name reaches the SQL.
    void unknownColumnRefused()
    {
        // addMembers does write a "密码" column, yet conditionQuery throws Refusal for a term naming
        // it. The check runs on the query builder alone with the SQLite dialect, without any
        // database.
        reports::QueryTerm t;
        t.column = "密码";
        t.text = "x";
        QVERIFY_THROWS_EXCEPTION(Refusal, reports::conditionQuery(Dialect(Dialect::Engine::Sqlite),
                                                                   reports::QueryTable::Members, {t}));
    }
};

// QTEST_MAIN supplies main with an application object. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestStockQueries)
#include "tst_stockqueries.moc"
