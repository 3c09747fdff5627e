// The member card reader: the interface's limits (250 bytes, text not trusted to end), the
// simulated backend, the factory, the PC/SC backend without a service, the read and write
// buttons, the settings window and the reader opened at login.

#include "StrictPrompts.h"
#include "core/InitSettings.h"
#include "core/OperatorSession.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"
#include "shell/TfrmLogin.h"
#include "devices/CardField.h"
#include "devices/PcscCardReader.h"
#include "devices/TfrmSetDkq.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstring>
#include "Namespaces.h"

using namespace devices;

namespace {

// Encodes text as GBK, the byte form the simulated card file holds (the write test compares the
// file with this), and in GBK each Chinese character used here takes two bytes, which the 250-byte
// cases count on.
QByteArray gbk(const QString &text)
{
    return QStringEncoder("GBK").encode(text);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY in a void helper only returns from the helper on failure; the failure is still
    // recorded, so the calling test is marked failed even though it carries on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the marker text rather than an empty array, so a missing
    // file never compares equal to expected content, not even to an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A device that fills the whole buffer it is given and reports what it was asked, as a
// driver that does not end its text would.
bool noReaderOrService(int result)
{
    // Which of the two depends on whether the machine runs pcscd.
    return result == CardReader::errorNoReader || result == CardReader::errorNoService;
}

// A reader whose every operation gives one result.
class ResultReader : public CardReader {
public:
    // Returned by open, read and write alike, so one field decides how each of them fails;
    // readMessages sets it once for open and again before the read.
    int result = 0;

protected:
    int deviceOpen(int) override { return result; }
    int deviceRead(int, char *, int) override { return result; }
    int deviceWrite(int, const char *) override { return result; }
    // Close always succeeds, so closing never adds a failure of its own to a case.
    int deviceClose() override { return 0; }
};

// Fills every byte of the buffer it is handed with 'x', then lays content over the start, so no
// zero follows content unless content holds one; it also records the size asked for and the text
// it was told to write.
class FloodingReader : public CardReader {
public:
    QByteArray content;
    int sizeAsked = -1;
    QByteArray written;

protected:
    int deviceOpen(int) override { return 0; }
    int deviceRead(int, char *buffer, int size) override
    {
        sizeAsked = size;
        std::memset(buffer, 'x', std::size_t(size));
        // qMin keeps the copy inside the buffer, and longer content is cut to size bytes. With
        // content "12345" and size 250, bytes 0 to 4 are the digits and bytes 5 to 249 stay 'x'.
        std::memcpy(buffer, content.constData(), std::size_t(qMin<qsizetype>(content.size(), size)));
        return 0;
    }
    int deviceWrite(int, const char *text) override
    {
        // The array is built from a char pointer, so it ends at the first zero byte; the write
        // test compares it with the GBK bytes of the number.
        written = QByteArray(text);
        return 0;
    }
    int deviceClose() override { return 0; }
};

// A counter window stand-in: a card field whose Enter runs the member lookup.
struct CardWindow : QWidget {
    // The field carries the object name Edit1, and each Enter in it appends the field's text to
    // lookups, so a test can see both what landed in the field and whether the lookup ran.
    CardWindow()
    {
        field = new QLineEdit(this);
        field->setObjectName("Edit1");
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(field);
        QObject::connect(field, &QLineEdit::returnPressed, this, [this] { lookups << field->text(); });
    }
    QLineEdit *field;
    // One entry per Enter, in order; it stays empty when a read fails and leaves the field alone.
    QStringList lookups;
};

} // namespace

class TestCardReader : public QObject {
    Q_OBJECT

private slots:
    // No PC/SC service here, whether or not the machine runs one: the library looks for it
    // at this socket.
    void initTestCase()
    {
        // The QTemporaryDir is a temporary that is removed at the end of this statement, so the
        // socket path lies inside a directory that no longer exists and nothing can answer there.
        qputenv("PCSCLITE_CSOCK_NAME", QTemporaryDir().filePath("no-pcscd.comm").toLocal8Bit());
        // Filter rules apply to the whole process, so this holds for every test slot below.
        QLoggingCategory::setFilterRules(QStringLiteral("lanxi.devices.pcsc.warning=false"));
    }

    void simulatedRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("A0001") << "A0001";
        QTest::newRow("line break ends the number") << QByteArray("A0001\r\nrest") << "A0001";
        // The length is given so the array keeps its zero byte; without it the literal would stop
        // at "AB" and the zero would not be tested.
        QTest::newRow("zero ends the number") << QByteArray("AB\0CD", 5) << "AB";
        QTest::newRow("chinese") << gbk("会员0001") << "会员0001";
        // A card file that exists but is empty reads as success with an empty number; a card file
        // that does not exist gives the no-card message instead, as readButtonFillsTheCardField
        // shows.
        QTest::newRow("empty card") << QByteArray() << "";
        // 300 single-byte digits are cut to the first 250. In the next row, "1" plus 130 two-byte
        // characters is 261 bytes; the first 250 hold "1", 124 whole characters (249 bytes) and
        // one lone lead byte, and that byte is dropped.
        QTest::newRow("longer than 250 bytes") << QByteArray(300, '7') << QString(250, '7');
        // 250 bytes end inside the 126th character: the half character is not taken.
        QTest::newRow("cut inside a character") << QByteArray("1") + gbk(QString(130, QChar(0x4E00)))
                                                << "1" + QString(124, QChar(0x4E00));
    }
    // Each row writes its bytes to a fresh card file and then checks the reader's life cycle: a
    // read before open fails, open and read succeed, and after close reads fail again.
    void simulatedRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("card.txt");
        writeFile(path, file);
        SimulatedCardReader reader(path);
        QString number = "untouched";
        QVERIFY(reader.read(2, &number) != 0); // not opened
        // A failed read must not write into the output string, which is why the string starts as a
        // sentinel.
        QCOMPARE(number, QStringLiteral("untouched"));
        QCOMPARE(reader.open(1), 0);
        QCOMPARE(reader.read(2, &number), 0);
        QCOMPARE(number, expected);
        QCOMPARE(reader.close(), 0);
        QVERIFY(reader.read(2, &number) != 0);
    }

    // The interface asks for 250 bytes at most and does not rely on the device's zero.
    void deviceNeedNotEndTheText()
    {
        // Five digits followed by 245 'x' bytes and no zero come back as a 250-character number,
        // so read converts exactly the bytes it asked for instead of looking for an end.
        FloodingReader reader;
        reader.content = "12345";
        QString number;
        QCOMPARE(reader.read(2, &number), 0);
        QCOMPARE(reader.sizeAsked, 250);
        QCOMPARE(number, QString("12345") + QString(245, 'x'));
    }

    void write_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("result");
        QTest::newRow("plain") << "A0001" << 0;
        // 125 two-byte characters make exactly 250 bytes and are accepted; one more ASCII byte in
        // the next row makes 251 and is refused.
        QTest::newRow("250 bytes") << QString(125, QChar(0x4F1A)) << 0;
        QTest::newRow("251 bytes") << "x" + QString(125, QChar(0x4F1A)) << int(CardReader::errorNumberNotWritable);
        // An empty number is refused with its own code, and the file keeps its old content.
        QTest::newRow("empty") << "" << int(CardReader::errorEmptyNumber);
        // A number holding a zero byte is refused whole as not writable; it is not cut short at
        // the zero.
        QTest::newRow("holding a zero") << QString("AB") + QChar(0) + "C" << int(CardReader::errorNumberNotWritable);
    }
    // The card file sits in a subdirectory that does not exist yet. The file gets old content
    // after open, so a refused write can be seen to leave it alone and a successful one to replace
    // it with exactly the GBK bytes, which read turns back into the same number. The number is
    // then written through FloodingReader as well, to check the bytes any device is handed.
    void write()
    {
        QFETCH(QString, number);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString path = dir.filePath("cards/card.txt");
        SimulatedCardReader reader(path);
        QVERIFY(reader.write(2, "A1") != 0); // not opened
        QCOMPARE(reader.open(1), 0);
        // writeFile cannot create directories, so this step relies on open having made the cards
        // subdirectory.
        writeFile(path, "old");
        QCOMPARE(reader.write(2, number), result);
        if (result != 0) {
            QCOMPARE(fileBytes(path), QByteArray("old"));
            return;
        }
        QCOMPARE(fileBytes(path), gbk(number));
        QString back;
        QCOMPARE(reader.read(2, &back), 0);
        QCOMPARE(back, number);

        FloodingReader device;
        QCOMPARE(device.write(2, number), 0);
        QCOMPARE(device.written, gbk(number));
    }

    // Walks createCardReader through the settings it reads. With nothing set it builds a simulated
    // reader on card.txt in the shop folder. An absolute card file is used as given and a relative
    // one is resolved against the shop folder. A PC/SC backend carries the reader name and the
    // card layout. "none" builds a reader of neither kind, which fails to open and to read.
    void factory()
    {
        QTemporaryDir dir;
        const ShopFolder folder(dir.path());
        folder.ensure();
        InitSettings init(folder.initIni());

        auto reader = createCardReader(init, folder);
        auto *simulated = dynamic_cast<SimulatedCardReader *>(reader.get());
        QVERIFY(simulated);
        QCOMPARE(simulated->cardFile(), folder.path("card.txt"));

        const QString elsewhere = dir.filePath("other/place.card");
        QVERIFY(CardReaderSettings::setCardFile(init.profile(), elsewhere));
        reader = createCardReader(init, folder);
        QCOMPARE(dynamic_cast<SimulatedCardReader *>(reader.get())->cardFile(), elsewhere);

        QVERIFY(CardReaderSettings::setCardFile(init.profile(), "cards/c1.txt"));
        reader = createCardReader(init, folder);
        QCOMPARE(dynamic_cast<SimulatedCardReader *>(reader.get())->cardFile(), folder.path("cards/c1.txt"));
        QCOMPARE(reader->open(1), 0);
        QCOMPARE(reader->write(2, "C-7"), 0);
        QCOMPARE(fileBytes(folder.path("cards/c1.txt")), QByteArray("C-7"));

        // The backend is written in upper case here and still selects PC/SC, while the card kind
        // "memory" is written in lower case and still gives a memory layout.
        QVERIFY(CardReaderSettings::setBackend(init.profile(), "PCSC"));
        QVERIFY(CardReaderSettings::setPcscReader(init.profile(), "ACR39U"));
        QVERIFY(init.profile().writeString("OpenCard", "PcscCard", "memory"));
        reader = createCardReader(init, folder);
        auto *pcsc = dynamic_cast<PcscCardReader *>(reader.get());
        QVERIFY(pcsc);
        QCOMPARE(pcsc->readerName(), QStringLiteral("ACR39U"));
        QVERIFY(pcsc->layout().kind == PcscCardLayout::Kind::Memory);
        QVERIFY(!pcsc->isOpen());
        // Open goes to the system service, which initTestCase has made unreachable, so it fails;
        // the read after it is refused as not open and never reaches a device.
        QVERIFY(noReaderOrService(reader->open(1)));
        QString number;
        QCOMPARE(reader->read(2, &number), int(CardReader::errorNotOpen));

        QVERIFY(CardReaderSettings::setBackend(init.profile(), "none"));
        reader = createCardReader(init, folder);
        QVERIFY(!dynamic_cast<SimulatedCardReader *>(reader.get()) && !dynamic_cast<PcscCardReader *>(reader.get()));
        QVERIFY(reader->open(1) != 0);
        QVERIFY(reader->read(2, &number) != 0);
    }

    // Each row writes the listed keys and gives the layout expected back; invalid holds the bad
    // key=value text, or is empty. Defaults are a file card with id 0x0015 and offset 0. A memory
    // card moves the default offset to 32 unless PcscOffset is given. A bad value leaves its field
    // at the default.
    void pcscLayoutFromSettings_data()
    {
        QTest::addColumn<QStringList>("keys"); // key=value pairs under [OpenCard]
        QTest::addColumn<bool>("memory");
        QTest::addColumn<int>("fileId");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("pin");
        QTest::addColumn<QString>("invalid");
        QTest::newRow("defaults") << QStringList() << false << 0x0015 << 0 << QByteArray() << "";
        // The file id is read as hex and lower case is accepted, so a001 becomes 0xA001.
        QTest::newRow("file") << QStringList({"PcscCard=File", "PcscFile=a001", "PcscOffset=8"}) << false << 0xA001
                              << 8 << QByteArray() << "";
        QTest::newRow("memory") << QStringList({"PcscCard=memory", "PcscPin=ffffff"}) << true << 0x0015 << 32
                                << QByteArray::fromHex("FFFFFF") << "";
        QTest::newRow("memory, own offset") << QStringList({"PcscCard=memory", "PcscOffset=64"}) << true << 0x0015
                                            << 64 << QByteArray() << "";
        QTest::newRow("unknown card") << QStringList({"PcscCard=mifare"}) << false << 0x0015 << 0 << QByteArray()
                                      << "PcscCard=mifare";
        QTest::newRow("file id not hex") << QStringList({"PcscFile=00G1"}) << false << 0x0015 << 0 << QByteArray()
                                         << "PcscFile=00G1";
        // Eight hex digits do not fit the file id, so the value is flagged and the default is
        // kept, not a truncated id.
        QTest::newRow("file id too long") << QStringList({"PcscFile=3F000015"}) << false << 0x0015 << 0
                                          << QByteArray() << "PcscFile=3F000015";
        QTest::newRow("negative offset") << QStringList({"PcscOffset=-1"}) << false << 0x0015 << 0 << QByteArray()
                                         << "PcscOffset=-1";
        // An odd-length pin is flagged; the pin itself is compared only for valid rows, so the pin
        // value given here is never checked.
        QTest::newRow("pin odd") << QStringList({"PcscCard=memory", "PcscPin=FFF"}) << true << 0x0015 << 32
                                 << QByteArray::fromHex("FFF") << "PcscPin=FFF";
    }
    // Writes the row's keys under OpenCard in a fresh init file, then checks each field of the
    // parsed layout and what opening a reader with that layout returns.
    void pcscLayoutFromSettings()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, memory);
        QFETCH(int, fileId);
        QFETCH(int, offset);
        QFETCH(QByteArray, pin);
        QFETCH(QString, invalid);
        QTemporaryDir dir;
        InitSettings init(dir.filePath("init_ini.ini"));
        // section splits each pair at its first '=': the key is what comes before it, and the
        // value is everything after it.
        for (const QString &pair : keys)
            QVERIFY(init.profile().writeString("OpenCard", pair.section('=', 0, 0), pair.section('=', 1)));
        const PcscCardLayout layout = PcscCardLayout::fromSettings(init.profile());
        QCOMPARE(layout.kind == PcscCardLayout::Kind::Memory, memory);
        QCOMPARE(int(layout.fileId), fileId);
        QCOMPARE(layout.offset, offset);
        if (invalid.isEmpty())
            QCOMPARE(layout.pin, pin);
        QCOMPARE(layout.invalid, invalid);

        // A reader whose settings cannot be read does not open, before looking for the service.
        PcscCardReader reader({}, layout);
        if (invalid.isEmpty())
            QVERIFY(noReaderOrService(reader.open(1)));
        else
            QCOMPARE(reader.open(1), int(CardReader::errorDevice));
        // lastError quotes the same key=value text that the layout recorded as invalid.
        if (!invalid.isEmpty())
            QVERIFY(reader.lastError().contains(invalid));
    }

    // Without the service, or without the library, opening fails with the code the login
    // reports, and every read or write after it fails as not opened; nothing crashes.
    void pcscWithoutService_data()
    {
        // Two ways to fail. The default library with no service fails at context setup and reports
        // no service; a library name that cannot be loaded reports no reader. why is text the
        // error must contain, and message is the text shown for that code.
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("why");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no service") << PcscCardReader::defaultLibrary() << "SCardEstablishContext"
                                    << CardReader::errorNoService << "读卡服务（pcscd）没有运行，请启动读卡服务";
        QTest::newRow("no library") << "lanxi-no-such-pcsclite" << "lanxi-no-such-pcsclite" << CardReader::errorNoReader
                                    << "没有找到读卡器，请检查读卡器的连接和读写卡器设置";
    }
    // After the failed open, read and write both give errorNotOpen, the read leaves its output
    // alone, and close still returns 0. readerNames fails the same way, with an empty list and the
    // same cause. The read button then shows the open failure's own message, and the write button
    // shows the generic write failure, in that order.
    void pcscWithoutService()
    {
        QFETCH(QString, library);
        QFETCH(QString, why);
        QFETCH(int, code);
        QFETCH(QString, message);
        PcscCardReader reader({}, {}, library);
        QCOMPARE(reader.open(1), code);
        // openFailedNotice wraps the message for each code in the login's fixed notice, between
        // full-width brackets.
        QCOMPARE(openFailedNotice(code), "读卡机初始化失败！请在系统设置里进行设置！（" + message + "）");
        QVERIFY2(reader.lastError().contains(why), qPrintable(reader.lastError()));
        QVERIFY(!reader.isOpen());
        QString number = "untouched";
        QCOMPARE(reader.read(2, &number), int(CardReader::errorNotOpen));
        QCOMPARE(number, QStringLiteral("untouched"));
        QCOMPARE(reader.write(2, "A0001"), int(CardReader::errorNotOpen));
        QCOMPARE(reader.close(), 0);

        QString error;
        QVERIFY(PcscCardReader::readerNames(&error, library).isEmpty());
        QVERIFY2(error.contains(why), qPrintable(error));

        // The boxes asked for while prompts is alive are read back below, in the order they were
        // asked.
        testdb::StrictPrompts prompts;
        CardWindow w;
        QVERIFY(!readCardInto(&reader, w.field, &w));
        QVERIFY(!writeCardFrom(&reader, "A0001", &w));
        QCOMPARE(prompts.texts(), QStringList({message, "初始化失败！请重新写入！"}));
    }

    // What the "读卡" button says for each way a read fails; a reader whose open failed says
    // why it is not open.
    void readMessages_data()
    {
        // An openResult of -1 means open is never called; otherwise the reader opens with that
        // result, and readResult is what the read then returns. A refused card gets the same
        // generic message as a device error. After a failed open, the message follows the open's
        // code rather than the read's errorNotOpen: no service at open gives the service message.
        QTest::addColumn<int>("openResult");
        QTest::addColumn<int>("readResult");
        QTest::addColumn<QString>("message");
        QTest::newRow("no card") << 0 << CardReader::errorNoCard << "请将会员卡放在读卡器上";
        QTest::newRow("no reader") << 0 << CardReader::errorNoReader << "没有找到读卡器，请检查读卡器的连接和读写卡器设置";
        QTest::newRow("no service") << 0 << CardReader::errorNoService << "读卡服务（pcscd）没有运行，请启动读卡服务";
        QTest::newRow("device") << 0 << CardReader::errorDevice << "读卡器初始化失败！";
        QTest::newRow("not a member card") << 0 << CardReader::errorCardRefused << "读卡器初始化失败！";
        QTest::newRow("never opened") << -1 << CardReader::errorNotOpen << "读卡器初始化失败！";
        QTest::newRow("open found no service") << CardReader::errorNoService << CardReader::errorNotOpen
                                               << "读卡服务（pcscd）没有运行，请启动读卡服务";
        QTest::newRow("open failed otherwise") << CardReader::errorDevice << CardReader::errorNotOpen << "读卡器初始化失败！";
    }
    void readMessages()
    {
        QFETCH(int, openResult);
        QFETCH(int, readResult);
        QFETCH(QString, message);
        ResultReader reader;
        if (openResult >= 0) {
            reader.result = openResult;
            QCOMPARE(reader.open(1), openResult);
        }
        // The result is changed after open, so the read fails with its own code whatever the open
        // returned.
        reader.result = readResult;
        testdb::StrictPrompts prompts;
        CardWindow w;
        QVERIFY(!readCardInto(&reader, w.field, &w));
        QCOMPARE(prompts.texts(), QStringList{message});
        // Every read failure is shown as an error box, whatever message it carries.
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
    }

    // The "读卡" button: the number lands in the card field and the window's Enter runs, the
    // same way for the simulated reader and any other device behind the interface.
    void readButtonFillsTheCardField()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("card.txt");
        SimulatedCardReader simulated(path);
        FloodingReader other;
        // The trailing zero ends the number at "B-2", even though FloodingReader fills the rest of
        // the 250-byte buffer with 'x'.
        other.content = QByteArray("B-2\0", 4);
        testdb::StrictPrompts prompts;
        CardWindow w;
        w.show();
        w.field->setText("typed");

        // Not opened: the error, the field unchanged, no lookup.
        QVERIFY(!readCardInto(&simulated, w.field, &w));
        QCOMPARE(prompts.texts(), QStringList({"读卡器初始化失败！"}));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Error);
        QCOMPARE(w.field->text(), QStringLiteral("typed"));
        QVERIFY(w.lookups.isEmpty());

        // Opened but no card in it.
        prompts.clear();
        // The reader is open, but card.txt has not been written yet, and that reads as no card.
        QCOMPARE(simulated.open(1), 0);
        QVERIFY(!readCardInto(&simulated, w.field, &w));
        QCOMPARE(prompts.texts(), QStringList({"请将会员卡放在读卡器上"}));
        // A null reader is refused without reaching any device.
        QVERIFY(!readCardInto(nullptr, w.field, &w));

        prompts.clear();
        // The line break ends the number, so the field gets the number alone and one lookup runs
        // with it.
        writeFile(path, gbk("会员-0001\n"));
        QVERIFY(readCardInto(&simulated, w.field, &w));
        QCOMPARE(w.field->text(), QStringLiteral("会员-0001"));
        QCOMPARE(w.lookups, QStringList({"会员-0001"}));
        // The second device's number is appended to lookups, and neither successful read shows a
        // box.
        QVERIFY(readCardInto(&other, w.field, &w));
        QCOMPARE(w.lookups, QStringList({"会员-0001", "B-2"}));
        QCOMPARE(prompts.count(), 0);
    }

    void writeButton()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("card.txt");
        SimulatedCardReader reader(path);
        testdb::StrictPrompts prompts;

        // A number made only of spaces counts as empty and is warned about before the reader's
        // state matters, since this reader is not open yet.
        QVERIFY(!writeCardFrom(&reader, "  ", nullptr));
        QCOMPARE(prompts.texts(), QStringList({"请先输入会员卡号，在写卡！"}));
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Warning);

        prompts.clear();
        // A reader that was never opened gives an error box, and no card file is created.
        QVERIFY(!writeCardFrom(&reader, "A0001", nullptr)); // not opened
        QCOMPARE(prompts.texts(), QStringList({"初始化失败！请重新写入！"}));
        QCOMPARE(prompts.asked().last().kind, ui::PromptKind::Error);
        QVERIFY(!QFile::exists(path));

        prompts.clear();
        QCOMPARE(reader.open(1), 0);
        // Once open, the number is written as its bytes and a success box is shown.
        QVERIFY(writeCardFrom(&reader, "A0001", nullptr));
        QCOMPARE(prompts.texts(), QStringList({"写卡成功！请继续输入其它信息！"}));
        QCOMPARE(fileBytes(path), QByteArray("A0001"));
    }

    // On an empty init file the window shows defaults: unchecked, port COM1, baud 2400. Each
    // captioned field is found through its label's buddy.
    void settingsWindow()
    {
        QTemporaryDir dir;
        InitSettings init(dir.filePath("setini/init_ini.ini"));
        testdb::StrictPrompts prompts;
        TfrmSetDkq w(init);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("读写卡器/顾客显示屏"));
        auto *open = w.findChild<QCheckBox *>("CheckBox1");
        auto *port = w.findChild<QComboBox *>("ComboBox1");
        auto *baud = w.findChild<QComboBox *>("ComboBox2");
        auto *save = w.findChild<QPushButton *>("BitBtn1");
        QVERIFY(open && port && baud && save && w.findChild<QPushButton *>("BitBtn2"));
        QCOMPARE(open->text(), QStringLiteral("启动软件时打开读写卡器"));
        QCOMPARE(save->text(), QStringLiteral("保存(&S)"));
        QVERIFY(!open->isChecked());
        QCOMPARE(port->currentText(), QStringLiteral("COM1"));
        QCOMPARE(baud->currentText(), QStringLiteral("2400"));
        // Gathering labels by buddy checks each caption together with the field it belongs to;
        // sorting makes the result independent of the widget tree's order.
        QStringList captions;
        for (QLabel *l : w.findChildren<QLabel *>())
            if (l->buddy())
                captions << l->buddy()->objectName() + "=" + l->text();
        captions.sort();
        QCOMPARE(captions, QStringList({"ComboBox1=端口号：", "ComboBox2=波特率：", "ComboBox3=读写卡器：",
                                        "ComboBox4=读卡器名称：", "ComboBox5=显示屏类型：", "Edit1=卡文件："}));

        // Port and baud are each blanked in turn with a single space, so blank means empty after
        // trimming. The save is refused with a warning, the window stays open and the dk key is
        // never written. The old value is put back before the next field, so only one field is
        // blank at a time.
        for (QComboBox *emptied : {port, baud}) {
            prompts.clear();
            const QString before = emptied->currentText();
            emptied->setCurrentText(" ");
            QTest::mouseClick(save, Qt::LeftButton);
            QCOMPARE(prompts.texts(), QStringList({"端口号和波特率不能为空！"}));
            QCOMPARE(prompts.asked().first().caption, QStringLiteral("提示"));
            QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Warning);
            QVERIFY(w.isVisible());
            QVERIFY(!init.profile().hasKey("OpenCard", "dk"));
            emptied->setCurrentText(before);
        }

        // A valid save shows an information box, hides the window and writes IsOpenCard, port and
        // baud; a second window built on the same settings shows them again.
        prompts.clear();
        open->setChecked(true);
        port->setCurrentText("COM3");
        baud->setCurrentText("9600");
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"设置成功！"}));
        QCOMPARE(prompts.asked().first().caption, QStringLiteral("提示"));
        QCOMPARE(prompts.asked().first().kind, ui::PromptKind::Information);
        QVERIFY(!w.isVisible());
        QVERIFY(init.isOpenCard());
        QCOMPARE(init.dk(), QStringLiteral("COM3"));
        QCOMPARE(init.btl(), QStringLiteral("9600"));

        TfrmSetDkq again(init);
        again.show();
        QVERIFY(again.findChild<QCheckBox *>("CheckBox1")->isChecked());
        QCOMPARE(again.findChild<QComboBox *>("ComboBox1")->currentText(), QStringLiteral("COM3"));
    }

    // The reader is chosen beside the simulation: only the chosen reader's own field is
    // enabled, the PC/SC readers are listed (here: none, and why), and the choice is saved
    // for the factory.
    void settingsWindowReaderChoice()
    {
        QTemporaryDir dir;
        const ShopFolder folder(dir.path());
        folder.ensure();
        InitSettings init(folder.initIni());
        testdb::StrictPrompts prompts;
        auto w = std::make_unique<TfrmSetDkq>(init);
        w->show();
        // A fresh shop folder defaults to the simulated backend with card.txt, so only the card
        // file field is enabled and the status label is empty.
        QCOMPARE(w->ComboBox3->currentData().toString(), QStringLiteral("simulated"));
        QCOMPARE(w->Edit1->text(), QStringLiteral("card.txt"));
        QVERIFY(w->Edit1->isEnabled() && !w->ComboBox4->isEnabled() && !w->BitBtn3->isEnabled());
        QVERIFY(w->Label1->text().isEmpty());

        // Switching to PC/SC swaps which fields are enabled and lists the readers at once; with no
        // service the list is empty and the label shows the not-found text.
        w->ComboBox3->setCurrentIndex(w->ComboBox3->findData("pcsc"));
        QVERIFY(!w->Edit1->isEnabled() && w->ComboBox4->isEnabled() && w->BitBtn3->isEnabled());
        QVERIFY2(w->Label1->text().startsWith("未找到读卡器："), qPrintable(w->Label1->text()));
        QCOMPARE(w->ComboBox4->count(), 0);
        // The typed name has spaces on both sides. Listing again keeps it, saving stores it
        // trimmed, and the factory's reader carries the trimmed name.
        w->ComboBox4->setCurrentText(" ACS ACR39U 00 00 ");
        QTest::mouseClick(w->BitBtn3, Qt::LeftButton); // listing again keeps the typed name
        QCOMPARE(w->ComboBox4->currentText(), QStringLiteral(" ACS ACR39U 00 00 "));
        QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList({"设置成功！"}));
        QCOMPARE(CardReaderSettings::backend(init.profile()), QStringLiteral("pcsc"));
        QCOMPARE(CardReaderSettings::pcscReader(init.profile()), QStringLiteral("ACS ACR39U 00 00"));
        auto reader = createCardReader(init, folder);
        QCOMPARE(dynamic_cast<PcscCardReader &>(*reader).readerName(), QStringLiteral("ACS ACR39U 00 00"));

        // A window built after the save reads back the PC/SC choice and the trimmed name, and
        // leaves the name field enabled.
        w = std::make_unique<TfrmSetDkq>(init);
        w->show();
        QCOMPARE(w->ComboBox3->currentData().toString(), QStringLiteral("pcsc"));
        QCOMPARE(w->ComboBox4->currentText(), QStringLiteral("ACS ACR39U 00 00"));
        QVERIFY(w->ComboBox4->isEnabled());

        // Back to the simulation with a card file of its own; an unknown reader value shows as
        // no reader.
        w->ComboBox3->setCurrentIndex(w->ComboBox3->findData("simulated"));
        // Going back to the simulation clears the not-found text.
        QVERIFY(w->Label1->text().isEmpty());
        // A relative card file is saved as typed, and the factory resolves it against the shop
        // folder.
        w->Edit1->setText("cards/counter1.txt");
        QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
        reader = createCardReader(init, folder);
        QCOMPARE(dynamic_cast<SimulatedCardReader &>(*reader).cardFile(), folder.path("cards/counter1.txt"));

        // A backend value the window does not know is shown as the no-reader choice, with both
        // fields disabled.
        QVERIFY(CardReaderSettings::setBackend(init.profile(), "serial"));
        w = std::make_unique<TfrmSetDkq>(init);
        w->show();
        QCOMPARE(w->ComboBox3->currentText(), QStringLiteral("不使用读写卡器"));
        QVERIFY(!w->Edit1->isEnabled() && !w->ComboBox4->isEnabled());
    }

    // The login opens the reader from the factory when IsOpenCard is set; a reader that
    // cannot be opened shows no box (the main window gives the notice) and the login goes on.
    void openedAtLogin_data()
    {
        // opened is expected only when the login is asked to open and the backend is the
        // simulation; "none" and PC/SC without a service both fail to open.
        QTest::addColumn<bool>("isOpenCard");
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("opened");
        QTest::newRow("simulated") << true << "simulated" << true;
        QTest::newRow("switched off") << false << "simulated" << false;
        QTest::newRow("no reader") << true << "none" << false;
        QTest::newRow("pcsc without service") << true << "pcsc" << false;
    }
    void openedAtLogin()
    {
        QFETCH(bool, isOpenCard);
        QFETCH(QString, backend);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        const ShopFolder folder(dir.path());
        folder.ensure();
        TDataModule1 dm(folder);
        dm.initIni().setIsOpenCard(isOpenCard);
        CardReaderSettings::setBackend(dm.initIni().profile(), backend);
        std::unique_ptr<CardReader> reader = createCardReader(dm.initIni(), folder);

        testdb::StrictPrompts scripted;
        OperatorSession session;
        TfrmLogin login(dm, session);
        int result = -1;
        // The opener hands the login's port to the factory's reader and keeps the result, so
        // result stays -1 when the login never calls it.
        login.setCardReaderOpener([&](int port) { return result = reader->open(port); });
        login.show();
        QCOMPARE(scripted.count(), 0);
        // A failed open is checked against the code the reader itself kept, so the test does not
        // fix which code each backend gives.
        QCOMPARE(result, isOpenCard ? (opened ? 0 : reader->lastOpenResult()) : -1);
        QVERIFY(isOpenCard == (result != -1));
        auto *simulated = dynamic_cast<SimulatedCardReader *>(reader.get());
        // Only the simulated reader can end up open here; for the other backends the cast is null
        // and the check expects not open.
        QCOMPARE(simulated && simulated->isOpen(), opened);
        if (opened) {
            // Reading the card after login shows that the login opened the very reader object the
            // test holds.
            writeFile(folder.path("card.txt"), "A0009");
            QString number;
            QCOMPARE(reader->read(2, &number), 0);
            QCOMPARE(number, QStringLiteral("A0009"));
        }
        reader->close(); // the main window closes it at the end, opened or not
    }
};

QTEST_MAIN(TestCardReader)
#include "tst_cardreader.moc"
