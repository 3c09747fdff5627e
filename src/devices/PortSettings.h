#pragma once
// The [ports] section of setini/init_ini.ini: which device each port name stands for, and how
// a serial port is set up.
//
//   [ports]
//   COM1=/dev/ttyS0   ... COM4=/dev/ttyS3
//   LPT1=/dev/lp0     LPT2=/dev/lp1
//   baud=9600
//   framing=8N1       data bits 5-8, parity N/E/O/S/M, stop bits 1 or 2

#include "core/Profile.h"

#include <QSerialPort>
#include <QString>
#include <optional>

namespace lanxi::devices {

struct SerialFraming {
    qint32 baud = 9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;

    // "8N1", "7E2", ... (letter case ignored); nullopt for anything else.
    static std::optional<SerialFraming> parseFraming(const QString &text);
    QString framingText() const;
};

// A port the settings windows offer: the value stored (a port name, a device path or
// "cups:<queue>") and what it reaches.
struct PortChoice {
    QString port;
    QString device; // the device path; for a queue its name; empty when a port name maps to none
    bool exists = false;
};

class PortSettings {
public:
    // The main profile file; relative port paths are taken from the shop folder that holds
    // its setini folder.
    explicit PortSettings(const Profile &initIni);

    static QStringList portNames(); // COM1..COM4, LPT1, LPT2
    static QString defaultDevice(const QString &portName);

    // The device a port name stands for: a port name (letter case ignored, nothing around it)
    // maps through [ports]; any other value is a path, relative ones from the shop folder.
    // An empty name gives an empty path.
    QString devicePath(const QString &name) const;

    // Baud rate and framing of serial ports; a value that cannot be read gives 9600 8N1.
    SerialFraming serialFraming() const;

    // The ports of this machine: COM1..COM4 and LPT1, LPT2 with their devices, then the devices
    // that exist under root (/dev/usb/lp*, /dev/lp*, /dev/ttyUSB*, /dev/ttyACM*, and the
    // /dev/ttyS* that have a device behind them in /sys/class/tty), then, withQueues, the
    // printer queues.
    QList<PortChoice> availablePorts(bool withQueues, const QString &root = QStringLiteral("/")) const;

    bool setDevice(const QString &portName, const QString &device);
    bool setSerialFraming(const SerialFraming &framing);

    const Profile &profile() const { return m_profile; }

private:
    Profile m_profile;
    QString m_base;
};

} // namespace lanxi::devices
