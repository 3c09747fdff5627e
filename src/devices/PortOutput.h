#pragma once
// An output to a receipt printer port. A terminal device is opened as a serial port (raw, at
// the [ports] baud rate and framing), another device (parallel port, USB printer) without
// blocking, a file as a file; "cups:<queue>" collects the bytes and hands them to the printer
// queue, unchanged (lp -o raw), when the output is closed. Every write reaches the device
// (or the collected bytes) before it returns; a device that takes nothing for a few seconds
// fails the write instead of holding up the window.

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
    bool isOpen() const { return m_device != nullptr || m_fd >= 0 || !m_queue.isEmpty(); }
    // Writes all bytes and waits until the device took them.
    bool write(const QByteArray &bytes);
    // Closes the output; for a printer queue, sends the job. False with errorString() when the
    // job was not taken.
    bool finish();
    void close() { finish(); }

    QString errorString() const { return m_error; }
    // The device path of the last open().
    QString devicePath() const { return m_path; }

    // True when the path names a terminal (serial) device.
    static bool isTerminal(const QString &path);

    // The port name of a printer queue, and the queue a port name names (empty for others).
    static QString queuePort(const QString &queue) { return QStringLiteral("cups:") + queue; }
    static QString queueOf(const QString &name);
    // How long a device may take to accept bytes before the write fails.
    static constexpr int writeTimeoutMs = 5000;

private:
    bool openQueue(const QString &queue, Open mode);
    bool openDevice(Open mode);
    bool writeFd(const QByteArray &bytes);

    std::unique_ptr<QIODevice> m_device;
    int m_fd = -1;         // a device other than a terminal
    QString m_queue;       // a printer queue: its bytes so far in m_job
    QByteArray m_job;
    QString m_path;
    QString m_error;
};

} // namespace lanxi::devices
