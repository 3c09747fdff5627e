/*
 * The rental-copy operations on the 租赁商品 table. Each write checks its input, opens a Transaction,
 * checks again against the database inside it, writes, adds an operation-log row through
 * kaoqinNote and commits; a thrown Refusal leaves before the commit. "待租" marks a free copy.
 * Delete and transfer repeat that state test in the delete statement itself, so a copy lent out
 * between the check and the write is still refused. Empty optional fields are bound as nulls of
 * string type.
 */
#include "goods/RentalGoods.h"
#include "core/OperationLog.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "goods/NameCode.h"

namespace lanxi::goods {

namespace {

// The states compared against 状态. This file only ever writes available; held only chooses a
// message.
const QString available = QStringLiteral("待租");
const QString held = QStringLiteral("预留");

QVariant textOrNull(const QString &text)
{
    // An empty text binds as a null of string type instead of an empty string.
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QVariant moneyOrNull(const std::optional<Money> &m)
{
    return m ? m->toVariant() : QVariant(QMetaType::fromType<QString>());
}

} // namespace

// Missing or null text columns become empty strings, but a null price stays an empty optional.
RentalCopy RentalCopy::fromRow(const QVariantMap &row)
{
    const auto text = [&](const char *c) { return row.value(QString::fromUtf8(c)).toString(); };
    RentalCopy copy;
    copy.number = text("商品编号");
    copy.name = text("商品名称");
    copy.code = text("名称拼音");
    copy.type = text("商品类型");
    copy.area = text("区域类型");
    copy.place = text("存放位置");
    const QVariant price = row.value(QStringLiteral("商品价格"));
    if (!price.isNull())
        copy.price = Money::fromVariant(price);
    copy.actor = text("主演");
    copy.director = text("导演");
    copy.supplier = text("供货商");
    copy.entered = row.value(QStringLiteral("进货日期")).toDate();
    copy.description = text("内容简介");
    copy.picture = text("图片");
    return copy;
}

namespace RentalGoods {

QString notFreeMessage(const QString &state, Step step)
{
    const bool remove = step == Step::Remove;
    // Every state other than held is reported as lent out.
    if (state == held)
        return remove ? QStringLiteral("该商品已为会员预留，不能删除！") : QStringLiteral("该商品已为会员预留，无法转入销售库！");
    return remove ? QStringLiteral("该商品已经租出，不能删除！") : QStringLiteral("该商品已经租出，无法转入销售库！");
}

std::optional<RentalCopy> find(Db &db, qint64 id)
{
    const auto row = db.row(QStringLiteral(R"(select * from "租赁商品" where "id" = ?)"), {id});
    if (!row)
        return std::nullopt;
    return RentalCopy::fromRow(*row);
}

void checkRequired(const RentalCopy &copy)
{
    if (copy.number.trimmed().isEmpty() || copy.name.trimmed().isEmpty() || copy.type.trimmed().isEmpty())
        throw Refusal(QStringLiteral("商品编号、商品名称和商品类型必须填写！"), Refusal::Box::Warning);
}

void checkType(Db &db, const QString &type)
{
    const QString name = type.trimmed();
    if (db.scalar(QStringLiteral(R"(select count(*) from "商品类型" where "类型名称" = ?)"), {name}).toInt() > 0)
        return;
    throw Refusal(QStringLiteral("商品类型“%1”不存在！请从商品类型列表中选择，或先在“商品类型设置”里添加这个类型。").arg(name),
                  Refusal::Box::Warning, QStringLiteral("Edit4"))
        .withRemedy(QStringLiteral("商品类型设置"));
}

bool nameExists(Db &db, const QString &name)
{
    return db.scalar(QStringLiteral(R"(select count(*) from "租赁商品" where "商品名称" = ?)"), {name.trimmed()}).toInt()
           > 0;
}

QList<qint64> add(Db &db, const QString &operatorName, const RentalCopy &copy, int seriesCount)
{
    checkRequired(copy);
    // seriesCount 0 means one copy. A negative count is refused before any transaction opens.
    if (seriesCount < 0)
        throw Refusal(QStringLiteral("您选择了连续剧或批量入库，请输入集数或套数！"), Refusal::Box::Warning);
    // An empty code is derived from the name; NameCode drops spaces, so trimming the name does not
    // change it.
    const QString code = copy.code.isEmpty() ? NameCode::of(copy.name) : copy.code;
    const QDate entered = copy.entered.isValid() ? copy.entered : Clock::today();
    const QString sql = QStringLiteral(
        R"(insert into "租赁商品" ("商品编号", "商品名称", "名称拼音", "商品类型", "区域类型", "存放位置", "商品价格",
           "主演", "导演", "供货商", "进货日期", "内容简介", "图片", "状态", "租出次数", "操作员")
           values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?) returning "id")");
    QList<qint64> ids;
    Transaction tx(db);
    checkType(db, copy.type);
    // With number "A01" and seriesCount 3, the loop inserts A01-1, A01-2 and A01-3; seriesCount 0
    // inserts A01 once. seriesCount 1 still adds the "-1" suffix.
    const int copies = seriesCount == 0 ? 1 : seriesCount;
    for (int k = 1; k <= copies; ++k) {
        const QString number = seriesCount == 0 ? copy.number.trimmed()
                                                : copy.number.trimmed() + QLatin1Char('-') + QString::number(k);
        // Each copy starts as available with 租出次数 0, and "returning id" gives back its new key.
        // Only copy k == 1 takes the given entry date.
        ids << db.scalar(sql, {number, copy.name.trimmed(), textOrNull(code), copy.type.trimmed(), textOrNull(copy.area),
                               textOrNull(copy.place), moneyOrNull(copy.price), textOrNull(copy.actor),
                               textOrNull(copy.director), textOrNull(copy.supplier), k == 1 ? entered : Clock::today(),
                               textOrNull(copy.description), textOrNull(copy.picture), available, operatorName})
                   .toLongLong();
    }
    // One log row covers the whole batch. It is written inside the transaction, so it commits
    // together with the inserts.
    kaoqinNote(db, operatorName, QStringLiteral("添加租赁商品"));
    tx.commit();
    return ids;
}

void update(Db &db, const QString &operatorName, qint64 id, const RentalCopy &copy)
{
    checkRequired(copy);
    Transaction tx(db);
    checkType(db, copy.type);
    // Unlike add, an empty code is stored as null here rather than computed, and an invalid date
    // is stored as null rather than today.
    const int changed = db.execCount(
        QStringLiteral(R"(update "租赁商品" set "商品编号" = ?, "商品名称" = ?, "名称拼音" = ?, "商品类型" = ?,
                          "区域类型" = ?, "存放位置" = ?, "商品价格" = ?, "主演" = ?, "导演" = ?, "供货商" = ?,
                          "进货日期" = ?, "内容简介" = ?, "图片" = ? where "id" = ?)"),
        {copy.number.trimmed(), copy.name.trimmed(), textOrNull(copy.code), copy.type.trimmed(), textOrNull(copy.area),
         textOrNull(copy.place), moneyOrNull(copy.price), textOrNull(copy.actor), textOrNull(copy.director),
         textOrNull(copy.supplier), copy.entered.isValid() ? QVariant(copy.entered) : QVariant(QMetaType::fromType<QString>()),
         textOrNull(copy.description), textOrNull(copy.picture), id});
    // No changed row means the id no longer exists.
    if (changed != 1)
        throw Refusal(QStringLiteral("该商品已不存在！"), Refusal::Box::Warning);
    kaoqinNote(db, operatorName, QStringLiteral("修改租赁库存"));
    tx.commit();
}

void checkRemovable(Db &db, const QList<qint64> &ids)
{
    for (qint64 id : ids) {
        const QVariant state = db.scalar(QStringLiteral(R"(select "状态" from "租赁商品" where "id" = ?)"), {id});
        // Stops at the first copy that is not free: for ids {1, 2} with 2 in "预留", it throws the
        // held message.
        if (state.isValid() && state.toString() != available) // a deleted copy is no obstacle
            throw Refusal(notFreeMessage(state.toString(), Step::Remove));
    }
}

void remove(Db &db, const QString &operatorName, const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    // The check runs again inside the transaction. A delete that removes no row sends its id back
    // through checkRemovable, which throws if the copy is now out and passes if the copy was
    // already deleted.
    Transaction tx(db);
    checkRemovable(db, ids);
    for (qint64 id : ids)
        if (db.execCount(QStringLiteral(R"(delete from "租赁商品" where "id" = ? and "状态" = ?)"), {id, available}) != 1)
            checkRemovable(db, {id}); // lent out meanwhile
    kaoqinNote(db, operatorName, QStringLiteral("删除租赁库存"));
    tx.commit();
}

void transferToSale(Db &db, qint64 id)
{
    Transaction tx(db);
    const auto row = db.row(QStringLiteral(R"(select * from "租赁商品" where "id" = ?)"), {id});
    if (!row)
        throw Refusal(QStringLiteral("该商品已不存在！"));
    const QString state = row->value(QStringLiteral("状态")).toString();
    if (state != available)
        throw Refusal(notFreeMessage(state, Step::Transfer));
    const auto v = [&](const char *c) { return row->value(QString::fromUtf8(c)); };
    // Copies the fields by name from the row just read. Stock is 1, purchase price 0 and every
    // discount 1; the sale price is the copy's price, or a default Money when the copy has no
    // price.
    db.exec(QStringLiteral(R"(insert into "销售商品" ("商品编号", "商品名称", "商品类型", "名称拼音", "区域类型", "存放位置",
                              "主演", "导演", "供货商", "进货日期", "内容简介", "操作员", "库存总量", "采购价格", "销售价格",
                              "进货折扣", "销售折扣", "批发折扣")
                              values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, ?, 1, 1, 1))"),
            {v("商品编号"), v("商品名称"), v("商品类型"), v("名称拼音"), v("区域类型"), v("存放位置"), v("主演"), v("导演"),
             v("供货商"), v("进货日期"), v("内容简介"), v("操作员"),
             v("商品价格").isNull() ? Money().toVariant() : Money::fromVariant(v("商品价格")).toVariant()});
    // The delete repeats the state test, so a copy rented after the read is refused instead of
    // ending up in both stocks.
    if (db.execCount(QStringLiteral(R"(delete from "租赁商品" where "id" = ? and "状态" = ?)"), {id, available}) != 1)
        throw Refusal(notFreeMessage(db.scalar(QStringLiteral(R"(select "状态" from "租赁商品" where "id" = ?)"), {id}).toString(),
                                     Step::Transfer));
    tx.commit();
}

} // namespace RentalGoods

} // namespace lanxi::goods
