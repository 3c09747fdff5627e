/*
 * Loads open walk-in loans with their rates, prices each one by the days it has been out, and
 * books the ticked ones back. loans() is the single reader: byGoodsNumber, byCustomer and addRange
 * only supply its where clause. Each row is priced through walkInDays and walkInRent, using the
 * once-per-period flag given at construction. book checks the basket, takes the ticked loans back
 * and offers the freed copies to reservations. It then writes the return, refund and log rows in
 * one transaction and returns the holds, which receipt prints.
 */
#include "rental/WalkInReturn.h"
#include "rental/CopyStates.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperationLog.h"
#include "core/Refusal.h"
#include "core/Utf8.h"
#include "counter/Amounts.h"
#include "counter/SeriesRange.h"
#include "devices/ReceiptFrame.h"

#include <algorithm>

namespace lanxi::rental {

namespace {

Money money(const QVariantMap &row, const char *column)
{
    return Money::fromVariant(row.value(S(column)));
}

// The open loans with their copy, the copy's goods type and the rental's deposit record.
const char *const loanSelect =
    R"(select l."mainid", l."随机号", l."商品编号", l."顾客姓名", l."租出日期", l."押金", c."商品名称", c."商品价格",
              t."租借期限", t."每天租金", t."租金百分比", t."isZuBai", t."超期租金", t."超期百分比", t."isChaoZuBai"
       from "顾客零租" l join "租赁商品" c on l."mainid" = c."id" join "商品类型" t on c."商品类型" = t."类型名称"
       join "零租押金" d on l."随机号" = d."随机号" where )";

} // namespace

// Example: a copy rented on the 1st and returned on the 4th, with one rest day between, counts 3 -
// 1 = 2 days. A same-day return, or a today before the rent date, counts as 1 day, and rest days
// never push the count below 0.
int walkInDays(const QDate &rented, const QDate &today, int restDays)
{
    const qint64 days = std::max<qint64>(rented.daysTo(today), 1) - restDays;
    return int(std::max<qint64>(days, 0));
}

// Per-day mode charges d for each day up to the period; once mode charges d a single time, even
// for 0 days. Each day past the period adds o. Example: d = 2, o = 3, period 3, days 5 gives 2×3 +
// 3×2 = 12.00 per day, or 2 + 3×2 = 8.00 in once mode.
Money walkInRent(Money d, Money o, int period, int days, bool oncePerPeriod)
{
    const Money within = oncePerPeriod ? d : d.times(std::min(days, period));
    const Money over = days > period ? o.times(days - period) : Money();
    return (within + over).rounded(2);
}

QStringList WalkInLoan::cells() const
{
    return {goodsNumber,
            goodsName,
            counter::Amounts::fixed2(dailyRent),
            rentDate.toString(QStringLiteral("yyyy-MM-dd")),
            QString::number(period),
            QString::number(days),
            counter::Amounts::fixed2(rent),
            customer,
            QString::number(mainid),
            deposit.plainText()};
}

bool WalkInReturnBasket::containsLoan(int mainid) const
{
    // Keyed by mainid, which the select joins to 租赁商品.id; addRange uses it to skip loans already
    // listed.
    return any([mainid](const WalkInLoan &l) { return l.mainid == mainid; });
}

void WalkInReturnBasket::tickAll(bool on)
{
    for (int i = 0; i < size(); ++i)
        (*this)[i].ticked = on;
}

// oncePerPeriod decides, for every loan this object prices, whether rent within the period is
// charged once or per day.
WalkInReturn::WalkInReturn(Db &db, bool oncePerPeriod) : m_db(db), m_once(oncePerPeriod)
{
}

QString WalkInReturn::goodsField()
{
    return QStringLiteral("Edit6");
}

QString WalkInReturn::customerField()
{
    return QStringLiteral("Edit1");
}

QList<WalkInLoan> WalkInReturn::loans(const QString &where, const QVariantList &params, const QDate &today,
                                      bool countRestDays)
{
    // The caller's condition is appended after the trailing where of loanSelect. The inner joins
    // leave out any loan whose copy, goods type or 零租押金 row is missing.
    const auto rows = m_db.rows(QString::fromUtf8(loanSelect) + where + QStringLiteral(R"( order by l."商品编号", l."mainid")"),
                                params);
    // Rest days are read once per call and then counted for each loan between its rent date and
    // today.
    const RentRules::RestDays rest = RentRules::RestDays::read(m_db);
    QList<WalkInLoan> out;
    for (const QVariantMap &row : rows) {
        WalkInLoan l;
        l.mainid = row.value(QStringLiteral("mainid")).toInt();
        l.ticket = row.value(QStringLiteral("随机号")).toInt();
        l.goodsNumber = row.value(QStringLiteral("商品编号")).toString();
        l.goodsName = row.value(QStringLiteral("商品名称")).toString();
        l.customer = row.value(QStringLiteral("顾客姓名")).toString();
        l.rentDate = row.value(QStringLiteral("租出日期")).toDate();
        l.deposit = money(row, "押金");
        l.period = row.value(QStringLiteral("租借期限")).toInt();
        const Money price = money(row, "商品价格");
        l.dailyRent = RentRules::rate(money(row, "每天租金"), money(row, "租金百分比"), row.value(QStringLiteral("isZuBai")).toBool(), price);
        // The overdue rate is worked out the same way from the 超期 columns and the copy price.
        const Money overdue =
            RentRules::rate(money(row, "超期租金"), money(row, "超期百分比"), row.value(QStringLiteral("isChaoZuBai")).toBool(), price);
        // When countRestDays is false, 0 is passed, so every calendar day counts.
        l.days = walkInDays(l.rentDate, today, countRestDays ? rest.count(l.rentDate, today) : 0);
        // days and rent are fixed at load time, and book stores these values without counting
        // again.
        l.rent = walkInRent(l.dailyRent, overdue, l.period, l.days, m_once);
        out << l;
    }
    return out;
}

WalkInReturnBasket WalkInReturn::byGoodsNumber(const QString &goodsNumber, bool sameRental, const QDate &today)
{
    const QString number = goodsNumber.trimmed();
    // With sameRental, the number only finds the tickets it appears on, and every open loan of
    // those tickets is loaded. Otherwise only loans of that exact number are loaded.
    const QString where = sameRental
                              ? QStringLiteral(R"(l."随机号" in (select "随机号" from "顾客零租" where "商品编号" = ?))")
                              : QStringLiteral(R"(l."商品编号" = ?)");
    const QList<WalkInLoan> found = loans(where, {number}, today, true);
    if (found.isEmpty())
        throw Refusal(QStringLiteral("没有找到该商品，请检查商品编号是否正确！"), Refusal::Box::Error, goodsField());
    WalkInReturnBasket basket;
    for (const WalkInLoan &l : found)
        basket.insert(l);
    // Rows come in goods-number and then mainid order, so the basket takes the ticket of the first
    // row even when several tickets are loaded.
    basket.ticket = found.first().ticket;
    return basket;
}

WalkInReturnBasket WalkInReturn::byCustomer(const QString &customer, const QDate &today)
{
    // The trimmed name must match exactly, and all of that customer's open loans are loaded,
    // across tickets.
    const QList<WalkInLoan> found = loans(QStringLiteral(R"(l."顾客姓名" = ?)"), {customer.trimmed()}, today, true);
    if (found.isEmpty())
        throw Refusal(QStringLiteral("该读者还没有租借记录！"), Refusal::Box::Error, customerField());
    WalkInReturnBasket basket;
    for (const WalkInLoan &l : found)
        basket.insert(l);
    basket.ticket = found.first().ticket;
    return basket;
}

void WalkInReturn::addRange(WalkInReturnBasket &basket, const QString &goodsNumber, const QString &first,
                            const QString &last, const QDate &today)
{
    if (goodsNumber.trimmed().isEmpty())
        throw Refusal(QStringLiteral("请先输入商品编号！"), Refusal::Box::Warning, goodsField());
    const counter::SeriesRange range = counter::SeriesRange::parse(goodsNumber, first, last);
    for (qint64 i = 0; i < range.size(); ++i) {
        // Series lines are loaded without rest days, unlike byGoodsNumber and byCustomer.
        const QList<WalkInLoan> found = loans(QStringLiteral(R"(l."商品编号" = ?)"), {range.at(i)}, today, false);
        // An episode with no open loan throws, and the episodes already inserted stay in the
        // caller's basket.
        if (found.isEmpty())
            throw Refusal(QStringLiteral("没有找到该商品，请检查商品编号是否正确！"), Refusal::Box::Error, goodsField());
        for (const WalkInLoan &l : found) {
            if (basket.containsLoan(l.mainid))
                continue;
            basket.insert(l);
            // The basket ends with the ticket of the last loan inserted.
            basket.ticket = l.ticket;
        }
    }
}

void WalkInReturn::checkReturn(const WalkInReturnBasket &basket)
{
    if (basket.isEmpty())
        throw Refusal(QStringLiteral("请输入要归还的商品编号或顾客姓名！"), Refusal::Box::Error, goodsField());
    if (basket.tickedCount() == 0)
        throw Refusal(QStringLiteral("请在要归还的商品编号前选勾！"));
}

QString WalkInReturn::goneMessage(const QString &goodsNumber)
{
    return QStringLiteral("商品【") + goodsNumber + QStringLiteral("】已经归还，本次归还没有保存！");
}

QList<Hold> WalkInReturn::book(const WalkInReturnBasket &basket, const QString &operatorName)
{
    // The checks run before the transaction opens, so an empty or unticked basket writes nothing.
    checkReturn(basket);
    const QDate today = Clock::today();
    const QTime now = Clock::now();
    QList<int> tickets;
    Transaction tx(m_db);
    // The loans and their copies in ascending copy id, as every booking takes copies.
    const int gone = takeBackLoans(m_db, basket.size(), [&](int i) -> std::optional<LoanBack> {
        const WalkInLoan &line = basket.at(i);
        if (!line.ticked)
            return std::nullopt;
        return LoanBack{qint64(line.mainid), "顾客零租", "随机号", line.ticket};
    });
    // The throw leaves before tx.commit(), so nothing of this return is committed.
    if (gone >= 0)
        throw Refusal(goneMessage(basket.at(gone).goodsNumber));
    QList<qint64> copies;
    for (const WalkInLoan &line : basket)
        if (line.ticked)
            copies << line.mainid;
    // Only ticked copies are offered; the resulting holds go back to the caller for the receipt.
    const QList<Hold> holds = Reservations(m_db, m_holdDays).offer(copies);
    for (const WalkInLoan &line : basket) {
        if (!line.ticked)
            continue;
        m_db.exec(QStringLiteral(R"(insert into "零租归还" ("商品编号", "租出日期", "归还日期", "时间", "租借天数", "应收租金",
                                    "退还押金", "操作员", "mainid") values (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                  {line.goodsNumber, line.rentDate, today, now, line.days, line.rent.toVariant(), line.deposit.toVariant(),
                   operatorName, line.mainid});
        // Each ticket is collected once, for the deposit-row cleanup after the refund row.
        if (!tickets.contains(line.ticket))
            tickets << line.ticket;
    }
    // Writes a single refund row for the whole return, carrying basket.depositTotal().
    m_db.exec(QStringLiteral(R"(insert into "退押金" ("退押金额", "操作员", "退还日期") values (?, ?, ?))"),
              {basket.depositTotal().toVariant(), operatorName, today});
    // A document is handed back once its rental has come back whole; a money deposit record stays.
    for (const int ticket : std::as_const(tickets))
        m_db.exec(QStringLiteral(R"(delete from "零租押金" where "随机号" = ? and "证件名称" <> '无'
                                    and not exists (select 1 from "顾客零租" where "随机号" = ?))"),
                  {ticket, ticket});
    kaoqinNote(m_db, operatorName, QStringLiteral("零租归还"));
    tx.commit();
    return holds;
}

devices::Receipt WalkInReturn::receipt(const devices::ReceiptFrame &session, const WalkInReturnBasket &basket,
                                       const QString &operatorName, const QList<Hold> &holds)
{
    // The session frame is copied and its rows cleared, so the caller's frame is not changed.
    devices::ReceiptFrame f = session;
    f.operation = QStringLiteral("操作类型: 零租归还");
    f.heading = QStringLiteral("商品名            租出日期  租金");
    f.widths = {16, 12};
    f.rows.clear();
    for (const WalkInLoan &line : basket)
        f.rows << QStringList{line.goodsName, line.rentDate.toString(QStringLiteral("yyyy-MM-dd")), counter::Amounts::fixed2(line.rent)};
    f.summary = {QStringLiteral("租金总额: ") + basket.rentTotal().plainText(),
                 QStringLiteral("操作员:   ") + operatorName,
                 QStringLiteral("归还日期: ") + devices::ReceiptFrame::stamp()};
    // Each hold appends its own lines after the summary.
    for (const Hold &h : holds)
        f.summary << h.receiptLines();
    f.feedLines = 2;
    return f.receipt();
}

} // namespace lanxi::rental
