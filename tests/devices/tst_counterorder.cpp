// The counter operation order: drawer, receipt, then the booking (or the booking first where
// the rows are written before the devices act), with a stand-in booking on both engines; the
// main window's drawer command.

#include "Pty.h"
#include "TestDb.h"
#include "StrictPrompts.h"
#include "core/AppContext.h"
#include "core/OperationLog.h"
#include "core/Refusal.h"
#include "core/Schema.h"
#include "core/SettingKeys.h"
#include "devices/CashDrawer.h"
#include "devices/CounterOrder.h"
#include "devices/ReceiptFrame.h"
#include "ui/Prompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

using namespace devices;

namespace {

// Each expected prompt is a kind prefix from promptLog followed by the text, so one list compare
// checks both kind and text.
const QString notReady = QStringLiteral("W:小票打印设置未准备好！");
const QString drawerFailed = QStringLiteral("E:找不到钱箱设置,是否您没有打开电源或是端口设置错误");
const QString checkPrinter = QStringLiteral("W:请检查POS机设置！");

// A shop with a database, a session and a pseudo-terminal printer on COM1.
struct Counter {
    // Members are built in declaration order, not in the order written here: home exists before
    // folder takes its path, session before ctx, and pty before this body reads its slave path.
    // The schema is created on the fresh database before the data module gets its own second
    // connection, and COM1 in the ports section points at the pseudo-terminal, so a PrintPost of
    // COM1 writes to it.
    explicit Counter(const QString &engine) : fresh(engine), folder(home.path()), dm(folder), ctx{dm, session}
    {
        folder.ensure();
        Schema::create(fresh.db());
        dm.setDb(fresh.connectAgain());
        dm.initIni().profile().writeString("ports", "COM1", pty.slavePath());
        session.operatorName = QStringLiteral("张三");
    }

    // "empty", "pty" (COM1), "missing" (a file that does not exist), "full" (writes fail).
    void setPort(const QString &target)
    {
        // PrintPost is the port the order sends drawer and receipt bytes to. "missing" is a
        // relative name that the tests find resolved inside the shop home, and /dev/full opens but
        // fails every write.
        if (target == "empty")
            session.PrintPost.clear();
        else if (target == "pty")
            session.PrintPost = QStringLiteral("COM1");
        else if (target == "missing")
            session.PrintPost = QStringLiteral("printer.out");
        else if (target == "full")
            session.PrintPost = QStringLiteral("/dev/full");
    }

    // Counts rows in the log table that kaoqinNote fills, so it counts committed bookings.
    int bookedRows() { return dm.db()->scalar(R"(select count(*) from "考勤日志")").toInt(); }

    // The stand-in booking: one transaction holding its log row. It notes what had reached the
    // printer when it ran.
    std::function<void()> booking(bool refuse = false)
    {
        // The capture runs first, so it sees only bytes sent before the booking. With an expected
        // count it takes exactly that many bytes; otherwise take(0, 100) is used, and the tests
        // expect it to find none. A refused booking throws after writing its log row but before
        // commit, and the tests then find no row.
        return [this, refuse] {
            ++bookingCalls;
            bytesBeforeBooking = expectBeforeBooking > 0 ? pty.take(expectBeforeBooking) : pty.take(0, 100);
            Db &db = *dm.db();
            Transaction t(db);
            kaoqinNote(db, session.operatorName, QStringLiteral("会员租赁"));
            if (refuse)
                throw Refusal(QStringLiteral("该商品已经借出！"));
            t.commit();
        };
    }

    testdb::Fresh fresh;
    QTemporaryDir home;
    ShopFolder folder;
    TDataModule1 dm;
    OperatorSession session;
    AppContext ctx;
    Pty pty;
    int bookingCalls = 0;
    int expectBeforeBooking = 0; // bytes the printer should have had when the booking ran
    // Set on each run of the booking; it stays empty when the booking never runs.
    QByteArray bytesBeforeBooking;
};

QStringList promptLog(const ui::ScriptedPrompts &prompts)
{
    QStringList out;
    for (const ui::PromptRequest &r : prompts.asked()) {
        // Information and any other kind become "?:", so an unexpected box of that kind still
        // shows up in the compared list.
        const char *kind = r.kind == ui::PromptKind::Warning ? "W:" : r.kind == ui::PromptKind::Error ? "E:" : "?:";
        out << QString::fromLatin1(kind) + r.text;
    }
    return out;
}

Receipt sampleReceipt()
{
    ReceiptFrame f;
    f.title = QStringLiteral("岚溪书屋");
    f.operation = QStringLiteral("操作类型: 会员租赁");
    f.heading = QStringLiteral("商品名            应还日期  租金");
    f.widths = {16, 12};
    f.rows = {{QStringLiteral("西游记"), QStringLiteral("2024-05-14"), QStringLiteral("1.50")}};
    f.summary = {QStringLiteral("共计数量: 1")};
    return f.receipt();
}

// Runs the row builder once for each engine from testdb::engines, so every case runs against every
// database.
void addCaseRows(const std::function<void(const QString &engine)> &rows)
{
    for (const QString &engine : testdb::engines())
        rows(engine);
}

} // namespace

class TestCounterOrder : public QObject {
    Q_OBJECT

private slots:
    // Each case gives the port, whether the receipt and the drawer are on for 会员租赁, how print
    // errors are reported, the expected prompts, whether the booking ran, and which of drawer and
    // receipt reached the printer before it. A drawer failure stops everything; a receipt problem
    // is reported and the booking still runs.
    void devicesThenBook_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<bool>("checkPrinter");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<int>("booked");
        QTest::addColumn<QString>("sent"); // what reached the printer before the booking

        addCaseRows([](const QString &e) {
            // Row names carry the engine as a prefix, so QTest sees a distinct name for each
            // engine.
            auto row = [&](const char *name) { return &QTest::newRow(qPrintable(e + ": " + name)); };
            *row("PrintPost empty: receipt refused, booking done")
                << e << "empty" << true << false << true << QStringList{notReady} << 1 << "";
            *row("PrintPost empty: drawer fails, nothing booked")
                << e << "empty" << true << true << true << QStringList{drawerFailed} << 0 << "";
            *row("drawer port missing: nothing booked")
                << e << "missing" << false << true << true << QStringList{drawerFailed} << 0 << "";
            *row("drawer port unwritable: nothing booked")
                << e << "full" << true << true << true << QStringList{drawerFailed} << 0 << "";
            *row("drawer, then receipt, then booking")
                << e << "pty" << true << true << true << QStringList{} << 1 << "drawer+receipt";
            *row("drawer with receipts off") << e << "pty" << false << true << true << QStringList{} << 1 << "drawer";
            *row("receipt without drawer") << e << "pty" << true << false << true << QStringList{} << 1 << "receipt";
            *row("both off") << e << "pty" << false << false << true << QStringList{} << 1 << "";
            *row("receipt port missing: not created, booking done")
                << e << "missing" << true << false << true << QStringList{notReady} << 1 << "";
            *row("receipt write fails: checked printer")
                << e << "full" << true << false << true << QStringList{checkPrinter} << 1 << "";
            *row("receipt write fails: silent") << e << "full" << true << false << false << QStringList{} << 1 << "";
        });
    }
    void devicesThenBook()
    {
        QFETCH(QString, engine);
        QFETCH(QString, port);
        QFETCH(bool, print);
        QFETCH(bool, drawer);
        QFETCH(bool, checkPrinter);
        QFETCH(QStringList, prompts);
        QFETCH(int, booked);
        QFETCH(QString, sent);

        Counter c(engine);
        QVERIFY(c.pty.isValid());
        c.setPort(port);
        c.dm.receiptOptions[ReceiptOperation::会员租赁] = {print, drawer};
        testdb::StrictPrompts scripted;

        CounterOrder order = CounterOrder::forOperation(c.ctx, ReceiptOperation::会员租赁);
        // CheckPrinter shows the printer warning when a receipt write fails; Silent shows nothing,
        // as the last row checks.
        order.setPrintErrorReport(checkPrinter ? PrintErrorReport::CheckPrinter : PrintErrorReport::Silent);
        const Receipt receipt = sampleReceipt();
        QByteArray expected;
        if (sent.contains("drawer"))
            expected += drawerCommand();
        if (sent.contains("receipt"))
            expected += receipt.bytes();
        // expected is built in the fixed order drawer then receipt, so a receipt sent before the
        // drawer would fail the compare; its length tells the booking how many bytes to take.
        c.expectBeforeBooking = int(expected.size());
        const CounterOutcome outcome = order.devicesThenBook(nullptr, receipt, c.booking());

        QCOMPARE(promptLog(scripted), prompts);
        QCOMPARE(c.bookedRows(), booked);
        QCOMPARE(c.bookingCalls, booked);
        QCOMPARE(outcome.booked, booked == 1);
        // Every row with nothing booked is a drawer failure, so the two flags are tied.
        QCOMPARE(outcome.drawerFailed, booked == 0);
        QCOMPARE(c.bytesBeforeBooking, expected);
        QCOMPARE(c.pty.take(0, 200), QByteArray()); // nothing after the booking
        // A failed drawer or receipt write on the missing port never creates the file.
        QVERIFY(!QFile::exists(c.home.filePath("printer.out")));
    }

    // A booking refused after the devices acted reaches the caller and leaves no row.
    void refusedBookingReachesTheCaller_data() { testdb::addEngineRows(); }
    void refusedBookingReachesTheCaller()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        c.setPort("pty");
        c.dm.receiptOptions[ReceiptOperation::会员销售] = {true, true};
        testdb::StrictPrompts scripted;
        CounterOrder order = CounterOrder::forOperation(c.ctx, ReceiptOperation::会员销售);
        const QByteArray sent = drawerCommand() + sampleReceipt().bytes();
        c.expectBeforeBooking = int(sent.size());
        // Drawer and receipt both reached the printer before the booking threw; the throw leaves
        // no row and shows no box.
        QVERIFY_THROWS_EXCEPTION(Refusal, order.devicesThenBook(nullptr, sampleReceipt(), c.booking(true)));
        QCOMPARE(c.bytesBeforeBooking, sent);
        QCOMPARE(c.bookedRows(), 0);
        QCOMPARE(scripted.count(), 0);
    }

    // A booking that loses a conflict with another counter (a deadlock) is rolled back and runs
    // again, in both orders; the drawer and the receipt act once.
    void conflictRunsOnlyTheBookingAgain_data() { testdb::addEngineRows(); }
    void conflictRunsOnlyTheBookingAgain()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        c.setPort("pty");
        c.dm.receiptOptions[ReceiptOperation::会员租赁] = {true, true};
        testdb::StrictPrompts scripted;
        CounterOrder order = CounterOrder::forOperation(c.ctx, ReceiptOperation::会员租赁);
        const Receipt r = sampleReceipt();
        const QByteArray sent = drawerCommand() + r.bytes();
        int runs = 0;
        // Throws a database error on its first two runs and commits on the third; the order runs
        // only this callable again, so the printer gets the drawer and receipt bytes once.
        const auto booking = [&] {
            Db &db = *c.dm.db();
            Transaction t(db);
            kaoqinNote(db, c.session.operatorName, QStringLiteral("会员租赁"));
            if (++runs < 3)
                throw DbError(QStringLiteral("deadlock detected"), {}, true);
            t.commit();
        };

        QVERIFY(order.devicesThenBook(nullptr, r, booking).booked);
        QCOMPARE(runs, 3);
        QCOMPARE(c.bookedRows(), 1);
        QCOMPARE(c.pty.take(int(sent.size())), sent);
        QCOMPARE(c.pty.take(0, 200), QByteArray());

        runs = 0;
        // In the rows-first order the devices act once, after the third run succeeds; the row
        // count reaches 2 across both calls.
        QVERIFY(order.bookThenDevices(nullptr, r, booking).booked);
        QCOMPARE(runs, 3);
        QCOMPARE(c.bookedRows(), 2);
        QCOMPARE(c.pty.take(int(sent.size())), sent);
        QCOMPARE(c.pty.take(0, 200), QByteArray());
        QCOMPARE(scripted.count(), 0);
    }

    // Rows first (member account, monthly package): once booked the operation is done, whatever
    // the devices do, and the devices act only after the booking.
    void bookThenDevices_data()
    {
        // With the booking done first, a drawer failure still leaves the operation booked and the
        // receipt is not asked for, while a missing receipt port gives NotReady.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<int>("receipt"); // PrintResult
        QTest::addColumn<QString>("sent"); // what reached the printer after the booking
        addCaseRows([](const QString &e) {
            auto row = [&](const char *name) { return &QTest::newRow(qPrintable(e + ": " + name)); };
            *row("drawer fails after the rows") << e << "empty" << true << true << QStringList{drawerFailed}
                                                << int(PrintResult::NotAsked) << "";
            *row("receipt not ready after the rows") << e << "missing" << true << false << QStringList{notReady}
                                                     << int(PrintResult::NotReady) << "";
            *row("rows, drawer, receipt") << e << "pty" << true << true << QStringList{}
                                          << int(PrintResult::Printed) << "drawer+receipt";
        });
    }
    void bookThenDevices()
    {
        QFETCH(QString, engine);
        QFETCH(QString, port);
        QFETCH(bool, print);
        QFETCH(bool, drawer);
        QFETCH(QStringList, prompts);
        QFETCH(int, receipt);
        QFETCH(QString, sent);

        Counter c(engine);
        c.setPort(port);
        c.dm.receiptOptions[ReceiptOperation::会员充值] = {print, drawer};
        testdb::StrictPrompts scripted;
        CounterOrder order = CounterOrder::forOperation(c.ctx, ReceiptOperation::会员充值);
        const Receipt r = sampleReceipt();
        const CounterOutcome outcome = order.bookThenDevices(nullptr, r, c.booking());

        QVERIFY(outcome.booked);
        QCOMPARE(c.bookedRows(), 1);
        // The booking saw nothing on the printer, so the devices act only after it.
        QCOMPARE(c.bytesBeforeBooking, QByteArray());
        QCOMPARE(promptLog(scripted), prompts);
        QCOMPARE(int(outcome.receipt), receipt);
        QByteArray expected;
        if (sent.contains("drawer"))
            expected += drawerCommand();
        if (sent.contains("receipt"))
            expected += r.bytes();
        QCOMPARE(expected.isEmpty() ? c.pty.take(0, 200) : c.pty.take(expected.size()), expected);

        // A refused booking leaves the devices alone.
        scripted.clear();
        // The refused booking throws before any device acts: no bytes, no box, and the row count
        // stays at 1.
        QVERIFY_THROWS_EXCEPTION(Refusal, order.bookThenDevices(nullptr, r, c.booking(true)));
        QCOMPARE(c.bookedRows(), 1);
        QCOMPARE(scripted.count(), 0);
        QCOMPARE(c.pty.take(0, 300), QByteArray());
    }

    // Windows that initialise the printer send ESC @ before the first receipt that is written,
    // not before later ones; a receipt that could not be printed keeps the flag.
    void initialiseOnce()
    {
        Counter c("sqlite");
        c.setPort("missing");
        c.dm.receiptOptions[ReceiptOperation::顾客零售] = {true, false};
        testdb::StrictPrompts scripted;
        CounterOrder order = CounterOrder::forOperation(c.ctx, ReceiptOperation::顾客零售);
        order.setInitialiseOnce(true);
        Receipt r;
        r.text(QStringLiteral("     岚溪书屋"));

        // The missing port makes this print NotReady, and the initialise flag stays set for the
        // next receipt.
        QCOMPARE(order.printReceipt(nullptr, r), PrintResult::NotReady);
        QVERIFY(order.initialiseOnce());

        // Creating the empty file gives the relative port name something to open, so the next
        // receipt is printed into it.
        QFile out(c.home.filePath("printer.out"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.close();
        const QByteArray title = Receipt().text(QStringLiteral("     岚溪书屋")).bytes();
        QCOMPARE(order.devicesThenBook(nullptr, r, c.booking()).receipt, PrintResult::Printed);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // The first printed receipt gets ESC @ and a line end in front of it. The file read after
        // the second print holds only the second receipt.
        QCOMPARE(out.readAll(), QByteArray("\x1B\x40\r\n") + title);
        out.close();
        QVERIFY(!order.initialiseOnce());

        QCOMPARE(order.devicesThenBook(nullptr, r, c.booking()).receipt, PrintResult::Printed);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), title);
        // Both bookings ran, and the only box is the not-ready warning from the first print.
        QCOMPARE(c.bookedRows(), 2);
        QCOMPARE(promptLog(scripted), QStringList{notReady});
    }

    // The receipt end of print_ini.ini: Chinese mode before the receipt (after ESC @), the feed
    // and the cut after it, each its own line; all off, the receipt is its lines alone. The
    // receipt end and the port count as saved, for an order made before.
    void receiptEnd_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<int>("feed");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("all off") << false << 0 << false << QByteArray() << QByteArray();
        QTest::newRow("Chinese mode") << true << 0 << false << QByteArray("\x1C\x26\r\n") << QByteArray();
        QTest::newRow("feed 4") << false << 4 << false << QByteArray() << QByteArray("\x1B\x64\x04\r\n");
        QTest::newRow("cut") << false << 0 << true << QByteArray() << QByteArray("\x1D\x56\x01\r\n");
        QTest::newRow("all") << true << 255 << true << QByteArray("\x1C\x26\r\n")
                             << QByteArray("\x1B\x64\xFF\r\n\x1D\x56\x01\r\n");
    }
    void receiptEnd()
    {
        QFETCH(bool, chinese);
        QFETCH(int, feed);
        QFETCH(bool, cut);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        Counter c("sqlite");
        testdb::StrictPrompts scripted;
        c.dm.receiptOptions[ReceiptOperation::顾客零售] = {true, false};
        CounterOrder order = CounterOrder::forOperation(c.ctx, ReceiptOperation::顾客零售);
        order.setInitialiseOnce(true);
        c.setPort("pty");
        Profile &printIni = c.dm.printIni();
        // Keys are written only when some option is on, so the all-off row checks the defaults
        // with nothing written to print_ini.ini.
        if (chinese || feed || cut) {
            QVERIFY(SettingKeys::receiptChinese.write(printIni, chinese));
            QVERIFY(SettingKeys::receiptFeedLines.write(printIni, feed));
            QVERIFY(SettingKeys::receiptCut.write(printIni, cut));
        }
        Receipt r;
        r.text(QStringLiteral("     岚溪书屋")).feed(2);
        // ESC @ comes first because setInitialiseOnce was set for this order. In the feed rows the
        // byte before the line end equals the row's feed count: 4 gives 0x04 and 255 gives 0xFF.
        const QByteArray expected = QByteArray("\x1B\x40\r\n") + before + r.bytes() + after;
        c.expectBeforeBooking = int(expected.size());
        QCOMPARE(order.devicesThenBook(nullptr, r, c.booking()).receipt, PrintResult::Printed);
        QCOMPARE(c.bytesBeforeBooking, expected);
        QCOMPARE(scripted.count(), 0);
    }

    // The main window's "打开钱箱" after the password: the drawer opens and is logged, or the
    // error is shown and nothing is logged.
    void mainWindowDrawerCommand_data() { testdb::addEngineRows(); }
    void mainWindowDrawerCommand()
    {
        QFETCH(QString, engine);
        Counter c(engine);
        testdb::StrictPrompts scripted;

        // An empty port fails with the drawer error box and writes no log row.
        c.setPort("empty");
        QVERIFY(!openCashDrawerCommand(c.ctx, nullptr));
        QCOMPARE(promptLog(scripted), QStringList{drawerFailed});
        QCOMPARE(c.bookedRows(), 0);

        scripted.clear();
        c.setPort("pty");
        // With the pty port the drawer bytes arrive and no box is shown; one log row names the
        // operation and the session's operator.
        QVERIFY(openCashDrawerCommand(c.ctx, nullptr));
        QCOMPARE(scripted.count(), 0);
        QCOMPARE(c.pty.take(drawerCommand().size()), drawerCommand());
        const auto log = c.dm.db()->rows(R"(select * from "考勤日志")");
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].value("操作内容").toString(), QStringLiteral("打开钱箱"));
        QCOMPARE(log[0].value("操作员").toString(), QStringLiteral("张三"));
    }
};

QTEST_MAIN(TestCounterOrder)
#include "tst_counterorder.moc"
