/*
 * Builds the walk-in rental list from copies in state 待租 and books it. findCopies and choiceQuery
 * turn the operator's entry into copy ids or a select through copiesWhere. lineFor checks one copy
 * and prices it with RentRules::rate, and addRange repeats that over a series. book re-runs
 * checkRental, fixes each line's deposit and takes a ticket from 零租号. It then lends the copies and
 * writes the loan, deposit and log rows in one transaction, and receipt formats the result for
 * printing.
 */
#include "rental/WalkInRental.h"
#include "rental/CopyStates.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperationLog.h"
#include "core/Refusal.h"
#include "core/Utf8.h"
#include "counter/Amounts.h"
#include "counter/SeriesRange.h"
#include "devices/ReceiptFrame.h"
#include "rental/RentRules.h"

namespace lanxi::rental {

namespace {

Money money(const QVariantMap &row, const char *column)
{
    return Money::fromVariant(row.value(S(column)));
}

// Stored as 证件 on each line, and on the 零租押金 row, whenever the mode is not document mode. The
// walk-in return deletes only deposit rows whose document differs from this value.
const QString noDocument = QStringLiteral("无");

} // namespace

QStringList WalkInLine::cells() const
{
    // The daily rent is rounded only for display; the line itself keeps the unrounded rate.
    return {goodsNumber, goodsName, counter::Amounts::fixed2(dailyRent), document, QString::number(copyId), deposit.plainText()};
}

bool WalkInBasket::containsCopy(int copyId) const
{
    // This is a linear scan. lineFor and addRange rely on it so that a copy id never appears twice
    // in one list.
    return any([copyId](const WalkInLine &l) { return l.copyId == copyId; });
}

WalkInRental::WalkInRental(Db &db) : m_db(db)
{
}

QStringList WalkInRental::documents()
{
    return {QStringLiteral("身份证"), QStringLiteral("学生证"), QStringLiteral("教师证"), QStringLiteral("军官证"), QStringLiteral("其它证件")};
}

void WalkInRental::checkDepositChoice(const WalkInDeposit &deposit)
{
    // Only the input of the chosen mode is checked, so a by-price choice always passes. Each
    // refusal names the widget to focus.
    if (deposit.mode == DepositMode::TypedTotal && deposit.typedTotal.trimmed().isEmpty())
        throw Refusal(QStringLiteral("您选择了输入押金，请输入押金金额！"), Refusal::Box::Error, QStringLiteral("Edit10"));
    // The trimmed choice must equal one of documents() exactly; any other text is refused.
    if (deposit.mode == DepositMode::Document && !documents().contains(deposit.document.trimmed()))
        throw Refusal(QStringLiteral("请选择证件！"), Refusal::Box::Error, QStringLiteral("ComboBox1"));
}

QString WalkInRental::notFoundMessage()
{
    return QStringLiteral("没有找到该商品！请检查商品编号输入是否正确！");
}

QString WalkInRental::entryField(AddWay way)
{
    // ByNumber and ByRange both report on Edit6; only the name-code entry uses Edit7.
    return way == AddWay::ByNameCode ? QStringLiteral("Edit7") : QStringLiteral("Edit6");
}

QString WalkInRental::outMessage()
{
    return QStringLiteral("该商品已经借出！");
}

QList<int> WalkInRental::findCopies(AddWay way, const QString &text, int limit)
{
    // match.where carries the entry's condition with its bound parameters. match.whole is tested
    // below, together with ByNumber, before the held and out messages can apply.
    const NumberMatch match = copiesWhere(m_db, way, text);
    const SqlCondition &where = match.where;
    // The join drops copies whose 商品类型 has no row in 商品类型, so such a copy is never offered.
    // Ordering by number and then id makes the limit return the same copies each time.
    QString sql = QStringLiteral(R"(select c."id" from "租赁商品" c join "商品类型" t on c."商品类型" = t."类型名称"
                                    where c."状态" = '待租' and c."id" in (select c."id" from "租赁商品" c where %1)
                                    order by c."商品编号", c."id")")
                      .arg(where.sql);
    QVariantList params = where.params;
    // A limit of 0 or below means no limit; addRange asks for all copies so it can skip those
    // already listed.
    if (limit > 0) {
        sql += QStringLiteral(" limit ?");
        params << limit;
    }
    // Both lambdas are rerun after expiry, so they hold the query rather than its result.
    const auto find = [&] {
        QList<int> ids;
        for (const QVariantMap &row : m_db.rows(sql, params))
            ids << row.value(QStringLiteral("id")).toInt();
        return ids;
    };
    const auto held = [&] {
        return m_db.scalar(QStringLiteral(R"(select 1 from "租赁商品" c where %1 and c."状态" = '预留' limit 1)").arg(where.sql),
                           where.params)
            .isValid();
    };
    QList<int> ids = find();
    // The whole number scanned is a held copy: a hold past its last day frees it first.
    const bool whole = way == AddWay::ByNumber && match.whole;
    // Expiry runs only when nothing is in and a matching copy is held. expire() uses this rental's
    // hold days, and the second find sees any copy that expiry made available again.
    if (ids.isEmpty() && whole && held()) {
        Reservations(m_db, m_holdDays).expire();
        ids = find();
    }
    // The messages go from most to least specific: still held, then any matching copy in another
    // state, else not found. A partial entry, a name-code entry or a range entry always ends in
    // not found.
    if (ids.isEmpty()) {
        // The whole number scanned is a copy, but none of that number is in.
        if (whole && held())
            throw Refusal(Reservations::heldForOtherMessage(), Refusal::Box::Warning, entryField(way));
        if (whole
            && m_db.scalar(QStringLiteral(R"(select 1 from "租赁商品" c where %1 and c."状态" <> '待租' limit 1)").arg(where.sql),
                           where.params)
                   .isValid())
            throw Refusal(outMessage(), Refusal::Box::Warning, entryField(way));
        throw Refusal(notFoundMessage(), Refusal::Box::Error, entryField(way));
    }
    return ids;
}

void WalkInRental::choiceQuery(AddWay way, const QString &text, QString *sql, QVariantList *params) const
{
    // Uses the same condition and state as findCopies. The type test is a subquery, so the choice
    // window gets the copy columns alone; no order and no limit are added.
    const SqlCondition where = copiesWhere(m_db, way, text).where;
    *sql = QStringLiteral(R"(select c.* from "租赁商品" c where %1 and c."状态" = '待租'
                             and c."商品类型" in (select "类型名称" from "商品类型"))")
               .arg(where.sql);
    *params = where.params;
}

WalkInLine WalkInRental::lineFor(int copyId, AddWay way, const WalkInDeposit &deposit, const WalkInBasket &basket)
{
    // The inner join means a copy whose goods type is missing reads as not found.
    const auto row = m_db.row(
        QStringLiteral(R"(select c."id", c."商品编号", c."商品名称", c."商品价格", c."状态", t."每天租金", t."租金百分比", t."isZuBai"
                          from "租赁商品" c join "商品类型" t on c."商品类型" = t."类型名称" where c."id" = ?)"),
        {copyId});
    if (!row)
        throw Refusal(notFoundMessage(), Refusal::Box::Error, entryField(way));
    // The held test must come before the 待租 test, since a held copy is also not 待租 and would
    // otherwise get the out message.
    if (row->value(QStringLiteral("状态")).toString() == heldCopyState())
        throw Refusal(Reservations::heldForOtherMessage(), Refusal::Box::Warning, entryField(way));
    if (row->value(QStringLiteral("状态")).toString() != QStringLiteral("待租"))
        throw Refusal(outMessage(), Refusal::Box::Warning, entryField(way));
    // This is checked last, so a copy that is out is reported as out even when it is already
    // listed.
    if (basket.containsCopy(copyId))
        throw Refusal(QStringLiteral("此商品已经被选中！"), Refusal::Box::Error, entryField(way));
    WalkInLine line;
    line.copyId = copyId;
    line.goodsNumber = row->value(QStringLiteral("商品编号")).toString();
    line.goodsName = row->value(QStringLiteral("商品名称")).toString();
    line.price = money(*row, "商品价格");
    // Passes the type's daily rent, its percentage and the isZuBai flag, together with the copy
    // price, to RentRules::rate, which works out the line's rate.
    line.dailyRent = RentRules::rate(money(*row, "每天租金"), money(*row, "租金百分比"), row->value(QStringLiteral("isZuBai")).toBool(),
                                     line.price);
    line.document = deposit.mode == DepositMode::Document ? deposit.document.trimmed() : noDocument;
    // Typed-total and document modes leave a default Money here; book spreads a typed total over
    // the lines later.
    line.deposit = deposit.mode == DepositMode::ByPrice ? line.price : Money();
    return line;
}

void WalkInRental::addRange(WalkInBasket &basket, const QString &goodsNumber, const QString &first,
                            const QString &last, const WalkInDeposit &deposit)
{
    const counter::SeriesRange range = counter::SeriesRange::parse(goodsNumber, first, last);
    for (qint64 i = 0; i < range.size(); ++i) {
        // A limit of 0 fetches every 待租 copy of the episode, so a second copy can be taken when
        // the first is already listed. An episode with none in throws out of the loop, and the
        // lines inserted before it stay in the caller's basket.
        const QList<int> ids = findCopies(AddWay::ByRange, range.at(i), 0);
        const auto fresh = std::find_if(ids.begin(), ids.end(), [&](int id) { return !basket.containsCopy(id); });
        // When every copy of an episode is already listed, the episode is passed over without a
        // message.
        if (fresh != ids.end())
            basket.insert(lineFor(*fresh, AddWay::ByRange, deposit, basket));
    }
}

Money WalkInRental::typedTotal(const QString &text)
{
    // Rounding here lets the stored total, the zero test in checkRental and spread all work on the
    // same cents.
    return counter::Amounts::parse(text).rounded(2);
}

QList<Money> WalkInRental::spread(Money total, int lines)
{
    QList<Money> out;
    if (lines <= 0)
        return out;
    // Money counts units of 1/scale, so dividing the rounded total by scale/100 gives whole cents.
    const qint64 cents = total.rounded(2).units() / (Money::scale / 100);
    int k = lines;
    // Example: 10.00 over 3 lines is 1000 cents, and 1000 % 3 = 1, so k drops to 2, which divides
    // it; the lines get 5.00, 5.00 and 0. 10.01 over 3 falls to k = 1, giving 10.01, 0 and 0. The
    // shares therefore always add up to the total, and a zero total gives all zeros.
    if (cents % lines != 0) {
        k = lines - 1;
        while (k > 1 && cents % k != 0)
            --k;
    }
    const Money share = Money::fromUnits(cents / k * (Money::scale / 100));
    for (int i = 0; i < lines; ++i)
        out << (i < k ? share : Money());
    return out;
}

Money WalkInRental::depositTotal(const WalkInDeposit &deposit, const WalkInBasket &basket)
{
    // In document mode the line deposits are the defaults left by lineFor, so both non-typed modes
    // take their total from the lines.
    if (deposit.mode == DepositMode::TypedTotal)
        return typedTotal(deposit.typedTotal);
    return basket.depositSum();
}

bool WalkInRental::checkRental(const QString &customer, const WalkInBasket &basket, const WalkInDeposit &deposit)
{
    // An empty list and a blank customer give the same refusal, focused on Edit6.
    if (basket.isEmpty() || customer.trimmed().isEmpty())
        throw Refusal(QStringLiteral("请先输入要零租的商品编号或顾客姓名！"), Refusal::Box::Error, entryField(AddWay::ByNumber));
    // Only typed-total mode can ask about a zero total; the other modes return false without
    // reading the amount.
    if (deposit.mode != DepositMode::TypedTotal)
        return false;
    if (deposit.typedTotal.trimmed().isEmpty())
        throw Refusal(QStringLiteral("总押金不能为空！"), Refusal::Box::Error, QStringLiteral("Edit10"));
    // The comparison is made after rounding to cents, so a typed 0.004 becomes 0.00 and returns
    // true.
    return typedTotal(deposit.typedTotal).isZero();
}

QString WalkInRental::takenMessage(const QString &goodsNumber)
{
    return QStringLiteral("商品【") + goodsNumber + QStringLiteral("】已经借出，本次零租没有保存！");
}

WalkInBooked WalkInRental::book(const QString &customer, const WalkInDeposit &deposit, const WalkInBasket &basket,
                                const QString &operatorName)
{
    // The return value is ignored here. A zero typed total is a question for the window, and a
    // booking with it goes ahead.
    checkRental(customer, basket, deposit);
    WalkInBooked booked;
    booked.depositTotal = depositTotal(deposit, basket);
    if (deposit.mode == DepositMode::TypedTotal)
        booked.lineDeposits = spread(booked.depositTotal, basket.size());
    else
        for (const WalkInLine &l : basket)
            booked.lineDeposits << l.deposit;
    const QString document = deposit.mode == DepositMode::Document ? deposit.document.trimmed() : noDocument;

    // The date and time are read once, so every row of this booking carries the same stamp.
    const QDate today = Clock::today();
    const QTime now = Clock::now();
    Transaction tx(m_db);
    // The ticket: the counter row is locked by the update until the booking ends, so two
    // counters never take the same number.
    const QVariant next = m_db.scalar(QStringLiteral(R"(update "零租号" set "ln" = "ln" + 1 returning "ln")"));
    if (next.isValid()) {
        // The counter holds the next free ticket: with ln = 5, the update stores 6 and this
        // booking gets 5.
        booked.ticket = next.toInt() - 1;
    } else {
        // An empty 零租号 returns no row, so this booking takes 1 and seeds the counter with 2 for
        // the next one.
        booked.ticket = 1;
        m_db.exec(QStringLiteral(R"(insert into "零租号" ("ln") values (?))"), {2});
    }
    // lendCopies is given the count and each line's copy id. A result of 0 or more is the index of
    // a line whose copy was no longer 待租.
    const int taken = lendCopies(m_db, basket.size(), [&](int i) { return qint64(basket.at(i).copyId); });
    // The throw leaves before tx.commit(), so neither the ticket nor any row of this attempt is
    // committed.
    if (taken >= 0)
        throw Refusal(takenMessage(basket.at(taken).goodsNumber));
    int i = 0;
    // i walks lineDeposits, which was built in basket order above.
    for (const WalkInLine &line : basket) {
        m_db.exec(QStringLiteral(R"(insert into "顾客零租" ("商品编号", "顾客姓名", "租出日期", "时间", "押金", "证件", "操作员",
                                    "随机号", "mainid") values (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                  {line.goodsNumber, customer.trimmed(), today, now, booked.lineDeposits.at(i++).toVariant(),
                   line.document, operatorName, booked.ticket, line.copyId});
    }
    // Writes one deposit row per ticket, with the total and the document; the return side finds it
    // by ticket.
    m_db.exec(QStringLiteral(R"(insert into "零租押金" ("随机号", "押金总额", "证件名称", "操作员", "租赁日期")
                                values (?, ?, ?, ?, ?))"),
              {booked.ticket, booked.depositTotal.toVariant(), document, operatorName, today});
    kaoqinNote(m_db, operatorName, QStringLiteral("商品零租"));
    tx.commit();
    return booked;
}

devices::Receipt WalkInRental::receipt(const devices::ReceiptFrame &session, const WalkInBasket &basket,
                                       Money depositTotal, const QString &paid, const QString &change,
                                       const QString &operatorName)
{
    // The session frame is copied and its rows cleared, so the caller's frame is not changed.
    devices::ReceiptFrame f = session;
    f.operation = QStringLiteral("操作类型: 商品零租");
    f.heading = QStringLiteral("编号          名称        日租金");
    f.widths = {14, 14};
    f.rows.clear();
    for (const WalkInLine &line : basket)
        f.rows << QStringList{line.goodsNumber, line.goodsName, counter::Amounts::fixed2(line.dailyRent)};
    // paid and change are printed exactly as given; they are not computed here.
    f.summary = {QStringLiteral("共计数量: ") + QString::number(basket.size()),
                 QStringLiteral("押金总额: ") + depositTotal.plainText(),
                 QStringLiteral("顾客支付: ") + paid,
                 QStringLiteral("找赎金额: ") + change,
                 QStringLiteral("操作类型: 商品零租"),
                 QStringLiteral("操作员:   ") + operatorName,
                 QStringLiteral("租赁日期: ") + devices::ReceiptFrame::stamp()};
    f.feedLines = 2;
    return f.receipt();
}

} // namespace lanxi::rental
