/*
 * Reads goods rows into labels and draws them three to a line on A4 pages, with Code 39 bars laid
 * out by zint. read runs the grid's query and keeps the number, the name and a price text from the
 * stock's price column; unencodable and unencodableMessage let a caller warn about numbers that
 * will get no bars before anything is painted. paint sets the page layout, sizes the labels from
 * the device's resolution and hands each one to drawLabel, which places the price, the name and
 * the barcode inside its frame. writePdf runs paint on a 300 dpi PDF writer.
 */
#include "goods/GoodsLabels.h"
#include "core/Db.h"
#include "core/Money.h"
#include "ui/GridPrint.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>

#include <zint.h>

#include <memory>

namespace lanxi::goods {

namespace {

// Sizes are in millimetres; paint and drawLabel multiply them by mm, the device units per
// millimetre.
constexpr int perLine = 3;
constexpr double labelHeightMm = 36;
constexpr double gapMm = 3;
constexpr double marginMm = 10;

QString storedPrice(const QVariant &value)
{
    // A null price gives an empty text; otherwise the value is written with Money::decimals places
    // and trailing zeros, then a bare point, are cut, so "12.50" becomes "12.5" and "30.00"
    // becomes "30".
    if (value.isNull())
        return {};
    QString text = Money::fromVariant(value).toString(Money::decimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The bars of a Code 39 symbol as zint lays them out: x, width (in modules) and the symbol width.
struct Bars {
    QVector<QPair<float, float>> bars;
    float width = 0;
};

std::optional<Bars> code39(const QString &number)
{
    // The deleter frees the zint symbol on every return path, the failed ones included.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        return std::nullopt;
    symbol->symbology = BARCODE_CODE39;
    symbol->option_2 = 0;  // no check character
    symbol->show_hrt = 0;  // the text is drawn under the bars here
    const QByteArray data = number.toLatin1();
    // A failed encode, a failed vector layout or a missing vector all give no bars, and drawLabel
    // then prints the notice.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return std::nullopt;
    Bars out;
    float left = -1;
    float right = 0;
    // Only rectangles with colour −1 are taken as bars; left and right track the outermost edges,
    // and shifting every bar by left starts the first at 0, so bars at x 10 and 14, each 1 wide,
    // become 0 and 4 with a symbol width of 5.
    for (zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next) {
        if (r->colour != -1)
            continue;
        out.bars.append({r->x, r->width});
        left = left < 0 ? r->x : std::min(left, r->x);
        right = std::max(right, r->x + r->width);
    }
    if (out.bars.isEmpty())
        return std::nullopt;
    for (auto &bar : out.bars)
        bar.first -= left;
    out.width = right - left;
    return out;
}

void drawLabel(QPainter &p, const QRectF &box, const GoodsLabel &label, double mm)
{
    p.save();
    // The pen and every offset are multiples of mm, so a label has the same physical size at any
    // device resolution.
    p.setPen(QPen(Qt::black, 0.25 * mm));
    p.drawRect(box);
    const QRectF inner = box.adjusted(2 * mm, 1.5 * mm, -2 * mm, -1.5 * mm);

    QFont font = ui::printFont(9);
    font.setPixelSize(int(3.2 * mm));
    p.setFont(font);
    // The metrics are taken for the painter's device so that the line height matches the text as
    // drawn.
    const QFontMetricsF fm(font, p.device());
    const double line = fm.height();
    const double captionWidth = fm.horizontalAdvance(QStringLiteral("价格")) + 1.5 * mm;

    // 价格 RMB￥price
    QRectF row(inner.left(), inner.top(), inner.width(), line);
    p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("价格"));
    p.drawText(row.adjusted(captionWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("RMB￥") + label.price);
    // 名称 and the name, two lines high
    row = QRectF(inner.left(), row.bottom() + 0.5 * mm, inner.width(), 2 * line);
    p.drawText(QRectF(row.left(), row.top(), captionWidth, line), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("名称"));
    p.save();
    p.setClipRect(row); // a longer name is cut after two lines
    p.drawText(row.adjusted(captionWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, label.name);
    p.restore();

    // The bars with the number under them.
    const QRectF code(inner.left(), row.bottom() + 1 * mm, inner.width(), inner.bottom() - row.bottom() - 1 * mm);
    const QRectF textRow(code.left(), code.bottom() - line, code.width(), line);
    const QRectF barArea(code.left(), code.top(), code.width(), textRow.top() - code.top() - 0.5 * mm);
    // Numbers that fail encodable are never handed to zint; they, and any number zint fails on,
    // get the notice in the bar area with the number still printed under it.
    const std::optional<Bars> bars = GoodsLabels::encodable(label.number) ? code39(label.number) : std::nullopt;
    if (bars) {
        // Narrow bars of at most half a millimetre, with quiet zones of ten of them at each side.
        const double module = std::min(0.5 * mm, barArea.width() / (bars->width + 20));
        // The bars are centred: a symbol 100 modules wide in a 60 mm area gets 60 / 120 = 0.5 mm
        // modules, is 50 mm wide and starts 5 mm in.
        const double left = barArea.left() + (barArea.width() - module * bars->width) / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (const auto &bar : bars->bars)
            p.drawRect(QRectF(left + bar.first * module, barArea.top(), bar.second * module, barArea.height()));
        p.setPen(Qt::black);
        p.drawText(textRow, Qt::AlignHCenter | Qt::AlignVCenter, label.number);
    } else {
        p.drawText(barArea, Qt::AlignCenter | Qt::TextWordWrap, GoodsLabels::noBarsNotice());
        p.drawText(textRow, Qt::AlignHCenter | Qt::AlignVCenter, label.number);
    }
    p.restore();
}

} // namespace

QString GoodsLabels::priceField(LabelStock stock)
{
    return stock == LabelStock::Sale ? QStringLiteral("销售价格") : QStringLiteral("商品价格");
}

QVector<GoodsLabel> GoodsLabels::read(Db &db, LabelStock stock, const GridQuery &query)
{
    QVector<GoodsLabel> labels;
    QSqlQuery q = db.exec(query.orderedSql(), query.params);
    const QString price = priceField(stock);
    while (q.next())
        labels.append({q.value(QStringLiteral("商品编号")).toString(), q.value(QStringLiteral("商品名称")).toString(),
                       storedPrice(q.value(price))});
    return labels;
}

bool GoodsLabels::encodable(const QString &number)
{
    static const QString extra = QStringLiteral(" -.$/+%");
    if (number.isEmpty() || number.size() > 80)
        return false;
    for (QChar c : number) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || extra.contains(c)))
            return false;
    }
    return true;
}

QStringList GoodsLabels::unencodable(const QVector<GoodsLabel> &labels)
{
    QStringList out;
    QSet<QString> seen;
    for (const GoodsLabel &l : labels)
        if (!encodable(l.number) && !seen.contains(l.number)) {
            seen.insert(l.number);
            out << l.number;
        }
    return out;
}

QString GoodsLabels::unencodableMessage(const QStringList &numbers)
{
    QStringList shown = numbers.mid(0, 10);
    for (QString &n : shown)
        n = QStringLiteral("“") + n + QStringLiteral("”");
    return QStringLiteral("以下商品编号含有条码（Code 39）不能表示的字符，只能使用数字、大写字母、空格和 - . $ / + %，"
                          "这些标签上不印条码：\n")
           + shown.join(QStringLiteral("、")) + (numbers.size() > shown.size() ? QStringLiteral("……") : QString());
}

bool GoodsLabels::paint(QPagedPaintDevice &device, const QVector<GoodsLabel> &labels)
{
    // The page size and the margins are set here, replacing whatever the device had.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&device))
        return false;
    // At 300 dpi, mm is about 11.81 units.
    const double mm = device.logicalDpiX() / 25.4;
    // The device's width is the area inside the margins: on A4, 190 mm less two 3 mm gaps leaves
    // about 61.3 mm for each of the three labels.
    const double width = (device.width() - (perLine - 1) * gapMm * mm) / perLine;
    const double height = labelHeightMm * mm;
    // On A4, (277 + 3) / (36 + 3) gives 7 lines, so 21 labels to a page; max keeps at least one
    // line on a very short page.
    const int linesPerPage = std::max(1, int((device.height() + gapMm * mm) / (height + gapMm * mm)));
    const int perPage = linesPerPage * perLine;
    for (int i = 0; i < labels.size(); ++i) {
        const int onPage = i % perPage;
        // A new page starts at each multiple of perPage except the first label.
        if (i > 0 && onPage == 0)
            device.newPage();
        const int line = onPage / perLine;
        const int column = onPage % perLine;
        drawLabel(p, QRectF(column * (width + gapMm * mm), line * (height + gapMm * mm), width, height), labels.at(i), mm);
    }
    return p.end();
}

bool GoodsLabels::writePdf(const QString &path, const QVector<GoodsLabel> &labels)
{
    QPdfWriter writer(path);
    // The bar sizes are in millimetres, so the resolution affects only how finely they are placed.
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("lanxi"));
    return paint(writer, labels);
}

} // namespace lanxi::goods
