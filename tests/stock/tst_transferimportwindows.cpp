// The transfer window and the import window driven offscreen on both engines: a query in each
// direction and its transfer after the question, the other direction's closed result doing
// nothing, copies on loan staying; the import's order of messages, the table chosen from the
// list only, the rows stored, a damaged file, and a cancel through the progress window.

#include "StockShop.h"
#include "StrictPrompts.h"
#include "TestShop.h"
#include "WindowControls.h"
#include "stock/DataImport.h"
#include "stock/SpreadsheetReader.h"
#include "stock/TfrmDr.h"
#include "stock/TfrmHz.h"
#include "core/BackgroundJob.h"
#include "ui/DataGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <atomic>

#include <xlsxwriter.h>
#include "Namespaces.h"

using namespace stockshop;
using testdb::TestShop;
using testdb::button;
using testdb::child;

namespace {

// Builds a small spreadsheet file and drives the transfer window and the import window through it,
// checking each prompt text and the rows left in the database. The workbook has a head row (商品编号,
// 商品名称, 销售价格) and numbered rows below it. StrictPrompts records every message, and any answer must
// be queued before the click that asks its question. The import test cancels one run through a
// BackgroundJob start hook, then imports again, so the second run reads the same selections the
// first run used.
QString goodsXlsx(const QString &path, int rows)
{
    // QFile::encodeName turns the temporary path into the local 8-bit form that libxlsxwriter
    // expects.
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 0, 0, "商品编号", nullptr);
    worksheet_write_string(sheet, 0, 1, "商品名称", nullptr);
    worksheet_write_string(sheet, 0, 2, "销售价格", nullptr);
    // Row 0 holds the heads, so data rows run from 1 to rows. For 600 rows, the numbers run
    // N1..N600 with prices 1..600, which matches the 600 rows counted after the import.
    for (int r = 1; r <= rows; ++r) {
        worksheet_write_string(sheet, r, 0, QStringLiteral("N%1").arg(r).toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 1, "书", nullptr);
        worksheet_write_number(sheet, r, 2, r, nullptr);
    }
    // libxlsxwriter writes the file only when the workbook is closed, so the path is usable only
    // after this call.
    workbook_close(book);
    return path;
}

} // namespace

class TestTransferImportWindows : public QObject {
    Q_OBJECT
private slots:
    // Each data row gives one engine, which the test reads with QFETCH.
    void transferBothWays_data() { testdb::addEngineRows(); }
    void transferBothWays()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        shop.create();
        shop.db().exec(R"(insert into "商品类型" ("类型名称") values ('图书'), ('影碟'))");
        addGoods(shop.db(), "A1", "大话西游", "DHXY", 2, "6");
        addGoods(shop.db(), "XA12", "西游记", "XYJ", 2, "6");
        // Three rental rows: R1 has one copy 待租 and one 租出, and R2 has one copy 待租. Adding one A1
        // copy makes four rows, and converting R1's waiting copy brings the count back to three.
        shop.db().exec(R"(insert into "租赁商品" ("商品编号", "商品名称", "状态", "商品价格") values
                          ('R1', '英雄', '待租', 8), ('R1', '英雄', '租出', 8), ('R2', '无间道', '待租', 9))");
        testdb::StrictPrompts prompts;
        TfrmHz w(shop.ctx);
        testdb::show(w);
        QCOMPARE(child<QComboBox>(w, "ComboBox1")->count(), 2);
        QVERIFY(child<QRadioButton>(w, "RadioButton1")->isChecked());

        // Sale to rental, exact number.
        child<QLineEdit>(w, "Edit1")->setText("A1");
        button(w, "查询")->click();
        // The number must match exactly, so A1 does not find XA12.
        QCOMPARE(w.saleGrid()->model()->totalRows(), 1);
        // The rental side holds no result: 转换 there does nothing, and asks nothing.
        child<QRadioButton>(w, "RadioButton2")->setChecked(true);
        QVERIFY(w.rentalGrid()->isVisible());
        button(w, "转换")->click();
        // With no query on the rental side, 转换 returns before asking anything.
        QCOMPARE(prompts.count(), 0);
        child<QRadioButton>(w, "RadioButton1")->setChecked(true);
        // The No is queued first, so the question is answered No and the rental count stays at 3.
        prompts.answerNo();
        button(w, "转换")->click();
        QCOMPARE(count(shop.db(), "租赁商品"), 3);
        prompts.answerYes();
        button(w, "转换")->click();
        // mid(1) skips the question that was answered No.
        QCOMPARE(prompts.texts().mid(1), (QStringList{"是否确定将所选商品转入租赁库存？", "转换成功！"}));
        QCOMPARE(shop.db().scalar(R"(select count(*) from "租赁商品" where "商品编号" = 'A1' and "状态" = '待租')").toInt(), 1);
        // Moving one row gives one copy and takes 1 from the stock, so 2 becomes 1.
        QCOMPARE(shop.db().scalar(R"(select "库存总量" from "销售商品" where "商品编号" = 'A1')").toInt(), 1);
        QVERIFY(!w.saleGrid()->model()->isActive());

        // Rental to sale: the copy on loan stays and is reported.
        prompts.clear();
        child<QRadioButton>(w, "RadioButton2")->setChecked(true);
        child<QLineEdit>(w, "Edit1")->setText("R1");
        button(w, "查询")->click();
        QCOMPARE(w.rentalGrid()->model()->totalRows(), 2);
        prompts.answerYes();
        button(w, "转换")->click();
        // The third message reports the one R1 copy that is on loan and stays.
        QCOMPARE(prompts.texts(), (QStringList{"是否确定将所选商品转入销售库存？", "转换成功！", stock::StockTransfer::onLoanMessage(1)}));
        QCOMPARE(shop.db().scalar(R"(select count(*) from "租赁商品" where "商品编号" = 'R1')").toInt(), 1);
        QCOMPARE(shop.db().scalar(R"(select count(*) from "销售商品" where "商品编号" = 'R1' and "库存总量" = 1)").toInt(), 1);
        QCOMPARE(count(shop.db(), "租赁商品"), 3);
    }

    void importThroughTheWindow_data() { testdb::addEngineRows(); }
    void importThroughTheWindow()
    {
        QFETCH(QString, engine);
        TestShop shop(engine);
        shop.create();
        QTemporaryDir dir;
        const QString file = goodsXlsx(dir.filePath("goods.xlsx"), 600);
        testdb::StrictPrompts prompts;
        TfrmDr w(shop.ctx);
        testdb::show(w);
        auto *tables = child<QComboBox>(w, "ComboBox1");
        // Index 0 is the sale goods table and index 2 is the member table, as the later steps use
        // them.
        QCOMPARE(tables->count(), 3);

        button(w, "开始导入")->click();
        QCOMPARE(prompts.texts(), QStringList{"请先打开EXCEL文件！"});

        // A damaged file is refused and leaves no path.
        QFile broken(dir.filePath("broken.xlsx"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The file begins like a zip archive but holds no workbook, so the reader must reject its
        // content, not its header.
        broken.write("PK\x03\x04 not a workbook");
        broken.close();
        prompts.clear();
        // The queued text answers the open-file question with this path.
        prompts.answerText(broken.fileName());
        button(w, "打开Excel文件")->click();
        QCOMPARE(prompts.texts().last(), stock::SpreadsheetReader::damagedMessage());
        QVERIFY(child<QLineEdit>(w, "Edit1")->text().isEmpty());

        prompts.clear();
        prompts.answerText(file);
        button(w, "打开Excel文件")->click();
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), file);
        auto *heads = child<QListWidget>(w, "ListBox1");
        QCOMPARE(heads->count(), 3);
        QCOMPARE(heads->item(0)->text(), QStringLiteral("商品编号"));

        button(w, "开始导入")->click();
        QCOMPARE(prompts.texts().last(), QStringLiteral("请选择要导入的数据表！"));
        // Text typed into the box loads nothing and imports nothing.
        prompts.clear();
        // Only a choice from the list loads a table; typed text selects nothing.
        tables->setEditText("销售商品表");
        button(w, "开始导入")->click();
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(count(shop.db(), "销售商品"), 0);

        tables->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the test
        // emits it to load the table's heads.
        emit tables->activated(0);
        QCOMPARE(child<QListWidget>(w, "ListBox2")->item(1)->text(), QStringLiteral("商品编号"));

        // Cancelled once every row was stored, before the commit: nothing stored, and it says so.
        // The rows are stored off the window's thread.
        std::atomic<bool> cancelled{false}, onWindowThread{false};
        QThread *windowThread = QThread::currentThread();
        // DirectConnection runs the slot on the emitting thread. This lets the test record which
        // thread stores the rows and cancel at 100 percent, when every row is stored but nothing
        // is committed yet.
        BackgroundJob::setStartHook([&](BackgroundJob &job) {
            QObject::connect(
                &job, &BackgroundJob::progressed, &job,
                [&](int percent, const QString &) {
                    // The flag is sticky: one report from the window thread keeps it true.
                    onWindowThread = onWindowThread || QThread::currentThread() == windowThread;
                    if (percent == 100) {
                        cancelled = true;
                        job.cancel();
                    }
                },
                Qt::DirectConnection);
        });
        button(w, "开始导入")->click();
        // Clearing the hook lets the next import run to completion.
        BackgroundJob::setStartHook({});
        QVERIFY(cancelled);
        QVERIFY(!onWindowThread);
        QCOMPARE(prompts.texts(), QStringList{"已取消数据导入，未导入任何数据。"});
        QCOMPARE(count(shop.db(), "销售商品"), 0);

        prompts.clear();
        // The table and file chosen before are still set, so all 600 rows are stored this time.
        button(w, "开始导入")->click();
        QCOMPARE(prompts.texts(), QStringList{"导入数据成功"});
        QCOMPARE(count(shop.db(), "销售商品"), 600);
        QCOMPARE(child<ui::DataGrid>(w, "DBGrid1")->model()->totalRows(), 600);

        // The same sheet into the member table: no head matches.
        prompts.clear();
        // The member table shares no head with the sheet.
        tables->setCurrentIndex(2);
        emit tables->activated(2);
        button(w, "开始导入")->click();
        QCOMPARE(prompts.texts(), QStringList{stock::DataImport::noMatchMessage()});
        QCOMPARE(count(shop.db(), "会员管理"), 0);

        prompts.clear();
        button(w, "操作帮助")->click();
        QCOMPARE(prompts.texts(), QStringList{stock::DataImport::helpMessage()});
    }
};

QTEST_MAIN(TestTransferImportWindows)
#include "tst_transferimportwindows.moc"
