/*
 * Reads dealer data and books payments against the 批发商, 批发销售 and 批发商结帐 tables through Db, linking
 * sales and payments to a dealer by the trimmed name. balance() sums the unpaid sales and the
 * payments of that name. pay() checks the name and then the amount, and inside one transaction
 * computes the new owed figure from the current rows and inserts the payment row carrying it.
 * removePayment() checks the operator's right, then deletes one row by id and logs it in the same
 * transaction. Each Refusal names the widget to point at, such as "ComboBox1" or "Edit6".
 */
#include "wholesale/Dealers.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/ListTable.h"
#include "core/OperationLog.h"
#include "core/OperatorSession.h"
#include "core/Utf8.h"
#include "members/MemberAccounts.h"

namespace lanxi::wholesale {

Dealers::Dealers(Db &db, const OperatorSession &session) : m_db(db), m_session(session)
{
}

QString Dealers::chooseDealerMessage()
{
    return QStringLiteral("请选择批发商！");
}

QString Dealers::paymentMissingMessage()
{
    return QStringLiteral("输入本次付款金额！");
}

std::optional<Refusal> Dealers::checkRow(const QMap<QString, QString> &texts)
{
    // Whitespace counts as blank. A number "A01" with a blank name points the refusal at 批发商名称;
    // when the number is blank, whatever the name, it points at 批发商编号.
    const bool numberGiven = !texts.value(QStringLiteral("批发商编号")).trimmed().isEmpty();
    if (numberGiven && !texts.value(QStringLiteral("批发商名称")).trimmed().isEmpty())
        return std::nullopt;
    return Refusal(QStringLiteral("批发商编号和名称必须填写！"), Refusal::Box::Warning, numberGiven ? QStringLiteral("批发商名称") : QStringLiteral("批发商编号"));
}

namespace {

QStringList column(Db &db, const QString &sql)
{
    QStringList out;
    // Each list drops its own null values, so the two lists line up index by index only while
    // every dealer has both a number and a name.
    for (const QVariantMap &row : db.rows(sql))
        if (const QVariant v = row.first(); !v.isNull())
            out << v.toString();
    return out;
}

} // namespace

QStringList Dealers::numbers()
{
    // Both lists use this same order, so their items pair up across the two drop-downs.
    return column(m_db, QStringLiteral(R"(select "批发商编号" from "批发商" order by "批发商编号", "批发商名称")"));
}

QStringList Dealers::names()
{
    return column(m_db, QStringLiteral(R"(select "批发商名称" from "批发商" order by "批发商编号", "批发商名称")"));
}

std::optional<Dealer> Dealers::dealerWhere(const char *columnName, const QString &value)
{
    // The column name is quoted into the text and the value is bound. Of several dealers with that
    // value, the order picks the one with the lowest number, then name.
    const auto row = m_db.row(QStringLiteral(R"(select * from "批发商" where %1 = ? order by "批发商编号", "批发商名称")")
                                  .arg(Dialect::quote(S(columnName))),
                              {value});
    if (!row)
        return std::nullopt;
    return Dealer{row->value(QStringLiteral("批发商编号")).toString(), row->value(QStringLiteral("批发商名称")).toString(),
                  row->value(QStringLiteral("地址")).toString(), row->value(QStringLiteral("电话")).toString()};
}

std::optional<Dealer> Dealers::byName(const QString &name)
{
    return dealerWhere("批发商名称", name);
}

std::optional<Dealer> Dealers::byNumber(const QString &number)
{
    return dealerWhere("批发商编号", number);
}

DealerBalance Dealers::balance(const QString &name)
{
    // Trimmed before the check and used as the value, so " 张三 " matches the dealer 张三.
    const QString dealer = name.trimmed();
    if (dealer.isEmpty())
        throw Refusal(chooseDealerMessage(), Refusal::Box::Warning, QStringLiteral("ComboBox1"));
    DealerBalance b;
    // Only sales marked 是否付款 = 否 count as credit; every payment row of the name counts as paid.
    b.credit = Money::fromVariant(
        m_db.scalar(QStringLiteral(R"(select sum("合计") from "批发销售" where "是否付款" = ? and "批发商" = ?)"), {QStringLiteral("否"), dealer}));
    b.paid = Money::fromVariant(m_db.scalar(QStringLiteral(R"(select sum("付款金额") from "批发商结帐" where "批发商名称" = ?)"), {dealer}));
    return b;
}

std::optional<Money> Dealers::owedAfter(const Money &owed, const QString &payment)
{
    // Owed 100.00 and payment "30" give 70.00; a text that does not parse gives nullopt.
    const std::optional<Money> paid = Money::parse(payment);
    if (!paid)
        return std::nullopt;
    return owed - *paid;
}

Money Dealers::parsePayment(const QString &payment)
{
    // Blank is checked before parsing, so it gets the missing-amount message rather than the
    // not-a-number one; a parsed zero such as "0.00" gets the missing-amount message too.
    if (payment.trimmed().isEmpty())
        throw Refusal(paymentMissingMessage(), Refusal::Box::Warning, QStringLiteral("Edit6"));
    const std::optional<Money> amount = Money::parse(payment);
    if (!amount)
        throw Refusal::notANumber(payment, QStringLiteral("Edit6"));
    if (amount->isZero())
        throw Refusal(paymentMissingMessage(), Refusal::Box::Warning, QStringLiteral("Edit6"));
    return *amount;
}

Money Dealers::pay(const QString &number, const QString &name, const QString &payment)
{
    // The dealer is checked before the amount, so a blank dealer is reported first.
    const QString dealer = name.trimmed();
    if (dealer.isEmpty())
        throw Refusal(chooseDealerMessage(), Refusal::Box::Warning, QStringLiteral("ComboBox1"));
    const Money amount = parsePayment(payment);
    // The balance is read and the row inserted inside one transaction, committed only after the
    // insert. Owed 500.00 and a payment of 200.00 store 300.00 in 未付金额 and return it.
    Transaction tx(m_db);
    const Money owed = balance(dealer).owed() - amount;
    m_db.exec(QStringLiteral(R"(insert into "批发商结帐" ("批发商编号", "批发商名称", "付款金额", "未付金额", "付款日期", "操作员")
                   values (?, ?, ?, ?, ?, ?))"),
              {number, dealer, amount.toVariant(), owed.toVariant(), Clock::today(), m_session.operatorName});
    tx.commit();
    return owed;
}

GridQuery Dealers::paymentsQuery(const QString &name, const PaymentPeriod &period)
{
    GridQuery q;
    // The name is bound trimmed; with a period, both dates are bound and included.
    q.sql = QStringLiteral(R"(select * from "批发商结帐" where "批发商名称" = ?)");
    q.params = {name.trimmed()};
    if (period.on) {
        q.sql += QStringLiteral(R"( and "付款日期" >= ? and "付款日期" <= ?)");
        q.params << period.from << period.to;
    }
    // Order and tie-break are both "id", so a chunked export can resume after the last id read.
    q.orderBy = QStringLiteral(R"("id")");
    q.tieBreak = QStringLiteral(R"("id")");
    return q;
}

void Dealers::removePayment(const QVariant &id)
{
    // The right is checked before the transaction opens, so without it no statement runs.
    if (!m_session.menuItemAllowed(QStringLiteral("挂账结账")))
        throw Refusal(members::MemberAccounts::noRightMessage(), Refusal::Box::Warning);
    Transaction tx(m_db);
    // Anything but exactly one deleted row is refused as gone, and then nothing is logged.
    if (m_db.execCount(QStringLiteral(R"(delete from "批发商结帐" where "id" = ?)"), {id}) != 1)
        throw Refusal(ListTable::rowGoneMessage());
    // Logged inside the transaction, so the note commits together with the deletion.
    kaoqinNote(m_db, m_session.operatorName, QStringLiteral("删除批发商付款记录"));
    tx.commit();
}

} // namespace lanxi::wholesale
