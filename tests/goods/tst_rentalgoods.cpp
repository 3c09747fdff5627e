// Rental copies: entry of single copies and series, the duplicate-name question, the transfer
// to the sale stock, deleting, rights, quick find by initials, through the logic and the windows.

#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/Clock.h"
#include "goods/RentalGoods.h"
#include "goods/TfrmBorrow.h"
#include "goods/TfrmBorrowAddEdit.h"
#include "goods/TfrmSelBorrow.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QTest>

#include <functional>
#include "Namespaces.h"

using testdb::TestShop;

namespace {

RentalCopy copy(const QString &number, const QString &name, const QString &type = "DVD")
{
    RentalCopy c;
    c.number = number;
    c.name = name;
    c.type = type;
    c.price = Money::fromYuan(30);
    return c;
}

QStringList numbers(Db &db)
{
    QStringList list;
    for (const QVariantMap &r : db.rows(R"(select "商品编号" from "租赁商品" order by "id")"))
        list << r.value("商品编号").toString();
    return list;
}

void addTypes(Db &db)
{
    db.exec(R"(insert into "商品类型" ("类型名称") values ('DVD'), ('图书'))");
}

// The refusal a call throws: its message, box and remedy; empty when none.
struct Refused {
    QString message;
    Refusal::Box box = Refusal::Box::Error;
    QString remedy;
};
template <class F>
Refused refusalOf(F &&f)
{
    try {
        f();
    } catch (const Refusal &e) {
        return {e.message(), e.box(), e.remedy()};
    }
    return {};
}

int logRows(Db &db, const QString &operation)
{
    return db.scalar(R"(select count(*) from "考勤日志" where "操作内容" = ?)", {operation}).toInt();
}

} // namespace

class TestRentalGoods : public QObject {
    Q_OBJECT

private slots:
    void logic_data() { testdb::addEngineRows(); }
    void logic()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        shop.create();
        Db &db = shop.db();
        PinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        addTypes(db);

        // A series: number-1 .. number-N, all available, each with its initial-letter code; the
        // first copy has the entry date of the form, the others today.
        RentalCopy series = copy("A100", "大话西游");
        series.entered = QDate(2026, 12, 1);
        RentalGoods::add(db, "admin", series, 3);
        RentalGoods::add(db, "admin", copy("B1", "O'Brien's \"天龙\""), 0);
        RentalGoods::add(db, "admin", copy("C1", "单集"), 1);
        QCOMPARE(numbers(db), QStringList({"A100-1", "A100-2", "A100-3", "B1", "C1-1"}));
        QCOMPARE(db.scalar(R"(select count(*) from "租赁商品" where "名称拼音" = 'DHXY' and "状态" = '待租')").toInt(), 3);
        for (const auto &[number, entered] : {std::pair{"A100-1", QDate(2026, 12, 1)}, std::pair{"A100-2", QDate(2026, 12, 13)},
                                              std::pair{"A100-3", QDate(2026, 12, 13)}})
            QCOMPARE(db.scalar(R"(select "进货日期" from "租赁商品" where "商品编号" = ?)", {number}).toDate(), entered);
        QVERIFY(RentalGoods::nameExists(db, "O'Brien's \"天龙\""));
        QVERIFY(!RentalGoods::nameExists(db, "O'Brien"));
        QCOMPARE(logRows(db, "添加租赁商品"), 3);

        try {
            RentalGoods::add(db, "admin", copy("X", " ", "DVD"));
            QFAIL("a copy without a name was stored");
        } catch (const Refusal &e) {
            QCOMPARE(e.message(), QStringLiteral("商品编号、商品名称和商品类型必须填写！"));
            QCOMPARE(e.box(), Refusal::Box::Warning);
        }
        QCOMPARE(logRows(db, "添加租赁商品"), 3);

        // A goods type that does not exist is refused on entry and on change, offering the
        // goods types window; nothing is written.
        const qint64 b1 = db.scalar(R"(select "id" from "租赁商品" where "商品编号" = 'B1')").toLongLong();
        const QString unknownType = QStringLiteral("商品类型“光碟”不存在！请从商品类型列表中选择，或先在“商品类型设置”里添加这个类型。");
        const std::function<void()> storing[] = {
            [&] { RentalGoods::add(db, "admin", copy("Z1", "新片", "光碟")); },
            [&] { RentalGoods::add(db, "admin", copy("Z2", "新片", "光碟"), 2); },
            [&] { RentalGoods::update(db, "admin", b1, copy("B1", "天龙", "光碟")); },
        };
        for (const auto &store : storing) {
            const Refused r = refusalOf(store);
            QCOMPARE(r.message, unknownType);
            QCOMPARE(r.box, Refusal::Box::Warning);
            QCOMPARE(r.remedy, QStringLiteral("商品类型设置"));
        }
        QCOMPARE(shop.count("租赁商品"), 5);
        QCOMPARE(db.scalar(R"(select "商品类型" from "租赁商品" where "id" = ?)", {b1}).toString(), QStringLiteral("DVD"));
        QCOMPARE(logRows(db, "添加租赁商品") + logRows(db, "修改租赁库存"), 3);

        // A copy held for a member or out on loan can be neither deleted nor moved to the sale
        // stock, each refused with its own reason.
        const qint64 out = db.scalar(R"(select "id" from "租赁商品" where "商品编号" = 'A100-1')").toLongLong();
        const qint64 in = db.scalar(R"(select "id" from "租赁商品" where "商品编号" = 'A100-2')").toLongLong();
        db.exec(R"(update "租赁商品" set "状态" = '租出' where "id" = ?)", {out});
        // Refusals of deleting and moving come in an error box.
        const auto refusal = [](auto &&f) {
            try {
                f();
            } catch (const Refusal &e) {
                return e.box() == Refusal::Box::Error ? e.message() : QStringLiteral("not an error box");
            }
            return QString();
        };
        const struct {
            const char *state, *transfer, *remove;
        } blocked[] = {
            {"预留", "该商品已为会员预留，无法转入销售库！", "该商品已为会员预留，不能删除！"},
            {"租出", "该商品已经租出，无法转入销售库！", "该商品已经租出，不能删除！"},
        };
        for (const auto &b : blocked) {
            db.exec(R"(update "租赁商品" set "状态" = ? where "id" = ?)", {QString::fromUtf8(b.state), out});
            QCOMPARE(refusal([&] { RentalGoods::transferToSale(db, out); }), QString::fromUtf8(b.transfer));
            QCOMPARE(refusal([&] { RentalGoods::remove(db, "admin", {in, out}); }), QString::fromUtf8(b.remove));
            QCOMPARE(shop.count("租赁商品"), 5); // the whole delete was refused
        }

        RentalGoods::transferToSale(db, in);
        QCOMPARE(shop.count("租赁商品"), 4);
        const auto sale = db.row(R"(select * from "销售商品")");
        QCOMPARE(sale->value("商品编号").toString(), QStringLiteral("A100-2"));
        QCOMPARE(sale->value("库存总量").toInt(), 1);
        QCOMPARE(Money::fromVariant(sale->value("销售价格")), Money::fromYuan(30));
        QCOMPARE(Money::fromVariant(sale->value("采购价格")), Money());
        QCOMPARE(sale->value("名称拼音").toString(), QStringLiteral("DHXY"));

        RentalCopy changed = RentalCopy::fromRow(*db.row(R"(select * from "租赁商品" where "id" = ?)", {out}));
        changed.name = "新名";
        RentalGoods::update(db, "admin", out, changed);
        const auto row = db.row(R"(select * from "租赁商品" where "id" = ?)", {out});
        QCOMPARE(row->value("商品名称").toString(), QStringLiteral("新名"));
        QCOMPARE(row->value("状态").toString(), QStringLiteral("租出")); // state stays
        QCOMPARE(logRows(db, "修改租赁库存"), 1);
    }

    void catalogueWindow_data() { testdb::addEngineRows(); }
    void catalogueWindow()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        shop.create();
        Db &db = shop.db();
        db.exec(R"(insert into "商品类型" ("类型名称") values ('DVD'), ('图书'))");
        RentalGoods::add(db, "admin", copy("D1", "大话西游"));
        RentalGoods::add(db, "admin", copy("D2", "天龙八部", "图书"));
        RentalGoods::add(db, "admin", copy("D3", "神雕侠侣"));
        db.exec(R"(update "租赁商品" set "状态" = '租出', "租出次数" = 4 where "商品编号" = 'D3')");

        OperatorSession session;
        session.operatorName = "admin";
        AppContext ctx{shop.dm, session};
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals;
        TfrmBorrow w(ctx);
        w.show();
        QCOMPARE(w.grid()->model()->totalRows(), 3);
        QCOMPARE(w.grid()->footerText("商品编号"), QStringLiteral("3"));
        QCOMPARE(w.grid()->footerText("租出次数"), QStringLiteral("4"));
        QCOMPARE(w.grid()->footerText("商品价格"), QStringLiteral("90.00"));
        QCOMPARE(w.tree()->topLevelItemCount(), 2);

        // Quick find by number, by name, then by initials in either case; nothing found says so.
        for (const char *typed : {"dhxy", "DHXY", "tlb"}) {
            w.showAll();
            w.quickFindBox()->setText(typed);
            QTest::keyClick(w.quickFindBox(), Qt::Key_Return);
            QCOMPARE(w.grid()->model()->totalRows(), 1);
        }
        QCOMPARE(w.grid()->currentValue("商品编号").toString(), QStringLiteral("D2"));
        QCOMPARE(prompts.count(), 0);
        w.quickFindBox()->setText("xyz");
        QTest::keyClick(w.quickFindBox(), Qt::Key_Return);
        QCOMPARE(prompts.texts(), QStringList({"未找到符合条件的商品！"}));
        w.quickFindBox()->setText("天龙");
        QTest::keyClick(w.quickFindBox(), Qt::Key_Return);
        QCOMPARE(w.grid()->currentValue("商品编号").toString(), QStringLiteral("D2"));
        w.quickFindBox()->setText("d");
        QTest::keyClick(w.quickFindBox(), Qt::Key_Return);
        QCOMPARE(w.grid()->model()->totalRows(), 3);

        // The rented copy is coloured.
        w.showAll();
        const int outRow = w.grid()->model()->findRow("商品编号", "D3");
        QCOMPARE(w.grid()->model()->data(w.grid()->model()->index(outRow, 0), Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(190, 255, 230));

        // Rights.
        prompts.clear();
        session.删除租赁库存 = false;
        session.修改租赁库存 = false;
        w.command("删除【F6】")->click();
        w.command("批量删除")->click();
        w.command("修改【F5】")->click();
        QCOMPARE(prompts.texts(), QStringList({"您没有删除租赁库存的权限！", "您没有删除租赁库存的权限！",
                                               "您没有修改租赁库存的权限！"}));
        session.删除租赁库存 = true;

        // Batch delete needs two rows; a rented copy in the selection refuses the whole step
        // before the question, and so does a single delete of it.
        prompts.clear();
        w.grid()->setCurrentRow(0);
        w.command("批量删除")->click();
        QCOMPARE(prompts.texts(), QStringList({"请按住【shift】键用鼠标选中多条记录！"}));
        prompts.clear();
        w.grid()->view()->selectAll();
        w.command("批量删除")->click();
        w.grid()->locate("商品编号", "D3");
        w.command("删除【F6】")->click();
        QCOMPARE(prompts.texts(), QStringList({"该商品已经租出，不能删除！", "该商品已经租出，不能删除！"}));
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Error);
        QCOMPARE(shop.count("租赁商品"), 3);

        // Transfer: refused for the rented copy, done for an available one.
        prompts.clear();
        w.grid()->locate("商品编号", "D3");
        w.command("转到销售")->click();
        QCOMPARE(prompts.texts(), QStringList({"该商品已经租出，无法转入销售库！"}));
        // A copy held for a member says so, for either step.
        db.exec(R"(update "租赁商品" set "状态" = '预留' where "商品编号" = 'D3')");
        w.grid()->refresh();
        prompts.clear();
        w.grid()->locate("商品编号", "D3");
        w.command("转到销售")->click();
        w.command("删除【F6】")->click();
        QCOMPARE(prompts.texts(), QStringList({"该商品已为会员预留，无法转入销售库！", "该商品已为会员预留，不能删除！"}));
        QCOMPARE(shop.count("租赁商品"), 3);
        prompts.clear();
        w.grid()->locate("商品编号", "D1");
        prompts.answerYes();
        w.command("转到销售")->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("成功转入销售库！"));
        QCOMPARE(shop.count("租赁商品"), 2);
        QCOMPARE(w.grid()->model()->totalRows(), 2);
        QCOMPARE(shop.count("销售商品"), 1);

        // Single delete asks first.
        w.grid()->locate("商品编号", "D2");
        prompts.answerYes();
        w.command("删除【F6】")->click();
        QCOMPARE(shop.count("租赁商品"), 1);
        QCOMPARE(logRows(db, "删除租赁库存"), 1);
    }

    void editorWindow()
    {
        TestShop shop;
        shop.create();
        Db &db = shop.db();
        PinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        addTypes(db);
        RentalGoods::add(db, "admin", copy("OLD", "大话西游"));
        OperatorSession session;
        session.operatorName = "clerk";
        AppContext ctx{shop.dm, session};
        testdb::StrictPrompts prompts;

        TfrmBorrowAddEdit editor(ctx, TfrmBorrowAddEdit::Mode::Add);
        editor.show();
        QCOMPARE(editor.windowTitle(), QStringLiteral("租赁商品入库"));
        QVERIFY(editor.CheckBox1->isEnabled());
        QCOMPARE(editor.DBGrid1->model()->totalRows(), 1); // the recent ten

        // Required fields, then a price that is not a number: nothing stored.
        editor.BitBtn1->click();
        editor.Edit1->setText("A100");
        editor.Edit2->insert("大话西");
        QCOMPARE(editor.Edit3->text(), QStringLiteral("DHX")); // the code follows every change of the name
        editor.Edit2->insert("游");
        QCOMPARE(editor.Edit3->text(), QStringLiteral("DHXY"));
        editor.Edit4->setText("DVD");
        editor.Edit7->setText("三十");
        editor.CheckBox1->setChecked(true);
        editor.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList({"商品编号、商品名称和商品类型必须填写！", "商品价格必须是数字！"}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        QCOMPARE(shop.count("租赁商品"), 1);

        // A goods type that does not exist is refused before the name question, the type field
        // taking the focus.
        prompts.clear();
        editor.Edit7->setText("30");
        editor.Edit4->setText("光碟");
        editor.BitBtn1->click();
        QCOMPARE(prompts.texts(),
                 QStringList({"商品类型“光碟”不存在！请从商品类型列表中选择，或先在“商品类型设置”里添加这个类型。"}));
        QCOMPARE(editor.focusWidget(), editor.Edit4);
        editor.Edit4->setText("DVD");

        // The duplicate name asks; No stores nothing.
        prompts.clear();
        prompts.answerNo();
        editor.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList({"已经存在相同的书名！是否继续录入？"}));
        QCOMPARE(shop.count("租赁商品"), 1);

        // Yes, but the series count is missing; then a series of 2, and go on adding.
        prompts.clear();
        prompts.answerYes();
        editor.BitBtn1->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("您选择了连续剧或批量入库，请输入集数或套数！"));
        editor.Edit12->setText("2");
        prompts.answerYes();
        prompts.answerYes();
        editor.BitBtn1->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("商品入库成功！是否继续添加？"));
        QCOMPARE(numbers(db), QStringList({"OLD", "A100-1", "A100-2"}));
        QVERIFY(editor.storedAny());
        QVERIFY(editor.Edit1->text().isEmpty());
        QVERIFY(editor.isVisible());
        QCOMPARE(db.scalar(R"(select "操作员" from "租赁商品" where "商品编号" = 'A100-2')").toString(), QStringLiteral("clerk"));

        // Copy from the lower grid (not the number), with a picture stored under its own name.
        editor.DBGrid1->locate("商品编号", "OLD");
        editor.BitBtn5->click();
        QCOMPARE(editor.Edit2->text(), QStringLiteral("大话西游"));
        QVERIFY(editor.Edit1->text().isEmpty());
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString picture = shop.home.filePath("cover.png");
        QVERIFY(image.save(picture));
        prompts.answerText(picture);
        editor.BitBtn3->click();
        prompts.answerText(picture);
        editor.BitBtn3->click();
        editor.Edit1->setText("B7");
        prompts.answerYes(); // same name
        prompts.answerNo();  // do not go on
        editor.BitBtn1->click();
        QVERIFY(!editor.isVisible());
        const QString stored = db.scalar(R"(select "图片" from "租赁商品" where "商品编号" = 'B7')").toString();
        QVERIFY(stored.startsWith("cover-") && stored.endsWith(".png"));
        QVERIFY(QFile::exists(shop.folder.photoDir() + "/" + stored));
        QCOMPARE(QDir(shop.folder.photoDir()).entryList(QDir::Files).size(), 2); // two pictures, two names

        // Edit mode: no series, the state stays, the change is logged.
        const qint64 id = db.scalar(R"(select "id" from "租赁商品" where "商品编号" = 'B7')").toLongLong();
        TfrmBorrowAddEdit change(ctx, TfrmBorrowAddEdit::Mode::Edit, id);
        change.show();
        QCOMPARE(change.windowTitle(), QStringLiteral("租赁商品修改"));
        QVERIFY(!change.CheckBox1->isEnabled());
        QCOMPARE(change.Edit1->text(), QStringLiteral("B7"));
        change.Edit9->setText("周星驰");
        change.BitBtn1->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("商品资料修改成功！"));
        QCOMPARE(db.scalar(R"(select "导演" from "租赁商品" where "id" = ?)", {id}).toString(), QStringLiteral("周星驰"));

        // A copy deleted while it is being changed: a warning, and the window stays.
        const qint64 gone = db.scalar(R"(select "id" from "租赁商品" where "商品编号" = 'A100-1')").toLongLong();
        TfrmBorrowAddEdit late(ctx, TfrmBorrowAddEdit::Mode::Edit, gone);
        late.show();
        db.exec(R"(delete from "租赁商品" where "id" = ?)", {gone});
        prompts.clear();
        late.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList({"该商品已不存在！"}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        QVERIFY(late.isVisible());
    }

    void editorEnterOrder()
    {
        TestShop shop;
        shop.create();
        PinnedClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        OperatorSession session;
        AppContext ctx{shop.dm, session};
        testdb::StrictPrompts prompts;
        ui::ScriptedModals modals; // the pick-lists close without a choice
        TfrmBorrowAddEdit editor(ctx, TfrmBorrowAddEdit::Mode::Add);
        testdb::show(editor);

        // Enter in each field: the field that follows (pick-lists move on whatever is chosen).
        const QList<std::pair<QWidget *, QWidget *>> order{
            {editor.Edit1, editor.Edit2}, {editor.Edit2, editor.Edit4}, {editor.Edit3, editor.Edit4},
            {editor.Edit4, editor.Edit5}, {editor.Edit5, editor.Edit6}, {editor.Edit6, editor.Edit7},
            {editor.Edit7, editor.Edit8}, {editor.Edit8, editor.Edit9}, {editor.Edit9, editor.DateTimePicker1},
            {editor.DateTimePicker1, editor.Edit11}, {editor.Edit11, editor.Memo1}};
        for (const auto &[from, to] : order) {
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Return);
            QVERIFY2(editor.focusWidget() == to, qPrintable(from->objectName() + " -> " + editor.focusWidget()->objectName()));
        }
        QCOMPARE(modals.shown().size(), 4); // type, area, location, supplier

        // Entering the date in add mode starts it at today.
        editor.DateTimePicker1->setDate(QDate(2020, 1, 1));
        editor.Edit9->setFocus();
        QTest::keyClick(editor.Edit9, Qt::Key_Return);
        QCOMPARE(editor.DateTimePicker1->date(), QDate(2026, 12, 13));
    }

    void choiceWindow()
    {
        TestShop shop;
        shop.create();
        addTypes(shop.db());
        RentalGoods::add(shop.db(), "admin", copy("S1", "甲"), 2);
        OperatorSession session;
        AppContext ctx{shop.dm, session};
        TfrmSelBorrow w(ctx);
        w.setQuery(R"(select * from "租赁商品" where "商品编号" like ?)", {"S1%"});
        w.show();
        QCOMPARE(w.DBGrid1->model()->totalRows(), 2);
        w.DBGrid1->setCurrentRow(1);
        w.BitBtn1->click();
        QVERIFY(w.selected);
        QCOMPARE(w.current().value("商品编号").toString(), QStringLiteral("S1-2"));
        w.show();
        QVERIFY(!w.selected);
        w.BitBtn2->click();
        QVERIFY(!w.selected);
    }
};

QTEST_MAIN(TestRentalGoods)
#include "tst_rentalgoods.moc"
