/*
 * A configurable report dialog: a DataGrid of results, optionally with a horizontal bar chart of
 * its first rows beside it in a splitter. The tool bar, the condition group, the button row and
 * the status bar of figures are each created on first use and placed in the top or bottom layout.
 * Callers add conditions and commands, and every command runs inside guarded with the window as
 * parent. Each path that changes the result (display, displayRows, refreshResult, and
 * clearConditions when set to) ends in resultChanged, which rereads the status figures and redraws
 * the chart from the grid's model. The setup's onShow choice decides what happens when the program
 * shows the window.
 */
#include "ui/ReportWindow.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/NameLists.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/ReportPrinter.h"
#include "ui/ShowError.h"
#include "ui/TfrmFindElse.h"
#include "ui/WriteExcel.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QFont>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace lanxi::ui {

namespace {

// The chart beside the grid: never narrower than this, and 45 parts of 100 of the width as opened.
const QSize chartMinimum(380, 280);
// These shares are used both as the splitter's stretch factors and for the sizes set at the first
// show.
const int gridShare = 55;
const int chartShare = 45;
// chartLabel cuts a longer name to 11 characters plus one marker character, 12 in all.
const int labelLength = 12; // characters of a bar's name on the axis

// Whole-number ticks from 0 to at least `top` (and at least 1), at most five steps of 1, 2 or 5
// times a power of ten.
void setWholeRange(QValueAxis &axis, double top)
{
    // Example: top 37 tries steps 1, 2, 5 and 10, and stops at 10 because 5·10 ≥ 37; end =
    // (37+9)/10·10 = 40, giving 5 ticks 0–40. A top of 0 or less gives the range 0–1 with 2 ticks.
    const qint64 max = qMax<qint64>(1, qint64(std::ceil(top)));
    qint64 step = 1;
    // The inner break leaves step at the first factor that fits, which also ends the outer loop.
    for (qint64 power = 1; step * 5 < max; power *= 10) {
        for (const qint64 f : {1, 2, 5}) {
            step = f * power;
            if (step * 5 >= max)
                break;
        }
    }
    // Rounds max up to a whole multiple of the step.
    const qint64 end = (max + step - 1) / step * step;
    axis.setRange(0, double(end));
    axis.setTickType(QValueAxis::TicksFixed);
    axis.setTickCount(int(end / step) + 1);
    axis.setMinorTickCount(0);
    axis.setLabelFormat(QStringLiteral("%d"));
}

// Draws the bars in `chart`, first at the top: names on the left, values along the bottom. The
// series and axes are made at the first call and kept after.
QHorizontalBarSeries *fillChart(QChart &chart, const ReportChart &setup, const QVector<ChartBar> &bars)
{
    // A chart without a series is a new one, so its title, series and axes are made once here;
    // later calls find them again.
    auto *series = qobject_cast<QHorizontalBarSeries *>(chart.series().value(0));
    if (!series) {
        chart.setTitle(setup.title);
        QFont title = chart.titleFont();
        title.setPointSizeF(title.pointSizeF() + 3);
        title.setBold(true);
        chart.setTitleFont(title);
        chart.legend()->hide();
        series = new QHorizontalBarSeries;
        series->setLabelsVisible(true);
        chart.addSeries(series);
        auto *names = new QBarCategoryAxis;
        auto *values = new QValueAxis;
        chart.addAxis(names, Qt::AlignLeft);
        chart.addAxis(values, Qt::AlignBottom);
        series->attachAxis(names);
        series->attachAxis(values);
    }
    // The axes are found by orientation, which relies on the chart holding only the two axes added
    // above.
    auto *names = qobject_cast<QBarCategoryAxis *>(chart.axes(Qt::Vertical).value(0));
    auto *values = qobject_cast<QValueAxis *>(chart.axes(Qt::Horizontal).value(0));

    // Clearing the series deletes its previous bar set, so only this new set stays attached.
    auto *set = new QBarSet(setup.title);
    QStringList labels;
    double top = 0;
    // The axis lists its names from the bottom up; a name may appear once only, so a repeated
    // (or equally cut) name is told apart by trailing spaces that draw nothing.
    for (qsizetype i = bars.size() - 1; i >= 0; --i) {
        QString label = chartLabel(bars[i].label);
        // Two bars both named "Tea" become "Tea" and "Tea " (with a trailing space).
        while (labels.contains(label))
            label += QLatin1Char(' ');
        labels << label;
        set->append(bars[i].value);
        top = qMax(top, bars[i].value);
    }
    series->clear();
    series->append(set);
    names->clear();
    names->append(labels);
    if (setup.wholeNumbers)
        setWholeRange(*values, top);
    else
        values->setRange(0, top > 0 ? top * 1.1 : 1);
    return series;
}

} // namespace

QString chartLabel(const QString &name)
{
    const QString trimmed = name.trimmed();
    // The length is measured after trimming; a 15-character name becomes its first 11 characters
    // plus the marker.
    if (trimmed.size() <= labelLength)
        return trimmed;
    return trimmed.left(labelLength - 1) + QChar(0x2026);
}

ChartPicture::ChartPicture() = default;
ChartPicture::ChartPicture(ChartPicture &&) noexcept = default;
ChartPicture::~ChartPicture() = default;

void ChartPicture::render(QPainter &painter, const QRectF &target) const
{
    // Stretches the chart's own size onto the target, ignoring aspect ratio; a picture without a
    // scene draws nothing.
    if (scene)
        scene->render(&painter, target, QRectF(QPointF(0, 0), chart->size()), Qt::IgnoreAspectRatio);
}

bool DateRange::isOn() const
{
    // A range without a check box is always on.
    return !check || check->isChecked();
}

void DateRange::set(const QDate &first, const QDate &last) const
{
    from->setDate(first);
    to->setDate(last);
}

ReportWindow::ReportWindow(AppContext &ctx, ReportSetup setup, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    setModal(m_setup.modal);
    resize(m_setup.size);

    m_grid = new DataGrid(ctx.db(), this);
    m_grid->setObjectName(m_setup.gridName);
    m_grid->setAccessibleName(m_setup.caption.trimmed());
    m_grid->setColumns(m_setup.columns);

    auto *layout = new QVBoxLayout(this);
    m_top = new QVBoxLayout;
    m_bottom = new QVBoxLayout;
    layout->addLayout(m_top);
    if (m_setup.chart) {
        m_chart = new QChart;
        // Filling the chart with no bars now creates the series, so the hover signal below has
        // something to connect to.
        QHorizontalBarSeries *series = fillChart(*m_chart, *m_setup.chart, m_bars);
        m_chartView = new QChartView(m_chart, this);
        m_chartView->setObjectName(QStringLiteral("Chart1"));
        m_chartView->setAccessibleName(m_setup.chart->title);
        m_chartView->setRenderHint(QPainter::Antialiasing);
        m_chartView->setMinimumSize(chartMinimum);
        // A bar's tool tip names it whole (the axis lists the bars from the bottom up).
        connect(series, &QHorizontalBarSeries::hovered, this, [this](bool status, int index) {
            // Qt counts the bar index from the bottom; with 5 bars, index 0 is row 4, the last
            // bar.
            const qsizetype row = m_bars.size() - 1 - index;
            if (!status || row < 0 || row >= m_bars.size())
                QToolTip::hideText();
            else
                QToolTip::showText(QCursor::pos(),
                                   QStringLiteral("%1：%2").arg(m_bars[row].label).arg(m_bars[row].value), m_chartView);
        });
        // Grid and chart side by side, the chart with a real share from the start; the handle
        // shows where to drag and neither side can be squeezed away.
        m_splitter = new QSplitter(Qt::Horizontal, this);
        m_splitter->setObjectName(QStringLiteral("ChartSplitter"));
        m_splitter->addWidget(m_grid);
        m_splitter->addWidget(m_chartView);
        // With collapsing off, neither pane can be dragged to nothing; the chart also keeps
        // chartMinimum.
        m_splitter->setChildrenCollapsible(false);
        m_splitter->setHandleWidth(6);
        m_splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: palette(mid); margin: 2px 1px; }"));
        m_splitter->setStretchFactor(0, gridShare);
        m_splitter->setStretchFactor(1, chartShare);
        layout->addWidget(m_splitter, 1);
    } else {
        layout->addWidget(m_grid, 1);
    }
    layout->addLayout(m_bottom);
}

QToolBar *ReportWindow::toolBar()
{
    if (!m_toolBar) {
        m_toolBar = new QToolBar(this);
        m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
        m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Inserted at index 0, the tool bar sits above the conditions whichever of the two is made
        // first.
        m_top->insertWidget(0, m_toolBar);
    }
    return m_toolBar;
}

QGroupBox *ReportWindow::conditionGroup()
{
    if (!m_conditions) {
        m_conditions = new QGroupBox(m_setup.conditionTitle, this);
        m_conditions->setObjectName(QStringLiteral("GroupBox1"));
        new QGridLayout(m_conditions);
        // The conditions go after an existing tool bar; a tool bar made later takes index 0, so
        // the order holds either way.
        m_top->insertWidget(m_toolBar ? 1 : 0, m_conditions);
    }
    return m_conditions;
}

QGridLayout *ReportWindow::conditionLayout()
{
    // The group's layout is the QGridLayout made in conditionGroup.
    return static_cast<QGridLayout *>(conditionGroup()->layout());
}

QStatusBar *ReportWindow::statusBar()
{
    if (!m_status) {
        m_status = new QStatusBar(this);
        m_status->setObjectName(QStringLiteral("StatusBar1"));
        m_status->setSizeGripEnabled(false);
        m_bottom->addWidget(m_status);
    }
    return m_status;
}

QHBoxLayout *ReportWindow::buttonRow()
{
    if (!m_buttons) {
        m_buttons = new QHBoxLayout;
        m_buttons->addStretch();
        // The button row takes index 0, so it stays above the status bar whichever is made first.
        m_bottom->insertLayout(0, m_buttons);
    }
    return m_buttons;
}

// --- conditions

void ReportWindow::placeCondition(QWidget *captionWidget, QWidget *field)
{
    // Each condition uses two grid columns, caption and field. With 2 condition columns, the third
    // condition goes to row 1, column 0 and the fourth to row 1, column 2.
    const int columns = qMax(1, m_setup.conditionColumns);
    const int row = m_conditionCount / columns;
    const int column = (m_conditionCount % columns) * 2;
    QGridLayout *grid = conditionLayout();
    grid->addWidget(captionWidget, row, column);
    grid->addWidget(field, row, column + 1);
    ++m_conditionCount;
    m_conditionFields << field;
}

QLineEdit *ReportWindow::addTextCondition(const char *objectName, const QString &captionText)
{
    QLineEdit *edit = lineEdit(conditionGroup(), objectName);
    placeCondition(caption(captionText, edit), edit);
    m_textConditions << edit;
    return edit;
}

QComboBox *ReportWindow::addChoiceCondition(const char *objectName, const QString &captionText,
                                            const QStringList &items, bool editable)
{
    auto *box = new QComboBox(conditionGroup());
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEditable(editable);
    box->addItems(items);
    // A new choice starts with nothing selected.
    box->setCurrentIndex(-1);
    placeCondition(caption(captionText, box), box);
    m_choiceConditions << box;
    return box;
}

QComboBox *ReportWindow::addOperatorCondition(const char *objectName, const QString &captionText)
{
    auto *box = new QComboBox(conditionGroup());
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEditable(true);
    placeCondition(caption(captionText, box), box);
    m_operatorConditions << box;
    return box;
}

DateRange ReportWindow::addDateRange(const QString &captionText, const char *checkName, const char *fromName,
                                     const char *toName)
{
    QGroupBox *group = conditionGroup();
    DateRange range;
    range.from = new QDateEdit(group);
    range.from->setObjectName(QString::fromLatin1(fromName));
    range.to = new QDateEdit(group);
    range.to->setObjectName(QString::fromLatin1(toName));
    for (QDateEdit *d : {range.from, range.to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setDate(Clock::today());
    }
    QWidget *captionWidget = nullptr;
    if (checkName) {
        range.check = new QCheckBox(captionText, group);
        range.check->setObjectName(QString::fromLatin1(checkName));
        range.from->setAccessibleName(captionText + QStringLiteral("从"));
        // The lambda keeps a copy of the range, whose members are only widget pointers, because
        // the local is returned by value.
        const DateRange r = range;
        connect(range.check, &QCheckBox::toggled, this, [r](bool on) {
            r.from->setEnabled(on);
            r.to->setEnabled(on);
        });
        // A checkable range starts unchecked, so its dates stay disabled until it is ticked.
        range.from->setEnabled(false);
        range.to->setEnabled(false);
        captionWidget = range.check;
    } else {
        captionWidget = caption(captionText, range.from);
    }
    auto *dates = new QWidget(group);
    auto *row = new QHBoxLayout(dates);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(range.from);
    row->addWidget(caption(QStringLiteral("到"), range.to));
    row->addWidget(range.to);
    row->addStretch();
    placeCondition(captionWidget, dates);
    // The focus target for this condition becomes the check box or the first date instead of the
    // container widget.
    m_conditionFields.last() = range.check ? static_cast<QWidget *>(range.check) : range.from;
    m_dateRanges << range;
    return range;
}

void ReportWindow::addAboveGrid(QWidget *widget)
{
    widget->setParent(this);
    m_top->addWidget(widget);
}

void ReportWindow::clearConditions()
{
    for (QComboBox *box : std::as_const(m_operatorConditions)) {
        box->clear();
        // Operator names are reloaded from the database on every clear, into a box that has
        // already been emptied.
        guarded(this, [&] { box->addItems(NameLists::names(m_ctx.db(), NameLists::NameList::Operators)); });
        box->setEditText(QString());
    }
    for (QComboBox *box : std::as_const(m_choiceConditions)) {
        box->setCurrentIndex(-1);
        if (box->isEditable())
            box->setEditText(QString());
    }
    for (QLineEdit *edit : std::as_const(m_textConditions))
        edit->clear();
    for (const DateRange &range : std::as_const(m_dateRanges)) {
        // Every range goes back to today, and checkable ranges are switched off.
        range.set(Clock::today(), Clock::today());
        if (range.check) {
            range.check->setChecked(false);
            range.from->setEnabled(false);
            range.to->setEnabled(false);
        }
    }
    // Only with this setting does clearing also empty the grid and reset the figures and the
    // chart.
    if (m_setup.clearEmptiesGrid) {
        m_grid->clear();
        resultChanged();
    }
    if (!m_conditionFields.isEmpty())
        m_conditionFields.first()->setFocus();
}

// --- commands

std::function<void()> ReportWindow::guardedRun(std::function<void()> run)
{
    // Every tool and button command runs through guarded with this window as parent.
    return [this, run = std::move(run)] { guarded(this, run); };
}

void ReportWindow::runCommand(ReportCommand command)
{
    switch (command) {
    case ReportCommand::Query: runQuery(); break;
    case ReportCommand::Clear: clearConditions(); break;
    case ReportCommand::Excel: exportExcel(); break;
    case ReportCommand::Print: print(); break;
    case ReportCommand::Close: close(); break;
    case ReportCommand::ConditionWindow: conditionSearch(); break;
    }
}

QAction *ReportWindow::addToolCommand(const char *objectName, const QString &text, ReportCommand command,
                                      const QKeySequence &key)
{
    return addToolCommand(objectName, text, [this, command] { runCommand(command); }, key);
}

QAction *ReportWindow::addToolCommand(const char *objectName, const QString &text, std::function<void()> run,
                                      const QKeySequence &key)
{
    return toolCommand(nullptr, objectName, text, std::move(run), key);
}

QAction *ReportWindow::insertToolCommand(QAction *before, const char *objectName, const QString &text,
                                         std::function<void()> run)
{
    return toolCommand(before, objectName, text, std::move(run), {});
}

void ReportWindow::addReportTools(const ReportTools &tools)
{
    // A caller's queryRun replaces the default Query command under the same name and text.
    if (tools.query)
        actQuery = tools.queryRun ? addToolCommand("actQuery", QStringLiteral("开始查询"), tools.queryRun)
                                  : addToolCommand("actQuery", QStringLiteral("开始查询"), ReportCommand::Query);
    if (tools.clear)
        actClear = addToolCommand("actClear", QStringLiteral("清空文本"), ReportCommand::Clear);
    // The export, print and close commands are always added; query and clear only on request.
    actExcel = addToolCommand("actExcel", tools.excelText, ReportCommand::Excel);
    actPrint = addToolCommand("actPrint", tools.printText, ReportCommand::Print);
    actClose = addToolCommand("actClose", QStringLiteral("退出"), ReportCommand::Close);
}

QAction *ReportWindow::toolCommand(QAction *before, const char *objectName, const QString &text,
                                   std::function<void()> run, const QKeySequence &key)
{
    QToolBar *bar = toolBar();
    auto *action = new QAction(text, bar);
    bar->insertAction(before, action);
    action->setObjectName(QString::fromLatin1(objectName));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // The shortcut works anywhere in this window while it is active.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // The action is inserted before `before`; a null `before` appends it at the end.
    connect(action, &QAction::triggered, this, guardedRun(std::move(run)));
    return action;
}

QPushButton *ReportWindow::addButtonCommand(const char *objectName, const QString &text, ReportCommand command)
{
    return addButtonCommand(objectName, text, [this, command] { runCommand(command); });
}

QPushButton *ReportWindow::addButtonCommand(const char *objectName, const QString &text, std::function<void()> run)
{
    QPushButton *b = button(this, objectName, text);
    buttonRow()->addWidget(b);
    connect(b, &QPushButton::clicked, this, guardedRun(std::move(run)));
    return b;
}

// --- figures

QLabel *ReportWindow::addStatusFigure(const char *objectName, const QString &captionText,
                                      std::function<QString()> value)
{
    QStatusBar *bar = statusBar();
    auto *label = new QLabel(bar);
    label->setObjectName(QString::fromLatin1(objectName));
    bar->addWidget(caption(captionText, label));
    bar->addWidget(label, 1);
    m_figures << Figure{label, std::move(value)};
    return label;
}

QLabel *ReportWindow::addRowCountFigure(const char *objectName, const QString &captionText)
{
    return addStatusFigure(objectName, captionText, [this] { return QString::number(m_grid->model()->totalRows()); });
}

void ReportWindow::fillFigures()
{
    if (m_figures.isEmpty())
        return;
    QStringList texts;
    // `&&` short-circuits, so no value callback runs while the model is inactive.
    const bool read = m_grid->model()->isActive() && guarded(this, [&] {
        for (const Figure &f : std::as_const(m_figures))
            texts << f.value();
    });
    // If any figure fails or is empty, every label shows "0": with three figures and one empty
    // text, all three read "0".
    const bool readable = read && std::none_of(texts.begin(), texts.end(), [](const QString &t) { return t.isEmpty(); });
    for (int i = 0; i < m_figures.size(); ++i)
        m_figures[i].label->setText(readable ? texts[i] : QStringLiteral("0"));
}

// --- the chart

void ReportWindow::drawChart()
{
    if (!m_setup.chart)
        return;
    const ReportChart &c = *m_setup.chart;
    SqlGridModel *model = m_grid->model();
    // Fetches only until maxBars rows are loaded or nothing more is left.
    while (model->rowCount() < c.maxBars && model->canFetchMore())
        model->fetchMore();
    m_bars.clear();
    const int label = model->fieldIndex(c.labelField);
    const int rows = qMin(model->rowCount(), c.maxBars);
    for (int r = 0; r < rows; ++r)
        m_bars.append({model->text(r, label), model->value(r, c.valueField).toDouble()});
    // An empty result draws one bar named emptyLabel with value 0, when such a label is set.
    if (m_bars.isEmpty() && !c.emptyLabel.isEmpty())
        m_bars.append({c.emptyLabel, 0});

    fillChart(*m_chart, c, m_bars);
}

ChartPicture ReportWindow::chartPicture(const QSizeF &size) const
{
    ChartPicture picture;
    if (!m_setup.chart)
        return picture;
    // The picture gets its own scene and chart built from the current bars, so it can be painted
    // at any size without touching the window's chart.
    picture.scene = std::make_unique<QGraphicsScene>();
    picture.chart = new QChart;
    picture.scene->addItem(picture.chart);
    fillChart(*picture.chart, *m_setup.chart, m_bars);
    picture.chart->resize(size);
    picture.scene->setSceneRect(QRectF(QPointF(0, 0), size));
    // Activating the layout now gives the chart its geometry before render is called.
    picture.chart->layout()->activate();
    return picture;
}

// --- queries

void ReportWindow::resultChanged()
{
    fillFigures();
    drawChart();
}

bool ReportWindow::display(const std::function<GridQuery()> &make)
{
    // resultChanged runs even when the query fails, so the figures and the chart follow whatever
    // the grid holds; afterQuery runs only on success.
    const bool ok = guarded(this, [&] { m_grid->setQuery(make()); });
    resultChanged();
    if (ok)
        afterQuery();
    return ok;
}

bool ReportWindow::displayRows(const std::function<RowSet()> &run)
{
    const bool ok = guarded(this, [&] {
        try {
            m_grid->setRows(run());
        } catch (...) {
            m_grid->clear();
            throw;
        }
    });
    resultChanged();
    if (ok)
        afterQuery();
    return ok;
}

bool ReportWindow::showRows(const std::function<RowSet()> &run)
{
    return displayRows(run);
}

bool ReportWindow::runQuery()
{
    // A row-set query takes precedence over a grid query; with neither one set, nothing runs.
    if (m_rowsQuery)
        return displayRows(m_rowsQuery);
    if (!m_query)
        return false;
    return display(m_query);
}

bool ReportWindow::showQuery(const GridQuery &query)
{
    // Capturing `query` by reference is fine because display calls make before it returns.
    return display([&] { return query; });
}

bool ReportWindow::showToday()
{
    if (!m_todayQuery)
        return false;
    return display([this] { return m_todayQuery(Clock::today()); });
}

bool ReportWindow::refreshResult()
{
    // An inactive model, or one holding a row set, gets its query run again instead of being
    // refreshed in place.
    if (!m_grid->model()->isActive() || m_grid->model()->holdsRows())
        return runQuery();
    const bool ok = guarded(this, [&] { m_grid->refresh(); });
    resultChanged();
    return ok;
}

void ReportWindow::conditionSearch()
{
    if (!m_setup.conditionWindow)
        return;
    const ReportConditionWindow &w = *m_setup.conditionWindow;
    // The search window is made on first use and reused afterwards.
    if (!m_findElse)
        m_findElse = new TfrmFindElse(m_ctx, this);
    m_findElse->setFields(w.table, w.textFields, w.numberFields, w.dateFields, w.sortFields);
    ModalRunner::exec(*m_findElse);
    if (!m_findElse->accepted)
        return;
    const query::Condition condition = m_findElse->condition();
    // A query given in the setup turns the condition into a query; otherwise the condition builds
    // its own from the table, order and tie-break.
    display([&] { return w.query ? w.query(condition) : condition.gridQuery(w.table, w.order, w.tieBreak); });
}

void ReportWindow::exportExcel()
{
    // With exportNeedsRows set, an empty grid exports nothing.
    if (m_setup.exportNeedsRows && m_grid->isEmpty())
        return;
    WriteExcel(this, m_ctx.folder(), *m_grid, m_setup.exportTitle);
}

void ReportWindow::print()
{
    const QString title = m_setup.print.title.isEmpty() ? m_setup.exportTitle : m_setup.print.title;
    QStringList periods; // the date ranges that limit the rows, under the title
    for (const DateRange &range : std::as_const(m_dateRanges))
        if (range.isOn())
            periods << (range.check ? range.check->text() : QString()) + periodText(range.from->date(), range.to->date());
    // Without report columns, the grid's own print preview prints its visible columns.
    if (m_setup.print.columns.isEmpty())
        m_grid->printPreview(title, {}, m_setup.print.landscape, periods);
    else
        printReport(this, *m_grid->model(), m_setup.print.columns, title, periods);
}

void ReportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system are skipped, so the first-show layout and onShow run
    // only when the program shows the window.
    if (event->spontaneous())
        return;
    if (m_splitter && !m_chartPlaced) {
        // Laid out now: the shares of the width the window opens with.
        m_chartPlaced = true;
        // Example: a splitter 1006 pixels wide with a 6-pixel handle leaves 1000, split 550 for
        // the grid and 450 for the chart.
        const int width = m_splitter->width() - m_splitter->handleWidth();
        m_splitter->setSizes({width * gridShare / 100, width - width * gridShare / 100});
    }
    switch (m_setup.onShow) {
    case ReportSetup::OnShow::Nothing: break;
    case ReportSetup::OnShow::Clear: clearConditions(); break;
    case ReportSetup::OnShow::Query: runQuery(); break;
    case ReportSetup::OnShow::Today: showToday(); break;
    }
}

} // namespace lanxi::ui
