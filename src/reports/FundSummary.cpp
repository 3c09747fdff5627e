/*
 * Computes the fund summary in one statement: compute adds one single-row aggregate subquery per
 * source table to a SummaryQuery, which cross joins them and collects the positional parameters in
 * placeholder order. The one row returned is read by alias into the income and expense rows, each
 * split into cash, card and whole. Totals are then added from values rounded to cents. Pieces
 * sold, cost and profit come from the three sale tables' aggregates, and the loan, deposit and
 * card counts from their own tables.
 */
#include "reports/FundSummary.h"
#include "core/Db.h"
#include "core/Dialect.h"

#include <QSqlRecord>

namespace lanxi::reports {

namespace FundSummary {

namespace {

// The 付款方式 values that split member amounts into cash and card; rows with any other value reach
// neither column.
const QString cashWord = QStringLiteral("现金支付");
const QString cardWord = QStringLiteral("卡内扣除");

// The one statement of the summary: a single-row aggregate per table, each restricted to the
// period on its date column (and to the operator), joined side by side.
class SummaryQuery {
public:
    // Only the exact text allOperators drops the operator filter; any other text, the empty one
    // included, filters by it.
    SummaryQuery(const QDate &from, const QDate &to, const QString &operatorName)
        : m_from(from), m_to(to), m_operator(operatorName), m_all(operatorName == allOperators)
    {
    }

    // `select` is the aggregate list (placeholders allowed, values in `values`), `from` the
    // table with alias t (and its joins), `date` the column of t the period applies to.
    void add(const QString &select, const QVariantList &values, const QString &from, const QString &date)
    {
        QString part = QStringLiteral("(select ") + select + QStringLiteral(" from ") + from
                       + QStringLiteral(" where t.") + Dialect::quote(date) + QStringLiteral(" between ? and ?");
        // Parameters go in the order their placeholders appear: the aggregate's own values in the
        // select list first, then the two period bounds, then the operator.
        m_params << values << m_from << m_to;
        if (!m_all) {
            part += QStringLiteral(" and t.\"操作员\"=?");
            m_params << m_operator;
        }
        // Each derived table needs its own alias, taken from its position: the third part added is
        // named a2.
        m_parts << part + QStringLiteral(") a") + QString::number(m_parts.size());
    }

    // Every part is an aggregate with no group by, so each yields exactly one row and the cross
    // join yields one row carrying every alias; a sum over no rows is null, a count 0.
    QString sql() const { return QStringLiteral("select * from ") + m_parts.join(QStringLiteral(" cross join ")); }
    const QVariantList &params() const { return m_params; }

private:
    QDate m_from, m_to;
    QString m_operator;
    bool m_all;
    QStringList m_parts;
    QVariantList m_params;
};

// Sums `column` only on rows whose `test` column equals the next parameter. For example ("合计",
// "付款方式", "mcash") gives sum(case when t."付款方式"=? then t."合计" end) as mcash.
QString sumWhen(const QString &column, const QString &test, const QString &alias)
{
    return QStringLiteral("sum(case when t.%1=? then t.%2 end) as %3").arg(Dialect::quote(test), Dialect::quote(column), alias);
}

// Goods sale lines: pieces, takings and the margin over the goods still in the catalogue.
QString saleColumns(const QString &prefix)
{
    // With prefix "r" this gives rq, rt and rm. Through the left join a line whose goods are gone
    // has a null 采购价格, so its margin is null and drops out of the margin sum while it still counts
    // in pieces and takings.
    return QStringLiteral("sum(t.\"数量\") as %1q,sum(t.\"合计\") as %1t,"
                          "sum(t.\"合计\"-t.\"数量\"*g.\"采购价格\") as %1m")
        .arg(prefix);
}

QString saleFrom(const QString &table)
{
    return Dialect::quote(table) + QStringLiteral(" t left join \"销售商品\" g on g.\"id\"=t.\"mainid\"");
}

Amounts cashOnly(const Money &cash)
{
    // The whole is the cash amount itself, unrounded, and the card column stays empty.
    return {cash, Money(), cash};
}

Amounts cashAndCard(const Money &cash, const Money &card)
{
    // The whole adds both parts after rounding each to cents: cash 10.004 and card 5.001 give
    // whole 15.00.
    return {cash, card, cash.rounded(2) + card.rounded(2)};
}

Amounts total(const Amounts *rows, int count)
{
    // Each row is rounded before adding, so the totals match the figures shown: two rows of 0.004
    // total 0.00, not the 0.01 that 0.008 would round to.
    Amounts sum;
    for (int i = 0; i < count; ++i) {
        sum.cash += rows[i].cash.rounded(2);
        sum.card += rows[i].card.rounded(2);
        sum.whole += rows[i].whole.rounded(2);
    }
    return sum;
}

} // namespace

const QStringList &incomeCaptions()
{
    // The captions follow the order of the Income enum, which indexes the rows.
    static const QStringList captions{
        QStringLiteral("零售总额："), QStringLiteral("会员销售："), QStringLiteral("批发销售："),
        QStringLiteral("零租租金："), QStringLiteral("会员租金："), QStringLiteral("包月开户："),
        QStringLiteral("押金总额："), QStringLiteral("会员充值："), QStringLiteral("办卡金额："),
        QStringLiteral("额外收入："),
    };
    return captions;
}

const QStringList &expenseCaptions()
{
    static const QStringList captions{QStringLiteral("退押金额："), QStringLiteral("顾客退货："),
                                      QStringLiteral("会员退卡："), QStringLiteral("额外支出：")};
    return captions;
}

QString shown(const Money &amount)
{
    return amount.toString(2);
}

Result compute(Db &db, const QDate &from, const QDate &to, const QString &operatorName)
{
    SummaryQuery q(from, to, operatorName);
    // Retail and wholesale takings count as cash only; member sales also split their takings by
    // payment method.
    q.add(saleColumns(QStringLiteral("r")), {}, saleFrom(QStringLiteral("顾客零售")), QStringLiteral("销售日期"));
    q.add(saleColumns(QStringLiteral("m")) + QStringLiteral(",")
              + sumWhen(QStringLiteral("合计"), QStringLiteral("付款方式"), QStringLiteral("mcash")) + QStringLiteral(",")
              + sumWhen(QStringLiteral("合计"), QStringLiteral("付款方式"), QStringLiteral("mcard")),
          {cashWord, cardWord}, saleFrom(QStringLiteral("会员销售")), QStringLiteral("销售日期"));
    q.add(saleColumns(QStringLiteral("w")), {}, saleFrom(QStringLiteral("批发销售")), QStringLiteral("销售日期"));
    // Rent counts on the return date, not the rental date.
    q.add(QStringLiteral("sum(t.\"应收租金\") as walkinrent"), {}, QStringLiteral("\"零租归还\" t"),
          QStringLiteral("归还日期"));
    q.add(sumWhen(QStringLiteral("应收租金"), QStringLiteral("付款方式"), QStringLiteral("rentcash")) + QStringLiteral(",")
              + sumWhen(QStringLiteral("应收租金"), QStringLiteral("付款方式"), QStringLiteral("rentcard")),
          {cashWord, cardWord}, QStringLiteral("\"会员归还\" t"), QStringLiteral("归还日期"));
    q.add(sumWhen(QStringLiteral("包月金额"), QStringLiteral("付款方式"), QStringLiteral("pkcash")) + QStringLiteral(",")
              + sumWhen(QStringLiteral("包月金额"), QStringLiteral("付款方式"), QStringLiteral("pkcard")),
          {cashWord, cardWord}, QStringLiteral("\"包月会员\" t"), QStringLiteral("起始日期"));
    // A deposit row whose 证件名称 is null does not satisfy `<>`, so it is not counted as a document.
    q.add(QStringLiteral("sum(t.\"押金总额\") as deposit,count(case when t.\"证件名称\"<>? then 1 end) as documents"),
          {QStringLiteral("无")}, QStringLiteral("\"零租押金\" t"), QStringLiteral("租赁日期"));
    q.add(QStringLiteral("sum(t.\"充值金额\") as topup"), {}, QStringLiteral("\"会员充值\" t"), QStringLiteral("充值日期"));
    q.add(QStringLiteral("sum(t.\"开户金额\") as opening,count(*) as cards"), {}, QStringLiteral("\"会员开户\" t"),
          QStringLiteral("办卡日期"));
    q.add(sumWhen(QStringLiteral("收支金额"), QStringLiteral("收支类型"), QStringLiteral("otherin")) + QStringLiteral(",")
              + sumWhen(QStringLiteral("收支金额"), QStringLiteral("收支类型"), QStringLiteral("otherout")),
          {QStringLiteral("收入"), QStringLiteral("支出")}, QStringLiteral("\"收支管理\" t"), QStringLiteral("日期"));
    q.add(QStringLiteral("sum(t.\"退押金额\") as depositback"), {}, QStringLiteral("\"退押金\" t"),
          QStringLiteral("退还日期"));
    q.add(QStringLiteral("sum(t.\"退货金额\") as goodsback"), {}, QStringLiteral("\"顾客退货\" t"),
          QStringLiteral("退货日期"));
    q.add(QStringLiteral("sum(t.\"退卡金额\") as cardback"), {}, QStringLiteral("\"会员退卡\" t"),
          QStringLiteral("退卡日期"));
    q.add(QStringLiteral("count(*) as memberloans"), {}, QStringLiteral("\"会员租赁\" t"), QStringLiteral("租出日期"));
    q.add(QStringLiteral("count(*) as walkinloans"), {}, QStringLiteral("\"顾客零租\" t"), QStringLiteral("租出日期"));

    // Without a row every figure reads as zero.
    const auto row = db.row(q.sql(), q.params());
    const auto money = [&](const char *field) { return row ? Money::fromVariant(row->value(QLatin1String(field))) : Money(); };
    const auto count = [&](const char *field) { return row ? row->value(QLatin1String(field)).toLongLong() : 0; };

    Result r;
    r.income[Retail] = cashOnly(money("rt"));
    // The member sale's whole is its full takings, so lines paid any other way show in the whole
    // but in neither cash nor card.
    r.income[MemberSale] = {money("mcash"), money("mcard"), money("mt")};
    r.income[Wholesale] = cashOnly(money("wt"));
    r.income[WalkInRent] = cashOnly(money("walkinrent"));
    // Here the whole is cash plus card, so rent paid by any other method is left out entirely.
    r.income[MemberRent] = cashAndCard(money("rentcash"), money("rentcard"));
    r.income[Package] = cashAndCard(money("pkcash"), money("pkcard"));
    r.income[Deposit] = cashOnly(money("deposit"));
    r.income[TopUp] = cashOnly(money("topup"));
    r.income[CardOpening] = cashOnly(money("opening"));
    r.income[OtherIncome] = cashOnly(money("otherin"));
    r.expense[DepositRefund] = cashOnly(money("depositback"));
    r.expense[CustomerReturn] = cashOnly(money("goodsback"));
    r.expense[CardRefund] = cashOnly(money("cardback"));
    r.expense[OtherExpense] = cashOnly(money("otherout"));

    r.incomeTotal = total(r.income.data(), incomeRows);
    r.expenseTotal = total(r.expense.data(), expenseRows);
    r.net = {r.incomeTotal.cash - r.expenseTotal.cash, r.incomeTotal.card - r.expenseTotal.card,
             r.incomeTotal.whole - r.expenseTotal.whole};

    r.quantitySold = count("mq") + count("rq") + count("wq");
    r.profit = money("mm") + money("rm") + money("wm");
    // Profit covers only goods still in the catalogue, so the takings of lines whose goods are
    // gone count in full as cost.
    r.cost = money("mt") + money("rt") + money("wt") - r.profit;
    r.documents = count("documents");
    // Counts every loan row whose 租出日期 falls in the period, for member and walk-in loans alike.
    r.rentedOut = count("memberloans") + count("walkinloans");
    r.cardsOpened = count("cards");
    return r;
}

} // namespace FundSummary

} // namespace lanxi::reports
