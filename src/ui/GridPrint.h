#pragma once
// Printing a grid: a print preview of the model's rows under a title, from which the operator
// prints or writes a PDF. Every query window prints through this; the pages are drawn by the
// report renderer (ui/ReportPrinter.h), with the print date and page numbers.

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QPaintDevice;
class QPrinter;
class QTableView;
class QWidget;

namespace lanxi::ui {

struct GridPrintOptions {
    QString title;           // printed above the grid
    QString footer;          // optional line under the grid (totals)
    bool landscape = false;  // landscape even when the columns fit upright
    QStringList subtitle;    // lines under the title (the period, ...)
};

// The one font of printed pages at a size in points. Its CJK glyphs are not shared with the
// radical code points, so a PDF's text reads back as the ideographs drawn.
QFont printFont(qreal points);

// How the columns go on paper: every head and value whole, across the whole page width. The
// largest font size from 10.5 down to `smallest` points at which the columns fit is taken, and
// each column is then widened by its share of the room left; when even `smallest` is too wide,
// the page width is shared out and heads and values wrap.
struct PrintedColumns {
    QFont body;         // values; heads are the same font in bold
    QList<int> widths;  // device pixels, padding included
    int padding = 0;    // on each side of a cell's text
    bool wrap = false;

    QFont head() const;
    // Text flags of a cell (alignment added by the caller).
    int textFlags() const;
    // The height of a printed row of these texts, one per column.
    int rowHeight(const QStringList &texts, bool isHead, QPaintDevice *device) const;
};

PrintedColumns fitColumns(const QStringList &heads, const QList<QStringList> &rows, QPaintDevice *device,
                          int pageWidth, qreal smallest = 6.0);

// Shows the print preview (modal). Columns hidden in `view` are left out when a view is given.
void printGrid(QWidget *parent, const QAbstractItemModel &model, const GridPrintOptions &options,
               const QTableView *view = nullptr);

// Renders the grid to a printer (also used by printGrid); exposed for PDF output and tests.
void renderGrid(QPrinter &printer, const QAbstractItemModel &model, const GridPrintOptions &options,
                const QTableView *view = nullptr);

// Writes the grid to a PDF file; false when the file cannot be written.
bool writeGridPdf(const QString &path, const QAbstractItemModel &model, const GridPrintOptions &options,
                  const QTableView *view = nullptr);

} // namespace lanxi::ui
