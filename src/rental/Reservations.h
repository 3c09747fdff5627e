#pragma once
// Member reservations (会员预约): a member queues for a title (the goods name its rental copies
// share) that has no copy on the shelf; a copy of the title coming back at any return counter is
// held ("预留") for the oldest waiting reservation; only that member may rent the held copy,
// which collects the reservation; a hold not collected by its last day passes the copy on to the
// next in the queue or back to the shelf.

#include "members/MemberLookup.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { class InitSettings; } }

namespace lanxi::rental {

// 状态 of a reservation.
namespace ReservationState {
inline QString waiting() { return QStringLiteral("等待"); }
inline QString held() { return QStringLiteral("预留"); }
inline QString collected() { return QStringLiteral("已取"); }
inline QString cancelled() { return QStringLiteral("取消"); }
inline QString expired() { return QStringLiteral("过期"); }
} // namespace ReservationState

// 状态 of a rental copy held for a reservation.
inline QString heldCopyState() { return QStringLiteral("预留"); }

struct Reservation {
    qint64 id = 0;
    QString card;        // 会员卡号
    QString name;        // 会员姓名
    QString title;       // 商品名称
    QDate date;          // 预约日期
    QTime time;          // 时间
    QString state;       // 状态
    QString goodsNumber; // 商品编号 of the copy held
    qint64 copyId = 0;   // mainid of the copy held
    QDate holdUntil;     // 保留到
    int place = 0;       // place in the title's queue while waiting (1 = next), else 0
};

// A copy held for a reservation.
struct Hold {
    qint64 reservationId = 0;
    QString card;
    QString name;
    QString title;
    QString goodsNumber;
    qint64 copyId = 0;
    QDate until;

    // "此商品已被会员【卡号 姓名】预约，请留存！"
    QString message() const;
    // The return receipt's lines about it.
    QStringList receiptLines() const;
};

class Reservations {
public:
    static constexpr int defaultHoldDays = 3;

    explicit Reservations(Db &db, int holdDays = defaultHoldDays);

    // The hold days of the rental settings.
    static int holdDays(const InitSettings &init);

    // The member of a typed card; refuses an empty, unknown or lost card.
    members::Member findMember(const QString &card);
    // "会员预约": the title of a typed goods number (a copy's code resolves to its title) or a
    // typed title. Refuses an unknown one.
    QString titleOf(const QString &typed);
    // Queues the member for the title. Refuses an unknown or lost card, an unknown title, a title
    // with a copy on the shelf and a second open reservation of the title by the member; nothing
    // is stored then. Writes the log row "会员预约".
    Reservation reserve(const QString &card, const QString &typedTitle, const QString &operatorName);
    // Cancels an open reservation of the member; a copy held for it passes on. Log "取消预约".
    void cancel(qint64 id, const QString &card, const QString &operatorName);

    // The member's reservations, open ones first (each waiting one with its place in the queue),
    // then the rest, newest first.
    QList<Reservation> ofMember(const QString &card);
    // The member's reservations whose copy is held for them.
    QList<Reservation> readyFor(const QString &card);
    // "您预约的商品已到：…" for the member rental counter; empty when none is ready.
    static QString readyMessage(const QList<Reservation> &ready);

    // Inside a return's transaction, after the copies went back to "待租": each copy (ascending
    // id) whose title has a waiting reservation is held for the oldest one; waiting
    // reservations of a member gone (deleted, card lost or returned) are skipped and "取消".
    QList<Hold> offer(QList<qint64> copyIds);
    // Before the return: who those copies would be held for (the receipt is printed first).
    QList<Hold> preview(QList<qint64> copyIds);

    // At a rental counter's lookup that has read the copy's 状态: a held copy (a hold past its
    // last day passes it on first) is refused unless it is held for `card` (a walk-in customer
    // has no card) with "此商品已为其他会员预留！", naming `field`. True when the copy was held,
    // so that its row is to be read again.
    bool checkHeld(qint64 copyId, const QString &state, const QString &card, const QString &field);
    // Inside a rental's transaction: the held copies of the list (ascending id) that are held
    // for `card` are collected (reservation "已取", copy back to "待租" for the loan to take);
    // a copy held for anyone else refuses the rental.
    void collect(QList<qint64> copyIds, const QString &card);
    static QString heldForOtherMessage(); // "此商品已为其他会员预留！"

    // Holds whose last day is before today end "过期", holds of a member gone (deleted, card
    // lost or returned) end "取消"; the copy to the next in the queue or back to "待租". Its own
    // transaction; gives the new holds.
    QList<Hold> expire();

private:
    void checkRentable(qint64 copyId, const QString &card);
    bool anyWaiting(); // a waiting reservation of any title
    std::optional<Hold> holdCopy(qint64 copyId);
    void passOn(qint64 copyId);

    Db &m_db;
    int m_holdDays;
};

} // namespace lanxi::rental
