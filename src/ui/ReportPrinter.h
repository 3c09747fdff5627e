#pragma once
// The one renderer of printed reports and lists: the shop's name, the title, lines under it (the
// period, ...) and the print date on the first page, column heads repeated on every page, the
// rows in ruled cells across the page width, lines after the rows, and "第 n 页，共 m 页" at the
// foot of each page. The page turns to landscape when the columns do not fit upright in
// readable type. Shown in a print preview, from which
// the operator prints or writes a PDF, or written straight to a PDF.

#include "ui/GridPrint.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QDate;
class QPrinter;
class QWidget;

namespace lanxi::ui {

struct PrintedReport {
    QString shop;               // first line of the first page; shopName() when empty
    QString title;
    QStringList subtitle;       // lines under the title (period, operator, ...)
    bool printDate = true;      // "打印日期：" with today's date under them
    QStringList heads;          // column heads; none: the rows print without a head row
    QList<QStringList> rows;
    QList<int> alignments;      // horizontal Qt alignment per column; left when missing
    QStringList footLines;      // lines after the rows (totals)
    bool landscape = false;     // landscape even when the columns fit upright
};

// The shop's name printed on reports that do not name one; set when the operator logs in.
void setShopName(const QString &name);
QString shopName();

// "打印日期：yyyy-MM-dd" of today.
QString printDateText();
// A printed period: "yyyy-MM-dd 到 yyyy-MM-dd".
QString periodText(const QDate &from, const QDate &to);

// Renders the report to the printer; returns the number of pages.
int renderReport(QPrinter &printer, const PrintedReport &report);

// Shows a modal print preview that opens fitting the page width; paint draws every page.
void showPreview(QWidget *parent, QPrinter &printer, const QString &title,
                 const std::function<void(QPrinter &)> &paint);

// Shows the print preview (modal).
void previewReport(QWidget *parent, const PrintedReport &report);

// Writes the report to a PDF file; false when the file cannot be written.
bool writeReportPdf(const QString &path, const PrintedReport &report);

} // namespace lanxi::ui
