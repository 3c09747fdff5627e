/*
 * Turns a table model into a PrintedReport and passes it to the report printer for preview,
 * printing or a PDF file. gridReport takes the header texts and display texts of the visible
 * columns in the view's visual order, or every column in model order without a view, with each
 * column's horizontal alignment taken from its first row. fitColumns tries print font sizes from
 * largest to smallest and keeps the first at which all columns fit the page width, then widens
 * them to fill it; when none fits it shares the page out by width and turns on wrapping.
 * PrintedColumns then gives fonts, text flags and row heights for those widths.
 */
#include "ui/GridPrint.h"
#include "ui/ReportPrinter.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace lanxi::ui {

namespace {

QList<int> visibleColumns(const QAbstractItemModel &model, const QTableView *view)
{
    QList<int> cols;
    for (int c = 0; c < model.columnCount(); ++c) {
        // c is a visual position; the header maps it to the logical column so the page order
        // matches the screen.
        const int logical = view ? view->horizontalHeader()->logicalIndex(c) : c;
        if (view && view->isColumnHidden(logical))
            continue;
        cols << logical;
    }
    return cols;
}

QString cellText(const QAbstractItemModel &model, int row, int column)
{
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

} // namespace

QFont PrintedColumns::head() const
{
    QFont f = body;
    f.setBold(true);
    return f;
}

int PrintedColumns::textFlags() const
{
    // Wrapped text may break at any character, not only at spaces; without wrap each cell stays on
    // one line.
    return int(Qt::AlignVCenter) | (wrap ? int(Qt::TextWrapAnywhere) : int(Qt::TextSingleLine));
}

int PrintedColumns::rowHeight(const QStringList &texts, bool isHead, QPaintDevice *device) const
{
    const QFontMetrics fm(isHead ? head() : body, device);
    // Measured text by text: Chinese glyphs from a fallback font may be taller than the font's line.
    int height = fm.height();
    for (int i = 0; i < texts.size() && i < widths.size(); ++i) {
        // The room is the column width less padding on both sides, at least 1, and very tall, so
        // the height is bound only by the text.
        const QRect room(0, 0, qMax(1, widths[i] - 2 * padding), 1 << 20);
        height = qMax(height, fm.boundingRect(room, textFlags(), texts[i]).height());
    }
    // Half the padding is added as space between rows.
    return height + padding / 2;
}

QFont printFont(qreal points)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPointSizeF(points);
    return f;
}

namespace {

// Widens the columns by their share of what is left of the page, so that they end at its edge.
void spread(QList<int> &widths, int pageWidth)
{
    // The sum is kept in 64 bits so many wide columns cannot overflow it.
    qint64 total = 0;
    for (int w : widths)
        total += w;
    // Nothing changes with no columns, a zero total, or columns already as wide as the page.
    if (widths.isEmpty() || total <= 0 || total >= pageWidth)
        return;
    const qint64 spare = pageWidth - total;
    int given = 0;
    for (int &w : widths) {
        // Each column gets spare times its share of the total, rounded down; the rest goes to the
        // last column so the widths add up to the page. Widths 1, 1, 1 on a page of 10: spare 7,
        // each gets 2, the last 1 more, giving 3, 3, 4.
        const int more = int(spare * w / total);
        w += more;
        given += more;
    }
    widths.last() += int(spare) - given;
}

} // namespace

PrintedColumns fitColumns(const QStringList &heads, const QList<QStringList> &rows, QPaintDevice *device,
                          int pageWidth, qreal smallest)
{
    PrintedColumns fit;
    // Sets the font and padding for a size and makes each column as wide as its widest text, bold
    // head included, plus both paddings and 1; returns the sum.
    const auto natural = [&](qreal points) {
        fit.body = printFont(points);
        const QFontMetrics fm(fit.body, device);
        const QFontMetrics bold(fit.head(), device);
        fit.padding = fm.averageCharWidth() / 2 + 1;
        fit.widths.clear();
        int total = 0;
        for (int c = 0; c < heads.size(); ++c) {
            int w = bold.horizontalAdvance(heads[c]);
            for (const QStringList &row : rows)
                if (c < row.size())
                    w = qMax(w, fm.horizontalAdvance(row[c]));
            fit.widths << w + 2 * fit.padding + 1;
            total += fit.widths.last();
        }
        return total;
    };
    // The first size that fits wins; sizes below `smallest` are not tried.
    for (qreal points : {10.5, 10.0, 9.0, 8.0, 7.0, 6.0}) {
        if (points < smallest)
            break;
        if (natural(points) <= pageWidth) {
            spread(fit.widths, pageWidth);
            return fit;
        }
    }
    // Too wide even at the smallest size: each column gets a share of the page by its width, at
    // least two characters, and its texts wrap.
    const int total = natural(smallest);
    const int least = 2 * fit.padding + 2 * QFontMetrics(fit.head(), device).maxWidth();
    // Each column gets the least width plus its width above it scaled by spare over above. Page
    // 600, least 50, widths 100, 200, 300, 400: spare 400, above 800, giving 75, 125, 175, 225.
    // With no spare every column gets only the least width.
    int spare = pageWidth - least * int(fit.widths.size());
    const int above = total - least * int(fit.widths.size());
    for (int &w : fit.widths)
        w = least + (spare > 0 && above > 0 ? int(qint64(w - least) * spare / above) : 0);
    fit.wrap = true;
    spread(fit.widths, pageWidth);
    return fit;
}

namespace {

PrintedReport gridReport(const QAbstractItemModel &model, const GridPrintOptions &options, const QTableView *view)
{
    PrintedReport report;
    report.title = options.title;
    report.landscape = options.landscape;
    report.subtitle = options.subtitle;
    // The footer line is added only when one is given.
    if (!options.footer.isEmpty())
        report.footLines << options.footer;
    const QList<int> cols = visibleColumns(model, view);
    for (int c : cols) {
        report.heads << model.headerData(c, Qt::Horizontal).toString();
        // Columns start left-aligned; the first row's alignment role may replace this.
        report.alignments << int(Qt::AlignLeft);
    }
    // Only rows the model reports through rowCount are printed.
    report.rows.reserve(model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int i = 0; i < cols.size(); ++i) {
            cells << cellText(model, r, cols[i]);
            // Alignment of the column from its first row (numbers right).
            if (r == 0) {
                const QVariant align = model.data(model.index(r, cols[i]), Qt::TextAlignmentRole);
                if (align.isValid())
                    report.alignments[i] = align.toInt() & Qt::AlignHorizontal_Mask;
            }
        }
        report.rows << cells;
    }
    return report;
}

} // namespace

void renderGrid(QPrinter &printer, const QAbstractItemModel &model, const GridPrintOptions &options,
                const QTableView *view)
{
    renderReport(printer, gridReport(model, options, view));
}

void printGrid(QWidget *parent, const QAbstractItemModel &model, const GridPrintOptions &options,
               const QTableView *view)
{
    previewReport(parent, gridReport(model, options, view));
}

bool writeGridPdf(const QString &path, const QAbstractItemModel &model, const GridPrintOptions &options,
                  const QTableView *view)
{
    return writeReportPdf(path, gridReport(model, options, view));
}

} // namespace lanxi::ui
