#pragma once
// The wholesale counter's work: the operator's work lines in 临时批发 (found goods, changed and
// deleted lines, the amount due), the booking that moves them into 批发销售 and lowers the
// stock, and the sales voucher.
//
// A booking is one transaction: the sale rows, the stock of every line lowered relatively (in
// ascending goods id) and only while enough is left, the work lines deleted (exactly those read
// when it started; lines added meanwhile on another counter stay) and the log row. A refusal or
// a database error on the way leaves stock, sale rows and work lines as they were; a booking
// that loses a conflict with another counter runs again.

#include "core/GridQuery.h"
#include "core/Money.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { struct OperatorSession; } }
namespace lanxi::devices { class Receipt; }
namespace lanxi::devices { struct ReceiptFrame; }

namespace lanxi::wholesale {

// The goods a typed text finds: the item of that whole goods number, else by part of the goods
// number, else by part of the initial letters.
struct GoodsMatch {
    QString sql; // select of the matching 销售商品 rows, for the choice window
    QVariantList params;
    QList<int> ids;
};

// The six values of a line as the line price window hands them back.
struct LineValues {
    QString number;
    QString name;
    Money price;
    int quantity = 1;
    Money discount;
    Money total;
};

// The work lines' object names in the counter window, named by refusals.
inline constexpr const char *goodsField = "Edit1";
inline constexpr const char *quantityField = "Edit2";
inline constexpr const char *dealerField = "ComboBox1";

class WholesaleCounter {
public:
    WholesaleCounter(Db &db, const OperatorSession &session);

    static QString notFoundMessage();     // "没有找到该商品！请检查商品编号或名称输入是否正确！"
    static QString stockShortMessage();   // "库存量不足！"
    static QString chooseDealerMessage(); // "请选择批发商"
    static QString bookQuestion();        // "是否确定完成批发销售操作！并已经打印了单据？"
    static QString bookedMessage();       // "批发销售成功！"
    static QString printQuestion();       // "是否确定打印单据？"
    static QString noChangeRightMessage(); // "您没有更改的权限！"

    // price × quantity × discount, the product with the discount rounded to four decimals, a
    // half going to the even neighbour.
    static Money lineTotal(const Money &price, int quantity, const Money &discount);
    // The change shown for the typed payment and the amount due as shown: "0.00" format, "0.0"
    // when either is no number.
    static QString changeText(const QString &paid, const QString &due);

    // Deletes the operator's work lines (left from an earlier opening).
    void discardLines();
    // The operator's work lines, in goods-number order.
    GridQuery linesQuery() const;
    QVector<QVariantMap> lines();
    // The sum of the operator's line totals (0 without lines).
    Money due();

    GoodsMatch find(const QString &text);
    // Adds a line of the goods row for the typed quantity: a quantity that is no whole number
    // or above the stock is refused. The quantity on other lines of the goods is not counted.
    void addLine(int goodsId, const QString &quantity);
    // Writes the values into the line (the row as read) as they are; the stock is not checked here.
    void changeLine(const QVariantMap &line, const LineValues &typed);
    void removeLine(const QVariantMap &line);

    // Books the operator's work lines for the dealer, paid ("结帐") or on credit ("挂账").
    // False when there are no lines (nothing happens); an empty dealer is refused.
    bool book(const QString &dealer, bool paid);

    // The sales voucher of the operator's work lines; due, paid and change as the window shows them.
    devices::Receipt voucher(const devices::ReceiptFrame &session, const QString &dealer, const QString &due,
                             const QString &paid, const QString &change);

private:
    bool bookOnce(const QString &dealer, bool paid);

    Db &m_db;
    const OperatorSession &m_session;
};

} // namespace lanxi::wholesale
