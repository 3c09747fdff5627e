/*
 * Handles the member side of renting copies: finding and checking the member, finding copies by
 * number, name code or range, and pricing each copy into a RentalLine. It also checks limits and
 * deposits, books the basket in one transaction and lays out the receipt. Terms come from joining
 * 租赁商品 to 会员设置 on goods type for the member's type, and a missing join row becomes a refusal
 * saying what to set up. Calls usually go findMember, withLoans, then lineFor or addRange per
 * copy, then depositsShort, book and receipt.
 */
#include "rental/MemberRental.h"
#include "rental/CopyStates.h"
#include "core/Utf8.h"
#include "core/OperationLog.h"
#include "counter/Amounts.h"
#include "core/Refusal.h"
#include "counter/SeriesRange.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "rental/RentRules.h"
#include "rental/RentalTerms.h"
#include "devices/ReceiptFrame.h"

namespace lanxi::rental {

namespace {

// Reads a money column of a row.
Money money(const QVariantMap &row, const char *column)
{
    return Money::fromVariant(row.value(S(column)));
}

} // namespace

NumberMatch copiesWhere(Db &db, AddWay way, const QString &text)
{
    const QString t = text.trimmed();
    switch (way) {
    case AddWay::ByNumber:
        // By number, the match goes through wholeNumberFirst on 商品编号; by name code it is a
        // contains-match on 名称拼音.
        return wholeNumberFirst(db, QStringLiteral("租赁商品"), QStringLiteral(R"(c."id")"), QStringLiteral("商品编号"), QStringLiteral(R"(c."商品编号")"), t);
    case AddWay::ByNameCode:
        return {db.dialect().contains(QStringLiteral("租赁商品"), QStringLiteral(R"(c."id")"), QStringLiteral("名称拼音"), QStringLiteral(R"(c."名称拼音")"), t), false};
    case AddWay::ByRange:
        break;
    }
    // A range number is matched exactly against 商品编号.
    return {{QStringLiteral(R"(c."商品编号" = ?)"), {t}}, true};
}

QStringList RentalLine::cells() const
{
    // Money amounts are shown with two decimals, and the copy id is carried as a cell too.
    return {goodsNumber,
            goodsName,
            counter::Amounts::fixed2(dailyRent),
            QString::number(period),
            due.toString(QStringLiteral("yyyy-MM-dd")),
            deposit.plainText(),
            counter::Amounts::fixed2(rent),
            counter::Amounts::fixed2(overdueRent),
            QString::number(copyId),
            price.plainText()};
}

bool RentalBasket::containsCopy(int copyId) const
{
    return any([copyId](const RentalLine &l) { return l.copyId == copyId; });
}

MemberRental::MemberRental(Db &db, bool oncePerPeriod) : m_db(db), m_once(oncePerPeriod)
{
}

members::Member MemberRental::findMember(const QString &card)
{
    members::Member member;
    try {
        member = counter::MemberCheck::find(m_db, card);
    } catch (const Refusal &refusal) {
        // A member whose type the shop has not set up is not found; say what to set.
        if (refusal.message() == counter::MemberCheck::notFoundMessage())
            if (const auto missing = RentalTerms::missingForMember(m_db, card, true, counter::MemberCheck::cardField()))
                throw *missing;
        throw;
    }
    // A found member whose type lacks rental terms is still refused; the refusal keeps its
    // message, box and remedy but points at the card field.
    if (const auto missing = RentalTerms::missingForRental(m_db, member.type))
        throw Refusal(missing->message(), missing->box(), counter::MemberCheck::cardField()).withRemedy(missing->remedy());
    return member;
}

bool MemberRental::passwordRequired()
{
    return counter::MemberCheck::passwordRequired(m_db, counter::PasswordFunction::Rental);
}

RentalMember MemberRental::withLoans(const members::Member &member)
{
    RentalMember r;
    r.member = member;
    // Open loans are listed by goods number, then copy id.
    const auto rows = m_db.rows(QStringLiteral(R"(select l."商品编号", c."商品名称", l."租出日期", l."押金", c."商品价格"
                                                  from "会员租赁" l join "租赁商品" c on l."mainid" = c."id"
                                                  where l."会员卡号" = ? order by l."商品编号", l."mainid")"),
                                {member.card});
    for (const QVariantMap &row : rows) {
        r.loans << OpenLoan{row.value(QStringLiteral("商品编号")).toString(), row.value(QStringLiteral("商品名称")).toString(),
                            row.value(QStringLiteral("租出日期")).toDate()};
        // Deposits already paid and the price value of copies still out feed depositsShort.
        r.openDeposits += money(row, "押金");
        r.heldPrice += money(row, "商品价格");
    }
    r.openLoans = int(rows.size());
    return r;
}

bool MemberRental::limitReached(const RentalMember &member, const RentalBasket &basket)
{
    // With loanLimit 5 and 3 open loans this is true once the basket holds 2 lines; when loanLimit
    // is at most openLoans it is true even for an empty basket.
    return basket.size() >= member.member.loanLimit - member.openLoans;
}

QString MemberRental::limitQuestion(const RentalMember &member)
{
    return QStringLiteral("该会员可借数量为：") + QString::number(member.member.loanLimit) + QStringLiteral(",是否允许继续借阅？");
}

QString MemberRental::limitWarning(const RentalMember &member)
{
    return QStringLiteral("该会员可借数量为：") + QString::number(member.member.loanLimit) + QStringLiteral("！");
}

QList<int> MemberRental::findCopies(AddWay way, const QString &text, const QString &memberType, int limit)
{
    // The match runs over the index of the matched column alone; the terms are joined to the
    // few copies it gives.
    const SqlCondition where = copiesWhere(m_db, way, text).where;
    // The inner subquery applies the match alone; the outer join keeps only copies whose goods
    // type is set up for the member type, ordered by number, then id.
    QString sql = QStringLiteral(R"(select c."id" from "租赁商品" c join "会员设置" s on s."商品类型" = c."商品类型"
                                    where s."会员类型" = ? and c."id" in (select c."id" from "租赁商品" c where %1)
                                    order by c."商品编号", c."id")")
                      .arg(where.sql);
    QVariantList params{memberType.trimmed()};
    params << where.params;
    // A limit of 0 or less returns every match.
    if (limit > 0) {
        sql += QStringLiteral(" limit ?");
        params << limit;
    }
    QList<int> ids;
    for (const QVariantMap &row : m_db.rows(sql, params))
        ids << row.value(QStringLiteral("id")).toInt();
    // With no result, the goods types of up to 20 matching copies are read regardless of setup,
    // and refuseMissingSetup throws if any lacks terms. If none is missing, the empty list is
    // returned.
    if (ids.isEmpty()) {
        QStringList types;
        const QString typesSql = QStringLiteral(R"(select distinct c."商品类型" from "租赁商品" c where %1 limit 20)")
                                     .arg(where.sql);
        for (const QVariantMap &row : m_db.rows(typesSql, where.params))
            types << row.value(QStringLiteral("商品类型")).toString();
        refuseMissingSetup(way, memberType, types);
    }
    return ids;
}

void MemberRental::refuseMissingSetup(AddWay way, const QString &memberType, const QStringList &goodsTypes)
{
    // Without a copy only what does not depend on the goods type.
    for (const QString &type : goodsTypes.isEmpty() ? QStringList{QString()} : goodsTypes)
        if (const auto missing = RentalTerms::missingForRental(m_db, memberType, type))
            throw Refusal(missing->message(), missing->box(), entryField(way)).withRemedy(missing->remedy());
}

void MemberRental::choiceQuery(AddWay way, const QString &text, const QString &memberType, QString *sql,
                               QVariantList *params) const
{
    // This uses the same match as findCopies, but filters by type through an IN subquery, with no
    // order or limit.
    const SqlCondition where = copiesWhere(m_db, way, text).where;
    *sql = QStringLiteral(R"(select c.* from "租赁商品" c where %1
                             and c."商品类型" in (select "商品类型" from "会员设置" where "会员类型" = ?))")
               .arg(where.sql);
    *params = where.params;
    *params << memberType.trimmed();
}

QString MemberRental::notFoundMessage(AddWay way)
{
    // The range message leaves out the hint about member parameters.
    return way == AddWay::ByRange ? QStringLiteral("没有找到该商品，请检查商品编号是否正确！")
                                  : QStringLiteral("没有找到该商品，请检查商品编号是否正确！或会员参数中的数值是否设置！");
}

QString MemberRental::entryField(AddWay way)
{
    // Name codes are typed in Edit7; numbers and ranges use Edit6.
    return way == AddWay::ByNameCode ? QStringLiteral("Edit7") : QStringLiteral("Edit6");
}

RentalLine MemberRental::lineFor(int copyId, const QString &memberType, AddWay way, DepositChoice deposit,
                                 const QString &typedDeposit, const RentalBasket &basket, const QDate &today,
                                 const QString &card)
{
    const auto read = [&] {
        return m_db.row(
            QStringLiteral(R"(select c."id", c."商品编号", c."商品名称", c."商品价格", c."状态", s."租借期限", s."每天租金",
                                     s."价格百分比", s."isZcBai", s."超期租金", s."超期价格百分比", s."isZcChaoBai", s."允许租借"
                              from "租赁商品" c join "会员设置" s on s."商品类型" = c."商品类型"
                              where c."id" = ? and s."会员类型" = ?)"),
            {copyId, memberType.trimmed()});
    };
    // Reads the copy with its terms for this member type, or nothing when the copy is missing or
    // its type has no 会员设置 row.
    auto row = read();
    // A held copy: its hold may have run out (then it passes on), and only its member may rent it.
    if (row && Reservations(m_db, m_holdDays).checkHeld(copyId, row->value(QStringLiteral("状态")).toString(), card, entryField(way)))
        row = read();
    if (!row) {
        const QVariant type = m_db.scalar(QStringLiteral(R"(select "商品类型" from "租赁商品" where "id" = ?)"), {copyId});
        if (type.isValid())
            refuseMissingSetup(way, memberType, {type.toString()});
        throw Refusal(notFoundMessage(way), Refusal::Box::Error, entryField(way));
    }
    const QString state = row->value(QStringLiteral("状态")).toString();
    // Only a free copy, or a held one that passed checkHeld, goes on.
    if (state != QStringLiteral("待租") && state != heldCopyState())
        throw Refusal(QStringLiteral("该商品已经借出！"), Refusal::Box::Warning, entryField(way));
    // 允许租借 must be exactly "是".
    if (row->value(QStringLiteral("允许租借")).toString() != QStringLiteral("是"))
        throw Refusal(QStringLiteral("当前会员不允许租借此类商品！"), Refusal::Box::Warning, entryField(way), Refusal::Then::Stay,
                      QStringLiteral("警告"));

    RentalLine line;
    line.copyId = copyId;
    line.held = state == heldCopyState();
    line.goodsNumber = row->value(QStringLiteral("商品编号")).toString();
    line.goodsName = row->value(QStringLiteral("商品名称")).toString();
    line.price = money(*row, "商品价格");
    line.period = row->value(QStringLiteral("租借期限")).toInt();
    // Each rate comes from RentRules::rate, using either a fixed amount or a percentage of the
    // price depending on the flag.
    const Money daily = RentRules::rate(money(*row, "每天租金"), money(*row, "价格百分比"),
                                        row->value(QStringLiteral("isZcBai")).toBool(), line.price);
    const Money overdue = RentRules::rate(money(*row, "超期租金"), money(*row, "超期价格百分比"),
                                          row->value(QStringLiteral("isZcChaoBai")).toBool(), line.price);
    // The duplicate test comes after the state checks; the basket is not booked yet, so a
    // duplicate copy still reads as 待租 and reaches this test.
    if (basket.containsCopy(copyId))
        throw Refusal(QStringLiteral("此商品已经被选中！"), Refusal::Box::Error, entryField(way));

    const QDate end = today.addDays(line.period);
    // A range line is due exactly period days on. Others are extended by RentRules::restDays: with
    // a period of 3 and 1 rest day in between, the due date is today plus 4.
    line.due = way == AddWay::ByRange ? end : end.addDays(RentRules::restDays(m_db, today, end));
    line.dailyRent = daily.rounded(2);
    line.overdueRent = overdue.rounded(2);
    // When once per period, the rent is one day's rate; otherwise the unrounded daily rate times
    // the period, e.g. 1.50 × 3 = 4.50, rounded afterwards.
    line.rent = (m_once ? daily : daily.times(line.period)).rounded(2);
    switch (deposit) {
    case DepositChoice::Price:
        line.deposit = line.price;
        break;
    case DepositChoice::Typed:
        line.deposit = counter::Amounts::parse(typedDeposit);
        break;
    // Zero leaves the line's default deposit.
    case DepositChoice::Zero:
        break;
    }
    return line;
}

void MemberRental::addRange(const RentalMember &member, RentalBasket &basket, const QString &goodsNumber,
                            const QString &first, const QString &last, DepositChoice deposit,
                            const QString &typedDeposit, const QDate &today)
{
    const counter::SeriesRange range = counter::SeriesRange::parse(goodsNumber, first, last);
    const QString type = member.member.type;
    for (qint64 i = 0; i < range.size(); ++i) {
        // The limit is checked before each copy, and lines already added stay in the basket. With
        // a limit of 5, 3 open loans and an empty basket, a range of 4 adds 2 lines and then
        // refuses.
        if (limitReached(member, basket))
            throw Refusal(limitWarning(member), Refusal::Box::Warning);
        // Takes the first matching copy by number, then id.
        const QList<int> ids = findCopies(AddWay::ByRange, range.at(i), type, 1);
        if (ids.isEmpty())
            throw Refusal(notFoundMessage(AddWay::ByRange), Refusal::Box::Error, entryField(AddWay::ByRange));
        basket.insert(lineFor(ids.first(), type, AddWay::ByRange, deposit, typedDeposit, basket, today, member.member.card));
    }
}

void MemberRental::changeLine(RentalLine &line, std::optional<Money> dailyRent, std::optional<QDate> due) const
{
    if (dailyRent) {
        line.dailyRent = dailyRent->rounded(2);
        // The rent is recomputed the same way as in lineFor; a new due date is taken as given,
        // with no rest-day shift.
        line.rent = (m_once ? *dailyRent : dailyRent->times(line.period)).rounded(2);
    }
    if (due)
        line.due = *due;
}

bool MemberRental::depositsShort(const RentalMember &member, const RentalBasket &basket)
{
    // The basket price 100 plus held price 50 gives 150, while open deposits 40, new deposits 60
    // and balance 30 give 130, so the deposits are short.
    return basket.priceTotal() + member.heldPrice
           > member.openDeposits + basket.depositTotal() + member.member.balance;
}

QString MemberRental::takenMessage(const QString &goodsNumber)
{
    return QStringLiteral("商品【") + goodsNumber + QStringLiteral("】已经借出，本次租赁没有保存！");
}

Refusal MemberRental::notLent(Db &db, int copyId, const QString &goodsNumber)
{
    if (db.scalar(QStringLiteral(R"(select "状态" from "租赁商品" where "id" = ?)"), {copyId}).toString() == heldCopyState())
        return Refusal(Reservations::heldForOtherMessage(), Refusal::Box::Warning);
    return Refusal(takenMessage(goodsNumber));
}

void MemberRental::book(const members::Member &member, const RentalBasket &basket, const QString &operatorName)
{
    // One date and time are used for every row of this booking.
    const QDate today = Clock::today();
    const QTime now = Clock::now();
    Transaction tx(m_db);
    // The member is checked again inside the transaction.
    counter::MemberCheck::recheck(m_db, member.card, true);
    QList<qint64> held;
    for (const RentalLine &line : basket)
        if (line.held)
            held << line.copyId;
    // Held copies in the basket go to Reservations::collect for this card before any copy is lent.
    Reservations(m_db, m_holdDays).collect(held, member.card);
    const int taken = lendCopies(m_db, basket.size(), [&](int i) { return qint64(basket.at(i).copyId); });
    // The throw leaves before tx.commit(); notLent tells a copy held for someone else apart from
    // one already lent.
    if (taken >= 0)
        throw notLent(m_db, basket.at(taken).copyId, basket.at(taken).goodsNumber);
    for (const RentalLine &line : basket) {
        // Each line writes one 会员租赁 row with payment on return; mainid is the copy id, the key
        // takeBackLoans deletes by.
        m_db.exec(QStringLiteral(R"(insert into "会员租赁" ("会员卡号", "商品编号", "租出日期", "应还日期", "押金", "租金",
                                    "付款方式", "操作员", "每天租金", "超期租金", "mainid", "时间")
                                    values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                  {member.card, line.goodsNumber, today, line.due, line.deposit.toVariant(), line.rent.toVariant(),
                   QStringLiteral("归还时付款"), operatorName, line.dailyRent.toVariant(), line.overdueRent.toVariant(), line.copyId,
                   now});
    }
    // One 零租押金 row holds the whole basket's deposit total.
    m_db.exec(QStringLiteral(R"(insert into "零租押金" ("押金总额", "证件名称", "操作员", "租赁日期") values (?, ?, ?, ?))"),
              {basket.depositTotal().toVariant(), QStringLiteral("无"), operatorName, today});
    kaoqinNote(m_db, operatorName, QStringLiteral("会员租赁"));
    tx.commit();
}

devices::Receipt MemberRental::receipt(const devices::ReceiptFrame &session, const members::Member &member,
                                       const RentalBasket &basket, const QString &paid, const QString &change,
                                       const QString &operatorName)
{
    // Works on a copy of the session frame, and its rows are replaced by the basket's lines.
    devices::ReceiptFrame f = session;
    f.operation = QStringLiteral("操作类型: 会员租赁");
    f.heading = QStringLiteral("商品名            应还日期  租金");
    // Fixed widths for the name and due date columns.
    f.widths = {16, 12};
    f.rows.clear();
    for (const RentalLine &line : basket)
        f.rows << QStringList{line.goodsName, line.due.toString(QStringLiteral("yyyy-MM-dd")), counter::Amounts::fixed2(line.rent)};
    f.summary = {QStringLiteral("共计数量: ") + QString::number(basket.size()),
                 QStringLiteral("押金总额: ") + basket.depositTotal().plainText(),
                 QStringLiteral("租金总额: ") + basket.rentTotal().plainText(),
                 QStringLiteral("顾客支付: ") + paid,
                 QStringLiteral("找赎金额: ") + change,
                 QStringLiteral("付款方式: 归还时付款"),
                 QStringLiteral("操作类型: 会员租赁"),
                 QStringLiteral("会员卡号: ") + member.card,
                 QStringLiteral("卡内金额: ") + member.balance.plainText(),
                 QStringLiteral("操作员:   ") + operatorName,
                 QStringLiteral("租赁日期: ") + devices::ReceiptFrame::stamp()};
    f.feedLines = 2;
    return f.receipt();
}

} // namespace lanxi::rental
