/*
 * Builds the goods ranking window: a large heading and two display-only date fields above the
 * report grid, with chart print and chart export commands placed ahead of Close. showSpan derives
 * the period from today, sets the heading and the export and print titles, then ranks at once; a
 * hidden window instead sets a pending flag, and its first non-spontaneous show runs the ranking.
 * For the chart, the base window's chartPicture is laid out at a given size and rendered onto an
 * image, a PDF page or a printer page.
 */
#include "reports/GoodsRankingWindow.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/ShopFolder.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ReportColumns.h"
#include "ui/ReportPrinter.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QShowEvent>

namespace lanxi::reports {

namespace {

// The PNG's pixel size, and the size the chart is laid out at for it.
const QSize pictureSize(960, 600);

// The chart laid out for `area` of a page: sized in screen pixels (96 to the inch) so that its
// type reads as on screen, then scaled onto the page.
void drawOnPage(QPainter &painter, const ui::ReportWindow &window, const QRectF &area, int resolution)
{
    // On a 1200 dpi page 9600 units wide, the chart is laid out 768 screen pixels wide and scaled
    // up, so its text keeps its size relative to the bars.
    const QSizeF size = area.size() * 96.0 / resolution;
    window.chartPicture(size).render(painter, area);
}

} // namespace

GoodsRankingWindow::GoodsRankingWindow(AppContext &ctx, ui::ReportSetup setup, Kind kind, QWidget *parent)
    : ui::ReportWindow(ctx, std::move(setup), parent), m_kind(std::move(kind))
{
    addReportTools({.query = false, .clear = false});
    // Both chart commands are inserted ahead of actClose.
    actChartPrint = insertToolCommand(actClose, "actChartPrint", QStringLiteral("图表打印"), [this] { printChart(); });
    actChartSave = insertToolCommand(actClose, "actChartSave", QStringLiteral("图表导出"), [this] { exportChart(); });

    auto *head = new QWidget;
    auto *row = new QHBoxLayout(head);
    Label1 = new QLabel(head);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    // The heading is six points above the default size, and bold.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label1->setFont(big);
    DateTimePicker1 = new QDateEdit(head);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(head);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // The fields only show the period; they change only through showSpan.
        d->setReadOnly(true);
        d->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    // DateTimePicker2 takes its name from its caption, while DateTimePicker1 has no caption and
    // gets an accessible name instead.
    Label2 = ui::caption(QStringLiteral("到"), DateTimePicker2);
    Label2->setObjectName(QStringLiteral("Label2"));
    DateTimePicker1->setAccessibleName(QStringLiteral("统计日期从"));
    row->addWidget(Label1);
    row->addStretch();
    row->addWidget(DateTimePicker1);
    row->addWidget(Label2);
    row->addWidget(DateTimePicker2);
    addAboveGrid(head);
}

bool GoodsRankingWindow::showSpan(rankings::Span span)
{
    m_span = span;
    m_period = rankings::periodOf(span, Clock::today());
    const QString heading = m_kind.heading(span);
    Label1->setText(heading);
    DateTimePicker1->setDate(m_period.from);
    DateTimePicker2->setDate(m_period.to);
    // For all time the dates are hidden and the print title is the heading alone; otherwise it
    // reads "heading  from 到 to".
    const bool dated = span != rankings::Span::All;
    DateTimePicker1->setVisible(dated);
    DateTimePicker2->setVisible(dated);
    Label2->setVisible(dated);
    setExportTitle(heading);
    setPrintTitle(dated ? QStringLiteral("%1  %2 到 %3")
                              .arg(heading, m_period.from.toString(QStringLiteral("yyyy-MM-dd")),
                                   m_period.to.toString(QStringLiteral("yyyy-MM-dd")))
                        : heading);
    // The hook runs after the labels and titles are set and before any ranking.
    spanShown(span);
    // A hidden window reports success without querying; the outcome of the deferred run comes only
    // from showEvent.
    m_pending = !isVisible();
    return m_pending || rank();
}

bool GoodsRankingWindow::rank()
{
    return showRows([this] { return m_kind.run(context().db(), m_span, m_period); });
}

void GoodsRankingWindow::showEvent(QShowEvent *event)
{
    ui::ReportWindow::showEvent(event);
    // The flag is cleared before ranking, so the deferred run happens once, and only on a show the
    // application made itself.
    if (m_pending && !event->spontaneous()) {
        m_pending = false;
        rank();
    }
}

void GoodsRankingWindow::print()
{
    ui::printReport(this, *grid()->model(),
                    {{QStringLiteral("商品编号"), QStringLiteral("商品编号")},
                     {QStringLiteral("商品名称"), QStringLiteral("商品名称")},
                     {QStringLiteral("商品类型"), QStringLiteral("商品类型")},
                     {m_kind.countField, m_kind.countField}},
                    reportSetup().print.title);
}

QImage GoodsRankingWindow::chartImage() const
{
    // A new QImage's pixels are uninitialised, so it is filled white before drawing.
    QImage image(pictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    chartPicture(pictureSize).render(painter, QRectF(QPointF(0, 0), QSizeF(pictureSize)));
    return image;
}

bool GoodsRankingWindow::saveChart(const QString &path) const
{
    // Any suffix but "pdf", in any case, is written as PNG: "chart.PDF" becomes a PDF, "chart.jpg"
    // a PNG.
    if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        return chartImage().save(path, "PNG");
    QPdfWriter pdf(path);
    pdf.setTitle(Label1->text());
    pdf.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    // begin fails when the file cannot be opened, and nothing is drawn.
    if (!painter.begin(&pdf))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    drawOnPage(painter, *this, QRectF(0, 0, pdf.width(), pdf.height()), pdf.resolution());
    // The result of end tells whether the PDF was written.
    return painter.end();
}

void GoodsRankingWindow::printChart()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(Label1->text());
    // The preview calls the lambda every time it renders, drawing the chart over the whole page.
    ui::showPreview(this, printer, m_kind.chartTitle, [this](QPrinter &p) {
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        drawOnPage(painter, *this, QRectF(0, 0, p.width(), p.height()), p.resolution());
    });
}

void GoodsRankingWindow::exportChart()
{
    // The folder is made first so that the suggested path can be saved to.
    QDir().mkpath(context().folder().excelDir());
    const QString suggested = QDir(context().folder().excelDir()).filePath(Label1->text() + QStringLiteral(".png"));
    const QString path = ui::Prompts::saveFile(this, QStringLiteral("图表导出"), suggested,
                                               QStringLiteral("PNG 图片 (*.png);;PDF 文件 (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    if (saveChart(path))
        ui::Prompts::information(this, QStringLiteral("图表已经保存为：%1").arg(QDir::toNativeSeparators(path)));
    else
        ui::Prompts::error(this, QStringLiteral("图表无法保存到：%1").arg(QDir::toNativeSeparators(path)));
}

} // namespace lanxi::reports
