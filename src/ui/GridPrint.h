#pragma once
// Printing a grid: a print preview of the model's rows under a title, from which the operator
// prints or writes a PDF. Every query window prints through this.

#include <QString>

class QAbstractItemModel;
class QPrinter;
class QTableView;
class QWidget;

namespace ui {

struct GridPrintOptions {
    QString title;           // printed above the grid
    QString footer;          // optional line under the grid (totals)
    bool landscape = false;
};

// Shows the print preview (modal). Columns hidden in `view` are left out when a view is given.
void printGrid(QWidget *parent, const QAbstractItemModel &model, const GridPrintOptions &options,
               const QTableView *view = nullptr);

// Renders the grid to a printer (also used by printGrid); exposed for PDF output and tests.
void renderGrid(QPrinter &printer, const QAbstractItemModel &model, const GridPrintOptions &options,
                const QTableView *view = nullptr);

// Writes the grid to a PDF file; false when the file cannot be written.
bool writeGridPdf(const QString &path, const QAbstractItemModel &model, const GridPrintOptions &options,
                  const QTableView *view = nullptr);

} // namespace ui
