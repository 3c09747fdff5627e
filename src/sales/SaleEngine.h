#pragma once
// The sale engine the member sale and walk-in retail counters share: finding an article of the
// sale stock, pricing a line (fixed point, each product of an amount and a factor rounded to
// four decimals half to even, the line total optionally to a whole yuan), the quantity and
// stock checks, the basket with its exact running total, and the relative, conditional stock
// step of a booking.

#include "core/Money.h"
#include "counter/LineList.h"
#include "sales/SalePriceRule.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::devices { struct ReceiptFrame; }

namespace lanxi::sales {

// How an article was entered.
enum class GoodsWay {
    ByNumber,   // 商品编号 equal to the typed text
    ByNameCode, // 名称拼音 containing the typed text
};

// One article of 销售商品 as the counters read it.
struct Article {
    int id = 0;
    QString number;      // 商品编号
    QString name;        // 商品名称
    QString type;        // 商品类型
    int stock = 0;       // 库存总量
    Money listPrice;     // 销售价格
    Money memberPrice;   // 会员售价
    Money saleDiscount;  // 销售折扣 (1 when empty)

    static Article fromRow(const QVariantMap &row);
};

// One line of a sale.
struct SaleLine {
    int goodsId = 0;        // 销售商品.id
    QString goodsNumber;    // 商品编号
    QString goodsName;      // 商品名称
    int stock = 0;          // 库存量 when the line was added
    Money listPrice;        // 定价
    Money memberDiscount;   // 会员折扣 (member sale)
    Money discount;         // 销售折扣 (member sale) or 折扣 (walk-in)
    Money unitPrice;        // 会员售价 / 售价
    int quantity = 0;       // 数量
    Money total;            // 合计

    // Member sale: 商品编号, 商品名称, 库存量, 定价, 会员折扣, 销售折扣, 会员售价, 数量, 合计, ID.
    QStringList memberCells() const;
    // Walk-in retail: 商品编号, 商品名称, 库存量, 定价, 折扣, 售价, 数量, 合计, ID.
    QStringList retailCells() const;
};

class SaleBasket : public counter::LineList<SaleLine> {
public:
    Money total() const { return sum(&SaleLine::total); } // exact sum of the line totals
    qint64 quantity() const;   // sum of the quantities
    bool containsGoods(int goodsId) const;
};

// The receipt frame of both sale counters: the operation line, "商品名        售价  数量  合计" and
// one line per sale line (name in 14 bytes, unit price and quantity in 6, the total).
devices::ReceiptFrame saleReceiptFrame(const devices::ReceiptFrame &session, const QString &operation,
                                       const SaleBasket &basket);

namespace Pricing {
// amount × factor rounded to four decimals, a half going to the even neighbour.
Money timesFactor(Money amount, Money factor);
// The amount rounded to a whole yuan, a half going to the even neighbour.
Money wholeYuan(Money amount);
// Member sale unit price by the pricing mode: 会员售价; 销售价格 × d; 销售价格 × d × 销售折扣.
Money memberUnit(const Article &article, SalePriceRule::Rule rule, Money memberDiscount);
} // namespace Pricing

namespace SaleGoods {

QString notFoundMessage();  // "没有找到该商品！请检查商品编号是否输入正确！"
QString chosenMessage();    // "此商品已经被选中！"
// The field of the counter the way of entry uses.
QString entryField(GoodsWay way, const QString &numberField, const QString &codeField);

// At most `limit` ids (0: all) of the articles matching the entry, in goods-number order.
// A blank entry matches nothing.
QList<int> find(Db &db, GoodsWay way, const QString &text, int limit = 2);
// The same articles as a select for the choice window.
void choiceQuery(Db &db, GoodsWay way, const QString &text, QString *sql, QVariantList *params);
// The article with this id; refuses one that is gone (notFoundMessage).
Article article(Db &db, int id, const QString &field = {});

// The quantity field: empty "输入数量！" (warning, caption "提示"); not a whole number
// "'x'不是有效的数值！"; not above 0 "销售数量必须大于0！".
int quantity(const QString &text, const QString &field);
// A discount rate typed by the operator: a number in (0, 1], else refused.
Money rate(const QString &text, const QString &field);
// The stock holds the quantity, else "该商品库存量为" + stock + ",少与要销售的数量！".
void checkStock(int stock, int quantity, const QString &field);

// A member sale line. `round` rounds the total to a whole yuan.
SaleLine memberLine(const Article &article, SalePriceRule::Rule rule, Money memberDiscount, int quantity, bool round);
// A walk-in line at the discount rate r.
SaleLine retailLine(const Article &article, Money rate, int quantity, bool round);

// A line changed in the line price window: 定价, the discount rate, the quantity and the total
// as typed; the unit price becomes price × rate (member sale: price × the line's member
// discount × rate). A quantity above the line's stock is refused as checkStock does.
void changeLine(SaleLine &line, Money price, Money rate, int quantity, Money total, bool member,
                const QString &field = {});

// Inside a booking: moves the article's stock by `step` (either way) while it stays within its
// column (32 bits; SQLite would keep more and read it back negative). Gone: no such article.
enum class StockStep { Done, Gone, OutOfRange };
StockStep addStock(Db &db, const QVariant &goodsId, qint64 step);
// "商品【number】的库存数量将超出能够保存的范围，本次没有保存！"
QString stockRangeMessage(const QString &goodsNumber);

// Inside a booking: lowers each article's stock by its quantity while the stock holds it. An
// article that no longer has enough refuses the whole booking with soldOutMessage.
void takeStock(Db &db, const SaleBasket &basket);
QString soldOutMessage(const QString &goodsNumber, const QString &goodsName);

} // namespace SaleGoods

} // namespace lanxi::sales
