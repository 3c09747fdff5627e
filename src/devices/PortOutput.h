#pragma once
// An output to a receipt printer port. A terminal device is opened as a serial port (raw, at
// the [ports] baud rate and framing), anything else (parallel port, USB printer, file) as a
// file. Every write reaches the device before it returns.

#include "devices/PortSettings.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

namespace lanxi::devices {

class PortOutput {
public:
    enum class Open {
        Probe,            // the device or file must exist; nothing is changed
        Existing,         // the device or file must exist; a file's content is replaced
        CreateOrTruncate, // a missing file is created, an existing one's content replaced
    };

    PortOutput();
    ~PortOutput();
    PortOutput(const PortOutput &) = delete;
    PortOutput &operator=(const PortOutput &) = delete;

    // Opens the port name as given (mapped through [ports]); false with errorString() when it
    // cannot be opened for writing.
    bool open(const QString &name, const PortSettings &ports, Open mode);
    bool isOpen() const { return m_device != nullptr; }
    // Writes all bytes and waits until the device took them.
    bool write(const QByteArray &bytes);
    void close();

    QString errorString() const { return m_error; }
    // The device path of the last open().
    QString devicePath() const { return m_path; }

    // True when the path names a terminal (serial) device.
    static bool isTerminal(const QString &path);

private:
    std::unique_ptr<QIODevice> m_device;
    QString m_path;
    QString m_error;
};

} // namespace lanxi::devices
