// Receipt bytes: GBK text, CR LF line ends, line-feed lines, rules, byte-counted columns; the
// frame of the counter receipts; ports by name through [ports]; serial ports on a
// pseudo-terminal; the cash drawer command.

#include "Pty.h"
#include "core/Profile.h"
#include "core/ShopFolder.h"
#include "core/Clock.h"
#include "devices/CashDrawer.h"
#include "devices/PortOutput.h"
#include "devices/PortSettings.h"
#include "devices/Receipt.h"
#include "devices/ReceiptFrame.h"
#include "devices/ReceiptWriter.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include "Namespaces.h"

using namespace devices;

namespace {

// Expected bytes are built here with their own encoder, not with the code under test.
QByteArray gbk(const QString &text)
{
    // In GBK each Chinese character takes two bytes and each ASCII character one, so every column
    // width below counts a Chinese character as 2.
    return QStringEncoder("GBK").encode(text);
}

// Every text line ends with CR LF, so the expected bytes of one line are its GBK bytes followed by
// "\r\n".
QByteArray lineOf(const QString &text)
{
    return gbk(text) + "\r\n";
}

// A feed line is a bare LF followed by the usual CR LF line end, three bytes in all.
const QByteArray feedLine("\n\r\n");
// Rules are 32 bytes of the rule character plus CR LF, the same 32 bytes that lineKinds checks the
// thanks line to fill.
const QByteArray equalsRule = QByteArray(32, '=') + "\r\n";
const QByteArray dashRule = QByteArray(32, '-') + "\r\n";

// Returns "<missing>" when the file cannot be opened, so a comparison fails with a readable value
// instead of matching an empty expectation.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Truncate makes the new bytes replace any earlier content instead of overwriting only its start.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A shop folder with its main profile file.
struct Shop {
    // The initialisers use dir.path() and folder.initIni(), so they depend on the fields being
    // declared in the order dir, folder, ini; reordering the fields would hand them unconstructed
    // members.
    Shop() : folder(dir.path()), ini(folder.initIni())
    {
        folder.ensure();
        // The first written key creates the profile file, so every Shop starts with an existing
        // main profile.
        ini.writeString("SetPrint", "PrintTitle", "岚溪书屋"); // creates the file
    }
    // A new PortSettings over ini on each call; the tests write their [ports] keys first and then
    // call this.
    PortSettings ports() const { return PortSettings(ini); }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Creates or replaces the file in the shop folder and returns its full path; the writer's
    // readiness check accepts only files that already exist, so tests make their targets with
    // this.
    QString touch(const QString &name, const QByteArray &content = {})
    {
        writeFile(path(name), content);
        return path(name);
    }

    QTemporaryDir dir;
    ShopFolder folder;
    Profile ini;
};

} // namespace

class TestReceipt : public QObject {
    Q_OBJECT

private slots:
    // Every expected value is exactly width bytes: ASCII is padded or cut on the right, and a
    // two-byte character that would straddle the end is dropped and replaced by a blank.
    void fitColumn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("short ascii is padded") << "12.5" << 6 << QByteArray("12.5  ");
        QTest::newRow("exact ascii") << "abcdef" << 6 << QByteArray("abcdef");
        QTest::newRow("long ascii is cut") << "1234.5678" << 6 << QByteArray("1234.5");
        QTest::newRow("empty") << "" << 6 << QByteArray("      ");
        // 16 bytes in 14: the first seven characters (一 is D2 BB in GBK).
        QTest::newRow("16-byte name in 14 bytes")
            << "一二三四五六七八" << 14 << gbk("一二三四五六七");
        // Two bytes for the character and one blank to reach width 3.
        QTest::newRow("first character in hex") << "一" << 3 << QByteArray("\xD2\xBB ");
        // The eighth byte would split 五: it is dropped and a blank pads the column.
        QTest::newRow("cut inside a character") << "a一二三四五六七" << 8 << QByteArray(gbk("a一二三") + " ");
        // A is 1 byte and 一 to 六 are 12, making 13; 七 would need bytes 14 and 15, so a blank fills
        // byte 14.
        QTest::newRow("cut inside at 14") << "A一二三四五六七八" << 14 << QByteArray(gbk("A一二三四五六") + " ");
        // A width of 1 cannot hold any two-byte character, so only the blank remains.
        QTest::newRow("cut at the first character") << "汉字" << 1 << QByteArray(" ");
        // The full-width blank stays a two-byte character instead of becoming an ASCII blank, so x
        // takes byte 3 and a blank pads byte 4.
        QTest::newRow("full-width blank counts two") << "\u3000x" << 4 << QByteArray("\xA1\xA1x ");
        // The tab and ESC each become one blank, which keeps control bytes out of the printer
        // stream.
        QTest::newRow("controls become blanks") << "a\tb\x1b" "c" << 6 << QByteArray("a b c ");
        QTest::newRow("no width") << "abc" << 0 << QByteArray();
    }
    void fitColumn()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QByteArray, expected);
        const QByteArray got = Receipt::fitColumn(text, width);
        QCOMPARE(got, expected);
        // Checked for every row, so a width of 0 must yield an empty array.
        QCOMPARE(got.size(), qMax(width, 0));
    }

    // A value that fills its column, or is longer, never runs into the next one; lines whose
    // values fit keep their bytes.
    void columnsNeverRunTogether_data()
    {
        // There is one more cell than widths; the last cell has no width and is written unpadded.
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QByteArray>("expected");
        const QList<int> sale{14, 6, 6};
        // 西游记 is 6 bytes padded to 14, 12.5 padded to 6, 2 padded to 6, then 25.00 in full.
        QTest::newRow("values that fit") << QStringList{"西游记", "12.5", "2", "25.00"} << sale
                                         << gbk("西游记") + "        12.5  2     25.00";
        // The expected bytes show that a Chinese value filling its column runs straight into a
        // number, while a number filling its column is followed by one blank.
        QTest::newRow("price fills its column") << QStringList{"红楼梦（平装）", "47.405", "1", "47.405"} << sale
                                                << gbk("红楼梦（平装）") + "47.405 1     47.405";
        QTest::newRow("quantity fills its column") << QStringList{"Abc", "1.5", "123456", "9.00"} << sale
                                                   << QByteArray("Abc           1.5   123456 9.00");
        // 1234.5678 is 9 bytes in a 6-byte column, so it overruns by 3 and is followed by a blank;
        // 10 still gets its own 6 bytes afterwards.
        QTest::newRow("a number is never cut") << QStringList{"Abc", "1234.5678", "10", "12345.68"} << sale
                                               << QByteArray("Abc           1234.5678 10    12345.68");
        QTest::newRow("negative number fills") << QStringList{"Abc", "-1.505", "2", "-3.01"} << sale
                                               << QByteArray("Abc           -1.505 2     -3.01");
        QTest::newRow("ascii name fills before a price") << QStringList{"Harry Potter 2", "9.50", "1", "9.50"} << sale
                                                         << QByteArray("Harry Potter 2 9.50  1     9.50");
        // The ASCII name is cut to its first 14 bytes, and a blank still separates it from the
        // price.
        QTest::newRow("ascii name cut before a price") << QStringList{"Harry Potter 2 DVD", "9.50", "1", "9.50"}
                                                       << sale << QByteArray("Harry Potter 2 9.50  1     9.50");
        // Chinese before a number ends visibly: the cut stays as it was.
        QTest::newRow("chinese name cut before a price") << QStringList{"一二三四五六七八", "12.5", "2", "25.00"} << sale
                                                         << gbk("一二三四五六七") + "12.5  2     25.00";
        QTest::newRow("chinese name fills before chinese")
            << QStringList{"西游记全集第一部", "影碟"} << QList<int>{16} << gbk("西游记全集第一部 影碟");
        // ASCII followed by ASCII gets a separating blank after the cut; the next row shows that
        // ASCII followed by Chinese gets none.
        QTest::newRow("goods number cut before an ascii name")
            << QStringList{"DVD-000123-0001", "1984", "1.00"} << QList<int>{14, 14}
            << QByteArray("DVD-000123-000 1984          1.00");
        QTest::newRow("goods number cut before a chinese name")
            << QStringList{"DVD-000123-0001", "西游记", "1.00"} << QList<int>{14, 14}
            << QByteArray("DVD-000123-000") + gbk("西游记") + "        1.00";
        // The value fills its column, but no blank is added because the last cell is empty.
        QTest::newRow("number before an empty last cell") << QStringList{"Abc", "47.405", ""} << QList<int>{14, 6}
                                                          << QByteArray("Abc           47.405");
        QTest::newRow("date that fits") << QStringList{"光盘", "2024-05-14", "4.50"} << QList<int>{16, 12}
                                        << gbk("光盘") + QByteArray(12, ' ') + "2024-05-14  4.50";
    }
    void columnsNeverRunTogether()
    {
        QFETCH(QStringList, cells);
        QFETCH(QList<int>, widths);
        QFETCH(QByteArray, expected);
        // Each call to columns adds exactly one line, and lines() holds it without the CR LF that
        // bytes() adds.
        Receipt r;
        r.columns(cells, widths);
        QCOMPARE(r.lines(), QList<QByteArray>{expected});
    }

    void lineKinds()
    {
        Receipt r;
        // command() writes its raw bytes followed by CR LF, like a text line.
        r.text("操作类型: 会员租赁").feed().rule('=').rule('-').command(Receipt::initialiseCommand());
        r.columns({"光盘", "2024-05-14", "4.50"}, {16, 12});
        r.columns({"x", "y"}, {});                  // no width: written in full
        // The CR and the LF each become one blank, giving two blanks between the two words.
        r.text("名字\r\n第二行");                     // a line break cannot end a line early
        QCOMPARE(r.bytes(), lineOf("操作类型: 会员租赁") + feedLine + equalsRule + dashRule
                                + QByteArray("\x1B\x40\r\n") + gbk("光盘") + QByteArray(12, ' ')
                                + "2024-05-14  4.50\r\n" + "xy\r\n" + lineOf("名字  第二行"));
        // Four blanks (4), a full-width blank (2) and the 26 bytes of the rest make the 32 bytes
        // asserted here.
        QCOMPARE(gbk(ReceiptFrame::thanksLine()).size(), 32);
    }

    // Every kind of receipt, written to a file, compared byte for byte.
    void frames_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");

        const QString title = "岚溪书屋";
        const QString end1 = "欢迎光临";
        const QString end2 = "Tel 123";
        const QString stamp = "2024-05-10 09:30:05";
        // The header is the title indented by five blanks, then one feed line.
        const QByteArray header = lineOf("     " + title) + feedLine;
        // The footer is a feed line, the two end lines, a dash rule and the thanks line built from
        // its own pieces.
        const QByteArray footer = feedLine + lineOf(end1) + lineOf(end2) + dashRule
                                  + gbk("    ") + QByteArray("\xA1\xA1") + gbk(" 谢谢惠顾  欢迎再来       ") + "\r\n";

        // Builds a frame with the fixed title and end lines, expected as: header, operation line,
        // equals rule, heading, rows, dash rule, summary lines, footer, then feeds feed lines. In
        // the rental row, x plus seven characters is 15 bytes; 五 would straddle byte 16, so a
        // blank ends the name.
        auto frame = [&](const QString &op, const QString &heading, QList<int> widths,
                         QList<QStringList> rows, QStringList summary, int feeds) {
            ReceiptFrame f;
            f.title = title;
            f.operation = op;
            f.heading = heading;
            f.widths = widths;
            f.rows = rows;
            f.summary = summary;
            f.end1 = end1;
            f.end2 = end2;
            f.feedLines = feeds;
            return f.receipt().bytes();
        };

        // Member sale: 14, 6 and 6 bytes, then the line total; a price longer than its column
        // is written whole; three feed lines.
        QTest::newRow("sale")
            << frame("操作类型: 会员销售", "商品名        售价  数量  合计", {14, 6, 6},
                     {{"一二三四五六七八", "12.5", "2", "25.00"}, {"Abc", "1234.5678", "10", "12345.68"}},
                     {"会员卡号: 0001", "操作员:   张三", "销售日期: " + stamp}, 3)
            << header + lineOf("操作类型: 会员销售") + equalsRule + lineOf("商品名        售价  数量  合计")
                   + gbk("一二三四五六七") + "12.5  2     25.00\r\n"
                   + "Abc           1234.5678 10    12345.68\r\n" + dashRule + lineOf("会员卡号: 0001")
                   + lineOf("操作员:   张三") + lineOf("销售日期: " + stamp) + footer + feedLine + feedLine + feedLine;

        // Member rental: name in 16 bytes, due date in 12; a name that would be cut inside a
        // character; two feed lines.
        QTest::newRow("rental")
            << frame("操作类型: 会员租赁", "商品名            应还日期  租金", {16, 12},
                     {{"x流浪地球二三四五六", "2024-05-14", "4.50"}},
                     {"共计数量: 1", "押金总额: 0"}, 2)
            << header + lineOf("操作类型: 会员租赁") + equalsRule + lineOf("商品名            应还日期  租金")
                   + gbk("x流浪地球二三四") + " " + "2024-05-14  4.50\r\n" + dashRule + lineOf("共计数量: 1")
                   + lineOf("押金总额: 0") + footer + feedLine + feedLine;

        // Walk-in rental: goods number and name both in 14 bytes.
        QTest::newRow("walk-in rental")
            << frame("操作类型: 商品零租", "编号          名称        日租金", {14, 14},
                     {{"DVD-000123-0001", "西游记", "1.00"}}, {"操作类型: 商品零租"}, 2)
            << header + lineOf("操作类型: 商品零租") + equalsRule + lineOf("编号          名称        日租金")
                   + "DVD-000123-000" + gbk("西游记") + "        1.00\r\n" + dashRule
                   + lineOf("操作类型: 商品零租") + footer + feedLine + feedLine;

        // Member account receipts give their whole line list.
        Receipt topUp;
        // Built with Receipt directly, so there is no header feed line and no footer; feed(3)
        // gives three feed lines.
        topUp.text("     " + title).rule('=').text("操作类型: 会员充值").rule('-').text("会员卡号: 0001")
            .text("卡内金额: 150").feed(3);
        QTest::newRow("top-up")
            << topUp.bytes()
            << lineOf("     " + title) + equalsRule + lineOf("操作类型: 会员充值") + dashRule
                   + lineOf("会员卡号: 0001") + lineOf("卡内金额: 150") + feedLine + feedLine + feedLine;
    }
    void frames()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        QCOMPARE(written, expected);

        // The same bytes reach an existing file named by PrintPost, replacing its content.
        Shop shop;
        // The file must exist for the writer to be ready, and its longer old content shows whether
        // the receipt replaced it.
        const QString out = shop.touch("printer.out", "old content that is longer than a receipt");
        ReceiptWriter writer("printer.out", shop.ports());
        QVERIFY(writer.isReady());
        QVERIFY(writer.begin());
        // Write the expected stream line by line, as a counter window does.
        qsizetype from = 0;
        while (from < expected.size()) {
            // Each expected stream ends in CR LF, so every line is cut off before its CR LF and
            // handed over without it; a stream with a trailing partial line would fail the next
            // check.
            const qsizetype crlf = expected.indexOf("\r\n", from);
            QVERIFY(crlf >= 0);
            QVERIFY(writer.lineBytes(expected.mid(from, crlf - from)));
            from = crlf + 2;
        }
        // end() comes before the file is read back.
        writer.end();
        QCOMPARE(fileBytes(out), expected);
    }

    void portNames_data()
    {
        // A value keeps everything after its first '=', as split at 726.
        QTest::addColumn<QString>("portsSection"); // "key=value;..." written to [ports]
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");    // "~/" stands for the shop folder
        // By default COMn maps to /dev/ttyS(n-1) and LPTn to /dev/lp(n-1), matched regardless of
        // case; a [ports] key overrides the default.
        QTest::newRow("COM1 default") << "" << "COM1" << "/dev/ttyS0";
        QTest::newRow("COM4 default") << "" << "COM4" << "/dev/ttyS3";
        QTest::newRow("LPT1 default") << "" << "LPT1" << "/dev/lp0";
        QTest::newRow("LPT2 default") << "" << "LPT2" << "/dev/lp1";
        QTest::newRow("letter case") << "" << "com3" << "/dev/ttyS2";
        QTest::newRow("mapped") << "com2=/dev/ttyUSB0;LPT1=/dev/usb/lp0" << "COM2" << "/dev/ttyUSB0";
        QTest::newRow("mapped lpt") << "com2=/dev/ttyUSB0;LPT1=/dev/usb/lp0" << "LPT1" << "/dev/usb/lp0";
        // COM5, a name with a blank, and relative paths are not port names, so they resolve to
        // files in the shop folder, untrimmed.
        QTest::newRow("not a port name") << "" << "COM5" << "~/COM5";
        QTest::newRow("blank around a name") << "" << "COM1 " << "~/COM1 ";
        QTest::newRow("absolute path") << "" << "/dev/usb/lp0" << "/dev/usb/lp0";
        QTest::newRow("relative path") << "" << "Excel/printer.txt" << "~/Excel/printer.txt";
        QTest::newRow("empty") << "" << "" << "";
    }
    void portNames()
    {
        QFETCH(QString, portsSection);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        Shop shop;
        // section('=', 1) runs to the end of the pair, so a path containing '=' stays whole.
        for (const QString &pair : portsSection.split(';', Qt::SkipEmptyParts))
            shop.ini.writeString("ports", pair.section('=', 0, 0), pair.section('=', 1));
        expected.replace("~/", shop.dir.path() + "/");
        QCOMPARE(shop.ports().devicePath(name), expected);
    }

    void serialFraming_data()
    {
        QTest::addColumn<QString>("baud");
        QTest::addColumn<QString>("framing");
        QTest::addColumn<int>("expectedBaud");
        QTest::addColumn<QString>("expectedFraming");
        // The defaults are 9600 baud and 8N1; the framing letters are read regardless of case.
        QTest::newRow("defaults") << "" << "" << 9600 << "8N1";
        QTest::newRow("set") << "19200" << "7e2" << 19200 << "7E2";
        // Each value falls back on its own: an unreadable framing gives 8N1, and a negative baud
        // gives 9600 while its valid framing is kept.
        QTest::newRow("unreadable") << "fast" << "9X1" << 9600 << "8N1";
        QTest::newRow("negative baud") << "-5" << "8O1" << 9600 << "8O1";
    }
    void serialFraming()
    {
        QFETCH(QString, baud);
        QFETCH(QString, framing);
        QFETCH(int, expectedBaud);
        QFETCH(QString, expectedFraming);
        Shop shop;
        if (!baud.isEmpty())
            shop.ini.writeString("ports", "baud", baud);
        if (!framing.isEmpty())
            shop.ini.writeString("ports", "framing", framing);
        const SerialFraming f = shop.ports().serialFraming();
        QCOMPARE(int(f.baud), expectedBaud);
        QCOMPARE(f.framingText(), expectedFraming);
    }

    // The readiness test opens existing devices and files only, as stored; begin() takes the
    // trimmed name and replaces the content.
    void readiness()
    {
        Shop shop;
        auto ready = [&](const QString &printPost) { return ReceiptWriter(printPost, shop.ports()).isReady(); };

        QVERIFY(!ready(""));
        QVERIFY(!ready("   "));
        QVERIFY(!ready("missing.txt"));
        // The readiness check never creates a missing file.
        QVERIFY(!QFile::exists(shop.path("missing.txt")));
        QVERIFY(!ready(shop.path("no/such/folder/p.txt")));
        // setini is a folder inside the shop folder, and a folder is not a ready target.
        QVERIFY(!ready("setini")); // a folder

        const QString existing = shop.touch("p.txt", "keep");
        QVERIFY(ready("p.txt"));
        QVERIFY(ready(existing));
        // The readiness check opens the file without writing to it.
        QCOMPARE(fileBytes(existing), QByteArray("keep")); // the test writes nothing
        // The readiness check uses the name exactly as stored, while write() at 792 trims it.
        QVERIFY(!ready(" p.txt"));                        // not trimmed
        QVERIFY(!ready("p.txt "));

        // A port name maps through [ports].
        shop.ini.writeString("ports", "LPT2", existing);
        QVERIFY(ready("LPT2"));
        // The port is ready only while the path it maps to exists.
        shop.ini.writeString("ports", "LPT2", shop.path("gone.txt"));
        QVERIFY(!ready("LPT2"));

        // Each receipt replaces the content; begin takes the trimmed name.
        Receipt first;
        first.text("first receipt, longer than the second one");
        Receipt second;
        second.text("second");
        QVERIFY(ReceiptWriter("p.txt", shop.ports()).write(first));
        QVERIFY(ReceiptWriter(" p.txt ", shop.ports()).write(second));
        // The shorter second receipt left no tail of the first, so each write replaces the whole
        // content.
        QCOMPARE(fileBytes(existing), QByteArray("second\r\n"));
    }

    void writeErrorStopsTheReceipt()
    {
        // /dev/full opens normally but every write to it fails, so the writer reports ready and
        // then fails while writing.
        if (!QFile::exists("/dev/full"))
            QSKIP("no /dev/full");
        Shop shop;
        ReceiptWriter writer("/dev/full", shop.ports());
        QVERIFY(writer.isReady());
        Receipt r;
        r.text("a").text("b");
        QVERIFY(!writer.write(r));
        QVERIFY(!writer.errorString().isEmpty());
    }

    // A serial port: the pseudo-terminal receives exactly the receipt bytes, CR LF and line
    // feed lines unchanged (the port is set to raw mode, so no CR is added).
    void serialPortOnPseudoTerminal_data()
    {
        QTest::addColumn<QString>("printPost");
        QTest::newRow("port name COM2") << "COM2";
        QTest::newRow("terminal path") << "<pty>";
    }
    void serialPortOnPseudoTerminal()
    {
        QFETCH(QString, printPost);
        Pty pty;
        QVERIFY(pty.isValid());
        Shop shop;
        // COM2 maps to the pseudo-terminal, so both rows reach the same device, one by port name
        // and one by path.
        shop.ini.writeString("ports", "COM2", pty.slavePath());
        shop.ini.writeString("ports", "framing", "8N1");
        if (printPost == "<pty>")
            printPost = pty.slavePath();
        QVERIFY(PortOutput::isTerminal(pty.slavePath()));

        ReceiptFrame f;
        f.title = "岚溪书屋";
        f.operation = "操作类型: 商品销售";
        f.heading = "商品名        售价  数量  合计";
        f.widths = {14, 6, 6};
        f.rows = {{"一二三四五六七八", "3.5", "1", "3.50"}};
        f.summary = {"付款方式: 现金支付"};
        const Receipt r = f.receipt();

        ReceiptWriter writer(printPost, shop.ports());
        QVERIFY(writer.isReady());
        // Nothing arrives on the terminal after the readiness check.
        QCOMPARE(pty.take(0, 200), QByteArray()); // the readiness test sends nothing
        QVERIFY2(writer.write(r), qPrintable(writer.errorString()));
        // Takes exactly the receipt's byte count, so any extra or changed byte shows up in the
        // comparison.
        const QByteArray got = pty.take(r.bytes().size());
        QCOMPARE(got, r.bytes());
        // A feed line must still come right before the operation line, with no CR inserted by the
        // terminal.
        QVERIFY(got.contains(feedLine + gbk("操作类型: 商品销售")));
    }

    void drawerCommand_data()
    {
        QTest::addColumn<QString>("target"); // file, pty by COM1, pty by path with blanks
        QTest::newRow("existing file") << "file";
        QTest::newRow("COM1 on a pseudo-terminal") << "COM1";
        QTest::newRow("trimmed name") << " COM1 ";
    }
    void drawerCommand()
    {
        QFETCH(QString, target);
        // The command starts with the same 1B 40 initialise command as Receipt::initialiseCommand,
        // and each of its two parts ends with CR LF.
        const QByteArray expected("\x1B\x40\x0D\x0A\x1B\x70\x00\x3C\xFF\x0D\x0A", 11);
        QCOMPARE(devices::drawerCommand(), expected);

        Shop shop;
        Pty pty;
        QVERIFY(pty.isValid());
        shop.ini.writeString("ports", "COM1", pty.slavePath());
        QString error;
        if (target == "file") {
            // The existing file's earlier content must be replaced by the command bytes alone.
            const QString path = shop.touch("drawer.out", "previous receipt");
            QVERIFY(openCashDrawer("drawer.out", shop.ini, &error));
            QCOMPARE(fileBytes(path), expected);
        } else {
            // " COM1 " is trimmed before it maps through [ports] to the pseudo-terminal.
            QVERIFY2(openCashDrawer(target, shop.ini, &error), qPrintable(error));
            QCOMPARE(pty.take(expected.size()), expected);
        }
    }

    void drawerFailures()
    {
        Shop shop;
        // LPT1 maps to a device path that does not exist.
        shop.ini.writeString("ports", "LPT1", shop.path("no-such-device"));
        // Every target fails and sets an error: an empty name, a blank name, a missing file, a
        // port mapped to nothing, a folder, and a path through a missing folder.
        for (const QString &printPost : {QString(), QString("  "), QString("missing.out"), QString("LPT1"),
                                         QString("setini"), shop.path("no/folder/x")}) {
            QString error;
            QVERIFY2(!openCashDrawer(printPost, shop.ini, &error), qPrintable(printPost));
            QVERIFY(!error.isEmpty());
        }
        // A failed attempt creates neither the named file nor the mapped device path.
        QVERIFY(!QFile::exists(shop.path("missing.out"))); // a port is never created
        QVERIFY(!QFile::exists(shop.path("no-such-device")));
        if (QFile::exists("/dev/full"))
            QVERIFY(!openCashDrawer("/dev/full", shop.ini));
    }

    void stampUsesTheClock()
    {
        // stamp() takes its time from the clock and pads each field to two digits, so 9:03:07
        // becomes 09:03:07.
        PinnedClock clock(QDateTime(QDate(2024, 5, 10), QTime(9, 3, 7)));
        QCOMPARE(ReceiptFrame::stamp(), QStringLiteral("2024-05-10 09:03:07"));
    }
};

QTEST_MAIN(TestReceipt)
#include "tst_receipt.moc"
