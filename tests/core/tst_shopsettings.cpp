// Shop information, goods numbering and the stock alarm with its low-stock list.

#include "StrictPrompts.h"
#include "TestShop.h"
#include "core/AppContext.h"
#include "core/Money.h"
#include "core/Schema.h"
#include "core/ShopSettings.h"
#include "goods/TfrmListNumQuery.h"
#include "goods/TfrmSetListNum.h"
#include "goods/TfrmSetNumWid.h"
#include "shell/TfrmUserInfo.h"
#include "ui/DataGrid.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

namespace {

// Creates the schema in the shop's database on construction. numbering reads the width and the
// value from the system-info row.
struct Shop : testdb::TestShop {
    explicit Shop(const QString &engine) : TestShop(engine)
    {
        Schema::create(db());
    }
    InitSettings &ini() { return dm.initIni(); }
    QPair<int, int> numbering()
    {
        const auto row = db().row(R"(select "宽度", "值" from "系统信息")");
        // A missing row gives (-1, -1), so a test can tell a deleted row from any stored pair.
        return row ? qMakePair(row->value("宽度").toInt(), row->value("值").toInt()) : qMakePair(-1, -1);
    }
};

using testdb::show;

} // namespace

class TestShopSettings : public QObject {
    Q_OBJECT

private slots:
    void shopInformation()
    {
        QTemporaryDir home;
        const ShopFolder folder(home.path());
        folder.ensure();
        InitSettings ini(folder.initIni());
        testdb::StrictPrompts prompts;
        {
            // No keys yet: the boxes keep their text, both boxes ticked.
            TfrmUserInfo w(ini);
            // Text set before showing survives when the file has no keys, so the window fills a
            // box only from a key that is present.
            w.Edit1->setText("原有");
            show(w);
            QCOMPARE(w.windowTitle(), QString("店铺信息"));
            QCOMPARE(w.Edit1->text(), QString("原有"));
            QVERIFY(w.CheckBox1->isChecked() && w.CheckBox2->isChecked());
            QVERIFY(!w.GroupBox2->isVisible());
            QVERIFY(w.BitBtn1->isDefault());
            QCOMPARE(w.BitBtn1->text(), QString("保存(&S)"));

            // Blank-only input counts as empty. Two spaces for the name, or one space for the
            // manager, is refused with the same error, and nothing is written.
            for (const auto &typed : {qMakePair(QString("  "), QString("张三")), qMakePair(QString("岚溪书屋"), QString(" "))}) {
                prompts.clear();
                w.Edit1->setText(typed.first);
                w.Edit2->setText(typed.second);
                w.BitBtn1->click();
                QCOMPARE(prompts.texts(), QStringList({"店铺名称和负责人不能为空！"}));
                QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
                QVERIFY(w.isVisible());
                QVERIFY(!ini.profile().hasKey("SetUserInfo", "UserName"));
            }
            prompts.clear();
            w.Edit1->setText("岚溪书屋");
            w.Edit2->setText("张三");
            // Unticking the second box is saved as lend() false, while the ticked first box gives
            // sell() true.
            w.CheckBox2->setChecked(false);
            w.BitBtn1->click();
            // A successful save warns that the program must be restarted, then closes the window
            // as accepted.
            QCOMPARE(prompts.texts(), QStringList({"修改成功，请重新运行本软件！"}));
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
            QVERIFY(!w.isVisible());
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        QCOMPARE(ini.userName(), QString("岚溪书屋"));
        QCOMPARE(ini.manager(), QString("张三"));
        QVERIFY(ini.sell());
        QVERIFY(!ini.lend());

        // Shown again: the stored values; 取消 writes nothing.
        TfrmUserInfo w(ini);
        show(w);
        QCOMPARE(w.Edit1->text(), QString("岚溪书屋"));
        QCOMPARE(w.Edit2->text(), QString("张三"));
        QVERIFY(!w.CheckBox2->isChecked());
        w.Edit1->setText("别的");
        // BitBtn2 closes the window without writing the edited name.
        w.BitBtn2->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(ini.userName(), QString("岚溪书屋"));
    }

    void numberFormat_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("number");
        // format pads with zeros up to the width and never cuts a longer number: width 2 with 123
        // gives "123", and width 0 adds no zeros.
        QTest::newRow("padded") << 5 << qint64(42) << "00042";
        QTest::newRow("longer stays whole") << 2 << qint64(123) << "123";
        QTest::newRow("six") << 6 << qint64(42) << "000042";
        QTest::newRow("seven digits, width six") << 6 << qint64(1234567) << "1234567";
        QTest::newRow("exact") << 3 << qint64(999) << "999";
        QTest::newRow("no width") << 0 << qint64(7) << "7";
    }
    void numberFormat()
    {
        QFETCH(int, width);
        QFETCH(qint64, value);
        QFETCH(QString, number);
        QCOMPARE(GoodsNumbering::format(width, value), number);
    }

    void numberingWindow_data() { testdb::addEngineRows(); }
    void numberingWindow()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // A new schema numbers from width 6 and value 1, giving "000001". advance then raises the
        // stored value to 2.
        QCOMPARE(GoodsNumbering::nextNumber(shop.db()), std::optional<QString>("000001"));
        GoodsNumbering::advance(shop.db());
        QCOMPARE(shop.numbering(), qMakePair(6, 2));

        testdb::StrictPrompts prompts;
        TfrmSetNumWid w(shop.db());
        show(w);
        QCOMPARE(w.windowTitle(), QString("设置编号宽度和编号值"));
        QCOMPARE(w.Edit1->text(), QString("6"));
        QCOMPARE(w.Edit2->text(), QString("2"));

        // The value box takes the focus only when it alone is empty.
        struct Refused { const char *width, *value, *message; QLineEdit *focus; };
        // The value box takes the focus only when the width is filled and the value is blank.
        // Every other refusal, including a bad value such as 4.2 or one beyond int's range, puts
        // the focus on the width box.
        const Refused refused[] = {
            {"", "5", "请把信息填写完整！", w.Edit1},
            {"5", "  ", "请把信息填写完整！", w.Edit2},
            {"", "", "请把信息填写完整！", w.Edit1},
            {"abc", "5", "编号宽度和编号数值必须是不小于0的整数！", w.Edit1},
            {"5", "4.2", "编号宽度和编号数值必须是不小于0的整数！", w.Edit1},
            {"-1", "5", "编号宽度和编号数值必须是不小于0的整数！", w.Edit1},
            {"5", "99999999999", "编号宽度和编号数值必须是不小于0的整数！", w.Edit1},
            {"31", "5", "编号宽度不能大于30！", w.Edit1},
        };
        for (const Refused &r : refused) {
            prompts.clear();
            w.Edit1->setText(r.width);
            w.Edit2->setText(r.value);
            // The focus is moved away before each click, so the check shows where the window
            // placed the focus, not where it was left.
            w.BitBtn2->setFocus();
            w.BitBtn1->click();
            QCOMPARE(prompts.texts(), QStringList({r.message}));
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
            QCOMPARE(prompts.asked().first().caption, QString("提示"));
            QCOMPARE(QApplication::focusWidget(), r.focus);
            QVERIFY(w.isVisible());
            // No refusal changes the stored pair.
            QCOMPARE(shop.numbering(), qMakePair(6, 2));
        }
        prompts.clear();
        // The blanks around the width are trimmed, so width 5 with value 42 is saved, and the next
        // number is "00042".
        w.Edit1->setText(" 5 ");
        w.Edit2->setText("42");
        w.BitBtn1->click();
        QCOMPARE(prompts.texts(), QStringList({"设置成功！"}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Information);
        QCOMPARE(prompts.asked().first().caption, QString("提示"));
        QVERIFY(!w.isVisible());
        QCOMPARE(shop.numbering(), qMakePair(5, 42));
        QCOMPARE(GoodsNumbering::nextNumber(shop.db()), std::optional<QString>("00042"));

        // Without the row: nothing to number from; saving puts it back.
        shop.db().exec(R"(delete from "系统信息")");
        // With the row deleted there is no next number. save creates exactly one row again, and
        // 123 stays whole at width 2.
        QCOMPARE(GoodsNumbering::nextNumber(shop.db()), std::nullopt);
        GoodsNumbering::save(shop.db(), "2", "123");
        QCOMPARE(GoodsNumbering::nextNumber(shop.db()), std::optional<QString>("123"));
        QCOMPARE(shop.db().scalar(R"(select count(*) from "系统信息")").toInt(), 1);
    }

    void stockAlarmSettings()
    {
        Shop shop("sqlite");
        InitSettings &ini = shop.ini();
        testdb::StrictPrompts prompts;
        {
            TfrmSetListNum w(ini);
            show(w);
            QCOMPARE(w.windowTitle(), QString("库存最低警戒线数量设置"));
            // With no key yet, the first option is chosen and the box shows 5.
            QVERIFY(w.RadioButton1->isChecked() && !w.RadioButton2->isChecked());
            QCOMPARE(w.Edit1->text(), QString("5"));

            // A blank, letters and a decimal are each refused with their own error. The focus
            // returns to the box, and no ListNum key is written.
            for (const auto &typed : {qMakePair(QString(" "), QString("数量不能为空！")),
                                      qMakePair(QString("abc"), QString("数量必须是整数！")),
                                      qMakePair(QString("2.5"), QString("数量必须是整数！"))}) {
                prompts.clear();
                w.Edit1->setText(typed.first);
                w.BitBtn1->click();
                QCOMPARE(prompts.texts(), QStringList({typed.second}));
                QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
                QVERIFY(w.Edit1->hasFocus());
                QVERIFY(!ini.profile().hasKey("SetListNum", "ListNum"));
            }
            // No: nothing written, the window stays.
            prompts.clear();
            w.Edit1->setText("3");
            w.RadioButton2->click();
            // The queued No answers the confirmation, so the window stays open and nothing is
            // written. The queued Yes then lets the save go through.
            prompts.answerNo();
            w.BitBtn1->click();
            QCOMPARE(prompts.texts(), QStringList({"确定所设置的操作吗？(Y/N)"}));
            QVERIFY(w.isVisible());
            QVERIFY(!ini.profile().hasKey("SetListNum", "ListNum"));
            prompts.clear();
            prompts.answerYes();
            w.BitBtn1->click();
            QCOMPARE(prompts.texts(), QStringList({"确定所设置的操作吗？(Y/N)", "设置成功！"}));
            QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Information);
            QVERIFY(!w.isVisible());
        }
        // Choosing the second option is stored as checkYesInSettings false and checkNo true,
        // together with the number 3.
        QVERIFY(!ini.checkYesInSettings());
        QVERIFY(ini.checkNo());
        QCOMPARE(ini.listNumInSettings(), 3);

        TfrmSetListNum again(ini);
        show(again);
        // Reopening reads back the saved option and number.
        QVERIFY(!again.RadioButton1->isChecked() && again.RadioButton2->isChecked());
        QCOMPARE(again.Edit1->text(), QString("3"));
        again.BitBtn2->click();
        QVERIFY(!again.isVisible());
    }

    void lowStockList_data() { testdb::addEngineRows(); }
    void lowStockList()
    {
        QFETCH(QString, engine);
        Shop shop(engine);
        // Numbers count down as i rises: K5 has stock 6, K4 has 0, K3 has 5, K2 has -1 and K1 has
        // 1.
        const int stocks[] = {6, 0, 5, -1, 1};
        for (int i = 0; i < 5; ++i)
            shop.db().exec(R"(insert into "销售商品" ("商品编号", "商品名称", "库存总量", "采购价格", "销售价格", "供货商") values (?, ?, ?, ?, ?, ?))",
                           {QString("K%1").arg(5 - i), QString("商品%1").arg(i), stocks[i], Money::fromYuan(3).toVariant(),
                            Money::fromUnits(125000).toVariant(), "新华"});
        testdb::StrictPrompts prompts;
        const auto numbers = [](TfrmListNumQuery &w) {
            QStringList list;
            for (int r = 0; r < w.DBGrid1->model()->rowCount(); ++r)
                list << w.DBGrid1->model()->value(r, "商品编号").toString();
            return list;
        };
        const QString found = "发现低于库存警戒线数量的商品！可以在【菜单】-> 【系统设置】->【库存警戒线数量】中进行设置！";

        // No ListNum: the threshold 0 lists stock 0 and below.
        TfrmListNumQuery w(shop.ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QString("低于库存警戒线数量商品"));
        QCOMPARE(numbers(w), QStringList({"K2", "K4"}));
        QCOMPARE(w.recordCount->text(), QString("2"));
        QCOMPARE(prompts.texts(), QStringList({found}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
        // Walks the header in visual order and collects the visible fields, so both hiding and
        // column order are checked. The purchase price stays hidden.
        QHeaderView *header = w.DBGrid1->view()->horizontalHeader();
        QStringList shown;
        for (int v = 0; v < header->count(); ++v)
            if (!header->isSectionHidden(header->logicalIndex(v)))
                shown << w.DBGrid1->model()->fieldNames().at(header->logicalIndex(v));
        QCOMPARE(shown, QStringList({"库存总量", "商品编号", "商品名称", "商品类型", "销售价格", "区域类型", "存放位置", "主演",
                                     "导演", "供货商", "进货日期", "操作员"}));
        QVERIFY(w.DBGrid1->view()->isColumnHidden(w.DBGrid1->model()->fieldIndex("采购价格")));

        // The threshold is read afresh at every opening.
        shop.ini().setListNum(5);
        prompts.clear();
        w.hide();
        show(w);
        QCOMPARE(numbers(w), QStringList({"K1", "K2", "K3", "K4"}));
        QCOMPARE(w.recordCount->text(), QString("4"));
        QVERIFY(w.DBGrid1->sortBy("库存总量", Qt::AscendingOrder));
        // Sorting by stock ascending gives -1, 0, 1, 5: K2, K4, K1, K3.
        QCOMPARE(numbers(w), QStringList({"K2", "K4", "K1", "K3"}));

        // Excel and the report.
        prompts.clear();
        w.actExcel->trigger();
        QVERIFY(QFile::exists(QDir(shop.folder.excelDir()).filePath("低于库存警戒线商品.xlsx")));
        QCOMPARE(prompts.count(), 1);
        // Row 0 is K2 after the sort, so the report shows stock -1. fromUnits(125000) shows as
        // price 12.5.
        const ui::ReportColumnsModel report(*w.DBGrid1->model(), TfrmListNumQuery::reportColumns());
        QStringList heads;
        for (int c = 0; c < report.columnCount(); ++c)
            heads << report.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(heads, QStringList({"商品编号", "商品名称", "商品类型", "库存量", "价格", "供货商"}));
        QCOMPARE(report.data(report.index(0, 3)).toString(), QString("-1"));
        QCOMPARE(report.data(report.index(0, 4)).toString(), QString("12.5"));
        QTemporaryDir out;
        QVERIFY(ui::writeReportPdf(out.filePath("r.pdf"), *w.DBGrid1->model(), TfrmListNumQuery::reportColumns(),
                                   TfrmListNumQuery::title()));

        // Nothing low: the grid is empty and the message says all is well.
        shop.ini().setListNum(-5);
        prompts.clear();
        w.hide();
        show(w);
        QVERIFY(w.DBGrid1->isEmpty());
        QCOMPARE(w.recordCount->text(), QString("0"));
        QCOMPARE(prompts.texts(), QStringList({"一切正常！没有发现低于库存警戒线数量的商品！可以在【菜单】-> 【系统设置】->【库存警戒线数量】中进行设置！"}));
        w.actClose->trigger();
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestShopSettings)
#include "tst_shopsettings.moc"
