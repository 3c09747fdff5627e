/*
 * Holds the sale logic both counters share: reading 销售商品 articles, pricing lines in fixed point,
 * validating typed quantities and rates, and moving stock inside a booking. Lines are built by
 * memberLine or retailLine through one common builder and gathered into a SaleBasket. A booking
 * then calls takeStock, or addStock for relative steps. Both stock updates carry their guard in
 * the SQL condition, so a row changes only when the new value is allowed. Rounding is done by one
 * half-to-even division used for every factor product and whole-yuan total.
 */
#include "sales/SaleEngine.h"
#include "core/Db.h"
#include "core/Refusal.h"
#include "core/Utf8.h"
#include "devices/ReceiptFrame.h"

#include <limits>

namespace lanxi::sales {

namespace {

// Looks the column up by name and converts it with Money::fromVariant.
Money money(const QVariantMap &row, const char *column)
{
    return Money::fromVariant(row.value(S(column)));
}

// The quotient rounded half to even.
std::int64_t divHalfEven(__int128 value, std::int64_t divisor)
{
    // Integer division truncates toward zero, so q is rounded toward zero and r has the sign of
    // value. Worked with divisor 10: value 25 gives q 2 and r 5, a tie with even q, so it stays 2;
    // 35 gives q 3, which is odd, so it becomes 4; -35 gives -3, which becomes -4.
    __int128 q = value / divisor;
    const __int128 r = value % divisor;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > divisor || (twice == divisor && (q % 2) != 0))
        q += value < 0 ? -1 : 1;
    // The check runs on the 128-bit quotient, so a product of two 64-bit unit counts is
    // range-checked before it is narrowed.
    if (q > Money::maxUnits || q < -Money::maxUnits)
        throw MoneyRangeError("Pricing out of range");
    return std::int64_t(q);
}

SqlCondition goodsWhere(const Dialect &dialect, GoodsWay way, const QString &text)
{
    const QString t = text.trimmed();
    // ByNumber compares the trimmed text for equality; the name-code way builds its condition
    // through the database dialect.
    if (way == GoodsWay::ByNameCode)
        return dialect.contains(QStringLiteral("销售商品"), QStringLiteral(R"(g."id")"), QStringLiteral("名称拼音"), QStringLiteral(R"(g."名称拼音")"), t);
    return {QStringLiteral(R"(g."商品编号" = ?)"), {t}};
}

} // namespace

Article Article::fromRow(const QVariantMap &row)
{
    Article a;
    a.id = row.value(QStringLiteral("id")).toInt();
    a.number = row.value(QStringLiteral("商品编号")).toString();
    a.name = row.value(QStringLiteral("商品名称")).toString();
    a.type = row.value(QStringLiteral("商品类型")).toString();
    a.stock = row.value(QStringLiteral("库存总量")).toInt();
    a.listPrice = money(row, "销售价格");
    a.memberPrice = money(row, "会员售价");
    // An empty 销售折扣 becomes a factor of 1, which leaves the price unchanged in the third pricing
    // rule.
    a.saleDiscount = row.value(QStringLiteral("销售折扣")).isNull() ? Money::fromYuan(1) : money(row, "销售折扣");
    return a;
}

QStringList SaleLine::memberCells() const
{
    return {goodsNumber,           goodsName,
            QString::number(stock), listPrice.plainText(),
            memberDiscount.plainText(), discount.plainText(),
            unitPrice.plainText(), QString::number(quantity),
            total.plainText(),     QString::number(goodsId)};
}

QStringList SaleLine::retailCells() const
{
    return {goodsNumber,           goodsName,          QString::number(stock),   listPrice.plainText(),
            discount.plainText(),  unitPrice.plainText(), QString::number(quantity), total.plainText(),
            QString::number(goodsId)};
}

qint64 SaleBasket::quantity() const
{
    qint64 sum = 0;
    for (const SaleLine &l : *this)
        sum += l.quantity;
    return sum;
}

bool SaleBasket::containsGoods(int goodsId) const
{
    return any([goodsId](const SaleLine &l) { return l.goodsId == goodsId; });
}

devices::ReceiptFrame saleReceiptFrame(const devices::ReceiptFrame &session, const QString &operation,
                                       const SaleBasket &basket)
{
    // Starts from a copy of the session frame and replaces only the operation, heading, widths and
    // rows; clearing rows keeps lines from the session frame out of the receipt.
    devices::ReceiptFrame f = session;
    f.operation = operation;
    f.heading = QStringLiteral("商品名        售价  数量  合计");
    f.widths = {14, 6, 6};
    f.rows.clear();
    for (const SaleLine &line : basket)
        f.rows << QStringList{line.goodsName, line.unitPrice.plainText(), QString::number(line.quantity),
                              line.total.plainText()};
    return f;
}

namespace Pricing {

Money timesFactor(Money amount, Money factor)
{
    // The product is formed in 128 bits before scaling back to four decimals. For example, 12.345
    // × 0.85 = 10.49325 is a tie at the fifth decimal, so it rounds to the even 10.4932.
    return Money::fromUnits(divHalfEven(__int128(amount.units()) * factor.units(), Money::scale));
}

Money wholeYuan(Money amount)
{
    // Dividing by the scale and multiplying back drops the decimals: 2.5 yuan becomes 2, 3.5
    // becomes 4 and 2.6 becomes 3.
    return Money::fromUnits(divHalfEven(amount.units(), Money::scale) * Money::scale);
}

Money memberUnit(const Article &article, SalePriceRule::Rule rule, Money memberDiscount)
{
    // ListTimesSaleAndMemberDiscount, and any value not listed, reaches the final return. For
    // example, list price 100 × 0.9 × sale discount 0.95 gives 90, then 85.5.
    switch (rule) {
    case SalePriceRule::Rule::MemberPrice:
        return article.memberPrice;
    case SalePriceRule::Rule::ListTimesDiscount:
        return timesFactor(article.listPrice, memberDiscount);
    case SalePriceRule::Rule::ListTimesSaleAndMemberDiscount:
        break;
    }
    return timesFactor(timesFactor(article.listPrice, memberDiscount), article.saleDiscount);
}

} // namespace Pricing

namespace SaleGoods {

QString notFoundMessage()
{
    return QStringLiteral("没有找到该商品！请检查商品编号是否输入正确！");
}

QString chosenMessage()
{
    return QStringLiteral("此商品已经被选中！");
}

QString entryField(GoodsWay way, const QString &numberField, const QString &codeField)
{
    return way == GoodsWay::ByNameCode ? codeField : numberField;
}

QList<int> find(Db &db, GoodsWay way, const QString &text, int limit)
{
    QList<int> ids;
    // A blank entry returns no ids without running a query.
    if (text.trimmed().isEmpty())
        return ids;
    const SqlCondition where = goodsWhere(db.dialect(), way, text);
    // The fixed order makes ids.first() the match with the lowest goods number.
    QString sql = QStringLiteral(R"(select g."id" from "销售商品" g where %1 order by g."商品编号", g."id")").arg(where.sql);
    QVariantList params = where.params;
    // With the default limit of 2, one extra match is enough to tell a unique article from
    // several.
    if (limit > 0) {
        sql += QStringLiteral(" limit ?");
        params << limit;
    }
    for (const QVariantMap &row : db.rows(sql, params))
        ids << row.value(QStringLiteral("id")).toInt();
    return ids;
}

// No order and no limit here, so the choice window lists every match.
void choiceQuery(Db &db, GoodsWay way, const QString &text, QString *sql, QVariantList *params)
{
    const SqlCondition where = goodsWhere(db.dialect(), way, text);
    *sql = QStringLiteral(R"(select g.* from "销售商品" g where %1)").arg(where.sql);
    *params = where.params;
}

Article article(Db &db, int id, const QString &field)
{
    const auto row = db.row(QStringLiteral(R"(select "id", "商品编号", "商品名称", "商品类型", "库存总量", "销售价格", "会员售价", "销售折扣"
                                 from "销售商品" where "id" = ?)"),
                            {id});
    // The article can disappear between find and this read.
    if (!row)
        throw Refusal(notFoundMessage(), Refusal::Box::Error, field);
    return Article::fromRow(*row);
}

int quantity(const QString &text, const QString &field)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        throw Refusal(QStringLiteral("输入数量！"), Refusal::Box::Warning, field, Refusal::Then::Stay, QStringLiteral("提示"));
    bool ok = false;
    // toInt refuses decimals such as "3.5" and values beyond int.
    const int q = t.toInt(&ok);
    if (!ok)
        throw Refusal::notANumber(text, field);
    // Zero and negative quantities are refused.
    if (q <= 0)
        throw Refusal(QStringLiteral("销售数量必须大于0！"), Refusal::Box::Error, field);
    return q;
}

Money rate(const QString &text, const QString &field)
{
    const std::optional<Money> r = Money::parse(text);
    if (!r)
        throw Refusal::notANumber(text, field);
    // The rate must lie in (0, 1]: 0.85 and 1 pass, while 0 and 1.2 are refused.
    if (*r <= Money() || *r > Money::fromYuan(1))
        throw Refusal(QStringLiteral("折扣必须大于0且不能大于1！"), Refusal::Box::Error, field);
    return *r;
}

void checkStock(int stock, int quantity, const QString &field)
{
    // A stock equal to the quantity passes.
    if (stock < quantity)
        throw Refusal(QStringLiteral("该商品库存量为") + QString::number(stock) + QStringLiteral(",少与要销售的数量！"), Refusal::Box::Error, field);
}

namespace {

// A line of the article at this unit price; the total is the unit price × q, rounded to a whole
// yuan with `round`.
SaleLine lineOf(const Article &article, Money memberDiscount, Money discount, Money unitPrice, int quantity, bool round)
{
    SaleLine line;
    line.goodsId = article.id;
    line.goodsNumber = article.number;
    line.goodsName = article.name;
    line.stock = article.stock;
    line.listPrice = article.listPrice;
    line.memberDiscount = memberDiscount;
    line.discount = discount;
    line.unitPrice = unitPrice;
    line.quantity = quantity;
    line.total = unitPrice.times(quantity);
    // For example, 3 × 3.35 = 10.05 rounds to 10 when rounding is on.
    if (round)
        line.total = Pricing::wholeYuan(line.total);
    return line;
}

} // namespace

SaleLine memberLine(const Article &article, SalePriceRule::Rule rule, Money memberDiscount, int quantity, bool round)
{
    // A member line keeps the article's 销售折扣 in discount, and its unit price comes from the chosen
    // rule.
    return lineOf(article, memberDiscount, article.saleDiscount, Pricing::memberUnit(article, rule, memberDiscount),
                  quantity, round);
}

SaleLine retailLine(const Article &article, Money rate, int quantity, bool round)
{
    // A walk-in line carries a member discount of 1 and is priced as list price × rate.
    return lineOf(article, Money::fromYuan(1), rate, Pricing::timesFactor(article.listPrice, rate), quantity, round);
}

void changeLine(SaleLine &line, Money price, Money rate, int quantity, Money total, bool member, const QString &field)
{
    // The check runs before any field changes, so a refused change leaves the line as it was.
    checkStock(line.stock, quantity, field);
    line.listPrice = price;
    line.discount = rate;
    // The typed total is kept as given; only the unit price is derived from price and rate.
    line.unitPrice = member ? Pricing::timesFactor(Pricing::timesFactor(price, line.memberDiscount), rate)
                            : Pricing::timesFactor(price, rate);
    line.quantity = quantity;
    line.total = total;
}

QString soldOutMessage(const QString &goodsNumber, const QString &goodsName)
{
    return QStringLiteral("商品【") + goodsNumber + QStringLiteral("，") + goodsName + QStringLiteral("】库存量不足，本次销售没有保存！");
}

StockStep addStock(Db &db, const QVariant &goodsId, qint64 step)
{
    // cast: PostgreSQL would work the condition out in the column's 32 bits and fail on it.
    if (db.execCount(QStringLiteral(R"(update "销售商品" set "库存总量" = "库存总量" + ? where "id" = ?
                          and coalesce("库存总量", 0) + cast(? as bigint) between ? and ?)"),
                     {step, goodsId, step, qint64(std::numeric_limits<qint32>::min()),
                      qint64(std::numeric_limits<qint32>::max())})
        == 1)
        return StockStep::Done;
    // Zero rows changed means either no such id or a value out of range; the select tells the two
    // cases apart.
    return db.row(QStringLiteral(R"(select "id" from "销售商品" where "id" = ?)"), {goodsId}) ? StockStep::OutOfRange
                                                                                : StockStep::Gone;
}

QString stockRangeMessage(const QString &goodsNumber)
{
    return QStringLiteral("商品【%1】的库存数量将超出能够保存的范围，本次没有保存！").arg(goodsNumber);
}

void takeStock(Db &db, const SaleBasket &basket)
{
    // Each line's update subtracts only while "库存总量" is at least the quantity, so stock never goes
    // below what the row holds at update time. Exactly one changed row means the quantity was
    // taken.
    const int soldOut = takeInIdOrder(
        basket.size(), [&](int i) { return qint64(basket.at(i).goodsId); },
        [&](int i) {
            const SaleLine &line = basket.at(i);
            return db.execCount(QStringLiteral(R"(update "销售商品" set "库存总量" = "库存总量" - ?
                                     where "id" = ? and "库存总量" >= ?)"),
                                {line.quantity, line.goodsId, line.quantity})
                   == 1;
        });
    // A non-negative result is the index of the basket line whose stock fell short.
    if (soldOut >= 0)
        throw Refusal(soldOutMessage(basket.at(soldOut).goodsNumber, basket.at(soldOut).goodsName));
}

} // namespace SaleGoods

} // namespace lanxi::sales
