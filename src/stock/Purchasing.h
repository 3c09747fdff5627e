#pragma once
// Purchasing and purchase returns: one operator's work lines for sale goods, collected line by
// line and booked in one transaction into the purchase or the return book, with the stock
// counts moved relatively. Both directions are the same steps on mirrored tables and texts.

#include "core/Condition.h"
#include "core/GridQuery.h"
#include "core/Refusal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { struct OperatorSession; } }

namespace lanxi::stock {

enum class Direction { Purchase, Return };

// What differs between the two directions: tables, columns and texts.
struct DirectionNames {
    QString workTable;      // the operator's lines: 采购进货临时 / 采购退货临时
    QString bookTable;      // 采购进货 / 采购退货
    QString quantity;       // 进货数量 / 退货数量
    QString price;          // 进货价格 / 退货价格
    QString amount;         // 进货金额 / 退货金额
    QString date;           // 进货日期 / 退货日期
    QString nothingFound;   // add with no goods found
    QString badQuantity;
    QString badPrice;
    QString noLines;        // book with no lines
    QString bookQuestion;
    QString logText;
    QString booked;
    QString printTitle;     // the lines as printed
    QString listTitle;      // the booked list's export and print title
    int stockSign;          // +1: stock rises, -1: stock falls
};

const DirectionNames &names(Direction direction);

class Purchasing {
public:
    Purchasing(Db &db, const OperatorSession &session, Direction direction);

    Direction direction() const { return m_direction; }
    const DirectionNames &names() const { return stock::names(m_direction); }

    // The sale goods of the trimmed text as their whole number; else those whose number, else
    // initial letters, else name contains it: the first of these that finds rows (the name
    // query even when it finds none).
    GridQuery findGoods(const QString &text) const;
    // The sale goods matching a composed condition.
    GridQuery goodsWhere(const query::Condition &condition) const;
    // The fields the condition window offers over the sale goods.
    static QStringList goodsTextFields();
    static QStringList goodsNumberFields();
    static QStringList goodsDateFields();
    static QStringList goodsSortFields();

    // Supplier names, ordered by name.
    QStringList suppliers() const;

    // This operator's work lines.
    GridQuery linesQuery() const;
    int lineCount() const;

    // Adds a line for the sale goods row `goodsId` (invalid when nothing was found). The
    // quantity must be a whole number, the price a decimal; a refusal names the field
    // ("Edit3" search, "Edit1" quantity, "Edit2" price).
    void addLine(const QVariant &goodsId, const QString &quantityText, const QString &priceText,
                 const QString &supplier);
    // Deletes one line as read (one of several identical ones).
    void removeLine(const QVariantMap &line);
    // Deletes all of this operator's lines.
    void removeAll();

    // Books this operator's lines as they are when it starts: the book rows, the stock counts
    // (goods in ascending id) and the deletion of exactly those lines, with the log row, in one
    // transaction, run again when it loses a conflict with another counter. Lines another
    // counter of the same operator adds meanwhile stay for the next booking. Refuses when there
    // are no lines, or when a line's goods are no longer in the sale stock (then nothing is
    // booked).
    void book();

    // The booked rows: all, of one day, or by a composed condition.
    static GridQuery bookAll(Direction direction);
    static GridQuery bookOfDay(Direction direction, const QDate &day);
    static GridQuery bookWhere(Direction direction, const query::Condition &condition);
    static QStringList bookTextFields();
    static QStringList bookNumberFields(Direction direction);
    static QStringList bookSortFields(Direction direction);

    // "商品编号为…的商品已不在销售库存中！"
    static QString goodsGoneMessage(const QString &number);

private:
    void bookOnce();

    Db &m_db;
    const OperatorSession &m_session;
    Direction m_direction;
};

} // namespace lanxi::stock
