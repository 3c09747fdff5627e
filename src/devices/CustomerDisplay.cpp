/*
 * Drives a two-line customer pole display through a raw, non-blocking file descriptor. open() or
 * configure() sets up the port and writes the initialise command and the welcome, and the counter
 * then calls welcome(), item(), total() and paid() in any order. These four keep a small state
 * (Welcome, Lines, Paid) together with the last goods line and the amount due, so total() can skip
 * repeats and item() can keep the running total on line two. Each screen is built from two
 * fixed-width GBK lines by fit() and row(), wrapped in the chosen command set by screen(), and
 * written by send(). A hard write error closes the port, and the first failure since open is
 * signalled once through fail().
 */
#include "devices/CustomerDisplay.h"
#include "core/InitSettings.h"
#include "core/SettingKeys.h"
#include "devices/PortSettings.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDisplay, "lanxi.display")

namespace lanxi::devices {

namespace {

// Maps a baud setting to its termios constant; any value not listed, such as 0, 300 or 9600
// itself, gives B9600.
speed_t speedOf(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
    }
}

// An empty total or one of zeros ("0", "0.00").
bool isAmountZero(const QString &amount)
{
    // Blanks are skipped as well, so "  0.00 " counts as zero; any other character, a minus sign
    // included, makes the amount non-zero.
    for (const QChar c : amount)
        if (c != QLatin1Char('0') && c != QLatin1Char('.') && !c.isSpace())
            return false;
    return true;
}

} // namespace

// A function-local static, built on the first call and returned to every caller after that.
CustomerDisplay &CustomerDisplay::shared()
{
    static CustomerDisplay display;
    return display;
}

DisplayType CustomerDisplay::typeOf(const QString &setting)
{
    const QString s = setting.trimmed().toLower();
    if (s == QLatin1String("escpos"))
        return DisplayType::EscPos;
    if (s == QLatin1String("cd5220"))
        return DisplayType::Cd5220;
    return DisplayType::None;
}

QString CustomerDisplay::settingOf(DisplayType type)
{
    switch (type) {
    case DisplayType::EscPos: return QStringLiteral("escpos");
    case DisplayType::Cd5220: return QStringLiteral("cd5220");
    case DisplayType::None: break;
    }
    // None, and any value outside the enum, fall through to "none", which typeOf() maps back to
    // None.
    return QStringLiteral("none");
}

QByteArray CustomerDisplay::fit(const QString &text, int width)
{
    QByteArray out;
    QStringEncoder gbk("GBK");
    // Encodes one character at a time so that a double-byte GBK character which would cross the
    // width is dropped whole. With width 3 and "a欢迎", 'a' and the two bytes of 欢 are kept, and the
    // loop stops because 迎 would make 5 bytes.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair stays together.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = gbk.encode(text.mid(i, n));
        i += n - 1;
        if (out.size() + bytes.size() > width)
            break;
        out += bytes;
    }
    // The loop already keeps out at or below width, so this only pads with blanks to exactly width
    // bytes.
    return out.leftJustified(width, ' ');
}

QByteArray CustomerDisplay::row(const QString &label, const QString &value, int width)
{
    // The value is fitted first and keeps priority; the label gets what is left. With width 20 and
    // value "12.50" (5 bytes), the label may use 20-5-1 = 14 bytes; with an empty value it may use
    // all 20.
    const QByteArray v = fit(value.trimmed(), width).trimmed();
    // At least one blank between the label and a value.
    const QByteArray l = fit(label, width - int(v.size()) - (v.isEmpty() ? 0 : 1)).trimmed();
    // Trimming can leave l shorter than its fit, so the middle blanks make up the difference and
    // push the value to the last column, giving exactly width bytes.
    return l + QByteArray(width - l.size() - v.size(), ' ') + v;
}

QByteArray CustomerDisplay::screen(DisplayType type, const QByteArray &line1, const QByteArray &line2)
{
    switch (type) {
    case DisplayType::EscPos:
        // The two command sets differ only in the bytes around each line, as the header lists; the
        // lines pass through unchanged, so callers must hand in lines of exactly 20 bytes.
        return QByteArray("\x0C\x1F\x24\x01\x01", 5) + line1 + QByteArray("\x1F\x24\x01\x02", 4) + line2;
    case DisplayType::Cd5220:
        return QByteArray("\x1B\x51\x41", 3) + line1 + '\r' + QByteArray("\x1B\x51\x42", 3) + line2 + '\r';
    case DisplayType::None: break;
    }
    return {};
}

bool CustomerDisplay::open(const QString &device, int baud, DisplayType type)
{
    // Closing first drops any earlier descriptor and resets the screen state; clearing m_reported
    // lets the next failure signal failed() again.
    close();
    m_error.clear();
    m_reported = false;
    m_type = type;
    // Off by choice counts as success and leaves m_fd at -1, so every later show() does nothing.
    if (type == DisplayType::None)
        return true;
    if (device.isEmpty()) {
        fail(QStringLiteral("没有设置顾客显示屏的端口"));
        return false;
    }
    const QByteArray path = QFile::encodeName(device);
    // O_NONBLOCK keeps both the open and later writes from waiting on an absent or stalled device;
    // O_NOCTTY keeps a serial port from becoming the controlling terminal.
    const int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_APPEND);
    if (fd < 0) {
        fail(QStringLiteral("顾客显示屏 %1 无法打开：%2").arg(device, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    // Only a terminal gets raw mode and the speed; any other device path is written as it is. A
    // failed tcgetattr or tcsetattr is not treated as an error.
    if (::isatty(fd) == 1) {
        termios t {};
        if (::tcgetattr(fd, &t) == 0) {
            ::cfmakeraw(&t);
            ::cfsetispeed(&t, speedOf(baud));
            ::cfsetospeed(&t, speedOf(baud));
            // CLOCAL ignores the modem control lines, so a display without carrier detect still
            // takes data.
            t.c_cflag |= CLOCAL;
            ::tcsetattr(fd, TCSANOW, &t);
        }
    }
    m_fd = fd;
    // On a hard failure send() has already recorded the reason and closed the port; a busy,
    // dropped write still counts as success.
    if (!send(QByteArray("\x1B\x40", 2)))
        return false;
    welcome();
    // welcome() may have closed the port through a failing send, so the open state is read again
    // here.
    return isOpen();
}

bool CustomerDisplay::configure(const InitSettings &init)
{
    const Profile &p = init.profile();
    const DisplayType type = typeOf(SettingKeys::displayType.read(p).toString());
    const QString device = PortSettings(p).devicePath(SettingKeys::dk.read(p).toString().trimmed());
    bool ok = false;
    const int baud = SettingKeys::btl.read(p).toString().trimmed().toInt(&ok);
    // An empty or non-numeric btl falls back to 2400; a number that speedOf() does not list still
    // reaches open() and becomes 9600 there.
    return open(device, ok ? baud : 2400, type);
}

void CustomerDisplay::close()
{
    // Clearing the goods line and the due, and returning to Welcome, means that after a reopen the
    // same total is shown again instead of being skipped.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_itemLine.clear();
    m_due.clear();
    m_state = State::Welcome;
}

void CustomerDisplay::setWelcome(const QString &line1, const QString &line2)
{
    m_welcome1 = line1;
    m_welcome2 = line2;
}

void CustomerDisplay::welcome()
{
    m_state = State::Welcome;
    m_itemLine.clear();
    m_due.clear();
    // Both welcome lines go through fit(), so a long shop name is cut at 20 bytes.
    show(fit(m_welcome1), fit(m_welcome2));
}

void CustomerDisplay::item(const QString &name, const QString &price)
{
    m_state = State::Lines;
    m_itemLine = row(name, price);
    // Line two keeps the running total only when one is shown; before the first total() or after
    // paid(), the due is empty and line two is blank.
    show(m_itemLine, isAmountZero(m_due) ? fit(QString()) : row(QStringLiteral("合计:"), m_due));
}

void CustomerDisplay::total(const QString &amount)
{
    // Once paid, totals are ignored until item() or welcome() changes the state, so a late total
    // leaves the paid screen up.
    if (m_state == State::Paid)
        return;
    if (isAmountZero(amount)) {
        // A zero total goes back to the welcome screen, unless it is already there, so repeated
        // zero totals send nothing.
        if (m_state != State::Welcome)
            welcome();
        return;
    }
    // The same amount again, compared without blanks, sends nothing; a new amount replaces line
    // two and keeps the last goods line on line one.
    if (m_state == State::Lines && amount.trimmed() == m_due.trimmed())
        return;
    m_state = State::Lines;
    m_due = amount.trimmed();
    show(m_itemLine.isEmpty() ? fit(QString()) : m_itemLine, row(QStringLiteral("合计:"), m_due));
}

void CustomerDisplay::paid(const QString &amount, const QString &change)
{
    m_state = State::Paid;
    m_itemLine.clear();
    m_due.clear();
    show(row(QStringLiteral("实收:"), amount), row(QStringLiteral("找零:"), change));
}

void CustomerDisplay::show(const QByteArray &line1, const QByteArray &line2)
{
    if (isOpen())
        send(screen(m_type, line1, line2));
}

bool CustomerDisplay::send(const QByteArray &bytes)
{
    const ssize_t n = ::write(m_fd, bytes.constData(), size_t(bytes.size()));
    if (n == ssize_t(bytes.size()))
        return true;
    // errno is kept before logging, so the message passed to fail() is the write's own error.
    const int err = errno;
    // A display that does not take its bytes now loses this screen; the next one is whole again.
    if (n >= 0 || err == EAGAIN || err == EWOULDBLOCK) {
        qCInfo(lcDisplay) << "customer display busy: screen dropped";
        return true;
    }
    fail(QStringLiteral("顾客显示屏写入失败：%1").arg(QString::fromLocal8Bit(std::strerror(err))));
    // Any other error closes the port, so later screens are skipped until open() is called again,
    // and the caller gets false.
    close();
    return false;
}

void CustomerDisplay::fail(const QString &reason)
{
    m_error = reason;
    qCWarning(lcDisplay).noquote() << reason;
    // m_error always takes the latest reason, but the signal fires only for the first failure
    // since open() cleared m_reported.
    if (!m_reported) {
        m_reported = true;
        emit failed(reason);
    }
}

} // namespace lanxi::devices
