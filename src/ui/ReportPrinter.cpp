#include "ui/ReportPrinter.h"
#include "core/Clock.h"
#include "ui/ModalRunner.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace lanxi::ui {

namespace {

// Where each printed piece goes: pages are laid out first so that every page can show the count.
struct Layout {
    const PrintedReport &report;
    QPrinter &printer;
    PrintedColumns fit;
    QFont titleFont;
    int lineHeight = 0;
    int titleHeight = 0;
    int pageHeight = 0;
    int pageWidth = 0;

    Layout(const PrintedReport &r, QPrinter &p) : report(r), printer(p)
    {
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        pageWidth = page.width();
        pageHeight = page.height();
        QList<QStringList> all = report.rows;
        fit = fitColumns(report.heads.isEmpty() ? QStringList(columnCount(), QString()) : report.heads, all,
                         &printer, pageWidth);
        titleFont = fit.body;
        titleFont.setPointSizeF(14);
        titleFont.setBold(true);
        lineHeight = QFontMetrics(fit.body, &printer).height() + fit.padding / 2;
        titleHeight = QFontMetrics(titleFont, &printer).height() * 3 / 2;
    }

    int columnCount() const
    {
        qsizetype n = report.heads.size();
        for (const QStringList &row : report.rows)
            n = qMax(n, row.size());
        return int(n);
    }
    int headHeight() const { return report.heads.isEmpty() ? 0 : fit.rowHeight(report.heads, true, &printer); }
    int firstPageTop() const
    {
        return (report.title.isEmpty() ? 0 : titleHeight)
               + lineHeight * int(report.subtitle.size() + (report.printDate ? 1 : 0));
    }
    // The room for rows above the page number.
    int bottom() const { return pageHeight - lineHeight; }

    // The first row of each page; one page at least.
    QList<int> pageStarts(QList<int> &heights) const
    {
        QList<int> starts{0};
        int y = firstPageTop() + headHeight();
        for (int r = 0; r < report.rows.size(); ++r) {
            const int h = fit.rowHeight(report.rows[r], false, &printer);
            heights << h;
            if (y + h > bottom() && r > starts.last()) {
                starts << r;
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
    return QStringLiteral("打印日期：") + Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
}

int renderReport(QPrinter &printer, const PrintedReport &report)
{
    printer.setPageOrientation(report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&printer))
        return 0;
    const Layout l(report, printer);
    QList<int> heights;
    const QList<int> starts = l.pageStarts(heights);
    const int pages = int(starts.size());

    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer.newPage();
        int y = 0;
        if (page == 0) {
            if (!report.title.isEmpty()) {
                p.setFont(l.titleFont);
                p.drawText(QRect(0, 0, l.pageWidth, l.titleHeight), Qt::AlignCenter, report.title);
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
        const int end = page + 1 < pages ? starts[page + 1] : int(report.rows.size());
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
        if (page + 1 == pages)
            for (const QString &line : report.footLines) {
                p.drawText(QRect(0, y + l.fit.padding, l.pageWidth, l.lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
                y += l.lineHeight;
            }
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
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *pr) { paint(*pr); });
    if (auto *view = preview.findChild<QPrintPreviewWidget *>())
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
    QFile::remove(path);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(report.title);
    renderReport(printer, report);
    QFile f(path);
    return f.exists() && f.size() > 0;
}

} // namespace lanxi::ui
