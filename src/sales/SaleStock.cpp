/*
 * Turns the typed article fields of the sale stock editor into bound values for the 销售商品 table,
 * and carries out each stock change of the sale catalogue. Typed text goes through amountOf and
 * stockOf, which refuse with a warning naming the editor field. articleValues then lays the values
 * out in the order of articleColumns, and both the insert and the update build their column list
 * from that same text. add, update, remove, transferToRental and restock each open a Transaction
 * and commit as their last step, so a refusal thrown midway leaves that transaction uncommitted.
 * add, update, remove and restock also write their log row through kaoqinNote before committing.
 */
#include "sales/SaleStock.h"
#include "sales/SaleEngine.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/OperationLog.h"
#include "core/Refusal.h"
#include "core/ShopSettings.h"
#include "core/Utf8.h"
#include "goods/NameCode.h"
#include "goods/RentalGoods.h"

#include <limits>

namespace lanxi::sales {

namespace {

// Blank or whitespace-only text is bound as a typed null QString, so the column stores NULL rather
// than an empty string; any other text is stored trimmed.
QVariant textOrNull(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

// The third argument is the object name of the editor field, such as "Edit9", so the refusal can
// point the operator at that field.
Refusal warningOn(const QString &message, const char *field)
{
    return Refusal(message, Refusal::Box::Warning, S(field));
}

// An amount or factor field: empty reads as `empty`, anything else must be a number not below 0.
Money amountOf(const QString &text, const char *field, Money empty = {})
{
    // Blank text returns the caller's `empty` without parsing. For example, "abc" or "-2" in the
    // list price field refuses with the warning on Edit7.
    if (text.trimmed().isEmpty())
        return empty;
    const std::optional<Money> m = Money::parse(text);
    if (!m || m->isNegative())
        throw warningOn(QStringLiteral("'") + text + QStringLiteral("'不是有效的数值！"), field);
    return *m;
}

int stockOf(const QString &text)
{
    // A blank stock reads as 0. Any text toInt cannot read, such as "2.5", refuses on Edit6. A
    // negative whole number such as "-3" passes.
    if (text.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw warningOn(QStringLiteral("'") + text + QStringLiteral("'不是有效的数值！"), "Edit6");
    return n;
}

// The bound values of an article in the column order of articleColumns.
QVariantList articleValues(const SaleArticle &a, const QString &operatorName)
{
    // `one` is the blank value of the three factors, so a blank factor is stored as 1, while a
    // blank price is stored as a default Money.
    const Money one = Money::fromYuan(1);
    // A blank name code is computed from the trimmed name. The result still passes through
    // textOrNull, so an empty result stores NULL.
    const QString code = a.code.trimmed().isEmpty() ? goods::NameCode::of(a.name.trimmed()) : a.code.trimmed();
    // These 21 values must stay in the same order as the 21 names in articleColumns: add binds
    // them by position, and update pairs each one with "name = ?". Number, name and type are bound
    // even when empty; checkForSave refuses those before any store. An invalid entry date becomes
    // today.
    return {a.number.trimmed(),
            a.name.trimmed(),
            textOrNull(code),
            a.type.trimmed(),
            textOrNull(a.area),
            textOrNull(a.place),
            stockOf(a.stock),
            amountOf(a.listPrice, "Edit7").toVariant(),
            amountOf(a.memberPrice, "Edit8").toVariant(),
            amountOf(a.purchaseDiscount, "Edit9", one).toVariant(),
            amountOf(a.purchasePrice, "Edit10").toVariant(),
            amountOf(a.saleDiscount, "Edit11", one).toVariant(),
            amountOf(a.wholesaleDiscount, "Edit12", one).toVariant(),
            textOrNull(a.director),
            textOrNull(a.actor),
            textOrNull(a.publisher),
            textOrNull(a.supplier),
            a.entered.isValid() ? a.entered : Clock::today(),
            textOrNull(a.description),
            textOrNull(a.picture),
            operatorName};
}

// add pastes this text into the insert as it stands, and update splits it at each comma into one
// "name = ?" per column, so no column name may contain a comma.
const char articleColumns[] = R"("商品编号", "商品名称", "名称拼音", "商品类型", "区域类型", "存放位置", "库存总量", "销售价格",
    "会员售价", "进货折扣", "采购价格", "销售折扣", "批发折扣", "导演", "主演", "出版商", "供货商", "进货日期", "内容简介", "图片",
    "操作员")";

// A NULL amount column gives empty text rather than a formatted zero, so the editor shows the
// field blank.
QString moneyText(const QVariantMap &row, const char *column)
{
    const QVariant v = row.value(S(column));
    return v.isNull() ? QString() : Money::fromVariant(v).plainText();
}

} // namespace

SaleArticle SaleArticle::fresh(const QDate &today)
{
    SaleArticle a;
    a.stock = QStringLiteral("0");
    a.listPrice = QStringLiteral("0");
    a.memberPrice = QStringLiteral("0");
    a.purchasePrice = QStringLiteral("0");
    a.purchaseDiscount = QStringLiteral("1");
    a.saleDiscount = QStringLiteral("1");
    a.wholesaleDiscount = QStringLiteral("1");
    a.entered = today;
    return a;
}

SaleArticle SaleArticle::fromRow(const QVariantMap &row)
{
    // Columns missing from the row read as empty text.
    const auto text = [&](const char *c) { return row.value(S(c)).toString(); };
    SaleArticle a;
    a.number = text("商品编号");
    a.name = text("商品名称");
    a.code = text("名称拼音");
    a.type = text("商品类型");
    a.area = text("区域类型");
    a.place = text("存放位置");
    // The stock goes through toInt, so a NULL stock shows "0", whereas a NULL amount shows blank.
    a.stock = QString::number(row.value(QStringLiteral("库存总量")).toInt());
    a.listPrice = moneyText(row, "销售价格");
    a.memberPrice = moneyText(row, "会员售价");
    a.purchaseDiscount = moneyText(row, "进货折扣");
    a.purchasePrice = moneyText(row, "采购价格");
    a.saleDiscount = moneyText(row, "销售折扣");
    a.wholesaleDiscount = moneyText(row, "批发折扣");
    a.director = text("导演");
    a.actor = text("主演");
    a.publisher = text("出版商");
    a.supplier = text("供货商");
    a.entered = row.value(QStringLiteral("进货日期")).toDate();
    a.description = text("内容简介");
    a.picture = text("图片");
    return a;
}

namespace SaleStock {

std::optional<SaleArticle> find(Db &db, qint64 id)
{
    // A missing row gives nullopt, not a refusal.
    const auto row = db.row(QStringLiteral(R"(select * from "销售商品" where "id" = ?)"), {id});
    if (!row)
        return std::nullopt;
    return SaleArticle::fromRow(*row);
}

StatusTotals statusTotals(Db &db, const std::optional<QString> &goodsType)
{
    StatusTotals t;
    try {
        // One aggregate row. The value is the sum of purchase price times stock; a goods type adds
        // a bound where clause.
        QString sql = QStringLiteral(R"(select count(*) as "记录数", sum("库存总量") as "库存量", sum("采购价格" * "库存总量") as "金额"
                           from "销售商品")");
        QVariantList params;
        if (goodsType) {
            sql += QStringLiteral(R"( where "商品类型" = ?)");
            params << *goodsType;
        }
        const auto row = db.row(sql, params);
        if (!row)
            return t;
        t.records = QString::number(row->value(QStringLiteral("记录数")).toLongLong());
        // Over zero matching rows the SQL sums are NULL, and toLongLong turns them into 0, so the
        // stock reads "0".
        t.stock = QString::number(row->value(QStringLiteral("库存量")).toLongLong());
        t.value = Money::fromVariant(row->value(QStringLiteral("金额"))).plainText();
    } catch (const DbError &) {
        return {};
    }
    return t;
}

std::optional<QString> purchasePrice(const QString &listPrice, const QString &purchaseDiscount)
{
    // The list price is checked first, so an empty discount is refused only when a list price is
    // present.
    if (listPrice.trimmed().isEmpty())
        return std::nullopt;
    if (purchaseDiscount.trimmed().isEmpty())
        throw warningOn(QStringLiteral("输入进货折扣！"), "Edit9");
    const std::optional<Money> discount = Money::parse(purchaseDiscount);
    const std::optional<Money> price = Money::parse(listPrice);
    // Text that does not parse returns nullopt silently, so the "not above 1" check runs only when
    // both values parse.
    if (!discount || !price)
        return std::nullopt;
    if (*discount > Money::fromYuan(1))
        throw warningOn(QStringLiteral("进货折扣不能大于1！"), "Edit9");
    // Example: list price "20" with discount "0.8" gives 20 × 0.8 = "16.00".
    return price->times(*discount).toString(2);
}

void checkForSave(const SaleArticle &a)
{
    // The required fields come first, so an empty name is reported before any bad factor.
    if (a.number.trimmed().isEmpty() || a.name.trimmed().isEmpty() || a.type.trimmed().isEmpty()
        || a.listPrice.trimmed().isEmpty())
        throw Refusal(QStringLiteral("商品编号、商品名称和商品类型和定价必须填写！"), Refusal::Box::Warning);
    const Money one = Money::fromYuan(1);
    // A blank factor reads as 1 and passes. "1.2" refuses on Edit9 before the sale discount is
    // looked at.
    if (amountOf(a.purchaseDiscount, "Edit9", one) > one)
        throw warningOn(QStringLiteral("进货折扣不能大于1！"), "Edit9");
    if (amountOf(a.saleDiscount, "Edit11", one) > one)
        throw warningOn(QStringLiteral("销售折扣不能大于1！"), "Edit11");
    if (amountOf(a.wholesaleDiscount, "Edit12", one) > one)
        throw warningOn(QStringLiteral("批发折扣不能大于1！"), "Edit12");
    // With an empty operator name this call only runs every amountOf and stockOf, so a bad member
    // price or stock refuses here, before any transaction opens.
    articleValues(a, {}); // every amount a number
}

qint64 add(Db &db, const QString &operatorName, const SaleArticle &article)
{
    checkForSave(article);
    // The values are built before the transaction opens, so a refusal here starts nothing.
    const QVariantList values = articleValues(article, operatorName);
    Transaction tx(db);
    // The numbering counter advances inside the same transaction as the insert, so both are
    // committed together or neither is.
    GoodsNumbering::advance(db);
    // %1 becomes the column list. The 21 placeholders must match its 21 names, and returning "id"
    // gives the new row's key through scalar.
    const qint64 id = db.scalar(QStringLiteral(R"(insert into "销售商品" (%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,
                                                  ?, ?, ?, ?, ?, ?, ?) returning "id")")
                                    .arg(QString::fromUtf8(articleColumns)),
                                values)
                          .toLongLong();
    kaoqinNote(db, operatorName, QStringLiteral("添加销售商品"));
    tx.commit();
    return id;
}

void update(Db &db, const QString &operatorName, qint64 id, const SaleArticle &article)
{
    checkForSave(article);
    QVariantList values = articleValues(article, operatorName);
    // The id goes last, after the 21 set values, to bind the where clause.
    values << id;
    QStringList sets;
    for (QString column : QString::fromUtf8(articleColumns).split(QLatin1Char(',')))
        sets << column.trimmed() + QStringLiteral(" = ?");
    Transaction tx(db);
    // Every column is rewritten, including 操作员 and 进货日期. A changed-row count other than 1 means
    // the article is gone, and the refusal is thrown before commit.
    if (db.execCount(QStringLiteral("update \"销售商品\" set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(R"( where "id" = ?)"), values) != 1)
        throw Refusal(QStringLiteral("该商品已不存在！"), Refusal::Box::Warning);
    kaoqinNote(db, operatorName, QStringLiteral("修改销售库存"));
    tx.commit();
}

void remove(Db &db, const QString &operatorName, const QList<qint64> &ids)
{
    // An empty list returns before any transaction, so no log row is written.
    if (ids.isEmpty())
        return;
    Transaction tx(db);
    // An id that no longer exists deletes nothing and is not refused. The whole batch gets a
    // single log row.
    for (qint64 id : ids)
        db.exec(QStringLiteral(R"(delete from "销售商品" where "id" = ?)"), {id});
    kaoqinNote(db, operatorName, QStringLiteral("删除销售库存"));
    tx.commit();
}

QString transferQuestion(const QString &number, const QString &name)
{
    return QStringLiteral("是否确定将【编号为：") + number + QStringLiteral("，名称为：") + name + QStringLiteral("】的商品转入租赁库中？");
}

void transferToRental(Db &db, const QString &operatorName, qint64 id)
{
    const QString shortMessage = QStringLiteral("库存量不足，无法转入租赁库！");
    Transaction tx(db);
    // The row is read again inside the transaction instead of trusting the grid's values.
    const auto row = db.row(QStringLiteral(R"(select * from "销售商品" where "id" = ?)"), {id});
    if (!row)
        throw Refusal(QStringLiteral("该商品已不存在！"));
    if (row->value(QStringLiteral("库存总量")).toInt() < 1)
        throw Refusal(shortMessage);
    goods::RentalCopy copy = goods::RentalCopy::fromRow(*row);
    // The rental copy takes the list price as its price and no picture, whatever fromRow set.
    copy.price = Money::fromVariant(row->value(QStringLiteral("销售价格")));
    copy.picture.clear();
    goods::RentalGoods::add(db, operatorName, copy);
    // The stock condition is repeated in the update itself, so the stock cannot fall below 0 if it
    // changed after the read. The throw comes before commit, so the rental copy added above is not
    // committed either.
    if (db.execCount(QStringLiteral(R"(update "销售商品" set "库存总量" = "库存总量" - 1 where "id" = ? and "库存总量" >= 1)"), {id}) != 1)
        throw Refusal(shortMessage);
    tx.commit();
}

void restock(Db &db, const QString &operatorName, qint64 id, const QString &quantity, const QString &number,
             const QString &name, const QString &listPrice, const QString &purchasePrice)
{
    if (quantity.trimmed().isEmpty())
        throw Refusal(QStringLiteral("请输入进货数量！"), Refusal::Box::Warning, QStringLiteral("Edit1"));
    bool ok = false;
    // The quantity must be a whole number. Zero and negative numbers are not refused here; a
    // negative quantity lowers the stock within the same range check.
    const int q = quantity.trimmed().toInt(&ok);
    if (!ok)
        throw Refusal(QStringLiteral("'") + quantity + QStringLiteral("'不是有效的数值！"), Refusal::Box::Warning, QStringLiteral("Edit1"));
    // Blank prices read as the default Money. Text that is not a number or is negative refuses on
    // Edit4 or Edit5.
    const Money list = amountOf(listPrice, "Edit4");
    const Money price = amountOf(purchasePrice, "Edit5");
    if (number.trimmed().isEmpty() || name.trimmed().isEmpty())
        throw Refusal(QStringLiteral("商品编号、商品名称和商品类型和定价必须填写！"), Refusal::Box::Warning);
    Transaction tx(db);
    // 进货数量 is set to q, not added. 总金额 grows by price × q. The where clause treats a NULL stock as
    // 0 and changes the row only when stock + q stays within the qint32 range: for example, stock
    // 2147483600 with q = 100 changes nothing.
    const int changed = db.execCount(
        QStringLiteral(R"(update "销售商品" set "库存总量" = "库存总量" + ?, "总金额" = coalesce("总金额", 0) + ?, "进货数量" = ?,
             "进货日期" = ?, "商品编号" = ?, "商品名称" = ?, "销售价格" = ?, "采购价格" = ? where "id" = ?
             and coalesce("库存总量", 0) + cast(? as bigint) between ? and ?)"),
        {q, price.times(q).toVariant(), q, Clock::today(), number.trimmed(), name.trimmed(), list.toVariant(),
         price.toVariant(), id, q, qint64(std::numeric_limits<qint32>::min()), qint64(std::numeric_limits<qint32>::max())});
    // No changed row can mean an out-of-range stock or a deleted article. The second select tells
    // them apart: an existing row gets the range message on Edit1; otherwise the article is gone.
    if (changed != 1) {
        if (db.row(QStringLiteral(R"(select "id" from "销售商品" where "id" = ?)"), {id}))
            throw Refusal(sales::SaleGoods::stockRangeMessage(number.trimmed()), Refusal::Box::Warning, QStringLiteral("Edit1"));
        throw Refusal(QStringLiteral("该商品已不存在！"));
    }
    kaoqinNote(db, operatorName, QStringLiteral("已有商品进货"));
    tx.commit();
}

} // namespace SaleStock

} // namespace lanxi::sales
