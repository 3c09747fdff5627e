#pragma once
// The customer display: a pole display of two lines of twenty columns on a serial port (or any
// device path), GBK text, in one of two command sets:
//
//   ESC/POS   ESC @ once; each screen: FF (clear), US $ 1 1 <line 1>, US $ 1 2 <line 2>
//   CD5220    ESC @ once; each screen: ESC Q A <line 1> CR, ESC Q B <line 2> CR
//
// Every line is exactly 20 bytes (cut before a character that does not fit, blanks after).
// The port is opened without blocking and written without waiting: a display that is not
// there, or does not take its bytes, never holds up a counter. Its first failure is reported
// through failed() and then it stays quiet until it is opened again.
//
// The counter's screens:
//   idle       欢迎光临 / the shop's name
//   a line     the goods name and its price / 合计: the amount due so far
//   the total  the last line / 合计: the amount due
//   paid       实收: the amount paid / 找零: the change (kept until the next line or welcome)

#include <QByteArray>
#include <QObject>
#include <QString>

namespace lanxi { inline namespace core { class InitSettings; } }

namespace lanxi::devices {

enum class DisplayType { None, EscPos, Cd5220 };

class CustomerDisplay : public QObject {
    Q_OBJECT
public:
    static constexpr int columns = 20;

    // The display of the run: the main window configures it, the counter windows show on it.
    static CustomerDisplay &shared();

    // "escpos", "cd5220" (letter case and blanks ignored); anything else: None.
    static DisplayType typeOf(const QString &setting);
    static QString settingOf(DisplayType type);
    // The text in GBK, cut to the width without splitting a character, blanks after it.
    static QByteArray fit(const QString &text, int width = columns);
    // The label on the left and the value on the right of one line; the label is cut first.
    static QByteArray row(const QString &label, const QString &value, int width = columns);
    // One screen of two prepared 20-byte lines in the command set.
    static QByteArray screen(DisplayType type, const QByteArray &line1, const QByteArray &line2);

    // Opens the device (a port name maps through [ports] of the profile), sets a terminal to
    // the baud rate, raw, and writes the initialise command and the welcome. False with
    // lastError() when it cannot be opened; the display is then off.
    bool open(const QString &device, int baud, DisplayType type);
    // The [OpenCard] settings: DisplayType, dk through [ports], btl. True when the display is
    // off by choice or opened.
    bool configure(const InitSettings &init);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    DisplayType type() const { return m_type; }
    QString lastError() const { return m_error; }

    void setWelcome(const QString &line1, const QString &line2);
    void welcome();
    void item(const QString &name, const QString &price);
    void total(const QString &amount);
    void paid(const QString &amount, const QString &change);

signals:
    // The first failure since the display was opened (open or write), in words.
    void failed(const QString &reason);

private:
    void show(const QByteArray &line1, const QByteArray &line2);
    bool send(const QByteArray &bytes);
    void fail(const QString &reason);

    int m_fd = -1;
    DisplayType m_type = DisplayType::None;
    QString m_error;
    bool m_reported = false;
    QString m_welcome1 = QStringLiteral("欢迎光临");
    QString m_welcome2;
    QByteArray m_itemLine;   // the last goods line shown
    QString m_due;           // the amount due shown
    enum class State { Welcome, Lines, Paid };
    State m_state = State::Welcome;
};

} // namespace lanxi::devices
