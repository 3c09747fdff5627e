#pragma once
// Sticky labels for goods: A4 pages, three labels a line, one label per row, each framed with
// "价格" RMB￥price, "名称" and the name, and a Code 39 barcode (no check character) of the goods
// number with its text under the bars, drawn with zint. A number Code 39 cannot carry (lower
// case, Chinese, '*') gets a notice in place of bars, never wrong bars.

#include "core/GridQuery.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace lanxi { inline namespace core { class Db; } }
class QPagedPaintDevice;

namespace lanxi::goods {

enum class LabelStock { Sale, Rental };

struct GoodsLabel {
    QString number; // 商品编号
    QString name;   // 商品名称
    QString price;  // 销售价格 or 商品价格, as stored (no trailing zeros)
};

class GoodsLabels {
public:
    static QString priceField(LabelStock stock);
    // One label per row of the query, in its order.
    static QVector<GoodsLabel> read(Db &db, LabelStock stock, const GridQuery &query);

    // True when Code 39 carries the number as it is: digits, capital letters, space, - . $ / + %.
    static bool encodable(const QString &number);
    // The numbers among the labels that Code 39 cannot carry, each once, in label order.
    static QStringList unencodable(const QVector<GoodsLabel> &labels);
    static QString unencodableMessage(const QStringList &numbers);
    // Shown on a label instead of bars.
    static QString noBarsNotice() { return QStringLiteral("编号不能打印成条码"); }

    // Draws the labels on A4 pages of the device (its page size and margins are set here);
    // false when the device cannot be painted on (a file that cannot be written).
    static bool paint(QPagedPaintDevice &device, const QVector<GoodsLabel> &labels);
    // Writes the pages to a PDF file; false when the file cannot be written.
    static bool writePdf(const QString &path, const QVector<GoodsLabel> &labels);
};

} // namespace lanxi::goods
