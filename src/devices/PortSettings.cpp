/*
 * Maps port names to device paths through the profile's port keys, reads and writes the serial
 * baud rate and framing, and lists candidate ports for the settings windows. devicePath() is the
 * single resolver used by availablePorts() and by PortOutput::open(). The base folder for relative
 * paths is fixed once, in the constructor. Framing is stored as three characters, produced by
 * framingText() and read back by parseFraming().
 */
#include "devices/PortSettings.h"
#include "core/SettingKeys.h"
#include "devices/PortOutput.h"
#include "devices/PrinterQueues.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lanxi::devices {

std::optional<SerialFraming> SerialFraming::parseFraming(const QString &text)
{
    // Letter case and surrounding blanks are ignored, so " 7e2 " gives 7 data bits, even parity
    // and two stop bits. Any text that is not exactly three characters is rejected.
    const QString t = text.trimmed().toUpper();
    if (t.size() != 3)
        return std::nullopt;
    // f starts from the defaults, so baud stays 9600 here; serialFraming() sets the real baud rate
    // afterwards.
    SerialFraming f;
    switch (t[0].unicode()) {
    case '5': f.dataBits = QSerialPort::Data5; break;
    case '6': f.dataBits = QSerialPort::Data6; break;
    case '7': f.dataBits = QSerialPort::Data7; break;
    case '8': f.dataBits = QSerialPort::Data8; break;
    default: return std::nullopt;
    }
    switch (t[1].unicode()) {
    case 'N': f.parity = QSerialPort::NoParity; break;
    case 'E': f.parity = QSerialPort::EvenParity; break;
    case 'O': f.parity = QSerialPort::OddParity; break;
    case 'S': f.parity = QSerialPort::SpaceParity; break;
    case 'M': f.parity = QSerialPort::MarkParity; break;
    default: return std::nullopt;
    }
    switch (t[2].unicode()) {
    case '1': f.stopBits = QSerialPort::OneStop; break;
    case '2': f.stopBits = QSerialPort::TwoStop; break;
    default: return std::nullopt;
    }
    return f;
}

QString SerialFraming::framingText() const
{
    QChar parityLetter = QLatin1Char('N');
    switch (parity) {
    case QSerialPort::EvenParity: parityLetter = QLatin1Char('E'); break;
    case QSerialPort::OddParity: parityLetter = QLatin1Char('O'); break;
    case QSerialPort::SpaceParity: parityLetter = QLatin1Char('S'); break;
    case QSerialPort::MarkParity: parityLetter = QLatin1Char('M'); break;
    default: break;
    }
    // QSerialPort's data-bit values equal their bit counts, so Data7 prints as "7". Every stop-bit
    // value other than TwoStop writes "1", and an unlisted parity writes "N".
    return QString::number(int(dataBits)) + parityLetter
        + QLatin1Char(stopBits == QSerialPort::TwoStop ? '2' : '1');
}

PortSettings::PortSettings(const Profile &initIni) : m_profile(initIni)
{
    // With no profile path, relative ports resolve against the process's working folder.
    if (initIni.path().isEmpty()) {
        m_base = QDir::currentPath();
        return;
    }
    // Going up one level from the profile's folder gives the shop folder:
    // /shop/setini/init_ini.ini gives /shop.
    QDir dir = QFileInfo(initIni.path()).absoluteDir(); // setini
    dir.cdUp();
    m_base = dir.absolutePath();
}

QStringList PortSettings::portNames()
{
    QStringList names;
    for (const SettingKey *k : SettingKeys::ports())
        names << k->name;
    return names;
}

QString PortSettings::defaultDevice(const QString &portName)
{
    const SettingKey *k = SettingKeys::port(portName);
    return k ? k->def.toString() : QString();
}

QString PortSettings::devicePath(const QString &name) const
{
    if (name.isEmpty())
        return {};
    // For a configured port name, the stored value is returned as it stands; it is not resolved
    // again, even when empty or relative.
    if (const SettingKey *k = SettingKeys::port(name))
        return k->read(m_profile).toString();
    if (QDir::isAbsolutePath(name))
        return name;
    // Relative values are joined with a plain '/' and not cleaned: "out/r.txt" under /shop gives
    // /shop/out/r.txt.
    return m_base + QLatin1Char('/') + name;
}

SerialFraming PortSettings::serialFraming() const
{
    // An unreadable framing falls back to 8N1, and a zero, negative or non-numeric baud rate falls
    // back to the baud key's default.
    SerialFraming f = SerialFraming::parseFraming(SettingKeys::portFraming.read(m_profile).toString())
                          .value_or(SerialFraming{});
    const int baud = SettingKeys::portBaud.read(m_profile).toInt();
    f.baud = baud > 0 ? baud : SettingKeys::portBaud.def.toInt();
    return f;
}

QList<PortChoice> PortSettings::availablePorts(bool withQueues, const QString &root) const
{
    QList<PortChoice> list;
    QStringList seen;
    for (const QString &name : portNames()) {
        const QString device = devicePath(name);
        // Configured ports are always listed, even when their device is missing; exists records
        // whether it is there.
        list << PortChoice{name, device, QFileInfo::exists(device)};
    }
    const QDir base(root);
    // Only the ttyS entries need a device link in sysfs before they are listed; the other patterns
    // are listed whenever the node exists.
    const struct {
        const char *folder;
        const char *pattern;
        bool needsSysDevice;
    } kinds[] = {
        {"dev/usb", "lp*", false}, {"dev", "lp*", false}, {"dev", "ttyUSB*", false},
        {"dev", "ttyACM*", false}, {"dev", "ttyS*", true},
    };
    for (const auto &kind : kinds) {
        QDir dir(base.filePath(QString::fromLatin1(kind.folder)));
        // QDir::System is needed because device nodes are not regular files.
        QStringList names = dir.entryList({QString::fromLatin1(kind.pattern)}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
        // ttyS10 after ttyS9.
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            // Length decides before text. This orders numeric suffixes correctly because all names
            // within one pattern share a prefix.
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        for (const QString &name : names) {
            // The sysfs check is made under the same root as the device folders.
            if (kind.needsSysDevice && !QFileInfo::exists(base.filePath(QStringLiteral("sys/class/tty/%1/device").arg(name))))
                continue;
            const QString path = QDir::cleanPath(dir.filePath(name));
            if (!seen.contains(path)) {
                seen << path;
                list << PortChoice{path, path, true};
            }
        }
    }
    if (withQueues)
        for (const QString &queue : PrinterQueues::names())
            list << PortChoice{PortOutput::queuePort(queue), queue, true};
    return list;
}

bool PortSettings::setDevice(const QString &portName, const QString &device)
{
    // The key as the caller spells it, in the section of the port keys.
    return m_profile.writeString(SettingKeys::portBaud.section, portName, device);
}

bool PortSettings::setSerialFraming(const SerialFraming &framing)
{
    // && stops at the first failed write, so a failed baud write leaves the framing key unchanged.
    return SettingKeys::portBaud.write(m_profile, framing.baud)
        && SettingKeys::portFraming.write(m_profile, framing.framingText());
}

} // namespace lanxi::devices
