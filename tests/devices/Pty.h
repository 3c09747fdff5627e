#pragma once
// A pseudo-terminal standing in for a serial receipt printer: the program writes to the slave
// path, the test reads what arrived on the master side.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

class Pty {
public:
    Pty()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
        // Held open so that the terminal is not hung up between the program's writes.
        m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
    }
    ~Pty()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    bool isValid() const { return m_master >= 0 && m_slave >= 0; }
    QString slavePath() const { return m_slavePath; }

    // What arrived: waits until at least `atLeast` bytes are there (or waitMs passed), then
    // takes whatever else is already waiting. take(0, ms) looks for anything within ms.
    QByteArray take(int atLeast = 1, int waitMs = 5000)
    {
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            const bool enough = atLeast > 0 && out.size() >= atLeast;
            const int timeout = enough ? 20 : int(qMax<qint64>(0, waitMs - timer.elapsed()));
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, timeout) <= 0 || !(p.revents & POLLIN))
                break;
            char buf[4096];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, n);
        }
        return out;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};
