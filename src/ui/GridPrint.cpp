#include "ui/GridPrint.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>

namespace ui {

namespace {

QList<int> visibleColumns(const QAbstractItemModel &model, const QTableView *view)
{
    QList<int> cols;
    for (int c = 0; c < model.columnCount(); ++c) {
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
    return int(Qt::AlignVCenter) | (wrap ? int(Qt::TextWrapAnywhere) : int(Qt::TextSingleLine));
}

int PrintedColumns::rowHeight(const QStringList &texts, bool isHead, QPaintDevice *device) const
{
    const QFontMetrics fm(isHead ? head() : body, device);
    // Measured text by text: Chinese glyphs from a fallback font may be taller than the font's line.
    int height = fm.height();
    for (int i = 0; i < texts.size() && i < widths.size(); ++i) {
        const QRect room(0, 0, qMax(1, widths[i] - 2 * padding), 1 << 20);
        height = qMax(height, fm.boundingRect(room, textFlags(), texts[i]).height());
    }
    return height + padding / 2;
}

PrintedColumns fitColumns(const QStringList &heads, const QList<QStringList> &rows, QPaintDevice *device,
                          int pageWidth)
{
    PrintedColumns fit;
    fit.body = QGuiApplication::font();
    const auto natural = [&](qreal points) {
        fit.body.setPointSizeF(points);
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
    for (qreal points : {9.0, 8.0, 7.0, 6.0})
        if (natural(points) <= pageWidth)
            return fit;
    // Too wide even at 6 points: each column gets a share of the page by its width, at least
    // two characters, and its texts wrap.
    const int total = natural(6.0);
    const int least = 2 * fit.padding + 2 * QFontMetrics(fit.head(), device).maxWidth();
    int spare = pageWidth - least * int(fit.widths.size());
    const int above = total - least * int(fit.widths.size());
    for (int &w : fit.widths)
        w = least + (spare > 0 && above > 0 ? int(qint64(w - least) * spare / above) : 0);
    fit.wrap = true;
    return fit;
}

void renderGrid(QPrinter &printer, const QAbstractItemModel &model, const GridPrintOptions &options,
                const QTableView *view)
{
    printer.setPageOrientation(options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&printer))
        return;
    const QList<int> cols = visibleColumns(model, view);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());

    QStringList heads;
    for (int c : cols)
        heads << model.headerData(c, Qt::Horizontal).toString();
    QList<QStringList> rows;
    rows.reserve(model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c : cols)
            cells << cellText(model, r, c);
        rows << cells;
    }
    const PrintedColumns fit = fitColumns(heads, rows, &printer, area.width());
    const QList<int> &widths = fit.widths;
    const int pad = fit.padding;

    QFont titleFont = fit.body;
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    p.setFont(fit.body);
    const int lineHeight = QFontMetrics(fit.body, &printer).height() + pad / 2;

    int pageNo = 1;
    int y = 0;
    const auto header = [&] {
        y = 0;
        if (pageNo == 1 && !options.title.isEmpty()) {
            p.setFont(titleFont);
            const int h = QFontMetrics(titleFont, &printer).height() * 3 / 2;
            p.drawText(QRect(0, 0, area.width(), h), Qt::AlignCenter, options.title);
            y += h;
        }
        p.setFont(fit.head());
        const int h = fit.rowHeight(heads, true, &printer);
        int x = 0;
        for (int i = 0; i < cols.size(); ++i) {
            const QRect cell(x, y, widths[i], h);
            p.drawRect(cell);
            p.drawText(cell.adjusted(pad, 0, -pad, 0), fit.textFlags() | Qt::AlignLeft, heads[i]);
            x += widths[i];
        }
        y += h;
        p.setFont(fit.body);
    };
    const auto footerLine = [&] {
        p.drawText(QRect(0, area.height() - lineHeight, area.width(), lineHeight), Qt::AlignCenter,
                   QStringLiteral("第 %1 页").arg(pageNo));
    };

    header();
    for (int r = 0; r < rows.size(); ++r) {
        const int h = fit.rowHeight(rows[r], false, &printer);
        if (y + h + lineHeight > area.height() && y > 0) {
            footerLine();
            printer.newPage();
            ++pageNo;
            header();
        }
        int x = 0;
        for (int i = 0; i < cols.size(); ++i) {
            const QRect cell(x, y, widths[i], h);
            p.drawRect(cell);
            const QVariant align = model.data(model.index(r, cols[i]), Qt::TextAlignmentRole);
            const int horizontal = (align.isValid() ? align.toInt() : int(Qt::AlignLeft)) & Qt::AlignHorizontal_Mask;
            p.drawText(cell.adjusted(pad, 0, -pad, 0), fit.textFlags() | horizontal, rows[r][i]);
            x += widths[i];
        }
        y += h;
    }
    if (!options.footer.isEmpty()) {
        if (y + 2 * lineHeight > area.height()) {
            footerLine();
            printer.newPage();
            ++pageNo;
            y = 0;
        }
        p.drawText(QRect(0, y + pad, area.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, options.footer);
    }
    footerLine();
    p.end();
}

void printGrid(QWidget *parent, const QAbstractItemModel &model, const GridPrintOptions &options,
               const QTableView *view)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(options.title);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(options.title.isEmpty() ? QStringLiteral("打印预览")
                                                   : QStringLiteral("打印预览 - ") + options.title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *pr) { renderGrid(*pr, model, options, view); });
    preview.exec();
}

bool writeGridPdf(const QString &path, const QAbstractItemModel &model, const GridPrintOptions &options,
                  const QTableView *view)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(options.title);
    renderGrid(printer, model, options, view);
    QFile f(path);
    return f.exists() && f.size() > 0;
}

} // namespace ui
