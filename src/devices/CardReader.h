#pragma once
// The member card reader/writer. A card holds the member's card number as text (GBK, at most
// 250 bytes). Every operation returns 0 for success; any other value is a failure.
//
// The backend is chosen in setini/init_ini.ini:
//   [OpenCard]
//   Reader=simulated      the simulated reader (the default); pcsc: a PC/SC reader; any other
//                         value: no reader
//   CardFile=card.txt     the simulated card: a file of the shop folder holding the number
//   PcscReader=           the PC/SC reader's name or a part of it; empty: the first reader

#include <QString>
#include <memory>

namespace lanxi { inline namespace core { class InitSettings; } }
namespace lanxi { inline namespace core { class Profile; } }
namespace lanxi { inline namespace core { class ShopFolder; } }

namespace lanxi::devices {

class CardReader {
public:
    static constexpr int maxCardBytes = 250;
    // Device failures.
    static constexpr int errorNotOpen = 1;      // not opened, or the open failed
    static constexpr int errorNoCard = 2;       // no card in the reader, or it does not answer
    static constexpr int errorDevice = 3;       // the reader or the card file failed
    static constexpr int errorNoReader = 4;     // no reader library or reader
    static constexpr int errorCardRefused = 5;  // the card refused a command: not a member card
    static constexpr int errorNoService = 6;    // the card reader service (pcscd) does not answer
    // Failures the interface reports itself, before the device is asked.
    static constexpr int errorEmptyNumber = -2;
    static constexpr int errorNumberNotWritable = -3; // longer than 250 bytes, or holding a zero

    virtual ~CardReader() = default;

    int open(int port);
    // What the last open() gave; errorNotOpen before the first.
    int lastOpenResult() const { return m_openResult; }
    // Reads the card number into *cardNumber. At most 250 bytes are taken, up to the first
    // zero byte; the device need not end the text. A character cut by the limit is left out.
    // *cardNumber is untouched on failure.
    int read(int mode, QString *cardNumber);
    // Writes the card number, refused when empty or longer than 250 bytes.
    int write(int mode, const QString &cardNumber);
    int close();

protected:
    virtual int deviceOpen(int port) = 0;
    // Fills buffer[0..size) (zeroed beforehand, size is 250) with the card's text.
    virtual int deviceRead(int mode, char *buffer, int size) = 0;
    // text is zero-terminated, at most 250 bytes before the zero.
    virtual int deviceWrite(int mode, const char *text) = 0;
    virtual int deviceClose() = 0;

private:
    int m_openResult = errorNotOpen;
};

// The card as a file: reading takes the number from the file, writing replaces it. A missing
// file is a reader without a card. Open creates the file's folder.
class SimulatedCardReader : public CardReader {
public:
    explicit SimulatedCardReader(QString cardFile) : m_file(std::move(cardFile)) {}
    QString cardFile() const { return m_file; }
    bool isOpen() const { return m_open; }

protected:
    int deviceOpen(int port) override;
    int deviceRead(int mode, char *buffer, int size) override;
    int deviceWrite(int mode, const char *text) override;
    int deviceClose() override;

private:
    QString m_file;
    bool m_open = false;
};

// No reader configured: every operation fails.
class NoCardReader : public CardReader {
protected:
    int deviceOpen(int) override { return errorNoReader; }
    int deviceRead(int, char *, int) override { return errorNoReader; }
    int deviceWrite(int, const char *) override { return errorNoReader; }
    int deviceClose() override { return errorNoReader; }
};

// The [OpenCard] keys of the reader backend.
struct CardReaderSettings {
    static QString backend(const Profile &initIni);   // Reader, default "simulated"
    static QString cardFile(const Profile &initIni);  // CardFile, default "card.txt"
    static QString pcscReader(const Profile &initIni); // PcscReader, default empty
    static bool setBackend(Profile &initIni, const QString &value);
    static bool setCardFile(Profile &initIni, const QString &value);
    static bool setPcscReader(Profile &initIni, const QString &value);

    static inline const QString simulated = QStringLiteral("simulated");
    static inline const QString pcsc = QStringLiteral("pcsc");
};

// The reader named by the settings; the simulated card file is taken from the shop folder
// when its name is relative. Nothing is loaded or opened here.
std::unique_ptr<CardReader> createCardReader(const InitSettings &init, const ShopFolder &folder);

} // namespace lanxi::devices
