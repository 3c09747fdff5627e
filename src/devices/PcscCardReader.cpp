/*
 * Implements the card reader over a PC/SC library loaded at run time. Pcsc holds the resolved
 * functions and one context, Card holds one connection inside a transaction, and PcscCardReader
 * ties them to the CardReader device calls. deviceOpen loads the library, makes a context and
 * picks a reader. Each read or write then builds a fresh Card and connects, making a new context
 * once if the service was lost. It SELECTs the file for a processor card and moves the number in
 * chunks. Every failure goes through fail(), which records the message for lastError() and returns
 * a CardReader error code.
 */
#include "devices/PcscCardReader.h"
#include "core/Profile.h"
#include "core/SettingKeys.h"

#include <QLibrary>
#include <QLoggingCategory>

#include <winscard.h>

#include <cstring>

namespace lanxi::devices {

Q_LOGGING_CATEGORY(lcPcsc, "lanxi.devices.pcsc")

} // namespace lanxi::devices
namespace lanxi::devices {

namespace {

// Bytes per READ BINARY / UPDATE BINARY: what every storage-card reader and short APDU take.
constexpr int chunkBytes = 64;

// Status words are packed with SW1 in the high byte and SW2 in the low byte, as transmit() builds
// them.
constexpr quint16 swOk = 0x9000;
constexpr quint16 swEndReached = 0x6282;   // fewer bytes than asked: the file ends
constexpr quint16 swWrongOffset = 0x6B00;  // offset beyond the file
constexpr quint16 swFileNotFound = 0x6A82;

// Groups PC/SC return codes into CardReader codes: no service, no reader, or no usable card (a
// timeout counts as no card); any code not listed is a device error.
int resultFor(LONG rc)
{
    switch (rc) {
    case SCARD_E_NO_SERVICE:
    case SCARD_E_SERVICE_STOPPED:
        return CardReader::errorNoService;
    case SCARD_E_NO_READERS_AVAILABLE:
    case SCARD_E_UNKNOWN_READER:
    case SCARD_E_READER_UNAVAILABLE:
        return CardReader::errorNoReader;
    case SCARD_E_NO_SMARTCARD:
    case SCARD_W_REMOVED_CARD:
    case SCARD_W_UNPOWERED_CARD:
    case SCARD_W_UNRESPONSIVE_CARD:
    case SCARD_W_UNSUPPORTED_CARD:
    case SCARD_E_TIMEOUT:
        return CardReader::errorNoCard;
    default:
        return CardReader::errorDevice;
    }
}

// The service went away or was restarted: a new context may work.
bool contextLost(LONG rc)
{
    // connect() uses this to build a new context and choose the reader again, once; any other code
    // fails at once.
    return rc == SCARD_E_NO_SERVICE || rc == SCARD_E_SERVICE_STOPPED || rc == SCARD_E_INVALID_HANDLE
        || rc == SCARD_E_UNKNOWN_READER || rc == SCARD_E_READER_UNAVAILABLE;
}

// Builds a short APDU: CLA, INS, P1 and P2 from p1p2, then Lc and the data when there is data,
// then Le when le is not negative. For READ BINARY at offset 300 (0x012C), P1 is 0x01 and P2 is
// 0x2C. The 0x7F mask clears P1's top bit, and fromSettings keeps offsets within that 15-bit
// range.
QByteArray apdu(quint8 cla, quint8 ins, int p1p2, const QByteArray &data, int le = -1)
{
    QByteArray a;
    a.append(char(cla)).append(char(ins)).append(char((p1p2 >> 8) & 0x7F)).append(char(p1p2 & 0xFF));
    if (!data.isEmpty())
        a.append(char(data.size())).append(data);
    if (le >= 0)
        a.append(char(le & 0xFF));
    return a;
}

QString hex(quint16 sw)
{
    // Four upper-case hex digits: 0x6A82 gives "6A82" and 0x9000 gives "9000".
    return QString::number(sw, 16).rightJustified(4, QLatin1Char('0')).toUpper();
}

} // namespace

// Each bad setting overwrites invalid, so it names the last bad one found; deviceOpen then refuses
// to open. Every other field keeps its default or the value read.
PcscCardLayout PcscCardLayout::fromSettings(const Profile &initIni)
{
    PcscCardLayout layout;
    const QString kind = SettingKeys::pcscCard.read(initIni).toString().trimmed();
    if (kind.compare(QStringLiteral("memory"), Qt::CaseInsensitive) == 0) {
        layout.kind = Kind::Memory;
        // Memory cards start at offset 32 unless PcscOffset below sets one.
        layout.offset = 32;
    } else if (kind.compare(QStringLiteral("file"), Qt::CaseInsensitive) != 0) {
        layout.invalid = QStringLiteral("PcscCard=") + kind;
    }
    const QString file = SettingKeys::pcscFile.read(initIni).toString().trimmed();
    if (!file.isEmpty()) {
        bool ok = false;
        const uint id = file.toUInt(&ok, 16);
        // Exactly four hex digits are required, such as "0015"; "15" parses but is rejected.
        if (ok && file.size() == 4)
            layout.fileId = quint16(id);
        else
            layout.invalid = QStringLiteral("PcscFile=") + file;
    }
    const QString offset = SettingKeys::pcscOffset.read(initIni).toString().trimmed();
    if (!offset.isEmpty()) {
        bool ok = false;
        const int value = offset.toInt(&ok);
        // The bound leaves room for maxCardBytes after the offset within the 0x7FFF that apdu()
        // can carry in P1 and P2.
        if (ok && value >= 0 && value <= 0x7FFF - CardReader::maxCardBytes)
            layout.offset = value;
        else
            layout.invalid = QStringLiteral("PcscOffset=") + offset;
    }
    const QString pin = SettingKeys::pcscPin.read(initIni).toString().trimmed();
    if (!pin.isEmpty()) {
        layout.pin = QByteArray::fromHex(pin.toLatin1());
        // fromHex skips characters that are not hex digits, so the result is encoded back and
        // compared: "A1B2" passes, while "A1G2" or an odd-length "A1B" is invalid.
        if (pin.size() % 2 != 0 || layout.pin.toHex().compare(pin.toLatin1(), Qt::CaseInsensitive) != 0)
            layout.invalid = QStringLiteral("PcscPin=") + pin;
    }
    return layout;
}

// The library's functions and one context.
struct PcscCardReader::Pcsc {
    QLibrary library;
    decltype(&::SCardEstablishContext) establishContext = nullptr;
    decltype(&::SCardReleaseContext) releaseContext = nullptr;
    decltype(&::SCardListReaders) listReaders = nullptr;
    decltype(&::SCardConnect) connect = nullptr;
    decltype(&::SCardDisconnect) disconnect = nullptr;
    decltype(&::SCardBeginTransaction) beginTransaction = nullptr;
    decltype(&::SCardEndTransaction) endTransaction = nullptr;
    decltype(&::SCardTransmit) transmit = nullptr;
    decltype(&::pcsc_stringify_error) stringify = nullptr;
    SCARDCONTEXT context = 0;
    // Tells whether context holds a live handle, so release() frees a context only once.
    bool hasContext = false;

    ~Pcsc() { release(); }

    // Loads the library; false with *error set when it or one of its functions is missing.
    bool load(const QString &name, QString *error)
    {
        // Tries the name with major version 1 first, then the plain name.
        library.setFileNameAndVersion(name, 1);
        if (!library.load()) {
            library.setFileName(name);
            if (!library.load()) {
                *error = library.errorString();
                return false;
            }
        }
        bool ok = true;
        // Every symbol is tried even after one is missing, so *error names the last one that could
        // not be resolved.
        auto resolve = [&](auto &fn, const char *symbol) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(library.resolve(symbol));
            if (!fn) {
                *error = QStringLiteral("%1: %2").arg(QString::fromLatin1(symbol), library.errorString());
                ok = false;
            }
        };
        resolve(establishContext, "SCardEstablishContext");
        resolve(releaseContext, "SCardReleaseContext");
        resolve(listReaders, "SCardListReaders");
        resolve(connect, "SCardConnect");
        resolve(disconnect, "SCardDisconnect");
        resolve(beginTransaction, "SCardBeginTransaction");
        resolve(endTransaction, "SCardEndTransaction");
        resolve(transmit, "SCardTransmit");
        // pcsc_stringify_error is optional; without it, message() shows the code in hex.
        stringify = reinterpret_cast<decltype(stringify)>(library.resolve("pcsc_stringify_error"));
        return ok;
    }

    LONG establish()
    {
        // Any earlier context is released first, so establish() can be called again to recover
        // after the service restarts.
        release();
        const LONG rc = establishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context);
        hasContext = rc == SCARD_S_SUCCESS;
        return rc;
    }

    void release()
    {
        if (hasContext)
            releaseContext(context);
        hasContext = false;
    }

    LONG readers(QStringList *names)
    {
        DWORD size = 0;
        // The first call only asks for the size of the name list; the second fills a buffer of
        // that size.
        LONG rc = listReaders(context, nullptr, nullptr, &size);
        if (rc != SCARD_S_SUCCESS)
            return rc;
        QByteArray multi(qsizetype(size), '\0');
        rc = listReaders(context, nullptr, multi.data(), &size);
        if (rc != SCARD_S_SUCCESS)
            return rc;
        // Names follow each other, each ended by a zero; an empty name ends the list.
        for (const QByteArray &name : multi.left(qsizetype(size)).split('\0'))
            if (!name.isEmpty())
                *names << QString::fromUtf8(name);
        // An empty list counts as no readers, so a caller that gets success has at least one name.
        return names->isEmpty() ? SCARD_E_NO_READERS_AVAILABLE : SCARD_S_SUCCESS;
    }

    QString message(const char *call, LONG rc) const
    {
        const QString text = stringify ? QString::fromLocal8Bit(stringify(rc))
                                       : QStringLiteral("0x%1").arg(quint32(rc), 8, 16, QLatin1Char('0'));
        return QStringLiteral("%1: %2").arg(QString::fromLatin1(call), text);
    }
};

// One connection to the inserted card, inside a transaction, released when it goes.
class PcscCardReader::Card {
public:
    explicit Card(Pcsc &pcsc) : m_pcsc(pcsc) {}
    // Ends the transaction before disconnecting, leaving the card as it is in both steps.
    ~Card()
    {
        if (m_inTransaction)
            m_pcsc.endTransaction(m_handle, SCARD_LEAVE_CARD);
        if (m_connected)
            m_pcsc.disconnect(m_handle, SCARD_LEAVE_CARD);
    }

    LONG connect(const QString &reader)
    {
        DWORD protocol = 0;
        // Shared mode lets other programs use the reader between calls; the transaction gives this
        // connection sole use until the Card goes.
        LONG rc = m_pcsc.connect(m_pcsc.context, reader.toUtf8().constData(), SCARD_SHARE_SHARED,
                                 SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &m_handle, &protocol);
        if (rc != SCARD_S_SUCCESS)
            return rc;
        m_connected = true;
        // The send header takes whichever of T=0 or T=1 the card chose.
        m_pci.dwProtocol = protocol;
        m_pci.cbPciLength = sizeof(m_pci);
        rc = m_pcsc.beginTransaction(m_handle);
        // If the transaction cannot begin, rc is returned, but the Card stays connected and its
        // destructor still disconnects.
        m_inTransaction = rc == SCARD_S_SUCCESS;
        return rc;
    }

    // Sends one command; *data and *sw take the answer. Follows 61xx (more data: GET
    // RESPONSE) and 6Cxx (wrong length: the same command with the length the card names).
    LONG transmit(QByteArray command, QByteArray *data, quint16 *sw)
    {
        data->clear();
        // At most eight rounds, so a card that keeps asking for more cannot loop forever; running
        // out is a communication error.
        for (int round = 0; round < 8; ++round) {
            // 258 bytes hold the longest short answer: 256 data bytes plus two status bytes.
            unsigned char answer[258];
            DWORD answerSize = sizeof(answer);
            const LONG rc = m_pcsc.transmit(m_handle, &m_pci, reinterpret_cast<const BYTE *>(command.constData()),
                                            DWORD(command.size()), nullptr, answer, &answerSize);
            if (rc != SCARD_S_SUCCESS)
                return rc;
            if (answerSize < 2)
                return SCARD_F_COMM_ERROR;
            const quint8 sw1 = answer[answerSize - 2];
            const quint8 sw2 = answer[answerSize - 1];
            // Data from each round is appended, so GET RESPONSE parts join the first one; *sw
            // keeps the last status.
            data->append(reinterpret_cast<const char *>(answer), qsizetype(answerSize - 2));
            *sw = quint16(sw1 << 8 | sw2);
            // 61xx fetches the waiting bytes with GET RESPONSE for sw2 bytes. 6Cxx resends only a
            // five-byte command, the only form whose last byte is Le; any other command returns
            // with that status.
            if (sw1 == 0x61)
                command = apdu(0x00, 0xC0, 0, {}, sw2);
            else if (sw1 == 0x6C && command.size() == 5)
                command[4] = char(sw2);
            else
                return SCARD_S_SUCCESS;
        }
        return SCARD_F_COMM_ERROR;
    }

private:
    Pcsc &m_pcsc;
    SCARDHANDLE m_handle = 0;
    SCARD_IO_REQUEST m_pci{};
    bool m_connected = false;
    bool m_inTransaction = false;
};

// The reader name is trimmed once here, and chooseReader compares it as stored.
PcscCardReader::PcscCardReader(QString readerName, PcscCardLayout layout, QString library)
    : m_readerName(std::move(readerName).trimmed()), m_layout(std::move(layout)), m_library(std::move(library))
{
}

PcscCardReader::~PcscCardReader() = default;

QString PcscCardReader::defaultLibrary()
{
    return QStringLiteral("pcsclite");
}

QStringList PcscCardReader::readerNames(QString *error, const QString &library)
{
    // Uses its own Pcsc, loaded and released within the call, so an open reader's context is not
    // touched.
    Pcsc pcsc;
    QString why;
    QStringList names;
    if (pcsc.load(library, &why)) {
        if (const LONG rc = pcsc.establish(); rc != SCARD_S_SUCCESS)
            why = pcsc.message("SCardEstablishContext", rc);
        else if (const LONG listed = pcsc.readers(&names); listed != SCARD_S_SUCCESS)
            why = pcsc.message("SCardListReaders", listed);
    }
    if (error)
        *error = why;
    return names;
}

bool PcscCardReader::isOpen() const
{
    return m_pcsc && m_pcsc->hasContext;
}

int PcscCardReader::fail(int code, const QString &what)
{
    m_lastError = what;
    qCWarning(lcPcsc).noquote() << "card reader:" << what;
    return code;
}

// The port number is not used; the reader is chosen by name.
int PcscCardReader::deviceOpen(int)
{
    // A bad layout setting fails before the library is loaded.
    if (!m_layout.invalid.isEmpty())
        return fail(errorDevice, QStringLiteral("[OpenCard] ") + m_layout.invalid);
    // Opening again while open keeps the current context and chosen reader.
    if (isOpen())
        return 0;
    auto pcsc = std::make_unique<Pcsc>();
    QString why;
    // A missing library or function is reported as no reader.
    if (!pcsc->load(m_library, &why))
        return fail(errorNoReader, why);
    if (const LONG rc = pcsc->establish(); rc != SCARD_S_SUCCESS)
        return fail(resultFor(rc), pcsc->message("SCardEstablishContext", rc));
    // m_pcsc is set before chooseReader, which works through it, and is dropped again when no
    // reader matches; the reader is then either open with a chosen reader or closed.
    m_pcsc = std::move(pcsc);
    const int result = chooseReader();
    if (result != 0)
        m_pcsc.reset();
    return result;
}

// Picks in this order: the first listed reader when no name is set, then an exact match, then the
// first name containing the setting, ignoring letter case. The setting "usb" with readers "Desk 00
// 00" and "USB Reader 01 00" picks the second.
int PcscCardReader::chooseReader()
{
    QStringList names;
    if (const LONG rc = m_pcsc->readers(&names); rc != SCARD_S_SUCCESS)
        return fail(resultFor(rc), m_pcsc->message("SCardListReaders", rc));
    // Cleared before matching, so a failed choice leaves connectedReader() empty.
    m_chosen.clear();
    if (m_readerName.isEmpty()) {
        // readers() succeeds only with at least one name, so first() has an entry.
        m_chosen = names.first();
    } else if (names.contains(m_readerName)) {
        m_chosen = m_readerName;
    } else {
        for (const QString &name : names) {
            if (name.contains(m_readerName, Qt::CaseInsensitive)) {
                m_chosen = name;
                break;
            }
        }
    }
    if (m_chosen.isEmpty())
        return fail(errorNoReader, QStringLiteral("no reader named \"%1\" among: %2")
                                       .arg(m_readerName, names.join(QStringLiteral(", "))));
    return 0;
}

int PcscCardReader::connect(Card &card)
{
    if (!isOpen())
        return fail(errorNotOpen, QStringLiteral("the reader is not open"));
    LONG rc = card.connect(m_chosen);
    if (contextLost(rc)) {
        // The service restarted or the reader was plugged in again: look for it once more.
        if (const LONG again = m_pcsc->establish(); again != SCARD_S_SUCCESS)
            return fail(resultFor(again), m_pcsc->message("SCardEstablishContext", again));
        if (const int result = chooseReader(); result != 0)
            return result;
        rc = card.connect(m_chosen);
    }
    if (rc != SCARD_S_SUCCESS)
        return fail(resultFor(rc), m_pcsc->message("SCardConnect", rc));
    // A memory card needs no SELECT; its commands address memory directly.
    if (m_layout.kind != PcscCardLayout::Kind::File)
        return 0;
    // SELECT by file id, first without an answer (P2=0C), then asking for the control
    // information for cards that require it.
    QByteArray id;
    id.append(char(m_layout.fileId >> 8)).append(char(m_layout.fileId & 0xFF));
    QByteArray data;
    quint16 sw = 0;
    // A 6A82 answer means the file is absent, so the second form is not tried; any other refusal
    // of the first form leads to P2=00.
    for (int p2 : {0x0C, 0x00}) {
        rc = card.transmit(apdu(0x00, 0xA4, p2, id), &data, &sw);
        if (rc != SCARD_S_SUCCESS)
            return fail(resultFor(rc), m_pcsc->message("SCardTransmit", rc));
        if (sw == swOk || sw == swFileNotFound)
            break;
    }
    // After both forms, anything but 9000 is a card refusal naming the file id, such as "SELECT
    // 0015: 6A82".
    if (sw != swOk)
        return fail(errorCardRefused, QStringLiteral("SELECT %1: %2")
                                          .arg(QString::fromLatin1(id.toHex().toUpper()), hex(sw)));
    return 0;
}

int PcscCardReader::deviceRead(int, char *buffer, int size)
{
    if (!isOpen())
        return fail(errorNotOpen, QStringLiteral("the reader is not open"));
    // The Card lives only for this read, so its transaction and connection end on every return
    // path.
    Card card(*m_pcsc);
    if (const int result = connect(card); result != 0)
        return result;
    // Processor-card files use class byte 00; memory cards use the reader's FF storage commands.
    const quint8 cla = m_layout.kind == PcscCardLayout::Kind::File ? 0x00 : 0xFF;
    int got = 0;
    // Asks for at most chunkBytes at a time from offset+got. A size of 250 asks for 64, 64, 64 and
    // 58 unless the card stops early.
    while (got < size) {
        const int want = qMin(chunkBytes, size - got);
        QByteArray data;
        quint16 sw = 0;
        if (const LONG rc = card.transmit(apdu(cla, 0xB0, m_layout.offset + got, {}, want), &data, &sw);
            rc != SCARD_S_SUCCESS)
            return fail(resultFor(rc), m_pcsc->message("SCardTransmit", rc));
        if (sw == swWrongOffset && got > 0)
            break; // the file ended exactly at the last chunk
        if (sw != swOk && sw != swEndReached)
            return fail(errorCardRefused, QStringLiteral("READ BINARY at %1: %2").arg(m_layout.offset + got).arg(hex(sw)));
        // The answer is capped at want, so a card that returns more never writes past size.
        const int take = int(qMin<qsizetype>(data.size(), want));
        std::memcpy(buffer + got, data.constData(), std::size_t(take));
        got += take;
        // Stops on a short answer, the end-of-file status or a zero byte, since the number ends
        // there; the buffer beyond got is left as it was.
        if (take < want || sw == swEndReached || data.left(take).contains('\0'))
            break;
    }
    // Returns 0 even when fewer than size bytes came back.
    return 0;
}

int PcscCardReader::deviceWrite(int, const char *text)
{
    if (!isOpen())
        return fail(errorNotOpen, QStringLiteral("the reader is not open"));
    Card card(*m_pcsc);
    if (const int result = connect(card); result != 0)
        return result;
    QByteArray data;
    quint16 sw = 0;
    const bool memory = m_layout.kind == PcscCardLayout::Kind::Memory;
    // Only memory cards with a PIN set get VERIFY, once per write and before any data.
    if (memory && !m_layout.pin.isEmpty()) {
        if (const LONG rc = card.transmit(apdu(0xFF, 0x20, 0, m_layout.pin), &data, &sw); rc != SCARD_S_SUCCESS)
            return fail(resultFor(rc), m_pcsc->message("SCardTransmit", rc));
        if (sw != swOk)
            return fail(errorCardRefused, QStringLiteral("VERIFY: %1").arg(hex(sw)));
    }
    // The number with its zero, so a shorter number ends before the old one's rest.
    const QByteArray bytes(text, qsizetype(std::strlen(text)) + 1);
    // Writes in chunks of chunkBytes: a ten-digit number plus its zero is one UPDATE BINARY of 11
    // bytes at the layout offset.
    for (int done = 0; done < bytes.size(); done += chunkBytes) {
        const QByteArray part = bytes.mid(done, chunkBytes);
        if (const LONG rc = card.transmit(apdu(memory ? 0xFF : 0x00, 0xD6, m_layout.offset + done, part), &data, &sw);
            rc != SCARD_S_SUCCESS)
            return fail(resultFor(rc), m_pcsc->message("SCardTransmit", rc));
        // A refused chunk stops the write; chunks already written stay on the card.
        if (sw != swOk)
            return fail(errorCardRefused, QStringLiteral("UPDATE BINARY at %1: %2").arg(m_layout.offset + done).arg(hex(sw)));
    }
    return 0;
}

int PcscCardReader::deviceClose()
{
    // Releases the context through the Pcsc destructor; the next open loads the library and makes
    // a new context.
    m_pcsc.reset();
    m_chosen.clear();
    return 0;
}

} // namespace lanxi::devices
