/*
 * Return counter for member rentals: reads a member's open loans, or the loans found by one copy's
 * number or a series range, into a ReturnBasket, prices each line, and books the ticked lines. The
 * shared loanSelect joins each 会员租赁 row to its copy through mainid, which is the copy's id, and
 * lineFromRow turns such a row into a ReturnLine whose charge the caller fills. book runs
 * checkPayment, takes the loans back, offers the copies to reservations, writes the return rows,
 * moves the member's balance, debt and points, and records the refunded deposits in one
 * transaction. receipt then prints what book settled, with the holds it returned.
 */
#include "rental/MemberReturn.h"
#include "rental/CopyStates.h"
#include "rental/RentalTerms.h"
#include "core/Utf8.h"
#include "core/OperationLog.h"
#include "counter/Amounts.h"
#include "core/Refusal.h"
#include "counter/SeriesRange.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "devices/ReceiptFrame.h"

namespace lanxi::rental {

namespace {

// Reads one column of a row as Money.
Money money(const QVariantMap &row, const char *column)
{
    return Money::fromVariant(row.value(S(column)));
}

// Overdue cell text for a loan not past its due date; rentOf and rangeLine show it instead of a
// formatted zero.
const QString notOverdueText = QStringLiteral("0.0");

// The columns of an open loan with its copy's name.
const char *const loanSelect = R"(select l."mainid", l."会员卡号", l."商品编号", c."商品名称", l."每天租金", l."超期租金",
                                         l."押金", l."租金", l."租出日期", l."应还日期", l."付款方式"
                                  from "会员租赁" l join "租赁商品" c on l."mainid" = c."id")";

// Fills every field but the charge, which the caller computes; the 超期租金 and 租金 columns stay in the
// row for that.
ReturnLine lineFromRow(const QVariantMap &row)
{
    ReturnLine line;
    line.mainid = row.value(QStringLiteral("mainid")).toInt();
    line.card = row.value(QStringLiteral("会员卡号")).toString();
    line.goodsNumber = row.value(QStringLiteral("商品编号")).toString();
    line.goodsName = row.value(QStringLiteral("商品名称")).toString();
    line.dailyRent = money(row, "每天租金");
    line.deposit = money(row, "押金");
    line.rentDate = row.value(QStringLiteral("租出日期")).toDate();
    line.dueDate = row.value(QStringLiteral("应还日期")).toDate();
    line.payMode = row.value(QStringLiteral("付款方式")).toString();
    return line;
}

} // namespace

// d is the daily rent, o the overdue rent per day, R the rent date, U the due date and T the
// return date; rest days are not charged in either part.
LoanRent rentOf(Money d, Money o, const QDate &R, const QDate &U, const QDate &T, bool oncePerPeriod,
                const RestDays &restDays)
{
    LoanRent r;
    // Once per period: one daily rent covers the loan, however many days it ran.
    if (oncePerPeriod) {
        r.rent = d;
    } else {
        qint64 days;
        // Returned by the due date: the days from R to T less rest days, with a same-day return
        // counted as one day (k = 0, no rest days: 1 day).
        if (T <= U) {
            const qint64 k = R.daysTo(T);
            const int n = restDays.count(R, T);
            days = k == 0 ? 1 - n : k - n;
        } else {
            days = R.daysTo(U) - restDays.count(R, U);
        }
        // Rest days can bring the count to zero or below, which charges no rent.
        r.rent = days > 0 ? d.times(days) : Money();
    }
    r.rentText = r.rent.plainText();
    // Example: daily 2.00, overdue 1.50, due 3 days after R, returned 5 days after R, no rest
    // days: rent 3 × 2.00 = 6.00, overdue 2 × 1.50 = 3.00.
    if (T > U) {
        const qint64 days = U.daysTo(T) - restDays.count(U, T);
        r.overdue = days > 0 ? o.times(days).rounded(2) : Money();
        r.overdueText = counter::Amounts::fixed2(r.overdue);
    } else {
        r.overdueText = notOverdueText;
    }
    return r;
}

QStringList ReturnLine::cells() const
{
    return {goodsNumber,
            goodsName,
            counter::Amounts::fixed2(dailyRent),
            deposit.plainText(),
            rentDate.toString(QStringLiteral("yyyy-MM-dd")),
            dueDate.toString(QStringLiteral("yyyy-MM-dd")),
            charge.rentText,
            charge.overdueText,
            payMode,
            QString::number(mainid)};
}

bool ReturnBasket::containsLoan(int mainid) const
{
    return any([mainid](const ReturnLine &l) { return l.mainid == mainid; });
}

void ReturnBasket::tickAll(bool on)
{
    for (int i = 0; i < size(); ++i)
        (*this)[i].ticked = on;
}

MemberReturn::MemberReturn(Db &db, bool oncePerPeriod) : m_db(db), m_once(oncePerPeriod)
{
}

members::Member MemberReturn::findMember(const QString &card)
{
    try {
        return counter::MemberCheck::find(m_db, card);
    } catch (const Refusal &refusal) {
        // A member whose type the shop has not set up is not found; say what to set.
        if (refusal.message() == counter::MemberCheck::notFoundMessage())
            if (const auto missing = RentalTerms::missingForMember(m_db, card, false, counter::MemberCheck::cardField()))
                throw *missing;
        throw;
    }
}

bool MemberReturn::passwordRequired()
{
    return counter::MemberCheck::passwordRequired(m_db, counter::PasswordFunction::Return);
}

int MemberReturn::pointsDivisor(const members::Member &member)
{
    return counter::MemberCheck::pointsDivisor(m_db, member.type);
}

ReturnBasket MemberReturn::loansOf(const members::Member &member, const QDate &today)
{
    // Lines come sorted by goods number, then by mainid.
    const auto rows = m_db.rows(QString::fromUtf8(loanSelect)
                                    + QStringLiteral(R"( where l."会员卡号" = ? order by l."商品编号", l."mainid")"),
                                {member.card});
    // Reset clears the counter after the warning.
    if (rows.isEmpty())
        throw Refusal(QStringLiteral("该会员还没有租借商品！"), Refusal::Box::Warning, {}, Refusal::Then::Reset);
    const RestDays rest = RestDays::read(m_db);
    ReturnBasket basket;
    for (const QVariantMap &row : rows) {
        ReturnLine line = lineFromRow(row);
        // Each line is priced as of today; the rest days are read once for all lines.
        line.charge = rentOf(line.dailyRent, money(row, "超期租金"), line.rentDate, line.dueDate, today, m_once, rest);
        basket.insert(line);
    }
    return basket;
}

QList<CopyLoan> MemberReturn::loansOfCopy(const QString &goodsNumber)
{
    QList<CopyLoan> loans;
    // One entry per open loan whose copy has this number, so one number can give several card and
    // loan pairs.
    for (const QVariantMap &row :
         m_db.rows(QStringLiteral(R"(select l."会员卡号", l."mainid" from "会员租赁" l join "租赁商品" c on l."mainid" = c."id"
                                     where c."商品编号" = ? order by l."会员卡号", l."mainid")"),
                   {goodsNumber.trimmed()}))
        loans << CopyLoan{row.value(QStringLiteral("会员卡号")).toString(), row.value(QStringLiteral("mainid")).toInt()};
    if (loans.isEmpty())
        throw Refusal(QStringLiteral("没有找到该商品！"), Refusal::Box::Warning, goodsField());
    return loans;
}

// The same loans as loansOfCopy with the copy's details, for the choice window; only sql and
// params are filled, nothing is run.
void MemberReturn::copyLoansQuery(const QString &goodsNumber, QString *sql, QVariantList *params)
{
    *sql = QStringLiteral(R"(select l."会员卡号", c."商品编号", c."商品名称", c."商品价格", c."商品类型", l."租出日期", l."mainid"
                             from "会员租赁" l join "租赁商品" c on l."mainid" = c."id" where c."商品编号" = ?)");
    *params = {goodsNumber.trimmed()};
}

std::optional<ReturnLine> MemberReturn::rangeLine(const QString &goodsNumber, const QDate &today)
{
    // For one episode number, the first loan by mainid.
    const auto row = m_db.row(QString::fromUtf8(loanSelect)
                                  + QStringLiteral(R"( where c."商品编号" = ? order by l."mainid")"),
                              {goodsNumber.trimmed()});
    if (!row)
        return std::nullopt;
    ReturnLine line = lineFromRow(*row);
    // Unlike loansOf, the rent is the one stored at rental, and the overdue rent counts every
    // calendar day past due, with no rest days and no rounding: 1.00 per day returned 4 days late
    // gives 4.00.
    line.charge.rent = money(*row, "租金");
    line.charge.rentText = line.charge.rent.plainText();
    if (today > line.dueDate) {
        line.charge.overdue = money(*row, "超期租金").times(line.dueDate.daysTo(today));
        line.charge.overdueText = line.charge.overdue.plainText();
    } else {
        line.charge.overdueText = notOverdueText;
    }
    return line;
}

QString MemberReturn::goodsField()
{
    return QStringLiteral("Edit6");
}

void MemberReturn::addRange(ReturnBasket &basket, const QString &goodsNumber, const QString &first,
                            const QString &last, const QDate &today)
{
    // The refusal selects the member card field.
    if (goodsNumber.trimmed().isEmpty())
        throw Refusal(QStringLiteral("请先输入商品编号！"), Refusal::Box::Warning, counter::MemberCheck::cardField());
    const counter::SeriesRange range = counter::SeriesRange::parse(goodsNumber, first, last);
    for (qint64 i = 0; i < range.size(); ++i) {
        const std::optional<ReturnLine> line = rangeLine(range.at(i), today);
        // A missing episode stops the range; the episodes inserted before it stay in the basket.
        if (!line)
            throw Refusal(QStringLiteral("没有找到该商品！"), Refusal::Box::Warning, goodsField());
        // Loans already in the basket are skipped, so repeating a range adds nothing twice.
        if (!basket.containsLoan(line->mainid))
            basket.insert(*line);
    }
}

void MemberReturn::checkPayment(const std::optional<members::Member> &member, const ReturnBasket &basket,
                                counter::PayChoice pay)
{
    // Cash, or nothing to charge, needs no member.
    if (pay == counter::PayChoice::Cash || basket.chargeTotal().isZero())
        return;
    if (!member)
        throw Refusal(QStringLiteral("请先输入会员卡号！"), Refusal::Box::Error, counter::MemberCheck::cardField());
    // Any other payment is allowed only when every ticked line was lent on this member's card.
    for (const ReturnLine &l : basket)
        if (l.ticked && l.card != member->card)
            throw Refusal(QStringLiteral("商品【") + l.goodsNumber + QStringLiteral("】不是该会员租借的，不能") + counter::payWord(pay) + QStringLiteral("！请选择现金支付。"));
}

QString MemberReturn::goneMessage(const QString &goodsNumber)
{
    return QStringLiteral("商品【") + goodsNumber + QStringLiteral("】已经归还，本次归还没有保存！");
}

int MemberReturn::pointsFor(Money charge, int divisor)
{
    // Whole points only: a charge of 25.00 with divisor 10 gives 2, the fraction is dropped.
    if (divisor <= 0 || charge.units() <= 0)
        return 0;
    return int(charge.units() / (qint64(divisor) * Money::scale));
}

QList<Hold> MemberReturn::book(const std::optional<members::Member> &member, const ReturnBasket &basket,
                               const Settlement &settlement, const QString &operatorName)
{
    checkPayment(member, basket, settlement.pay);
    // Points and a debt settlement belong to the member whose loans these are.
    bool ownLoans = member.has_value();
    for (const ReturnLine &l : basket)
        if (l.ticked && member && l.card != member->card)
            ownLoans = false;

    const QDate today = Clock::today();
    const QTime now = Clock::now();
    const Money charge = basket.chargeTotal();
    Transaction tx(m_db);
    // The card is checked again inside the transaction.
    if (member)
        counter::MemberCheck::recheck(m_db, member->card, false);
    // The loans and their copies in ascending copy id, as every booking takes copies.
    const int gone = takeBackLoans(m_db, basket.size(), [&](int i) -> std::optional<LoanBack> {
        const ReturnLine &line = basket.at(i);
        if (!line.ticked)
            return std::nullopt;
        return LoanBack{qint64(line.mainid), "会员租赁", "会员卡号", line.card};
    });
    if (gone >= 0)
        throw Refusal(goneMessage(basket.at(gone).goodsNumber));
    QList<qint64> copies;
    for (const ReturnLine &line : basket)
        if (line.ticked)
            copies << line.mainid;
    // The returned copies are offered to reservations; the holds go back to the caller for the
    // receipt.
    const QList<Hold> holds = Reservations(m_db, m_holdDays).offer(copies);
    for (const ReturnLine &line : basket) {
        if (!line.ticked)
            continue;
        // A loan marked to pay on return takes the settlement's pay word; any other keeps the way
        // it was paid at rental.
        const QString pay = line.payMode != QStringLiteral("归还时付款") ? line.payMode : counter::payWord(settlement.pay);
        // The amount due is rent plus overdue; the deposit column records what is refunded for the
        // line.
        m_db.exec(QStringLiteral(R"(insert into "会员归还" ("会员卡号", "商品编号", "租出日期", "归还日期", "应收租金", "操作员",
                                    "付款方式", "mainid", "退还押金", "时间") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                  {line.card, line.goodsNumber, line.rentDate, today, (line.charge.rent + line.charge.overdue).toVariant(),
                   operatorName, pay, line.mainid, line.deposit.toVariant(), now});
    }

    if (member) {
        // Each update must touch exactly one member row, else the booking is refused with the
        // not-found message.
        const auto memberUpdate = [&](const QString &set, const QVariantList &values) {
            QVariantList params = values;
            params << member->card;
            if (m_db.execCount(QStringLiteral(R"(update "会员管理" set %1 where "会员卡号" = ?)").arg(set), params) != 1)
                throw Refusal(counter::MemberCheck::notFoundMessage());
        };
        // A debt settlement is applied only when all ticked loans are the member's own.
        const std::optional<Money> settled = ownLoans ? settlement.debtSettled : std::nullopt;
        switch (settlement.pay) {
        case counter::PayChoice::Card:
            // Card: the charge leaves the balance, and a settled debt leaves both balance and
            // debt; charge 6.00 with 10.00 settled lowers the balance by 16.00 and the debt by
            // 10.00.
            memberUpdate(QStringLiteral(R"("卡内金额" = "卡内金额" - ?)"), {charge.toVariant()});
            if (settled)
                memberUpdate(QStringLiteral(R"("卡内金额" = "卡内金额" - ?, "欠帐金额" = "欠帐金额" - ?)"),
                             {settled->toVariant(), settled->toVariant()});
            break;
        case counter::PayChoice::Cash:
            if (settled)
                memberUpdate(QStringLiteral(R"("欠帐金额" = "欠帐金额" - ?)"), {settled->toVariant()});
            break;
        case counter::PayChoice::Debt:
            // Debt: the charge is added to the debt and the balance is untouched.
            memberUpdate(QStringLiteral(R"("欠帐金额" = "欠帐金额" + ?)"), {charge.toVariant()});
            break;
        case counter::PayChoice::OnReturn: // not a way to settle a return
            break;
        }
        const int points = ownLoans ? pointsFor(charge, settlement.pointsDivisor) : 0;
        if (points > 0)
            memberUpdate(QStringLiteral(R"("会员积分" = "会员积分" + ?)"), {points});
    }

    // One refund row carries the basket's deposit total.
    m_db.exec(QStringLiteral(R"(insert into "退押金" ("退押金额", "操作员", "退还日期") values (?, ?, ?))"),
              {basket.depositTotal().toVariant(), operatorName, today});
    // A log row for the operator.
    kaoqinNote(m_db, operatorName, QStringLiteral("会员归还"));
    tx.commit();
    return holds;
}

devices::Receipt MemberReturn::receipt(const devices::ReceiptFrame &session, const ReturnBasket &basket,
                                       const Settlement &settlement, const QString &card, Money balance,
                                       const QString &operatorName, const QList<Hold> &holds)
{
    // A copy of the session frame with its rows replaced.
    devices::ReceiptFrame f = session;
    f.operation = QStringLiteral("操作类型: 会员归还");
    f.heading = QStringLiteral("商品名            租出日期  租金");
    f.widths = {16, 12};
    f.rows.clear();
    // Only ticked lines, showing the rent text without the overdue part.
    for (const ReturnLine &line : basket)
        if (line.ticked)
            f.rows << QStringList{line.goodsName, line.rentDate.toString(QStringLiteral("yyyy-MM-dd")), line.charge.rentText};
    const Money charge = basket.chargeTotal();
    Money after = balance;
    // Only a card payment changes the shown balance: 50.00 less a 6.00 charge and 10.00 settled
    // shows 34.00.
    if (settlement.pay == counter::PayChoice::Card)
        after -= charge + settlement.debtSettled.value_or(Money());
    // A debt payment is printed with its own wording instead of the pay word.
    const QString payLine = settlement.pay == counter::PayChoice::Debt ? QStringLiteral("付款方式: 欠账") : QStringLiteral("付款方式: ") + counter::payWord(settlement.pay);
    f.summary = {QStringLiteral("租金总额: ") + charge.plainText(),
                 payLine,
                 QStringLiteral("会员卡号: ") + card,
                 QStringLiteral("卡内金额: ") + after.plainText(),
                 QStringLiteral("操作员:   ") + operatorName,
                 QStringLiteral("归还日期: ") + devices::ReceiptFrame::stamp()};
    // Each hold's receipt lines are appended after the summary.
    for (const Hold &h : holds)
        f.summary << h.receiptLines();
    f.feedLines = 2;
    return f.receipt();
}

} // namespace lanxi::rental
