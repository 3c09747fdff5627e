/*
 * Keeps the reservation queue of rental titles in the tables 会员预约 and 租赁商品. reserve and cancel
 * change a member's own entries inside a transaction. holdCopy moves a copy from 待租 to 预留 for the
 * oldest waiting reservation, and passOn, expire and offer feed copies into it; checkRentable,
 * checkHeld and collect then let only the holder take a held copy. Each state change is an update
 * guarded by the state it expects, so a row another counter changed first shows up as an affected
 * count other than 1 instead of being overwritten. The gone() predicate keeps deleted, lost or
 * returned cards out of the queues.
 */
#include "rental/Reservations.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/InitSettings.h"
#include "core/OperationLog.h"
#include "core/Refusal.h"
#include "counter/MemberCheck.h"
#include "members/MemberLookup.h"

#include <QSet>
#include <algorithm>

namespace lanxi::rental {

namespace {

// Column list shared by ofMember and readyFor through %1; fromRow reads exactly these keys, so a
// column added here needs a line there too.
const char *const reservationColumns =
    R"("id", "会员卡号", "会员姓名", "商品名称", "预约日期", "时间", "状态", "商品编号", "mainid", "保留到")";

// The queue of a title: waiting reservations, oldest first.
const char *const queueOrder = R"( order by "预约日期", "时间", "id")";

// An open reservation whose member is gone: deleted, card lost, or card returned since the
// reservation was made (a returned card's number may have been issued again).
const char *const memberGone = R"((not exists (select 1 from "会员管理" m where m."会员卡号" = "会员预约"."会员卡号"
                                                and coalesce(m."状态", '') <> '挂失')
    or exists (select 1 from "会员退卡" k where k."会员卡号" = "会员预约"."会员卡号"
               and (k."退卡日期" > "会员预约"."预约日期" or (k."退卡日期" = "会员预约"."预约日期" and k."时间" >= "会员预约"."时间")))))";

// The predicate refers to the outer table by its bare name "会员预约", so it only works in queries
// where that table is not aliased, as in holdCopy's left join.
QString gone()
{
    return QString::fromUtf8(memberGone);
}

// place is not among the columns, so it stays 0 here; ofMember fills it for waiting rows.
Reservation fromRow(const QVariantMap &row)
{
    Reservation r;
    r.id = row.value(QStringLiteral("id")).toLongLong();
    r.card = row.value(QStringLiteral("会员卡号")).toString();
    r.name = row.value(QStringLiteral("会员姓名")).toString();
    r.title = row.value(QStringLiteral("商品名称")).toString();
    r.date = row.value(QStringLiteral("预约日期")).toDate();
    r.time = row.value(QStringLiteral("时间")).toTime();
    r.state = row.value(QStringLiteral("状态")).toString();
    r.goodsNumber = row.value(QStringLiteral("商品编号")).toString();
    r.copyId = row.value(QStringLiteral("mainid")).toLongLong();
    r.holdUntil = row.value(QStringLiteral("保留到")).toDate();
    return r;
}

// Object name of the card input, given to a Refusal so the screen can focus it.
QString cardField()
{
    return QStringLiteral("Edit1");
}

// Object name of the title input, used the same way.
QString titleField()
{
    return QStringLiteral("Edit2");
}

} // namespace

// Text shown at the return counter when a returned copy is put aside for this hold.
QString Hold::message() const
{
    return QStringLiteral("此商品已被会员【") + card + QLatin1Char(' ') + name + QStringLiteral("】预约，请留存！");
}

QStringList Hold::receiptLines() const
{
    return {QStringLiteral("预约留存: ") + goodsNumber, QStringLiteral("预约会员: ") + card + QLatin1Char(' ') + name};
}

// A hold always lasts at least one day: a configured 0 or -2 becomes 1, so until is at least
// tomorrow.
Reservations::Reservations(Db &db, int holdDays) : m_db(db), m_holdDays(std::max(holdDays, 1))
{
}

int Reservations::holdDays(const InitSettings &init)
{
    return init.integer(SettingKeys::holdDays);
}

QString Reservations::heldForOtherMessage()
{
    return QStringLiteral("此商品已为其他会员预留！");
}

// The goods-number lookup runs first; when several copies share a number, order by id takes the
// lowest one. Only when that finds nothing is the text matched as a title.
QString Reservations::titleOf(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        throw Refusal(QStringLiteral("请输入要预约的商品编号或商品名称！"), Refusal::Box::Warning, titleField());
    // A scanned copy's code first, then the title itself.
    QVariant title = m_db.scalar(QStringLiteral(R"(select "商品名称" from "租赁商品" where "商品编号" = ? order by "id" limit 1)"),
                                 {text});
    if (!title.isValid() || title.isNull())
        title = m_db.scalar(QStringLiteral(R"(select "商品名称" from "租赁商品" where "商品名称" = ? limit 1)"), {text});
    // A row whose title is blank counts as not found, just like no row.
    if (!title.isValid() || title.isNull() || title.toString().trimmed().isEmpty())
        throw Refusal(QStringLiteral("没有找到该商品，请检查商品编号或商品名称是否正确！"), Refusal::Box::Error, titleField());
    return title.toString();
}

// The card is normalized before the lookup, so the returned Member's card is the stored form used
// in every later query.
members::Member Reservations::findMember(const QString &card)
{
    const QString number = members::normalizedCard(card);
    if (number.isEmpty())
        throw Refusal(QStringLiteral("请先输入会员卡号！"), Refusal::Box::Warning, cardField());
    const std::optional<members::Member> member = members::findByCard(m_db, number);
    if (!member)
        throw Refusal(counter::MemberCheck::notFoundMessage(), Refusal::Box::Error, cardField());
    if (member->isLost())
        throw Refusal(member->card + counter::MemberCheck::lostMessage(), Refusal::Box::Error, cardField());
    return *member;
}

// Everything from the member check to the log row runs in one transaction; any Refusal thrown
// before commit leaves nothing stored.
Reservation Reservations::reserve(const QString &card, const QString &typedTitle, const QString &operatorName)
{
    Transaction tx(m_db);
    const std::optional<members::Member> member = findMember(card);
    const QString title = titleOf(typedTitle);
    // Overdue holds are ended first, so a copy they free can go back to the shelf or to the queue
    // before the shelf check below.
    expire();
    // The title's copies stay locked until the commit: a copy coming back at another counter
    // meanwhile is either seen here on the shelf or, once this commits, finds the reservation.
    bool onShelf = false;
    // Every copy of the title is read with a row lock from the dialect, not just the first
    // on-shelf one, so all of them stay locked until commit.
    for (const QVariantMap &copy : m_db.rows(QStringLiteral(R"(select c."状态" from "租赁商品" c where c."商品名称" = ?)")
                                                 + m_db.dialect().lockRows(QStringLiteral("c")),
                                             {title}))
        onShelf = onShelf || copy.value(QStringLiteral("状态")).toString() == QStringLiteral("待租");
    if (onShelf)
        throw Refusal(QStringLiteral("此商品还有待租的库存，请直接租借，不需要预约！"), Refusal::Box::Warning, titleField());
    // Both 等待 and 预留 count as open, so a member whose copy is already held cannot queue again for
    // the same title.
    if (m_db.scalar(QStringLiteral(R"(select 1 from "会员预约" where "会员卡号" = ? and "商品名称" = ?
                                      and "状态" in ('等待', '预留') limit 1)"),
                    {member->card, title})
            .isValid())
        throw Refusal(QStringLiteral("该会员已经预约了此商品！"), Refusal::Box::Warning, titleField());
    Reservation r;
    r.card = member->card;
    r.name = member->name;
    r.title = title;
    r.date = Clock::today();
    r.time = Clock::now();
    r.state = ReservationState::waiting();
    m_db.exec(QStringLiteral(R"(insert into "会员预约" ("会员卡号", "会员姓名", "商品名称", "预约日期", "状态", "操作员", "时间")
                                values (?, ?, ?, ?, ?, ?, ?))"),
              {r.card, r.name, r.title, r.date, r.state, operatorName, r.time});
    // The new id is the largest one for this card and title; the duplicate check above means the
    // row just inserted is the only open one.
    r.id = m_db.scalar(QStringLiteral(R"(select max("id") from "会员预约" where "会员卡号" = ? and "商品名称" = ?)"),
                       {r.card, r.title})
               .toLongLong();
    kaoqinNote(m_db, operatorName, QStringLiteral("会员预约"));
    tx.commit();
    return r;
}

// The card takes part in the lookup, so an id belonging to another member reads as no row and is
// refused.
void Reservations::cancel(qint64 id, const QString &card, const QString &operatorName)
{
    Transaction tx(m_db);
    const auto row = m_db.row(QStringLiteral(R"(select "状态", "mainid" from "会员预约" where "id" = ? and "会员卡号" = ?)"),
                              {id, members::normalizedCard(card)});
    // A missing row gives an empty state, which fails the check below like any closed state.
    const QString state = row ? row->value(QStringLiteral("状态")).toString() : QString();
    if (state != ReservationState::waiting() && state != ReservationState::held())
        throw Refusal(QStringLiteral("此预约已经不能取消！"), Refusal::Box::Warning);
    // Guarded by the state just read; if another counter changed it in between, no row matches and
    // the cancel is refused.
    if (m_db.execCount(QStringLiteral(R"(update "会员预约" set "状态" = '取消' where "id" = ? and "状态" = ?)"), {id, state}) != 1)
        throw Refusal(QStringLiteral("此预约已经不能取消！"), Refusal::Box::Warning);
    // Only a held reservation owns a copy (mainid); that copy goes to the next in the queue or
    // back to 待租.
    if (state == ReservationState::held())
        passOn(row->value(QStringLiteral("mainid")).toLongLong());
    kaoqinNote(m_db, operatorName, QStringLiteral("取消预约"));
    tx.commit();
}

QList<Reservation> Reservations::ofMember(const QString &card)
{
    QList<Reservation> out;
    // Open reservations sort first (0), the rest after (1); inside each group newest date, time
    // and id come first.
    const auto rows = m_db.rows(QStringLiteral(R"(select %1 from "会员预约" where "会员卡号" = ?
                                                   order by case when "状态" in ('等待', '预留') then 0 else 1 end,
                                                   "预约日期" desc, "时间" desc, "id" desc)")
                                    .arg(QString::fromUtf8(reservationColumns)),
                                {members::normalizedCard(card)});
    for (const QVariantMap &row : rows) {
        Reservation r = fromRow(row);
        // Place counts waiting, not-gone rows of the title up to and including this one in (date,
        // time, id) order. Example: A day1 10:00 id5, B day1 10:00 id7 gone, C day2 id3; for C the
        // count is A and C, so place 2.
        if (r.state == ReservationState::waiting())
            // Members gone ahead in the queue are skipped when a copy comes back: not counted.
            r.place = m_db.scalar(QStringLiteral(R"(select count(*) from "会员预约" where "商品名称" = ? and "状态" = '等待'
                                                    and ("预约日期" < ? or ("预约日期" = ? and ("时间" < ? or ("时间" = ? and "id" <= ?))))
                                                    and not %1)")
                                      .arg(gone()),
                                  {r.title, r.date, r.date, r.time, r.time, r.id})
                          .toInt();
        out << r;
    }
    return out;
}

QList<Reservation> Reservations::readyFor(const QString &card)
{
    QList<Reservation> out;
    for (const QVariantMap &row :
         m_db.rows(QStringLiteral(R"(select %1 from "会员预约" where "会员卡号" = ? and "状态" = '预留' order by "id")")
                       .arg(QString::fromUtf8(reservationColumns)),
                   {members::normalizedCard(card)}))
        out << fromRow(row);
    return out;
}

// One bracketed item per ready reservation, joined with Chinese commas, e.g. 【0012 title】保留到2…;
// empty list gives an empty string for no message.
QString Reservations::readyMessage(const QList<Reservation> &ready)
{
    if (ready.isEmpty())
        return {};
    QStringList items;
    for (const Reservation &r : ready)
        items << QStringLiteral("【") + r.goodsNumber + QLatin1Char(' ') + r.title + QStringLiteral("】保留到")
                     + r.holdUntil.toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("该会员预约的商品已到：") + items.join(QStringLiteral("，")) + QStringLiteral("！");
}

// Returns nullopt when the copy is missing, not 待租, or nobody waits for its title.
std::optional<Hold> Reservations::holdCopy(qint64 copyId)
{
    const QDate until = Clock::today().addDays(m_holdDays);
    // The oldest waiting reservation, taken only while it still waits: a counter that took it
    // first makes this one try the next (each miss means another counter took one). The copy,
    // still on the shelf, is read with it.
    for (int attempt = 0;; ++attempt) {
        // The copy row is only found while it is 待租; the left join brings the title's oldest
        // waiting reservation (or nulls) and whether its member is gone.
        const auto next = m_db.row(QStringLiteral(R"(select c."商品编号", c."商品名称", "会员预约"."id", "会员预约"."会员卡号",
                                                            "会员预约"."会员姓名", case when %1 then 1 else 0 end as "gone"
                                                     from "租赁商品" c left join "会员预约" on "会员预约"."id" =
                                                         (select q."id" from "会员预约" q where q."商品名称" = c."商品名称"
                                                          and q."状态" = '等待' order by q."预约日期", q."时间", q."id" limit 1)
                                                     where c."id" = ? and c."状态" = '待租')")
                                       .arg(gone()),
                                   {copyId});
        if (!next || next->value(QStringLiteral("id")).isNull())
            return std::nullopt;
        const QString title = next->value(QStringLiteral("商品名称")).toString();
        // Only contested misses count toward this limit; successful cancellations of gone members
        // undo their increment below.
        if (attempt > 1000)
            throw Refusal(QStringLiteral("商品【") + next->value(QStringLiteral("商品编号")).toString()
                          + QStringLiteral("】的预约正在被其他柜台处理，本次操作没有保存！"));
        // A member gone leaves the queue; the copy goes to the next one.
        if (next->value(QStringLiteral("gone")).toInt() == 1) {
            // Cancelling a gone member's reservation is progress, not a miss, so the attempt is
            // given back; if another counter cancelled it first, the loop just reads again.
            if (m_db.execCount(QStringLiteral(R"(update "会员预约" set "状态" = '取消' where "id" = ? and "状态" = '等待')"),
                               {next->value(QStringLiteral("id"))})
                == 1)
                --attempt;
            continue;
        }
        Hold h;
        h.reservationId = next->value(QStringLiteral("id")).toLongLong();
        h.card = next->value(QStringLiteral("会员卡号")).toString();
        h.name = next->value(QStringLiteral("会员姓名")).toString();
        h.title = title;
        h.goodsNumber = next->value(QStringLiteral("商品编号")).toString();
        h.copyId = copyId;
        h.until = until;
        // Guarded by 等待: zero rows means another counter held this reservation first, so the loop
        // reads the queue again.
        if (m_db.execCount(QStringLiteral(R"(update "会员预约" set "状态" = '预留', "商品编号" = ?, "mainid" = ?, "保留到" = ?
                                             where "id" = ? and "状态" = '等待')"),
                           {h.goodsNumber, copyId, until, h.reservationId})
            != 1)
            continue;
        // The copy must still be 待租 here; if not, the Refusal tells the cashier nothing was saved.
        if (m_db.execCount(QStringLiteral(R"(update "租赁商品" set "状态" = '预留' where "id" = ? and "状态" = '待租')"), {copyId}) != 1)
            throw Refusal(QStringLiteral("商品【") + h.goodsNumber + QStringLiteral("】的状态已经改变，本次操作没有保存！"));
        return h;
    }
}

// The copy is reset only if it was 预留, and holdCopy requires 待租, so with no one waiting the copy
// simply stays on the shelf.
void Reservations::passOn(qint64 copyId)
{
    // The copy is free for a moment, then held for the next in the queue if anyone waits.
    m_db.exec(QStringLiteral(R"(update "租赁商品" set "状态" = '待租' where "id" = ? and "状态" = '预留')"), {copyId});
    holdCopy(copyId);
}

bool Reservations::anyWaiting()
{
    // Cheap shortcut so offer and preview skip all per-copy queries when no queue exists.
    return m_db.scalar(QStringLiteral(R"(select 1 from "会员预约" where "状态" = '等待' limit 1)")).isValid();
}

QList<Hold> Reservations::offer(QList<qint64> copyIds)
{
    if (!anyWaiting())
        return {};
    // Copies are handled in ascending id, as the header states.
    std::sort(copyIds.begin(), copyIds.end());
    QList<Hold> holds;
    for (const qint64 id : std::as_const(copyIds))
        if (const std::optional<Hold> h = holdCopy(id))
            holds << *h;
    return holds;
}

// Read-only counterpart of offer: nothing is updated, and unlike holdCopy the copy's own 状态 is not
// checked.
QList<Hold> Reservations::preview(QList<qint64> copyIds)
{
    if (!anyWaiting())
        return {};
    std::sort(copyIds.begin(), copyIds.end());
    QList<Hold> holds;
    QSet<qint64> taken;
    for (const qint64 id : std::as_const(copyIds)) {
        const auto copy = m_db.row(QStringLiteral(R"(select "商品编号", "商品名称" from "租赁商品" where "id" = ?)"), {id});
        if (!copy)
            continue;
        const QString title = copy->value(QStringLiteral("商品名称")).toString();
        for (const QVariantMap &row : m_db.rows(QStringLiteral(R"(select "id", "会员卡号", "会员姓名" from "会员预约"
                                                                 where "商品名称" = ? and "状态" = '等待' and not %1)")
                                                        .arg(gone())
                                                    + QString::fromUtf8(queueOrder),
                                                {title})) {
            const qint64 rid = row.value(QStringLiteral("id")).toLongLong();
            // A reservation already given to an earlier copy is skipped, so two copies of one
            // title with queue A, B go to A and then to B.
            if (taken.contains(rid))
                continue;
            taken.insert(rid);
            holds << Hold{rid, row.value(QStringLiteral("会员卡号")).toString(), row.value(QStringLiteral("会员姓名")).toString(),
                          title, copy->value(QStringLiteral("商品编号")).toString(), id, Clock::today().addDays(m_holdDays)};
            break;
        }
    }
    return holds;
}

// expire runs first, so a hold past its last day is freed before the copy's state is read.
void Reservations::checkRentable(qint64 copyId, const QString &card)
{
    expire();
    const auto row = m_db.row(QStringLiteral(R"(select c."状态", r."会员卡号" from "租赁商品" c
                                               left join "会员预约" r on r."mainid" = c."id" and r."状态" = '预留'
                                               where c."id" = ?)"),
                              {copyId});
    if (!row || row->value(QStringLiteral("状态")).toString() != heldCopyState())
        return;
    const QString holder = row->value(QStringLiteral("会员卡号")).toString();
    // A blank card (walk-in customer) never matches a holder; otherwise the normalized card must
    // equal the holder's card.
    if (card.trimmed().isEmpty() || holder != members::normalizedCard(card))
        throw Refusal(heldForOtherMessage(), Refusal::Box::Warning);
}

// Returns false without any query when the state read by the caller is not the held state.
bool Reservations::checkHeld(qint64 copyId, const QString &state, const QString &card, const QString &field)
{
    if (state != heldCopyState())
        return false;
    try {
        checkRentable(copyId, card);
    } catch (const Refusal &refusal) {
        // Rethrown with the caller's field so the screen focuses the right input.
        throw Refusal(refusal.message(), refusal.box(), field);
    }
    return true;
}

// Copies not in the held state are skipped; a held one must belong to this card or the whole call
// refuses.
void Reservations::collect(QList<qint64> copyIds, const QString &card)
{
    std::sort(copyIds.begin(), copyIds.end());
    const QString number = members::normalizedCard(card);
    for (const qint64 id : std::as_const(copyIds)) {
        const QVariant state = m_db.scalar(QStringLiteral(R"(select "状态" from "租赁商品" where "id" = ?)"), {id});
        if (state.toString() != heldCopyState())
            continue;
        // The update matches only a 预留 reservation of this copy and this card; any other count
        // means the copy is held for someone else.
        if (number.isEmpty()
            || m_db.execCount(QStringLiteral(R"(update "会员预约" set "状态" = '已取'
                                                where "mainid" = ? and "状态" = '预留' and "会员卡号" = ?)"),
                              {id, number})
                   != 1)
            throw Refusal(heldForOtherMessage(), Refusal::Box::Warning);
        // Back to 待租 so the rental that follows finds it available to lend.
        m_db.exec(QStringLiteral(R"(update "租赁商品" set "状态" = '待租' where "id" = ? and "状态" = '预留')"), {id});
    }
}

// Returns the new holds made for the next members in the queues of the freed copies.
QList<Hold> Reservations::expire()
{
    const QDate today = Clock::today();
    // Holds past their last day end "过期"; holds of a member gone end "取消".
    const QString ended = QStringLiteral(R"("状态" = '预留' and ("保留到" < ? or %1))").arg(gone());
    // Existence check before opening a transaction, so the usual case with nothing to end costs
    // one query.
    if (!m_db.scalar(QStringLiteral(R"(select 1 from "会员预约" where %1 limit 1)").arg(ended), {today}).isValid())
        return {};
    Transaction tx(m_db);
    QList<Hold> holds;
    // today is bound twice: first for the case expression, then for the 保留到 test inside ended.
    for (const QVariantMap &row :
         m_db.rows(QStringLiteral(R"(select "id", "mainid", case when "保留到" < ? then '过期' else '取消' end as "end"
                                     from "会员预约" where %1 order by "mainid", "id")")
                       .arg(ended),
                   {today, today})) {
        // Guarded by 预留; a hold another counter already ended is skipped and its copy is left
        // alone.
        if (m_db.execCount(QStringLiteral(R"(update "会员预约" set "状态" = ? where "id" = ? and "状态" = '预留')"),
                           {row.value(QStringLiteral("end")), row.value(QStringLiteral("id"))})
            != 1)
            continue;
        const qint64 copyId = row.value(QStringLiteral("mainid")).toLongLong();
        m_db.exec(QStringLiteral(R"(update "租赁商品" set "状态" = '待租' where "id" = ? and "状态" = '预留')"), {copyId});
        // The freed copy is offered to the title's queue straight away; with no one waiting it
        // stays 待租.
        if (const std::optional<Hold> h = holdCopy(copyId))
            holds << *h;
    }
    tx.commit();
    return holds;
}

} // namespace lanxi::rental
