#pragma once
// The sale stock (销售商品) as its catalogue keeps it: the status totals, the checks and the
// storing of an article with the goods numbering, deleting, moving one piece to the rental
// stock and restocking an article. Each change is one transaction with its log row.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::sales {

// The fields of an article as the editor shows them; amounts and factors as typed.
struct SaleArticle {
    QString number;        // 商品编号
    QString name;          // 商品名称
    QString code;          // 名称拼音 (computed from the name when empty)
    QString type;          // 商品类型
    QString area;          // 区域类型
    QString place;         // 存放位置
    QString stock;         // 库存总量
    QString listPrice;     // 销售价格
    QString memberPrice;   // 会员售价
    QString purchaseDiscount; // 进货折扣
    QString purchasePrice; // 采购价格
    QString saleDiscount;  // 销售折扣
    QString wholesaleDiscount; // 批发折扣
    QString director;      // 导演
    QString actor;         // 主演
    QString publisher;     // 出版商
    QString supplier;      // 供货商
    QDate entered;         // 进货日期
    QString description;   // 内容简介
    QString picture;       // 图片

    // The defaults of a new article: stock 0, prices 0, the three factors 1, entered today.
    static SaleArticle fresh(const QDate &today);
    static SaleArticle fromRow(const QVariantMap &row);
};

namespace SaleStock {

// The article with this id as the editor shows it; nullopt when it is gone.
std::optional<SaleArticle> find(Db &db, qint64 id);

// The status bar: "总记录数：", "库存总数量", "总金额" over all articles or those of a goods type.
struct StatusTotals {
    QString records = QStringLiteral("0");
    QString stock = QStringLiteral("0");
    QString value = QStringLiteral("0"); // sum of 采购价格 × 库存总量
};
// All "0" when the query fails.
StatusTotals statusTotals(Db &db, const std::optional<QString> &goodsType = std::nullopt);

// The purchase price from the list price and the purchase discount when the discount field is
// left: nullopt when the list price is empty or either is not a number (nothing changes); the
// refusals "输入进货折扣！" (empty) and "进货折扣不能大于1！" (warnings on the discount field
// Edit9). Written with two decimals.
std::optional<QString> purchasePrice(const QString &listPrice, const QString &purchaseDiscount);

// The checks of "保存【F3】" in their order: the four required fields, then the three factors
// not above 1; every amount and factor a number, the stock a whole number. Refusals are
// warnings naming the field's object name in the editor.
void checkForSave(const SaleArticle &article);

// Adds the article, advancing the numbering counter in the same step, logs "添加销售商品".
qint64 add(Db &db, const QString &operatorName, const SaleArticle &article);
// Stores the changed article, logs "修改销售库存". Refuses an article that is gone.
void update(Db &db, const QString &operatorName, qint64 id, const SaleArticle &article);
// Deletes the articles, logs "删除销售库存".
void remove(Db &db, const QString &operatorName, const QList<qint64> &ids);

QString transferQuestion(const QString &number, const QString &name);
// "转到租赁": one rental copy made from the article (priced at its list price, "待租") and the
// stock lowered by one while it lasts, in one transaction. "库存量不足，无法转入租赁库！" when
// the stock is below 1.
void transferToRental(Db &db, const QString &operatorName, qint64 id);

// "已有商品进货": the stock raised by the quantity, 总金额 by quantity × the purchase price shown,
// 进货数量 and 进货日期 set, with the four shown fields as edited; logs "已有商品进货".
// Refuses an empty quantity ("请输入进货数量！"), and a price that is not a number.
void restock(Db &db, const QString &operatorName, qint64 id, const QString &quantity, const QString &number,
             const QString &name, const QString &listPrice, const QString &purchasePrice);

} // namespace SaleStock

} // namespace lanxi::sales
