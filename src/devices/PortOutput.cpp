#include "devices/PortOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lanxi::devices {

namespace {
constexpr int serialTimeoutMs = 5000;
}

PortOutput::PortOutput() = default;

PortOutput::~PortOutput()
{
    close();
}

bool PortOutput::isTerminal(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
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
    close();
    m_error.clear();
    m_path = ports.devicePath(name);
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("no port given");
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
        port->setFlowControl(QSerialPort::NoFlowControl);
        if (!port->open(QIODevice::WriteOnly)) {
            m_error = port->errorString();
            return false;
        }
        m_device = std::move(port);
        return true;
    }

    auto file = std::make_unique<QFile>(m_path);
    QIODevice::OpenMode flags = QIODevice::WriteOnly | QIODevice::Unbuffered;
    switch (mode) {
    case Open::Probe:
        // WriteOnly alone would empty a file: the probe opens a file for appending.
        flags |= QIODevice::ExistingOnly;
        if (QFileInfo(m_path).isFile())
            flags |= QIODevice::Append;
        break;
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
    if (!m_device) {
        m_error = QStringLiteral("port not open");
        return false;
    }
    if (m_device->write(bytes) != bytes.size()) {
        m_error = m_device->errorString();
        return false;
    }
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

void PortOutput::close()
{
    if (m_device)
        m_device->close();
    m_device.reset();
}

} // namespace lanxi::devices
