#pragma once
// Every kind of booking the counters make, driven at random through the logic classes, and the
// checks of a shop that took only these bookings: nothing half booked, nothing confirmed lost,
// stock, copies, rental counts and balances that agree with the booked rows.

#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "Namespaces.h"

namespace lanxi { inline namespace core { class Db; } }
class QIODevice;
namespace lanxi { inline namespace core { struct OperatorSession; } }

namespace soak {

struct ShopSize {
    int copies = 300;
    int members = 60;
    int goods = 40;
};

inline constexpr int kOpeningStock = 100000;

// The shop the probes start from: every copy 待租 and never lent, every goods with the opening
// stock, every member with the opening balance and no debt.
void prepareShop(Db &db, const ShopSize &size);

// The kinds of booking, each named as its row in the operation log.
const QStringList &kinds();

struct Booked {
    QString kind;
    int lines = 0; // the rows it booked: copies lent or returned, sale or purchase lines
};

// What bookers confirmed: per kind the bookings and their lines, and the quantities put on
// the shared work tables (purchases, purchase returns, wholesale).
struct Tally {
    QMap<QString, int> bookings;
    QMap<QString, qint64> lines;
    QMap<QString, qint64> workAdded;
    void add(const Booked &b);
    void add(const Tally &other);
    void write(QIODevice &out) const; // "kind bookings lines" lines, then "work table quantity"
    static Tally read(const QByteArray &text);
    int total() const;
};

// One random booking after another on one connection, as operator `operatorName`.
class BookingMix {
public:
    BookingMix(Db &db, const QString &operatorName, quint32 seed, const ShopSize &size);
    ~BookingMix();
    // One booking of a random kind; nullopt when the counter refused it (nothing booked).
    // Database errors are thrown.
    std::optional<Booked> next();
    // The quantities this mix put on the shared work tables, booked or not.
    const QMap<QString, qint64> &workAdded() const { return m_workAdded; }

private:
    std::optional<Booked> book(int kind);
    QString randomCard();
    QList<int> freeCopies(int n);
    QList<int> randomGoods(int n);
    Db &m_db;
    std::unique_ptr<OperatorSession> m_session;
    QRandomGenerator m_rng;
    ShopSize m_size;
    QMap<QString, qint64> m_workAdded;
};

struct Findings {
    int halfBookings = 0; // invariants broken
    int lost = 0;         // confirmed bookings missing
    int unconfirmed = 0;  // committed, the booker stopped before it could confirm
    QStringList notes;
};

// Checks the shop against what was confirmed. `interruptions`: bookers killed or cut so far,
// each of which may leave at most one booking committed but not confirmed. `sharedWorkTables`:
// several counters shared one operator's work tables, so the lines of those bookings are
// checked by quantity (added = booked + still on the table) instead of per booking.
Findings checkShop(Db &db, const Tally &confirmed, int interruptions, bool sharedWorkTables);

} // namespace soak
