#include "ui/GridPrint.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFontMetrics>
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

    QFont body = p.font();
    body.setPointSizeF(9);
    QFont bold = body;
    bold.setBold(true);
    QFont titleFont = body;
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);

    p.setFont(body);
    const QFontMetrics fm(body, &printer);
    const int pad = fm.averageCharWidth();
    const int rowHeight = fm.height() + pad / 2;

    // Column widths from the header and the rows, scaled to fit the page width.
    QList<int> widths;
    for (int c : cols) {
        int w = QFontMetrics(bold, &printer).horizontalAdvance(model.headerData(c, Qt::Horizontal).toString());
        const int sample = qMin(model.rowCount(), 500);
        for (int r = 0; r < sample; ++r)
            w = qMax(w, fm.horizontalAdvance(cellText(model, r, c)));
        widths << w + 2 * pad;
    }
    int total = 0;
    for (int w : widths)
        total += w;
    if (total > area.width() && total > 0)
        for (int &w : widths)
            w = w * area.width() / total;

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
        p.setFont(bold);
        int x = 0;
        for (int i = 0; i < cols.size(); ++i) {
            const QRect cell(x, y, widths[i], rowHeight);
            p.drawRect(cell);
            p.drawText(cell.adjusted(pad, 0, -pad, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       model.headerData(cols[i], Qt::Horizontal).toString());
            x += widths[i];
        }
        y += rowHeight;
        p.setFont(body);
    };
    const auto footerLine = [&] {
        p.drawText(QRect(0, area.height() - rowHeight, area.width(), rowHeight), Qt::AlignCenter,
                   QStringLiteral("第 %1 页").arg(pageNo));
    };

    header();
    for (int r = 0; r < model.rowCount(); ++r) {
        if (y + 2 * rowHeight > area.height()) {
            footerLine();
            printer.newPage();
            ++pageNo;
            header();
        }
        int x = 0;
        for (int i = 0; i < cols.size(); ++i) {
            const QRect cell(x, y, widths[i], rowHeight);
            p.drawRect(cell);
            const QVariant align = model.data(model.index(r, cols[i]), Qt::TextAlignmentRole);
            const int flags = align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
            p.drawText(cell.adjusted(pad, 0, -pad, 0), flags | Qt::AlignVCenter,
                       fm.elidedText(cellText(model, r, cols[i]), Qt::ElideRight, widths[i] - 2 * pad));
            x += widths[i];
        }
        y += rowHeight;
    }
    if (!options.footer.isEmpty()) {
        if (y + 2 * rowHeight > area.height()) {
            footerLine();
            printer.newPage();
            ++pageNo;
            y = 0;
        }
        p.drawText(QRect(0, y + pad, area.width(), rowHeight), Qt::AlignLeft | Qt::AlignVCenter, options.footer);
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
