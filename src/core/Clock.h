#pragma once
// The one source of today and now. Tests pin it; nothing else reads the system clock.

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <optional>

namespace lanxi { inline namespace core {

class Clock {
public:
    static QDate today();
    static QTime now();          // to the second
    static QDateTime current();

    // Pins the clock (tests). Seconds advance with real time from the pinned moment unless frozen.
    static void pin(const QDateTime &moment, bool frozen = true);
    static void unpin();

private:
    static std::optional<QDateTime> &pinned();
};

// Pins the clock for one scope.
class PinnedClock {
public:
    explicit PinnedClock(const QDateTime &moment) { Clock::pin(moment); }
    ~PinnedClock() { Clock::unpin(); }
    PinnedClock(const PinnedClock &) = delete;
    PinnedClock &operator=(const PinnedClock &) = delete;
};

} } // namespace lanxi::core
