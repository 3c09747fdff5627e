#pragma once
// A card reader on PC/SC (pcsc-lite and the pcscd service). The library is loaded when the
// reader is opened, so a shop on the simulated reader never loads it, and a machine without
// the library or the service gets a failed open instead of a program that does not start.
//
// The card number is GBK text ended by a zero byte (or by the 250-byte limit), either in a
// transparent file of a processor card or in the main memory of a memory card:
//   file    SELECT the elementary file by its id, READ BINARY / UPDATE BINARY (CLA 00)
//   memory  the reader's storage-card commands READ BINARY / UPDATE BINARY (CLA FF), after
//           VERIFY (FF 20) with the card's PIN before a write when one is set

#include "devices/CardReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace lanxi { inline namespace core { class Profile; } }

namespace lanxi::devices {

struct PcscCardLayout {
    enum class Kind { File, Memory };
    Kind kind = Kind::File;
    quint16 fileId = 0x0015;  // file: the elementary file holding the number
    int offset = 0;           // first byte of the number in the file or memory
    QByteArray pin;           // memory: presented before a write when not empty
    QString invalid;          // a setting that could not be read: the reader does not open

    // [OpenCard] PcscCard (file/memory), PcscFile (hex id), PcscOffset (bytes), PcscPin (hex).
    static PcscCardLayout fromSettings(const Profile &initIni);
};

class PcscCardReader : public CardReader {
public:
    // readerName: the reader's full name or a part of it (letter case ignored); empty: the
    // first reader. library: the pcsc-lite library to load.
    explicit PcscCardReader(QString readerName = {}, PcscCardLayout layout = {},
                            QString library = defaultLibrary());
    ~PcscCardReader() override;

    static QString defaultLibrary();
    // The readers the service knows now; empty with *error set when there are none or no
    // service.
    static QStringList readerNames(QString *error = nullptr, const QString &library = defaultLibrary());

    QString readerName() const { return m_readerName; }
    const PcscCardLayout &layout() const { return m_layout; }
    bool isOpen() const;
    // The reader open chose; empty before.
    QString connectedReader() const { return m_chosen; }
    // What went wrong last, with the PC/SC call and its message.
    QString lastError() const { return m_lastError; }

protected:
    int deviceOpen(int port) override;
    int deviceRead(int mode, char *buffer, int size) override;
    int deviceWrite(int mode, const char *text) override;
    int deviceClose() override;

private:
    struct Pcsc;
    class Card;

    int fail(int code, const QString &what);
    int chooseReader();
    int connect(Card &card);

    QString m_readerName;
    PcscCardLayout m_layout;
    QString m_library;
    std::unique_ptr<Pcsc> m_pcsc;
    QString m_chosen;
    QString m_lastError;
};

} // namespace lanxi::devices
