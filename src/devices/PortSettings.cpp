#include "devices/PortSettings.h"

#include <QDir>
#include <QFileInfo>

namespace devices {

namespace {

const QString section = QStringLiteral("ports");

struct DefaultPort {
    const char *name;
    const char *device;
};
const DefaultPort defaultPorts[] = {
    {"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyS1"}, {"COM3", "/dev/ttyS2"},
    {"COM4", "/dev/ttyS3"}, {"LPT1", "/dev/lp0"},   {"LPT2", "/dev/lp1"},
};

} // namespace

std::optional<SerialFraming> SerialFraming::parseFraming(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    if (t.size() != 3)
        return std::nullopt;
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
    return QString::number(int(dataBits)) + parityLetter
        + QLatin1Char(stopBits == QSerialPort::TwoStop ? '2' : '1');
}

PortSettings::PortSettings(const Profile &initIni) : m_profile(initIni)
{
    if (initIni.path().isEmpty()) {
        m_base = QDir::currentPath();
        return;
    }
    QDir dir = QFileInfo(initIni.path()).absoluteDir(); // setini
    dir.cdUp();
    m_base = dir.absolutePath();
}

QStringList PortSettings::portNames()
{
    QStringList names;
    for (const DefaultPort &p : defaultPorts)
        names << QString::fromLatin1(p.name);
    return names;
}

QString PortSettings::defaultDevice(const QString &portName)
{
    for (const DefaultPort &p : defaultPorts)
        if (portName.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(p.device);
    return {};
}

QString PortSettings::devicePath(const QString &name) const
{
    if (name.isEmpty())
        return {};
    for (const DefaultPort &p : defaultPorts) {
        const QString port = QString::fromLatin1(p.name);
        if (name.compare(port, Qt::CaseInsensitive) == 0)
            return m_profile.readString(section, port, QString::fromLatin1(p.device));
    }
    if (QDir::isAbsolutePath(name))
        return name;
    return m_base + QLatin1Char('/') + name;
}

SerialFraming PortSettings::serialFraming() const
{
    SerialFraming f = SerialFraming::parseFraming(m_profile.readString(section, QStringLiteral("framing")))
                          .value_or(SerialFraming{});
    const int baud = m_profile.readInteger(section, QStringLiteral("baud"), 9600);
    f.baud = baud > 0 ? baud : 9600;
    return f;
}

bool PortSettings::setDevice(const QString &portName, const QString &device)
{
    return m_profile.writeString(section, portName, device);
}

bool PortSettings::setSerialFraming(const SerialFraming &framing)
{
    return m_profile.writeInteger(section, QStringLiteral("baud"), framing.baud)
        && m_profile.writeString(section, QStringLiteral("framing"), framing.framingText());
}

} // namespace devices
