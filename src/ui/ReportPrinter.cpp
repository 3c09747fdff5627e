/*
 * Renders a PrintedReport onto a QPrinter in two passes. First a Layout chooses the orientation,
 * column widths and fonts, and works out on which row each page starts. Then renderReport paints
 * page by page from those starts, so every footer already knows the page count. The shop name is
 * one process-wide value, set by setShopName and used when a report names none. showPreview wraps
 * any paint callback in a modal print preview; previewReport and writeReportPdf both render
 * through renderReport on a high-resolution printer.
 */
#include "ui/ReportPrinter.h"
#include "core/Clock.h"
#include "ui/ModalRunner.h"

#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace lanxi::ui {

namespace {

QString &shopNameValue()
{
    // Function-local static: one name for the whole process, empty until set.
    static QString name;
    return name;
}

// Where each printed piece goes: pages are laid out first so that every page can show the count.
struct Layout {
    const PrintedReport &report;
    QPrinter &printer;
    QString shop;
    PrintedColumns fit;
    QFont shopFont;
    QFont titleFont;
    bool landscape = false;
    int lineHeight = 0;
    int shopHeight = 0;
    int titleHeight = 0;
    int pageHeight = 0;
    int pageWidth = 0;

    // Upright in readable type when the columns fit so, else landscape (or as asked).
    Layout(const PrintedReport &r, QPrinter &p) : report(r), printer(p)
    {
        shop = report.shop.isEmpty() ? shopName() : report.shop;
        // With no heads, fitColumns still gets one empty head per column, with the column count
        // taken from the widest row.
        const QStringList heads = report.heads.isEmpty() ? QStringList(columnCount(), QString()) : report.heads;
        QPageLayout page = printer.pageLayout();
        // The lambda changes `page` itself, so the paint rectangle read below belongs to the last
        // orientation tried, and that always matches `landscape`.
        const auto widthIn = [&](QPageLayout::Orientation o) {
            page.setOrientation(o);
            return page.paintRectPixels(printer.resolution()).width();
        };
        landscape = report.landscape;
        // Upright is tried first unless landscape was asked for; if fitColumns reports wrap there,
        // the columns are fitted again to the landscape width.
        if (!landscape) {
            fit = fitColumns(heads, report.rows, &printer, widthIn(QPageLayout::Portrait), 10.0);
            landscape = fit.wrap;
        }
        if (landscape)
            fit = fitColumns(heads, report.rows, &printer, widthIn(QPageLayout::Landscape));
        const QRect paint = page.paintRectPixels(printer.resolution());
        pageWidth = paint.width();
        pageHeight = paint.height();
        shopFont = printFont(13);
        shopFont.setBold(true);
        titleFont = printFont(16);
        titleFont.setBold(true);
        lineHeight = QFontMetrics(fit.body, &printer).height() + fit.padding / 2;
        // The shop band is 5/4 of its font height and the title band 3/2; for example, a title
        // font 40 pixels high gives a 60-pixel band.
        shopHeight = shop.isEmpty() ? 0 : QFontMetrics(shopFont, &printer).height() * 5 / 4;
        titleHeight = QFontMetrics(titleFont, &printer).height() * 3 / 2;
    }

    int columnCount() const
    {
        // The longest of the heads and all the rows wins; heads of 3 cells and one row of 5 cells
        // give 5 columns.
        qsizetype n = report.heads.size();
        for (const QStringList &row : report.rows)
            n = qMax(n, row.size());
        return int(n);
    }
    int headHeight() const { return report.heads.isEmpty() ? 0 : fit.rowHeight(report.heads, true, &printer); }
    int firstPageTop() const
    {
        // For example, with shopHeight 50, titleHeight 60, lineHeight 30, two subtitle lines and
        // the print date, the table starts at 50 + 60 + 3·30 = 200.
        return shopHeight + (report.title.isEmpty() ? 0 : titleHeight)
               + lineHeight * int(report.subtitle.size() + (report.printDate ? 1 : 0));
    }
    // The room for rows above the page number.
    int bottom() const { return pageHeight - lineHeight; }

    // The first row of each page; one page at least.
    QList<int> pageStarts(QList<int> &heights) const
    {
        // Starting at row 0 means zero rows still give one page.
        QList<int> starts{0};
        int y = firstPageTop() + headHeight();
        for (int r = 0; r < report.rows.size(); ++r) {
            const int h = fit.rowHeight(report.rows[r], false, &printer);
            heights << h;
            // `r > starts.last()` keeps at least one row on every page. Example: bottom 1000, y
            // 950, a page that began at row 3 and row 7 of height 80 gives a new page at row 7;
            // but an oversized first row of a page stays where it is.
            if (y + h > bottom() && r > starts.last()) {
                starts << r;
                // Pages after the first begin with only the repeated head row.
                y = headHeight();
            }
            y += h;
        }
        // The lines after the rows go on a new page when they do not fit under the last row.
        if (!report.footLines.isEmpty() && y + lineHeight * int(report.footLines.size()) > bottom())
            starts << int(report.rows.size());
        return starts;
    }
};

// Lays the cells out left to right at the fitted widths, framing each one and insetting its text
// by the padding. Missing texts give empty framed cells, so every row gets the full set of frames.
// Only the horizontal bits of a column's alignment are used; the vertical ones come from
// textFlags.
void drawRow(QPainter &p, const Layout &l, const QStringList &texts, int y, int h)
{
    int x = 0;
    for (int i = 0; i < l.fit.widths.size(); ++i) {
        const QRect cell(x, y, l.fit.widths[i], h);
        p.drawRect(cell);
        const int align = i < l.report.alignments.size() ? l.report.alignments[i] : int(Qt::AlignLeft);
        p.drawText(cell.adjusted(l.fit.padding, 0, -l.fit.padding, 0), l.fit.textFlags() | (align & Qt::AlignHorizontal_Mask),
                   i < texts.size() ? texts[i] : QString());
        x += l.fit.widths[i];
    }
}

} // namespace

QString printDateText()
{
    // The date comes from Clock::today, the same clock the report windows use for their default
    // dates.
    return QStringLiteral("打印日期：") + Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
}

void setShopName(const QString &name)
{
    // The name is stored trimmed, so a name of only spaces counts as empty and prints no shop
    // line.
    shopNameValue() = name.trimmed();
}

QString shopName()
{
    return shopNameValue();
}

QString periodText(const QDate &from, const QDate &to)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    return from.toString(format) + QStringLiteral(" 到 ") + to.toString(format);
}

int renderReport(QPrinter &printer, const PrintedReport &report)
{
    const Layout l(report, printer);
    // The Layout changed only a copy of the page layout, so the printer itself is turned here,
    // before painting begins on it.
    printer.setPageOrientation(l.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter p;
    // If the painter cannot start on the printer, the function returns 0 pages and draws nothing.
    if (!p.begin(&printer))
        return 0;
    // pageStarts fills this list with one height per row, so each row is measured once and painted
    // at the same height.
    QList<int> heights;
    const QList<int> starts = l.pageStarts(heights);
    const int pages = int(starts.size());

    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer.newPage();
        int y = 0;
        if (page == 0) {
            if (!l.shop.isEmpty()) {
                p.setFont(l.shopFont);
                p.drawText(QRect(0, 0, l.pageWidth, l.shopHeight), Qt::AlignCenter, l.shop);
                y += l.shopHeight;
            }
            if (!report.title.isEmpty()) {
                p.setFont(l.titleFont);
                p.drawText(QRect(0, y, l.pageWidth, l.titleHeight), Qt::AlignCenter, report.title);
                y += l.titleHeight;
            }
            p.setFont(l.fit.body);
            QStringList lines = report.subtitle;
            if (report.printDate)
                lines << printDateText();
            for (const QString &line : lines) {
                p.drawText(QRect(0, y, l.pageWidth, l.lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
                y += l.lineHeight;
            }
        }
        // A page's rows end where the next page starts, or at the row count on the last page.
        const int end = page + 1 < pages ? starts[page + 1] : int(report.rows.size());
        // The head row goes on every page that holds rows, and on the first page even when there
        // are none; a page with only foot lines gets no head row.
        if (!report.heads.isEmpty() && (starts[page] < end || page == 0)) {
            p.setFont(l.fit.head());
            drawRow(p, l, report.heads, y, l.headHeight());
            y += l.headHeight();
        }
        p.setFont(l.fit.body);
        for (int r = starts[page]; r < end; ++r) {
            drawRow(p, l, report.rows[r], y, heights[r]);
            y += heights[r];
        }
        // Foot lines appear only on the last page, set one padding below the last row.
        if (page + 1 == pages)
            for (const QString &line : report.footLines) {
                p.drawText(QRect(0, y + l.fit.padding, l.pageWidth, l.lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
                y += l.lineHeight;
            }
        // Centred in the line reserved by bottom(); the second of three pages reads "第 2 页，共 3 页".
        p.drawText(QRect(0, l.pageHeight - l.lineHeight, l.pageWidth, l.lineHeight), Qt::AlignCenter,
                   QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pages));
    }
    p.end();
    return pages;
}

void showPreview(QWidget *parent, QPrinter &printer, const QString &title,
                 const std::function<void(QPrinter &)> &paint)
{
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title.isEmpty() ? QStringLiteral("打印预览") : QStringLiteral("打印预览 - ") + title);
    // `paint` is captured by reference; this holds because the dialog runs and closes inside this
    // function.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *pr) { paint(*pr); });
    // Through the dialog's own action, so that its tool bar shows the fitting too.
    if (auto *fitWidth = preview.findChild<QAction *>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto *view = preview.findChild<QPrintPreviewWidget *>())
        view->fitToWidth();
    ModalRunner::exec(preview);
}

void previewReport(QWidget *parent, const PrintedReport &report)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    showPreview(parent, printer, report.title, [&](QPrinter &pr) { renderReport(pr, report); });
}

bool writeReportPdf(const QString &path, const PrintedReport &report)
{
    // The old file is removed first, so the size check below cannot be satisfied by a leftover
    // file.
    QFile::remove(path);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(report.title);
    renderReport(printer, report);
    QFile f(path);
    // Success is judged by a non-empty file, since the page count from renderReport does not say
    // whether the PDF was written.
    return f.exists() && f.size() > 0;
}

} // namespace lanxi::ui
