// The PC/SC reader against a virtual reader: pcscd with the vpcd driver, and a card played by
// this test on vpcd's socket. Skipped when pcscd or vpcd is not installed, a PC/SC service
// already runs, or the service's folder cannot be written.

#include "StrictPrompts.h"
#include "core/InitSettings.h"
#include "core/ShopFolder.h"
#include "devices/CardField.h"
#include "devices/PcscCardReader.h"
#include "ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include "Namespaces.h"

using namespace devices;

namespace {

const QString vpcdDriver = QStringLiteral("/usr/lib/pcsc/drivers/serial/libifdvpcd.so");

QByteArray gbk(const QString &text)
{
    return QStringEncoder("GBK").encode(text);
}

// A port nobody listens on now, for vpcd to take.
quint16 freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// A card on vpcd's socket: a processor card with transparent files, or a memory card with a
// PIN guarding writes. Messages both ways are a two-byte length and the bytes; one byte from
// vpcd is power off (0), on (1), reset (2) or a request for the ATR (4).
class VirtualCard {
public:
    std::map<quint16, QByteArray> files;
    QByteArray memory = QByteArray(256, '\xFF');
    QByteArray pin;            // memory card: VERIFY before UPDATE when set
    bool answerExactLength = false; // a short file answers 6Cxx instead of 6282
    QList<QByteArray> commands;

    ~VirtualCard() { remove(); }

    void insert(quint16 port)
    {
        m_stop = false;
        m_thread = std::thread([this, port] { run(port); });
    }

    void remove()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    template<typename F>
    auto locked(F f)
    {
        std::lock_guard lock(m_mutex);
        return f();
    }

private:
    void run(quint16 port)
    {
        while (!m_stop) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
                ::close(fd);
                QThread::msleep(50);
                continue;
            }
            timeval wait{0, 100 * 1000};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
            serve(fd);
            ::close(fd);
        }
    }

    bool receive(int fd, char *data, int size)
    {
        int got = 0;
        while (got < size) {
            const ssize_t n = ::recv(fd, data + got, std::size_t(size - got), 0);
            if (n > 0)
                got += int(n);
            else if (n == 0 || m_stop || (errno != EAGAIN && errno != EWOULDBLOCK))
                return false;
        }
        return true;
    }

    void serve(int fd)
    {
        while (!m_stop) {
            unsigned char head[2];
            if (!receive(fd, reinterpret_cast<char *>(head), 2))
                return;
            QByteArray message(head[0] << 8 | head[1], '\0');
            if (!receive(fd, message.data(), int(message.size())))
                return;
            QByteArray answer;
            if (message.size() == 1) {
                if (message.at(0) != 4)
                    continue;
                answer = QByteArray::fromHex("3B80800101"); // T=1
            } else {
                answer = locked([&] { return respond(message); });
            }
            const char size[2] = {char(answer.size() >> 8), char(answer.size() & 0xFF)};
            ::send(fd, size, 2, MSG_NOSIGNAL);
            ::send(fd, answer.constData(), std::size_t(answer.size()), MSG_NOSIGNAL);
        }
    }

    static QByteArray sw(quint16 word) { return QByteArray().append(char(word >> 8)).append(char(word & 0xFF)); }

    QByteArray respond(const QByteArray &c)
    {
        commands << c;
        if (c.size() < 4)
            return sw(0x6700);
        const quint8 cla = quint8(c.at(0)), ins = quint8(c.at(1));
        const int offset = quint8(c.at(2)) << 8 | quint8(c.at(3));
        const QByteArray body = c.size() > 5 ? c.mid(5, quint8(c.at(4))) : QByteArray();
        if (cla == 0x00 && ins == 0xA4) {
            if (body.size() != 2)
                return sw(0x6700);
            const quint16 id = quint16(quint8(body.at(0)) << 8 | quint8(body.at(1)));
            if (!files.count(id))
                return sw(0x6A82);
            m_selected = id;
            return sw(0x9000);
        }
        if (cla == 0xFF && ins == 0x20) {
            m_verified = body == pin;
            return sw(m_verified ? 0x9000 : 0x63C2);
        }
        QByteArray *data = cla == 0xFF ? &memory : (m_selected ? &files[*m_selected] : nullptr);
        if (!data || (cla != 0x00 && cla != 0xFF))
            return sw(0x6986);
        if (offset > data->size())
            return sw(0x6B00);
        if (ins == 0xB0) {
            const int le = c.size() == 5 ? (quint8(c.at(4)) ? quint8(c.at(4)) : 256) : 256;
            const QByteArray part = data->mid(offset, le);
            if (part.size() < le && answerExactLength)
                return sw(quint16(0x6C00 | part.size()));
            return part + sw(part.size() < le ? 0x6282 : 0x9000);
        }
        if (ins == 0xD6) {
            if (cla == 0xFF && !pin.isEmpty() && !m_verified)
                return sw(0x6982);
            if (offset + body.size() > data->size())
                return sw(0x6700);
            data->replace(offset, body.size(), body);
            return sw(0x9000);
        }
        return sw(0x6D00);
    }

    std::thread m_thread;
    std::atomic_bool m_stop = false;
    std::mutex m_mutex;
    std::optional<quint16> m_selected;
    bool m_verified = false;
};

} // namespace

class TestPcscCard : public QObject {
    Q_OBJECT

    QProcess m_daemon;
    QTemporaryDir m_config;
    quint16 m_port = 0;
    QString m_reader; // the first slot's name
    std::unique_ptr<VirtualCard> m_card;

    // A card in the first slot; the reader sees it after its next poll.
    VirtualCard &insertCard()
    {
        m_card = std::make_unique<VirtualCard>();
        return *m_card;
    }

    // Reads until the service has noticed the card (or 10 s passed).
    static int readWhenPresent(PcscCardReader &reader, QString *number)
    {
        int result = reader.read(2, number);
        for (int i = 0; i < 100 && result == CardReader::errorNoCard; ++i) {
            QTest::qWait(100);
            result = reader.read(2, number);
        }
        return result;
    }

private slots:
    void initTestCase()
    {
        const QString pcscd = QStandardPaths::findExecutable("pcscd", {"/usr/sbin", "/sbin", "/usr/local/sbin"});
        if (pcscd.isEmpty() || !QFile::exists(vpcdDriver))
            QSKIP("pcscd or the vpcd driver (vsmartcard-vpcd) is not installed");
        if (QFile::exists("/run/pcscd/pcscd.comm"))
            QSKIP("a PC/SC service is already running");
        if (!QFileInfo(QDir("/run").exists("pcscd") ? "/run/pcscd" : "/run").isWritable())
            QSKIP("the PC/SC service's folder /run/pcscd cannot be written");
        qunsetenv("PCSCLITE_CSOCK_NAME");

        m_port = freePort();
        QVERIFY(m_port != 0);
        QFile conf(m_config.filePath("vpcd"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("FRIENDLYNAME \"Virtual PCD\"\nDEVICENAME /dev/null:%1\nLIBPATH %2\nCHANNELID %1\n")
                       .arg(m_port).arg(vpcdDriver).toUtf8());
        conf.close();
        // PCSCD_ARGS="-d -a" shows the service's log with every command.
        const QStringList debug = QString::fromLocal8Bit(qgetenv("PCSCD_ARGS")).split(' ', Qt::SkipEmptyParts);
        if (debug.isEmpty()) {
            m_daemon.setStandardOutputFile(QProcess::nullDevice());
            m_daemon.setStandardErrorFile(QProcess::nullDevice());
            QLoggingCategory::setFilterRules(QStringLiteral("lanxi.devices.pcsc.warning=false"));
        } else {
            m_daemon.setProcessChannelMode(QProcess::ForwardedChannels);
        }
        m_daemon.start(pcscd, QStringList{"--foreground", "--auto-exit", "--config", m_config.path()} + debug);
        QVERIFY(m_daemon.waitForStarted());
        QStringList names;
        for (int i = 0; i < 100 && names.isEmpty(); ++i) {
            QTest::qWait(100);
            names = PcscCardReader::readerNames();
        }
        if (names.isEmpty())
            QSKIP("pcscd started but shows no virtual reader");
        QVERIFY(names.first().startsWith("Virtual PCD"));
        m_reader = names.first();
    }

    void cleanupTestCase()
    {
        m_card.reset();
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000))
                m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }

    // Takes the card out and waits until the service has noticed, so the next card is new.
    void cleanup()
    {
        if (!m_card)
            return;
        m_card.reset();
        PcscCardReader reader;
        QCOMPARE(reader.open(1), 0);
        QString number;
        for (int i = 0; i < 100 && reader.read(2, &number) != CardReader::errorNoCard; ++i)
            QTest::qWait(100);
    }

    // The number in a file or a memory card, read and written back; the answers a card gives
    // for a read past the end of its data (6282 with fewer bytes, or 6Cxx) both end the text.
    void readAndWrite_data()
    {
        QTest::addColumn<bool>("memory");
        QTest::addColumn<bool>("exactLength");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file") << false << false << QByteArray("A0001\0junk", 10) << "A0001";
        QTest::newRow("file, 6Cxx") << false << true << QByteArray("A0002") << "A0002";
        QTest::newRow("file, chinese") << false << false << gbk("会员0003") + '\0' << "会员0003";
        QTest::newRow("file, 250 bytes without zero") << false << false << QByteArray(300, '9') << QString(250, '9');
        QTest::newRow("memory") << true << false << QByteArray("M-77\0", 5) << "M-77";
    }
    void readAndWrite()
    {
        QFETCH(bool, memory);
        QFETCH(bool, exactLength);
        QFETCH(QByteArray, stored);
        QFETCH(QString, expected);
        VirtualCard &card = insertCard();
        card.answerExactLength = exactLength;
        PcscCardLayout layout;
        if (memory) {
            layout.kind = PcscCardLayout::Kind::Memory;
            layout.offset = 32;
            card.memory.replace(32, stored.size(), stored);
        } else {
            // Shorter than one read: the card says so by 6282 or 6Cxx.
            card.files[0x0015] = stored.leftJustified(qMax(stored.size(), qsizetype(16)), '\0');
        }
        card.insert(m_port);

        PcscCardReader reader({}, layout);
        QString number;
        QCOMPARE(reader.read(2, &number), int(CardReader::errorNotOpen));
        QCOMPARE(reader.open(1), 0);
        QCOMPARE(reader.connectedReader(), m_reader);
        QCOMPARE(readWhenPresent(reader, &number), 0);
        QCOMPARE(number, expected);

        QCOMPARE(reader.write(2, QStringLiteral("新卡-1")), 0);
        const QByteArray written = gbk("新卡-1") + '\0';
        card.locked([&] {
            const QByteArray &data = memory ? card.memory : card.files[0x0015];
            QCOMPARE(data.mid(layout.offset, written.size()), written);
            if (memory)
                QCOMPARE(card.memory.left(32), QByteArray(32, '\xFF')); // the protected area is left alone
        });
        QCOMPARE(reader.read(2, &number), 0);
        QCOMPARE(number, QStringLiteral("新卡-1"));
        QCOMPARE(reader.close(), 0);
        QCOMPARE(reader.read(2, &number), int(CardReader::errorNotOpen));
    }

    // A card that is not a member card, a memory card refusing an unverified write, an empty
    // reader, and a named reader that is not there: each a failure the windows report.
    void failures()
    {
        QString number = "untouched";
        VirtualCard &card = insertCard();
        card.files[0x2F00] = "other";
        card.pin = QByteArray::fromHex("FFFFFF");
        card.insert(m_port);

        PcscCardReader fileReader;
        QCOMPARE(fileReader.open(1), 0);
        QCOMPARE(readWhenPresent(fileReader, &number), int(CardReader::errorCardRefused));
        QVERIFY2(fileReader.lastError().contains("SELECT 0015"), qPrintable(fileReader.lastError()));
        QCOMPARE(number, QStringLiteral("untouched"));

        PcscCardLayout layout;
        layout.kind = PcscCardLayout::Kind::Memory;
        layout.offset = 32;
        PcscCardReader unverified({}, layout);
        QCOMPARE(unverified.open(1), 0);
        QCOMPARE(unverified.write(2, "A1"), int(CardReader::errorCardRefused));
        layout.pin = QByteArray::fromHex("FFFFFF");
        PcscCardReader verified({}, layout);
        QCOMPARE(verified.open(1), 0);
        QCOMPARE(verified.write(2, "A1"), 0);
        card.locked([&] { QCOMPARE(card.memory.mid(32, 3), QByteArray("A1\0", 3)); });

        // The second slot has no card; a name that matches no reader does not open.
        PcscCardReader second(QStringLiteral("pcd 00 01"));
        QCOMPARE(second.open(1), 0);
        QVERIFY(second.connectedReader().endsWith("01"));
        QCOMPARE(second.read(2, &number), int(CardReader::errorNoCard));
        PcscCardReader missing(QStringLiteral("ACS ACR39U"));
        QCOMPARE(missing.open(1), int(CardReader::errorNoReader));
        QVERIFY(!missing.isOpen());
    }

    // The shop's settings pick the reader, and "读卡" fills a card field from it.
    void readButtonThroughSettings()
    {
        QTemporaryDir dir;
        const ShopFolder folder(dir.path());
        folder.ensure();
        InitSettings init(folder.initIni());
        QVERIFY(CardReaderSettings::setBackend(init.profile(), "pcsc"));
        QVERIFY(CardReaderSettings::setPcscReader(init.profile(), m_reader));
        QVERIFY(init.profile().writeString("OpenCard", "PcscFile", "A001"));
        VirtualCard &card = insertCard();
        card.files[0xA001] = QByteArray("C-0042\0", 7);
        card.insert(m_port);

        std::unique_ptr<CardReader> reader = createCardReader(init, folder);
        auto *pcsc = dynamic_cast<PcscCardReader *>(reader.get());
        QVERIFY(pcsc);
        QCOMPARE(reader->open(1), 0);
        QString number;
        QCOMPARE(readWhenPresent(*pcsc, &number), 0);

        testdb::StrictPrompts prompts;
        QLineEdit field;
        QStringList lookups;
        QObject::connect(&field, &QLineEdit::returnPressed, [&] { lookups << field.text(); });
        QVERIFY(readCardInto(reader.get(), &field, nullptr));
        QCOMPARE(lookups, QStringList({"C-0042"}));
        QCOMPARE(prompts.count(), 0);

        m_card.reset(); // the card is taken out
        bool failed = false;
        for (int i = 0; i < 100 && !failed; ++i) {
            QTest::qWait(100);
            failed = !readCardInto(reader.get(), &field, nullptr);
        }
        QVERIFY(failed);
        QCOMPARE(prompts.texts().last(), QStringLiteral("读卡器初始化失败！"));
        reader->close();
    }
};

QTEST_MAIN(TestPcscCard)
#include "tst_pcsccard.moc"
