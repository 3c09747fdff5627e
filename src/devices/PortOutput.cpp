/*
 * Writes receipt bytes to whatever output a port name resolves to. A "cups:" name only checks that
 * the queue exists, then collects bytes in m_job until finish() sends them through PrinterQueues.
 * A terminal becomes a QSerialPort with the configured framing, and another existing path that is
 * neither a regular file nor a directory is held as a raw non-blocking descriptor in m_fd.
 * Anything else is opened as a QFile. open() always calls close() first, so at most one of
 * m_device, m_fd and m_queue is set, and write() picks its path by checking m_queue, then m_fd,
 * then m_device.
 */
#include "devices/PortOutput.h"

#include "devices/PrinterQueues.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace lanxi::devices {

namespace {
constexpr int serialTimeoutMs = 5000;
}

PortOutput::PortOutput() = default;

PortOutput::~PortOutput()
{
    close();
}

QString PortOutput::queueOf(const QString &name)
{
    const QString prefix = QStringLiteral("cups:");
    // Only the prefix ignores letter case: "CUPS: Kitchen " gives "Kitchen". A name without the
    // prefix gives an empty string, which open() takes as "not a queue".
    return name.startsWith(prefix, Qt::CaseInsensitive) ? name.mid(prefix.size()).trimmed() : QString();
}

bool PortOutput::openQueue(const QString &queue, Open mode)
{
    QString error;
    const QStringList queues = PrinterQueues::names(&error);
    // The queue list is fetched again on every open. When lpstat fails the list is empty, and its
    // own error replaces the generic "queue missing" message.
    if (!queues.contains(queue)) {
        m_error = error.isEmpty() ? QStringLiteral("打印队列 %1 不存在").arg(queue) : error;
        return false;
    }
    // A probe leaves m_queue empty, so isOpen() stays false and a later write() reports that the
    // port is not open.
    if (mode != Open::Probe)
        m_queue = queue;
    return true;
}

bool PortOutput::openDevice(Open mode)
{
    // Without O_NONBLOCK a printer that is off or out of paper can hold open() and write().
    const QByteArray native = QFile::encodeName(m_path);
    const int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(native.constData(), flags);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // A probe only proves that the device opens for writing, and gives the descriptor back at
    // once.
    if (mode == Open::Probe) {
        ::close(fd);
        return true;
    }
    m_fd = fd;
    return true;
}

bool PortOutput::writeFd(const QByteArray &bytes)
{
    // The deadline covers the whole buffer rather than each chunk: 5000 ms in total, however many
    // partial writes it takes.
    QDeadlineTimer deadline(writeTimeoutMs);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        // A zero return, EAGAIN or EINTR means the device is busy, so the loop waits for POLLOUT
        // instead of spinning.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        pollfd p {m_fd, POLLOUT, 0};
        const int left = int(deadline.remainingTime());
        // A poll result of 0 is the timeout. Readiness or a poll error loops back to write(),
        // which reports a real error itself.
        if (left <= 0 || ::poll(&p, 1, left) == 0) {
            m_error = QStringLiteral("设备 %1 秒内没有接收数据").arg(writeTimeoutMs / 1000);
            return false;
        }
    }
    return true;
}

bool PortOutput::isTerminal(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // Only character devices pass this check, so a regular file or a missing path is never opened
    // here.
    if (::stat(native.constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const int fd = ::open(native.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool tty = ::isatty(fd) == 1;
    ::close(fd);
    return tty;
}

bool PortOutput::open(const QString &name, const PortSettings &ports, Open mode)
{
    // Closing first also sends any job still collected from an earlier queue open.
    close();
    m_error.clear();
    if (const QString queue = queueOf(name); !queue.isEmpty()) {
        // For a queue, devicePath() reports the "cups:" name itself.
        m_path = name;
        return openQueue(queue, mode);
    }
    m_path = ports.devicePath(name);
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("没有设置端口");
        return false;
    }

    if (isTerminal(m_path)) {
        auto port = std::make_unique<QSerialPort>();
        port->setPortName(m_path);
        const SerialFraming f = ports.serialFraming();
        port->setBaudRate(f.baud);
        port->setDataBits(f.dataBits);
        port->setParity(f.parity);
        port->setStopBits(f.stopBits);
        // Flow control is always off, whatever the profile holds.
        port->setFlowControl(QSerialPort::NoFlowControl);
        if (!port->open(QIODevice::WriteOnly)) {
            m_error = port->errorString();
            return false;
        }
        m_device = std::move(port);
        return true;
    }

    const QFileInfo info(m_path);
    // Device nodes and similar special files take the raw descriptor path. A directory falls
    // through to QFile, whose open fails with its own error.
    if (info.exists() && !info.isFile() && !info.isDir())
        return openDevice(mode);

    auto file = std::make_unique<QFile>(m_path);
    QIODevice::OpenMode flags = QIODevice::WriteOnly | QIODevice::Unbuffered;
    switch (mode) {
    case Open::Probe:
        // WriteOnly alone would empty a file: the probe opens a file for appending.
        flags |= QIODevice::ExistingOnly;
        // Append is added only for a regular file; a missing path already fails through
        // ExistingOnly.
        if (QFileInfo(m_path).isFile())
            flags |= QIODevice::Append;
        break;
    // Existing replaces a file's content but refuses to create it; CreateOrTruncate creates the
    // file when it is missing.
    case Open::Existing: flags |= QIODevice::ExistingOnly | QIODevice::Truncate; break;
    case Open::CreateOrTruncate: flags |= QIODevice::Truncate; break;
    }
    if (!file->open(flags)) {
        m_error = file->errorString();
        return false;
    }
    m_device = std::move(file);
    return true;
}

bool PortOutput::write(const QByteArray &bytes)
{
    // Queue bytes are only collected here, so nothing reaches the printer and no send error can
    // appear until finish().
    if (!m_queue.isEmpty()) {
        m_job += bytes;
        return true;
    }
    if (m_fd >= 0)
        return writeFd(bytes);
    if (!m_device) {
        m_error = QStringLiteral("端口没有打开");
        return false;
    }
    if (m_device->write(bytes) != bytes.size()) {
        m_error = m_device->errorString();
        return false;
    }
    // QSerialPort buffers what it is given. The loop blocks until the buffer drains, allowing 5000
    // ms per wait, so write() returns only once the port has taken everything.
    if (auto *serial = qobject_cast<QSerialPort *>(m_device.get())) {
        while (serial->bytesToWrite() > 0) {
            if (!serial->waitForBytesWritten(serialTimeoutMs)) {
                m_error = serial->errorString();
                return false;
            }
        }
    }
    return true;
}

bool PortOutput::finish()
{
    bool ok = true;
    if (m_device)
        m_device->close();
    m_device.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // std::exchange empties m_queue and m_job before sending. A failed job is therefore not sent
    // again by a later close(), and isOpen() is false either way.
    if (!m_queue.isEmpty()) {
        const QString queue = std::exchange(m_queue, QString());
        const QByteArray job = std::exchange(m_job, QByteArray());
        QString error;
        // An empty job sends nothing and counts as success.
        ok = job.isEmpty() || PrinterQueues::send(queue, job, &error);
        if (!ok)
            m_error = error;
    }
    return ok;
}

} // namespace lanxi::devices
