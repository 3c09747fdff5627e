/*
 * Implements the reader interface around four device hooks. open records its result. read and
 * write convert between QString and GBK bytes in a zeroed buffer of 251 bytes, then call the
 * hooks. The simulated backend keeps the card as a file. createCardReader picks a PC/SC, simulated
 * or absent reader from the [OpenCard] keys, which CardReaderSettings reads and writes through
 * SettingKeys.
 */
#include "devices/CardReader.h"
#include "devices/PcscCardReader.h"
#include "core/InitSettings.h"
#include "core/Profile.h"
#include "core/ShopFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cstring>

namespace lanxi::devices {

int CardReader::open(int port)
{
    // The result is kept so that later read failures with errorNotOpen can be explained by the
    // open's own cause.
    m_openResult = deviceOpen(port);
    return m_openResult;
}

int CardReader::read(int mode, QString *cardNumber)
{
    // The extra byte stays zero, so the text is terminated even when the device fills all 250
    // bytes.
    std::array<char, maxCardBytes + 1> buffer{};
    const int result = deviceRead(mode, buffer.data(), maxCardBytes);
    if (result != 0)
        return result;
    const char *end = static_cast<const char *>(std::memchr(buffer.data(), 0, maxCardBytes));
    qsizetype length = end ? end - buffer.data() : maxCardBytes;
    // A two-byte character cut by the 250-byte limit is left out.
    for (qsizetype i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(buffer[std::size_t(i)]);
        // A GBK lead byte takes the next byte as its trail. For example, 249 ASCII bytes followed
        // by a lead byte at index 249 give a length of 249. The ++i skips the trail byte, so it is
        // never read as a lead.
        if (byte >= 0x81 && byte <= 0xFE) {
            if (i + 1 == length) {
                length = i;
                break;
            }
            ++i;
        }
    }
    // With a null pointer the read still returns 0, and the number is simply discarded.
    if (cardNumber) {
        QStringDecoder decoder("GBK");
        *cardNumber = decoder.decode(QByteArrayView(buffer.data(), length));
    }
    return 0;
}

int CardReader::write(int mode, const QString &cardNumber)
{
    if (cardNumber.isEmpty())
        return errorEmptyNumber;
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(cardNumber);
    // The limit counts encoded bytes, not characters: 126 two-byte characters make 252 bytes and
    // are refused. A zero byte would cut the text, since the device hook sees a zero-terminated
    // string.
    if (bytes.size() > maxCardBytes || bytes.contains('\0'))
        return errorNumberNotWritable;
    std::array<char, maxCardBytes + 1> buffer{};
    std::memcpy(buffer.data(), bytes.constData(), std::size_t(bytes.size()));
    return deviceWrite(mode, buffer.data());
}

int CardReader::close()
{
    return deviceClose();
}

int SimulatedCardReader::deviceOpen(int)
{
    // An empty file name gives a reader whose open always fails.
    if (m_file.isEmpty())
        return errorNotOpen;
    m_open = QDir().mkpath(QFileInfo(m_file).absolutePath());
    return m_open ? 0 : errorNotOpen;
}

int SimulatedCardReader::deviceRead(int, char *buffer, int size)
{
    if (!m_open)
        return errorNotOpen;
    QFile f(m_file);
    // A missing or unreadable file reads as a reader with no card in it.
    if (!f.open(QIODevice::ReadOnly))
        return errorNoCard;
    const QByteArray bytes = f.read(size);
    // An empty file read without an error is a success with an empty number.
    if (bytes.isEmpty() && f.error() != QFileDevice::NoError)
        return errorDevice;
    std::memcpy(buffer, bytes.constData(), std::size_t(bytes.size()));
    // A line break closes the number in a card file written by hand.
    for (int i = 0; i < bytes.size(); ++i) {
        // Only the first line counts, because the rest of the zeroed buffer is ignored after the
        // first zero.
        if (buffer[i] == '\r' || buffer[i] == '\n') {
            buffer[i] = 0;
            break;
        }
    }
    return 0;
}

int SimulatedCardReader::deviceWrite(int, const char *text)
{
    if (!m_open)
        return errorNotOpen;
    // QSaveFile writes to a temporary file and replaces the card file only on commit, so a failed
    // write leaves the old number in place.
    QSaveFile f(m_file);
    if (!f.open(QIODevice::WriteOnly))
        return errorDevice;
    f.write(text, qint64(std::strlen(text)));
    return f.commit() ? 0 : errorDevice;
}

int SimulatedCardReader::deviceClose()
{
    m_open = false;
    return 0;
}

QString CardReaderSettings::backend(const Profile &initIni)
{
    return SettingKeys::cardReader.read(initIni).toString();
}

QString CardReaderSettings::cardFile(const Profile &initIni)
{
    return SettingKeys::cardFile.read(initIni).toString();
}

QString CardReaderSettings::pcscReader(const Profile &initIni)
{
    return SettingKeys::pcscReader.read(initIni).toString();
}

bool CardReaderSettings::setPcscReader(Profile &initIni, const QString &value)
{
    return SettingKeys::pcscReader.write(initIni, value);
}

bool CardReaderSettings::setBackend(Profile &initIni, const QString &value)
{
    return SettingKeys::cardReader.write(initIni, value);
}

bool CardReaderSettings::setCardFile(Profile &initIni, const QString &value)
{
    return SettingKeys::cardFile.write(initIni, value);
}

std::unique_ptr<CardReader> createCardReader(const InitSettings &init, const ShopFolder &folder)
{
    const Profile &p = init.profile();
    // The backend name is trimmed and compared without regard to case; an unknown name gives
    // NoCardReader.
    const QString backend = CardReaderSettings::backend(p).trimmed();
    if (backend.compare(CardReaderSettings::pcsc, Qt::CaseInsensitive) == 0)
        return std::make_unique<PcscCardReader>(CardReaderSettings::pcscReader(p), PcscCardLayout::fromSettings(p));
    if (backend.compare(CardReaderSettings::simulated, Qt::CaseInsensitive) != 0)
        return std::make_unique<NoCardReader>();
    const QString file = CardReaderSettings::cardFile(p).trimmed();
    // An empty name still yields a simulated reader, whose open then fails with errorNotOpen.
    if (file.isEmpty())
        return std::make_unique<SimulatedCardReader>(QString());
    // A relative name is resolved against the shop folder; an absolute name is used as it stands.
    return std::make_unique<SimulatedCardReader>(QDir::isAbsolutePath(file) ? file : folder.path(file));
}

} // namespace lanxi::devices
