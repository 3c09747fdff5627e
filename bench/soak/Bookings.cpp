/*
 * Runs a random soak workload against a shop database and then checks that the shop's books still
 * agree with what the workload confirmed. prepareShop builds the schema and a generated shop with
 * fixed opening values. A BookingMix then picks one of sixteen booking kinds per next() call and
 * runs it through the shop's own rental, sales, stock, wholesale and member-account classes. Each
 * booking reports its kind and the number of lines it added, and Tally sums these per kind, merges
 * tallies and round-trips them as text. checkShop compares log rows, table rows, loans, holds,
 * stock and card balances against a tally, allowing for bookings left unconfirmed by
 * interruptions, and records each mismatch in Findings.
 */
#include "Bookings.h"

#include "ShopGenerator.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/OperatorSession.h"
#include "core/Refusal.h"
#include "core/Schema.h"
#include "counter/Payment.h"
#include "members/MemberAccounts.h"
#include "rental/MemberRental.h"
#include "rental/MemberReturn.h"
#include "rental/MonthlyPackage.h"
#include "rental/Reservations.h"
#include "rental/WalkInRental.h"
#include "rental/WalkInReturn.h"
#include "sales/MemberSale.h"
#include "sales/RetailSale.h"
#include "sales/SaleEngine.h"
#include "sales/SalePriceRule.h"
#include "stock/CustomerReturns.h"
#include "stock/Purchasing.h"
#include "wholesale/WholesaleCounter.h"

#include <QIODevice>
#include <algorithm>
#include "Namespaces.h"

namespace soak {
namespace {

// Every member card starts at this amount in prepareShop, and checkShop starts each expected
// balance from it, so both sides must use this same constant.
const Money kOpeningBalance = Money::fromYuan(1000);
// Dealer name given to every wholesale booking.
const QString kDealer = QStringLiteral("浩远批发");
// Supplier name put on every purchase and purchase-return line.
const QString kSupplier = QStringLiteral("新华书店");

// The enumerators index kinds(), so their order must match that list. next() names each booking by
// this index, and checkShop looks up kind names as kinds()[MemberRent] and so on. KindCount is the
// number of kinds and the exclusive bound of the random pick.
enum Kind {
    MemberRent,
    MemberBack,
    WalkInRent,
    WalkInBack,
    PackageOpen,
    PackageRent,
    PackageBack,
    MemberSell,
    RetailSell,
    Purchase,
    PurchaseReturn,
    CustomerReturn,
    Wholesale,
    TopUp,
    Charge,
    Reserve,
    KindCount
};

// Picks 1 to 29999 hundreds of units, and one time in four adds a single extra unit so the amount
// is not a round hundred. For example, 250 with the extra unit gives 25001 units.
Money randomAmount(QRandomGenerator &rng)
{
    return Money::fromUnits(qint64(rng.bounded(1, 30000)) * 100 + (rng.bounded(4) == 0 ? 1 : 0));
}

// Reads a single-value query as a 64-bit integer. An empty or null result converts to 0.
qint64 count(Db &db, const QString &sql)
{
    return db.scalar(sql).toLongLong();
}

// The query must name its key column k and its value column v. Rows with the same key are added
// together, so a query that returns several rows per key still yields one total per key.
QMap<QString, qint64> sums(Db &db, const QString &sql)
{
    QMap<QString, qint64> m;
    for (const QVariantMap &r : db.rows(sql))
        m[r.value(QStringLiteral("k")).toString()] += r.value(QStringLiteral("v")).toLongLong();
    return m;
}

// Same as sums, but reads each v through Money so that amounts are summed as Money rather than as
// plain integers.
QMap<QString, Money> money(Db &db, const QString &sql)
{
    QMap<QString, Money> m;
    for (const QVariantMap &r : db.rows(sql))
        m[r.value(QStringLiteral("k")).toString()] += Money::fromVariant(r.value(QStringLiteral("v")));
    return m;
}

} // namespace

// Booking kind names in Kind order. checkShop groups the log's "操作内容" column by these exact
// strings, so each name must equal the text its booking class logs. The purchase and
// purchase-return entries come from stock::names so they follow the stock module's wording. The
// list is built once, on first use.
const QStringList &kinds()
{
    static const QStringList names = {
        QStringLiteral("会员租赁"), QStringLiteral("会员归还"), QStringLiteral("商品零租"), QStringLiteral("零租归还"), QStringLiteral("包月开户"),
        QStringLiteral("包月租赁"), QStringLiteral("包月归还"), QStringLiteral("会员销售"), QStringLiteral("商品零售"), stock::names(stock::Direction::Purchase).logText,
        stock::names(stock::Direction::Return).logText, QStringLiteral("顾客退货"), QStringLiteral("批发销售"), QStringLiteral("会员充值"), QStringLiteral("会员扣费"),
        QStringLiteral("会员预约"),
    };
    return names;
}

// Prepares a fresh shop that checkShop can measure from a known start.
void prepareShop(Db &db, const ShopSize &size)
{
    Schema::create(db);
    ShopGenerator::Sizes sizes;
    sizes.goodsTypes = 12;
    sizes.memberTypes = 2;
    // The type counts set just above decide how many goods and member types the generated rows can
    // refer to.
    ShopGenerator::fillTypes(db, sizes);
    ShopGenerator::fillRentalCopies(db, size.copies, 7);
    ShopGenerator::fillMembers(db, size.members, sizes.memberTypes, 7);
    ShopGenerator::fillSaleGoods(db, size.goods, 7);
    // The generator's values are overwritten so that every check has a fixed baseline. All copies
    // become available with a lend count of zero, which the rule "lent = open loans + returns"
    // needs. Every card gets kOpeningBalance with no debt. Every sale item gets kOpeningStock.
    db.exec(QStringLiteral(R"(update "租赁商品" set "租出次数" = 0, "状态" = '待租')"));
    db.exec(QStringLiteral(R"(update "会员管理" set "卡内金额" = ?, "欠帐金额" = 0, "状态" = '正常')"), {kOpeningBalance.toVariant()});
    db.exec(QStringLiteral(R"(update "销售商品" set "库存总量" = ?)"), {kOpeningStock});
}

// ---- tally -----------------------------------------------------------------------------------

void Tally::add(const Booked &b)
{
    // Counts one booking and adds its lines. workAdded is not touched here because the mix keeps
    // it separately.
    ++bookings[b.kind];
    lines[b.kind] += b.lines;
}

// Merges another tally key by key, including workAdded, so that tallies from several mixes or runs
// can be combined before checkShop.
void Tally::add(const Tally &other)
{
    for (auto it = other.bookings.cbegin(); it != other.bookings.cend(); ++it)
        bookings[it.key()] += it.value();
    for (auto it = other.lines.cbegin(); it != other.lines.cend(); ++it)
        lines[it.key()] += it.value();
    for (auto it = other.workAdded.cbegin(); it != other.workAdded.cend(); ++it)
        workAdded[it.key()] += it.value();
}

// Writes one line per kind as "booked <kind> <bookings> <lines>" and one per work table as "work
// <table> <quantity>". Fields are separated by single spaces, so kind and table names must not
// contain spaces.
void Tally::write(QIODevice &out) const
{
    QByteArray text;
    for (auto it = bookings.cbegin(); it != bookings.cend(); ++it)
        text += "booked " + it.key().toUtf8() + ' ' + QByteArray::number(it.value()) + ' '
                + QByteArray::number(lines.value(it.key())) + '\n';
    for (auto it = workAdded.cbegin(); it != workAdded.cend(); ++it)
        text += "work " + it.key().toUtf8() + ' ' + QByteArray::number(it.value()) + '\n';
    out.write(text);
}

// Parses the text written by write(). Lines with an unknown tag or the wrong field count are
// skipped, which includes the trailing empty line. Repeated keys are added together, so several
// tallies written one after another read back as their sum.
Tally Tally::read(const QByteArray &text)
{
    Tally t;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.value(0) == "booked" && w.size() == 4) {
            t.bookings[QString::fromUtf8(w[1])] += w[2].toInt();
            t.lines[QString::fromUtf8(w[1])] += w[3].toLongLong();
        } else if (w.value(0) == "work" && w.size() == 3) {
            t.workAdded[QString::fromUtf8(w[1])] += w[2].toLongLong();
        }
    }
    return t;
}

// Total number of bookings over all kinds. Lines and workAdded are not included.
int Tally::total() const
{
    int n = 0;
    for (int b : bookings)
        n += b;
    return n;
}

// ---- the bookings ----------------------------------------------------------------------------

BookingMix::BookingMix(Db &db, const QString &operatorName, quint32 seed, const ShopSize &size)
    : m_db(db), m_session(std::make_unique<OperatorSession>()), m_rng(seed), m_size(size)
{
    // The session carries only the operator name. It is shared by the stock, wholesale,
    // customer-return and member-account classes that book through it.
    m_session->operatorName = operatorName;
}

BookingMix::~BookingMix() = default;

// Returns nullopt when the chosen kind had nothing to book or the shop refused it. The caller only
// learns the kind name of bookings that succeeded.
std::optional<Booked> BookingMix::next()
{
    // Each kind is equally likely. bounded() excludes KindCount itself.
    const int kind = int(m_rng.bounded(int(KindCount)));
    try {
        std::optional<Booked> b = book(kind);
        if (b)
            b->kind = kinds().at(kind);
        return b;
    } catch (const ::Refusal &) {
        return std::nullopt;
    }
}

// Builds the card of a random generated member with an index from 0 to m_size.members - 1.
QString BookingMix::randomCard()
{
    return ShopGenerator::memberCard(m_rng.bounded(m_size.members));
}

// Returns up to n random copies whose status is '待租', or fewer when fewer are available. n = 0
// gives an empty list.
QList<int> BookingMix::freeCopies(int n)
{
    QList<int> ids;
    for (const QVariantMap &r :
         m_db.rows(QStringLiteral(R"(select "id" from "租赁商品" where "状态" = '待租' order by random() limit ?)"), {n}))
        ids << r.value(QStringLiteral("id")).toInt();
    return ids;
}

// Returns up to n distinct random sale items, picked without regard to their stock.
QList<int> BookingMix::randomGoods(int n)
{
    QList<int> ids;
    for (const QVariantMap &r : m_db.rows(QStringLiteral(R"(select "id" from "销售商品" order by random() limit ?)"), {n}))
        ids << r.value(QStringLiteral("id")).toInt();
    return ids;
}

// Books one booking of the given kind. The second field of Booked is the number of rows the
// booking adds to the table that checkShop measures for that kind. An empty candidate or an empty
// basket returns nullopt without booking anything.
std::optional<Booked> BookingMix::book(int kind)
{
    const QDate today = Clock::today();
    const QString op = m_session->operatorName;
    // Returns the first column of the first row. The callers treat an empty string as "no
    // candidate found".
    const auto pick = [&](const QString &sql) -> QString {
        return m_db.scalar(sql).toString();
    };
    // A card of a member that is not a package member.
    const QString plainCard = QStringLiteral(R"(select "会员卡号" from "会员管理" m where not exists
                                   (select 1 from "包月会员" p where p."会员卡号" = m."会员卡号") order by random() limit 1)");

    // KindCount is never passed in, because next() draws below it.
    switch (Kind(kind)) {
    case MemberRent: {
        rental::MemberRental rental(m_db, false);
        // Every other rental collects a copy held for a member's reservation, when there is one.
        const std::optional<QVariantMap> held =
            m_rng.bounded(2) == 0 ? m_db.row(QStringLiteral(R"(select r."会员卡号", r."mainid" from "会员预约" r where r."状态" = '预留'
                                                            and not exists (select 1 from "包月会员" p where p."会员卡号" = r."会员卡号")
                                                            order by random() limit 1)"))
                                  : std::nullopt;
        // When a held copy is collected, the member must be the reservation's own member.
        // Otherwise a random member who is not a package member is used.
        const members::Member member =
            rental.findMember(held ? held->value(QStringLiteral("会员卡号")).toString() : pick(plainCard));
        rental::RentalBasket basket;
        // Only the held copy's line passes the member's card to lineFor. Free copies are added
        // without it.
        if (held)
            basket.insert(rental.lineFor(held->value(QStringLiteral("mainid")).toInt(), member.type, rental::AddWay::ByNumber,
                                         rental::DepositChoice::Price, {}, basket, today, member.card));
        // With a held copy, 0 to 2 free copies are added, and without one, 1 to 3. Either way a
        // basket has at most 3 lines, which is the maxLines checkShop allows for "copies lent".
        for (int id : freeCopies(held ? int(m_rng.bounded(3)) : 1 + int(m_rng.bounded(3))))
            basket.insert(rental.lineFor(id, member.type, rental::AddWay::ByNumber, rental::DepositChoice::Price, {},
                                         basket, today));
        // The basket is empty when no copy was held and no copy is available.
        if (basket.size() == 0)
            return std::nullopt;
        rental.book(member, basket, op);
        return Booked{{}, basket.size()};
    }
    case MemberBack: {
        // Picks a member who is not a package member and still has an open member loan. Package
        // members' loans are returned through PackageBack instead.
        const QString card = pick(QStringLiteral(R"(select "会员卡号" from (select distinct l."会员卡号" from "会员租赁" l
                                         where not exists (select 1 from "包月会员" p where p."会员卡号" = l."会员卡号")) t
                                         order by random() limit 1)"));
        if (card.isEmpty())
            return std::nullopt;
        rental::MemberReturn giveBack(m_db, false);
        const members::Member member = giveBack.findMember(card);
        const rental::ReturnBasket basket = giveBack.loansOf(member, today);
        // No ticked loans means there is nothing to return.
        if (basket.tickedCount() == 0)
            return std::nullopt;
        // The fee is paid from the card, so checkShop subtracts the "应收租金" of card-paid returns
        // from the member's balance.
        giveBack.book(member, basket, {counter::PayChoice::Card, std::nullopt, 0}, op);
        return Booked{{}, basket.tickedCount()};
    }
    case WalkInRent: {
        rental::WalkInRental rental(m_db);
        const rental::WalkInDeposit deposit;
        rental::WalkInBasket basket;
        for (int id : freeCopies(1 + m_rng.bounded(2)))
            basket.insert(rental.lineFor(id, rental::AddWay::ByNumber, deposit, basket));
        if (basket.size() == 0)
            return std::nullopt;
        // Customers are drawn from only 20 generated names. A name can therefore hold loans from
        // several bookings, and WalkInBack returns the loans it finds by that name.
        rental.book(ShopGenerator::walkInCustomer(m_rng.bounded(20)), deposit, basket, op);
        return Booked{{}, basket.size()};
    }
    case WalkInBack: {
        const QString customer = pick(QStringLiteral(R"(select "顾客姓名" from "顾客零租" order by random() limit 1)"));
        if (customer.isEmpty())
            return std::nullopt;
        rental::WalkInReturn giveBack(m_db, false);
        const rental::WalkInReturnBasket basket = giveBack.byCustomer(customer, today);
        if (basket.tickedCount() == 0)
            return std::nullopt;
        giveBack.book(basket, op);
        return Booked{{}, basket.tickedCount()};
    }
    case PackageOpen: {
        // Caps package members at a third of the members, using integer division. For example, 300
        // members allow at most 100 packages, and further openings are skipped.
        if (count(m_db, QStringLiteral(R"(select count(*) from "包月会员")")) >= m_size.members / 3)
            return std::nullopt;
        // Picks a member with no package, no open member loan and no reservation that is waiting
        // or held, so that opening a package does not collide with existing rentals or holds.
        const QString card = pick(QStringLiteral(R"(select "会员卡号" from "会员管理" m where not exists
                                        (select 1 from "包月会员" p where p."会员卡号" = m."会员卡号")
                                        and not exists (select 1 from "会员租赁" l where l."会员卡号" = m."会员卡号")
                                        and not exists (select 1 from "会员预约" r where r."会员卡号" = m."会员卡号"
                                                        and r."状态" in ('等待', '预留'))
                                        order by random() limit 1)"));
        if (card.isEmpty())
            return std::nullopt;
        rental::MonthlyPackage package(m_db);
        rental::PackageOpening o;
        o.card = card;
        o.kind = rental::MonthlyPackage::kinds().first();
        o.fee = Money::fromYuan(30);
        o.start = today;
        // Dereferences endFor's result, which presumes the first package kind always has an end
        // date from today.
        o.end = *rental::MonthlyPackage::endFor(o.kind, today);
        // The package fee is paid by card, and checkShop subtracts card-paid "包月金额" from the
        // balance.
        o.pay = counter::PayChoice::Card;
        package.open(o, Money(), op);
        return Booked{{}, 1};
    }
    case PackageRent: {
        const QString card = pick(QStringLiteral(R"(select "会员卡号" from "包月会员" order by random() limit 1)"));
        if (card.isEmpty())
            return std::nullopt;
        rental::MonthlyPackage package(m_db);
        const rental::PackageMember member = package.findMember(card, true, today);
        rental::PackageBasket basket;
        for (int id : freeCopies(1 + m_rng.bounded(2)))
            basket.insert(package.lineFor(id, member.member.type, false, basket));
        if (basket.size() == 0)
            return std::nullopt;
        package.bookRental(member, basket, op);
        return Booked{{}, basket.size()};
    }
    case PackageBack: {
        // Picks a package member who has an open loan in "会员租赁".
        const QString card = pick(QStringLiteral(R"(select "会员卡号" from (select distinct l."会员卡号" from "会员租赁" l
                                         join "包月会员" p on p."会员卡号" = l."会员卡号") t order by random() limit 1)"));
        if (card.isEmpty())
            return std::nullopt;
        rental::MonthlyPackage package(m_db);
        const rental::PackageMember member = package.findMember(card, false, today);
        const rental::PackageReturnBasket basket = package.loansOf(member.member, today);
        if (basket.tickedCount() == 0)
            return std::nullopt;
        package.bookReturn(member, basket, counter::PayChoice::Card, op);
        return Booked{{}, basket.tickedCount()};
    }
    case MemberSell: {
        sales::MemberSale sale(m_db);
        const members::Member member = sale.findMember(randomCard());
        sales::SaleBasket basket;
        for (int id : randomGoods(1 + m_rng.bounded(3))) {
            // Each item is priced as list price times the member's discount for its type, with a
            // quantity of 1 or 2.
            const sales::Article article = sales::SaleGoods::article(m_db, id);
            basket.insert(sales::SaleGoods::memberLine(article, SalePriceRule::Rule::ListTimesDiscount,
                                                       sale.memberDiscount(member.type, article.type),
                                                       1 + m_rng.bounded(2), false));
        }
        // Paid by card, so the sale's "合计" is subtracted from the card balance in checkShop.
        sale.book(member, basket, counter::PayChoice::Card, 10, op);
        return Booked{{}, basket.size()};
    }
    case RetailSell: {
        sales::SaleBasket basket;
        // Retail lines take a quantity of 1 to 3. Each line's quantity is subtracted from stock by
        // checkShop.
        for (int id : randomGoods(1 + m_rng.bounded(3)))
            basket.insert(sales::SaleGoods::retailLine(sales::SaleGoods::article(m_db, id), Money::fromYuan(1),
                                                       1 + m_rng.bounded(3), false));
        sales::RetailSale::book(m_db, basket, op);
        return Booked{{}, basket.size()};
    }
    case Purchase:
    case PurchaseReturn: {
        // Purchases and purchase returns share this code and differ only in direction, and
        // therefore in table names and log text.
        const stock::Direction d = kind == Purchase ? stock::Direction::Purchase : stock::Direction::Return;
        stock::Purchasing p(m_db, *m_session, d);
        for (int id : randomGoods(1 + m_rng.bounded(3))) {
            // Purchases take 1 to 6 per line and returns 1 to 2.
            const int quantity = 1 + m_rng.bounded(kind == Purchase ? 6 : 2);
            p.addLine(id, QString::number(quantity), QStringLiteral("3.5"), kSupplier);
            // The quantity is counted as soon as the line goes on the work table, keyed by the
            // direction's book table. In shared mode checkShop expects it either booked or still
            // waiting there.
            m_workAdded[p.names().bookTable] += quantity;
        }
        const int lines = p.lineCount();
        p.book();
        return Booked{{}, lines};
    }
    case CustomerReturn: {
        // Member and walk-in returns are equally likely, and each returns one unit of a random
        // earlier sale line from the matching sales table.
        const bool member = m_rng.bounded(2) == 0;
        const stock::ReturnType type = member ? stock::ReturnType::Member : stock::ReturnType::WalkIn;
        const std::optional<QVariantMap> line = m_db.row(
            QStringLiteral(R"(select "id", "商品编号" from %1 order by random() limit 1)").arg(member ? QStringLiteral(R"("会员销售")") : QStringLiteral(R"("顾客零售")")));
        if (!line)
            return std::nullopt;
        // The row passed in supplies the sale line's "id" and "商品编号". checkShop adds the "退货数量"
        // back to that item's stock.
        stock::CustomerReturns(m_db, *m_session).book(type, *line, 1);
        return Booked{{}, 1};
    }
    case Wholesale: {
        wholesale::WholesaleCounter w(m_db, *m_session);
        for (int id : randomGoods(1 + m_rng.bounded(3))) {
            const int quantity = 1 + m_rng.bounded(3);
            // Quantities of 1 to 3 are counted under "批发销售" whether or not book() later succeeds.
            // The shared check then expects them either booked or still in "临时批发".
            w.addLine(id, QString::number(quantity));
            m_workAdded[QStringLiteral("批发销售")] += quantity;
        }
        const int lines = int(w.lines().size());
        // A false result counts as no booking.
        if (!w.book(kDealer, true))
            return std::nullopt;
        return Booked{{}, lines};
    }
    case TopUp: {
        members::MemberAccounts accounts(m_db, *m_session);
        // The member is looked up through MemberSale just to obtain a Member for the card.
        const members::Member member = sales::MemberSale(m_db).findMember(randomCard());
        // The first amount is always random, and one time in three a second random amount is
        // added. checkShop adds both "充值金额" and "奖励金额" to the expected balance.
        accounts.topUp(member, {randomAmount(m_rng), m_rng.bounded(3) == 0 ? randomAmount(m_rng) : Money(), 0});
        return Booked{{}, 1};
    }
    case Charge: {
        members::MemberAccounts accounts(m_db, *m_session);
        std::optional<::Refusal> refusal;
        // findForCharge reports a refusal through the out parameter rather than by throwing. A
        // missing member means nothing is booked.
        const std::optional<members::Member> member = accounts.findForCharge(randomCard(), &refusal);
        if (!member)
            return std::nullopt;
        // The charge is 1 to 1999 hundreds of units, and it is subtracted from the expected
        // balance through "扣费金额".
        accounts.charge(*member, Money::fromUnits(qint64(m_rng.bounded(1, 2000)) * 100));
        return Booked{{}, 1};
    }
    case Reserve: {
        // A title whose copies are all out, for a member who does not have it open already.
        const QString title = pick(QStringLiteral(R"(select "商品名称" from "租赁商品" group by "商品名称"
                                          having sum(case when "状态" = '待租' then 1 else 0 end) = 0 order by random() limit 1)"));
        if (title.isEmpty())
            return std::nullopt;
        rental::Reservations(m_db).reserve(pick(plainCard), title, op);
        return Booked{{}, 1};
    }
    case KindCount: break;
    }
    // Only reached through KindCount, which next() never draws.
    return std::nullopt;
}

// ---- the checks ------------------------------------------------------------------------------

Findings checkShop(Db &db, const Tally &c, int interruptions, bool shared)
{
    // Every failed check goes through broken, which counts it as a half-booking and keeps a note
    // describing it.
    Findings f;
    const auto broken = [&](const QString &what) {
        ++f.halfBookings;
        f.notes << what;
    };

    if (db.isEmbedded() && db.scalar(QStringLiteral("pragma integrity_check")).toString() != QStringLiteral("ok"))
        broken(QStringLiteral("the database file fails its integrity check"));

    // Every kind: its log rows against the confirmed bookings.
    const QMap<QString, qint64> logged =
        sums(db, QStringLiteral(R"(select "操作内容" as k, count(*) as v from "考勤日志" group by "操作内容")"));
    QMap<QString, int> unconfirmed;
    for (const QString &kind : kinds()) {
        // d is the number of logged bookings minus confirmed ones. A negative d means confirmed
        // bookings left no log row and they are counted as lost. A positive d means bookings were
        // logged but never confirmed, which an interruption can cause.
        const qint64 d = logged.value(kind) - c.bookings.value(kind);
        if (d < 0) {
            f.lost += int(-d);
            f.notes << QStringLiteral("%1: %2 confirmed bookings missing").arg(kind).arg(-d);
        } else {
            unconfirmed[kind] = int(d);
            f.unconfirmed += int(d);
        }
    }
    // Each interruption may leave at most one unconfirmed booking. For example, 3 interruptions
    // with 4 unconfirmed bookings is reported.
    if (f.unconfirmed > interruptions)
        broken(QStringLiteral("%1 bookings nobody confirmed after %2 interruptions").arg(f.unconfirmed).arg(interruptions));

    // The rows each kind books, against the lines its bookings confirmed.
    struct Measure {
        // Label used in the note when this measure fails.
        QString name;
        // Rows actually found in the database for this measure.
        qint64 rows;
        // Kinds whose confirmed lines and unconfirmed bookings feed this measure.
        QStringList kinds;
        // Largest number of rows one unconfirmed booking may have added.
        qint64 maxLines;
        // Marks tables that purchases, purchase returns and wholesale fill from a work table.
        bool workTable;
    };
    const stock::DirectionNames &in = stock::names(stock::Direction::Purchase);
    const stock::DirectionNames &out = stock::names(stock::Direction::Return);
    const QList<Measure> measures = {
        {QStringLiteral("copies lent"), count(db, QStringLiteral(R"(select coalesce(sum("租出次数"), 0) from "租赁商品")")),
         {kinds()[MemberRent], kinds()[WalkInRent], kinds()[PackageRent]}, 3, false},
        {QStringLiteral("copies returned"),
         count(db, QStringLiteral(R"(select count(*) from "会员归还")")) + count(db, QStringLiteral(R"(select count(*) from "零租归还")")),
         {kinds()[MemberBack], kinds()[WalkInBack], kinds()[PackageBack]}, 1000, false},
        {QStringLiteral("会员销售"), count(db, QStringLiteral(R"(select count(*) from "会员销售")")), {kinds()[MemberSell]}, 3, false},
        {QStringLiteral("顾客零售"), count(db, QStringLiteral(R"(select count(*) from "顾客零售")")), {kinds()[RetailSell]}, 3, false},
        {in.bookTable, count(db, QStringLiteral("select count(*) from \"%1\"").arg(in.bookTable)), {kinds()[Purchase]}, 100000, true},
        {out.bookTable, count(db, QStringLiteral("select count(*) from \"%1\"").arg(out.bookTable)), {kinds()[PurchaseReturn]}, 100000,
         true},
        {QStringLiteral("批发销售"), count(db, QStringLiteral(R"(select count(*) from "批发销售")")), {kinds()[Wholesale]}, 100000, true},
        {QStringLiteral("顾客退货"), count(db, QStringLiteral(R"(select count(*) from "顾客退货")")), {kinds()[CustomerReturn]}, 1, false},
        {QStringLiteral("包月会员"), count(db, QStringLiteral(R"(select count(*) from "包月会员")")), {kinds()[PackageOpen]}, 1, false},
        {QStringLiteral("会员充值"), count(db, QStringLiteral(R"(select count(*) from "会员充值")")), {kinds()[TopUp]}, 1, false},
        {QStringLiteral("会员扣费"), count(db, QStringLiteral(R"(select count(*) from "会员扣费")")), {kinds()[Charge]}, 1, false},
        {QStringLiteral("会员预约"), count(db, QStringLiteral(R"(select count(*) from "会员预约")")), {kinds()[Reserve]}, 1, false},
    };
    for (const Measure &m : measures) {
        // In shared mode these tables are skipped here and checked instead by the work-table
        // totals at the end.
        if (m.workTable && shared)
            continue;
        qint64 confirmed = 0, open = 0;
        for (const QString &k : m.kinds) {
            confirmed += c.lines.value(k);
            open += unconfirmed.value(k);
        }
        // Each unconfirmed booking must have added at least one row and at most maxLines rows. For
        // example, 50 confirmed copies lent with 2 open bookings and maxLines 3 allow 52 to 56
        // rows.
        if (m.rows < confirmed + open || m.rows > confirmed + open * m.maxLines)
            broken(QStringLiteral("%1: %2 rows, %3 confirmed with %4 bookings unconfirmed").arg(m.name).arg(m.rows).arg(confirmed).arg(open));
    }

    // Copies: each copy out has one open loan and each open loan its copy out.
    const QString loans = QStringLiteral(R"((select "mainid" from "会员租赁" union all select "mainid" from "顾客零租") l)");
    const qint64 loanRows = count(db, QStringLiteral("select count(*) from ") + loans);
    const qint64 distinctLoans = count(db, QStringLiteral(R"(select count(distinct l."mainid") from )") + loans);
    const qint64 loansOnOut = count(db, QStringLiteral(R"(select count(*) from %1 join "租赁商品" c on c."id" = l."mainid"
                                             where c."状态" = '租出')").arg(loans));
    const qint64 copiesOut = count(db, QStringLiteral(R"(select count(*) from "租赁商品" where "状态" = '租出')"));
    const qint64 returned = count(db, QStringLiteral(R"(select count(*) from "会员归还")")) + count(db, QStringLiteral(R"(select count(*) from "零租归还")"));
    const qint64 lent = count(db, QStringLiteral(R"(select coalesce(sum("租出次数"), 0) from "租赁商品")"));
    // Every open loan must be on its own copy, every loaned copy must be marked '租出', the copies
    // marked out must equal the loans, and the lend counter must equal open loans plus returns.
    // For example, 10 lendings with 3 open loans need 7 return rows.
    if (loanRows != distinctLoans || loanRows != loansOnOut || loanRows != copiesOut || lent != loanRows + returned)
        broken(QStringLiteral("loans %1 (on %2 copies, %3 of them out), copies out %4, rental counts %5 against %6 lent and returned")
                   .arg(loanRows).arg(distinctLoans).arg(loansOnOut).arg(copiesOut).arg(lent).arg(loanRows + returned));

    // Holds: each copy held for one reservation held for it, and each such reservation its copy held.
    const qint64 heldCopies = count(db, QStringLiteral(R"(select count(*) from "租赁商品" where "状态" = '预留')"));
    const qint64 holding = count(db, QStringLiteral(R"(select count(*) from "会员预约" where "状态" = '预留')"));
    const qint64 holdingCopies = count(db, QStringLiteral(R"(select count(distinct "mainid") from "会员预约" where "状态" = '预留')"));
    const qint64 matched = count(db, QStringLiteral(R"(select count(*) from "会员预约" r join "租赁商品" c on c."id" = r."mainid"
                                                      where r."状态" = '预留' and c."状态" = '预留')"));
    // Every '预留' reservation must hold its own copy, and that copy must itself be '预留', with no
    // held copy left over.
    if (heldCopies != holding || holdingCopies != holding || matched != holding)
        broken(QStringLiteral("%1 copies held, %2 reservations holding %3 copies, %4 of them held")
                   .arg(heldCopies).arg(holding).arg(holdingCopies).arg(matched));

    // Stock: the opening stock plus what came in, less what went out, per goods.
    const QMap<QString, qint64> stockNow = sums(db, QStringLiteral(R"(select "商品编号" as k, "库存总量" as v from "销售商品")"));
    const QList<std::pair<QString, int>> moves = {
        {QStringLiteral("select \"商品编号\" as k, sum(\"%1\") as v from \"%2\" group by \"商品编号\"").arg(in.quantity, in.bookTable), +1},
        {QStringLiteral("select \"商品编号\" as k, sum(\"%1\") as v from \"%2\" group by \"商品编号\"").arg(out.quantity, out.bookTable), -1},
        {QStringLiteral(R"(select "商品编号" as k, sum("数量") as v from "会员销售" group by "商品编号")"), -1},
        {QStringLiteral(R"(select "商品编号" as k, sum("数量") as v from "顾客零售" group by "商品编号")"), -1},
        {QStringLiteral(R"(select "商品编号" as k, sum("数量") as v from "批发销售" group by "商品编号")"), -1},
        {QStringLiteral(R"(select "商品编号" as k, sum("退货数量") as v from "顾客退货" group by "商品编号")"), +1},
    };
    QMap<QString, qint64> expected;
    // Every sale item starts at kOpeningStock, matching what prepareShop set.
    for (auto it = stockNow.cbegin(); it != stockNow.cend(); ++it)
        expected[it.key()] = kOpeningStock;
    // Each movement table is summed per item and added or subtracted according to its sign.
    for (const auto &[sql, sign] : moves) {
        const QMap<QString, qint64> m = sums(db, sql);
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            expected[it.key()] += sign * it.value();
    }
    int wrongStock = 0;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        wrongStock += stockNow.value(it.key(), -1) != it.value();
    if (wrongStock > 0)
        broken(QStringLiteral("%1 goods whose stock differs from their booked movements").arg(wrongStock));

    // Balances: the opening balance plus top-ups, less what was taken from the card.
    const QMap<QString, Money> balance = money(db, QStringLiteral(R"(select "会员卡号" as k, "卡内金额" as v from "会员管理")"));
    // Only payments whose "付款方式" equals the card's pay word reduce the balance. Other payment
    // methods leave it alone.
    const QString card = counter::payWord(counter::PayChoice::Card);
    const QList<std::pair<QString, int>> payments = {
        {QStringLiteral(R"(select "会员卡号" as k, sum("充值金额") as v from "会员充值" group by "会员卡号")"), +1},
        {QStringLiteral(R"(select "会员卡号" as k, sum("奖励金额") as v from "会员充值" group by "会员卡号")"), +1},
        {QStringLiteral(R"(select "会员卡号" as k, sum("合计") as v from "会员销售" where "付款方式" = '%1' group by "会员卡号")").arg(card), -1},
        {QStringLiteral(R"(select "会员卡号" as k, sum("应收租金") as v from "会员归还" where "付款方式" = '%1' group by "会员卡号")").arg(card), -1},
        {QStringLiteral(R"(select "会员卡号" as k, sum("包月金额") as v from "包月会员" where "付款方式" = '%1' group by "会员卡号")").arg(card), -1},
        {QStringLiteral(R"(select "会员卡号" as k, sum("扣费金额") as v from "会员扣费" group by "会员卡号")"), -1},
    };
    QMap<QString, Money> expectedBalance;
    for (auto it = balance.cbegin(); it != balance.cend(); ++it)
        expectedBalance[it.key()] = kOpeningBalance;
    for (const auto &[sql, sign] : payments) {
        const QMap<QString, Money> m = money(db, sql);
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            expectedBalance[it.key()] += sign > 0 ? it.value() : -it.value();
    }
    int wrongBalances = 0;
    for (auto it = expectedBalance.cbegin(); it != expectedBalance.cend(); ++it)
        wrongBalances += !balance.contains(it.key()) || balance.value(it.key()) != it.value();
    if (wrongBalances > 0)
        broken(QStringLiteral("%1 balances differ from their top-ups and payments").arg(wrongBalances));

    // Shared work tables: every quantity put on them is booked or still there.
    if (shared) {
        // The tally given here must hold workAdded from every mix that shared the tables. Each
        // quantity put on a work table must now be either in the book table or still on the work
        // table.
        for (const stock::DirectionNames *n : {&in, &out}) {
            const qint64 booked = count(db, QStringLiteral("select coalesce(sum(\"%1\"), 0) from \"%2\"").arg(n->quantity, n->bookTable));
            const qint64 waiting = count(db, QStringLiteral("select coalesce(sum(\"%1\"), 0) from \"%2\"").arg(n->quantity, n->workTable));
            if (booked + waiting != c.workAdded.value(n->bookTable))
                broken(QStringLiteral("%1: %2 put on the work table, %3 booked and %4 still there")
                           .arg(n->bookTable).arg(c.workAdded.value(n->bookTable)).arg(booked).arg(waiting));
        }
        // The same rule applies to wholesale, with "临时批发" as its work table.
        const qint64 booked = count(db, QStringLiteral(R"(select coalesce(sum("数量"), 0) from "批发销售")"));
        const qint64 waiting = count(db, QStringLiteral(R"(select coalesce(sum("数量"), 0) from "临时批发")"));
        if (booked + waiting != c.workAdded.value(QStringLiteral("批发销售")))
            broken(QStringLiteral("批发销售: %1 put on the work table, %2 booked and %3 still there")
                       .arg(c.workAdded.value(QStringLiteral("批发销售"))).arg(booked).arg(waiting));
    }
    return f;
}

} // namespace soak
