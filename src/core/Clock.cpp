/*
 * Today and now come from the system clock unless a moment is pinned. A pinned clock either stays
 * frozen at that moment or runs on from it by the real time elapsed since the pin.
 */
#include "core/Clock.h"

#include <QElapsedTimer>

namespace lanxi { inline namespace core {

namespace {
bool g_frozen = true;
QElapsedTimer g_sincePin;
} // namespace

std::optional<QDateTime> &Clock::pinned()
{
    static std::optional<QDateTime> moment;
    return moment;
}

QDateTime Clock::current()
{
    QDateTime t;
    if (pinned()) {
        t = *pinned();
        if (!g_frozen)
            t = t.addMSecs(g_sincePin.elapsed());
    } else {
        t = QDateTime::currentDateTime();
    }
    return t;
}

QDate Clock::today()
{
    return current().date();
}

QTime Clock::now()
{
    const QTime t = current().time();
    return QTime(t.hour(), t.minute(), t.second());
}

void Clock::pin(const QDateTime &moment, bool frozen)
{
    pinned() = moment;
    g_frozen = frozen;
    // The timer restarts at every pin, so an unfrozen clock always counts from the latest pinned
    // moment.
    g_sincePin.start();
}

void Clock::unpin()
{
    pinned().reset();
}

} } // namespace lanxi::core
