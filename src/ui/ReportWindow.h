#pragma once
// The report window that every query, list and statistics window configures: a row of
// condition controls (and, when wanted, the shared condition window), a query made by a logic
// function and shown in a grid with footers, commands on a tool bar or a button row (query,
// clear, Excel, print, close and the window's own), a "today" preset, figures in a status bar,
// and a bar chart drawn from the grid's rows.

#include "core/Condition.h"
#include "core/GridQuery.h"
#include "core/WorkTable.h"
#include "ui/ReportColumns.h"

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QBoxLayout;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGraphicsScene;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QSplitter;
class QStatusBar;
class QToolBar;
namespace lanxi::ui { class TfrmFindElse; }
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::ui {

class DataGrid;

// How "打印" prints the rows.
struct ReportPrint {
    QString title;                 // the printed title; the export title when empty
    QVector<ReportColumn> columns; // a page report of these fields; empty: the grid as shown
    bool landscape = false;
};

// A bar chart of the first rows of the grid, one bar per row.
struct ReportChart {
    QString title;      // the chart's (and its bar set's) name, e.g. "销售排名"
    QString labelField; // the bar's label
    QString valueField; // the bar's height
    int maxBars = 10;
    QString emptyLabel = QStringLiteral("0"); // the one bar of height 0 when there are no rows; empty: none
    bool wholeNumbers = false; // the values are counts: the value axis ticks on whole numbers
};

// The shared condition window: the fields it offers and the query of an accepted condition
// (by default the condition on the table, ordered by `order`, pages kept apart by `tieBreak`).
struct ReportConditionWindow {
    QString table;
    QStringList textFields, numberFields, dateFields, sortFields;
    QString order;
    QString tieBreak = QStringLiteral("\"id\"");
    std::function<GridQuery(const query::Condition &)> query;
};

struct ReportSetup {
    enum class OnShow {
        Nothing,
        Clear, // "清空文本": the conditions start empty; a preset's rows stay
        Query, // runs the query
        Today, // runs the today preset
    };

    QString objectName;
    QString caption;
    QVector<GridColumn> columns;
    QString gridName = QStringLiteral("DBGrid1");
    QString conditionTitle = QStringLiteral("查询条件");
    int conditionColumns = 1;       // conditions side by side in the condition group
    OnShow onShow = OnShow::Nothing;
    bool clearEmptiesGrid = false;  // "清空文本" also closes the result
    QString exportTitle;            // the spreadsheet's title
    bool exportNeedsRows = false;   // "Excel" does nothing while the grid is empty
    ReportPrint print;
    std::optional<ReportChart> chart;
    std::optional<ReportConditionWindow> conditionWindow;
    bool modal = false;
    QSize size{860, 560};
};

enum class ReportCommand { Query, Clear, Excel, Print, Close, ConditionWindow };

// The tool bar most report windows carry, left to right: actQuery "开始查询", actClear
// "清空文本", actExcel, actPrint, actClose "退出". A window sets only what differs.
struct ReportTools {
    bool query = true;              // actQuery
    std::function<void()> queryRun; // what actQuery runs instead of the window's query
    bool clear = true;              // actClear
    QString excelText = QStringLiteral("Excel");
    QString printText = QStringLiteral("报表打印");
};

// A "从 … 到 …" pair of date pickers, optionally enabled by a check box.
struct DateRange {
    QCheckBox *check = nullptr; // null when the range always applies
    QDateEdit *from = nullptr;
    QDateEdit *to = nullptr;

    bool isOn() const;
    void set(const QDate &first, const QDate &last) const;
};

// One bar of the chart.
struct ChartBar {
    QString label;
    double value = 0;
    bool operator==(const ChartBar &other) const = default;
};

// The chart laid out off screen at a size of its own: what pictures and printouts draw, whatever
// the size of the window.
struct ChartPicture {
    std::unique_ptr<QGraphicsScene> scene;
    QChart *chart = nullptr; // owned by the scene

    ChartPicture();
    ChartPicture(ChartPicture &&) noexcept;
    ~ChartPicture();
    // Draws the whole chart into `target`, scaled to fill it.
    void render(QPainter &painter, const QRectF &target) const;
};

// A bar's name as the chart's axis shows it: long names are cut to a readable length (the grid
// and the bar's tool tip give them whole).
QString chartLabel(const QString &name);

class ReportWindow : public QDialog {
    Q_OBJECT
public:
    ReportWindow(AppContext &ctx, ReportSetup setup, QWidget *parent = nullptr);

    AppContext &context() const { return m_ctx; }
    const ReportSetup &reportSetup() const { return m_setup; }
    DataGrid *grid() const { return m_grid; }
    QToolBar *toolBar();
    QGroupBox *conditionGroup();
    QStatusBar *statusBar();

    // --- conditions, in the order added; "清空文本" resets each of them
    QLineEdit *addTextCondition(const char *objectName, const QString &caption);
    // A drop-down of fixed items (typed text allowed when editable); cleared to no choice.
    QComboBox *addChoiceCondition(const char *objectName, const QString &caption, const QStringList &items,
                                  bool editable = true);
    // The operator names, read again at every clear; typed text allowed.
    QComboBox *addOperatorCondition(const char *objectName, const QString &caption);
    // Two dates with "到" between them, set to today at every clear. With a check box
    // (checkName given) the dates are enabled only while it is ticked and cleared unticked.
    DateRange addDateRange(const QString &caption, const char *checkName, const char *fromName, const char *toName);
    // Any other widget between the conditions and the grid (figures, tabs, headings).
    void addAboveGrid(QWidget *widget);

    // --- commands: a tool bar action or a button of the row under the grid. A command's
    // refusals and database errors are shown, never thrown.
    // The usual tool bar, into actQuery .. actClose.
    void addReportTools(const ReportTools &tools = {});
    QAction *addToolCommand(const char *objectName, const QString &text, ReportCommand command,
                            const QKeySequence &key = {});
    QAction *addToolCommand(const char *objectName, const QString &text, std::function<void()> run,
                            const QKeySequence &key = {});
    // A window's own tool bar command placed before another one (actExcel, actClose, ...).
    QAction *insertToolCommand(QAction *before, const char *objectName, const QString &text,
                               std::function<void()> run);
    QPushButton *addButtonCommand(const char *objectName, const QString &text, ReportCommand command);
    QPushButton *addButtonCommand(const char *objectName, const QString &text, std::function<void()> run);

    // --- a figure in the status bar: "caption value". Filled after every query; when the grid
    // has no result or a figure cannot be read (empty), every figure shows "0".
    QLabel *addStatusFigure(const char *objectName, const QString &caption, std::function<QString()> value);
    // The figure most lists show: the rows of the whole query.
    QLabel *addRowCountFigure(const char *objectName, const QString &caption);

    // --- the queries
    // "开始查询": the logic function that reads the conditions and makes the query.
    void setQuery(std::function<GridQuery()> query) { m_query = std::move(query); }
    // The "today" preset: the rows of a day.
    void setTodayQuery(std::function<GridQuery(const QDate &)> query) { m_todayQuery = std::move(query); }
    // "开始查询" of a report over work tables: the function runs the report (WorkTable::run)
    // and gives its rows, which the grid then holds; it wins over setQuery.
    void setRowsQuery(std::function<RowSet()> run) { m_rowsQuery = std::move(run); }
    void setExportTitle(const QString &title) { m_setup.exportTitle = title; }
    void setPrintTitle(const QString &title) { m_setup.print.title = title; }

    // The bars drawn, in order (empty without a chart).
    const QVector<ChartBar> &chartBars() const { return m_bars; }
    QChartView *chartView() const { return m_chartView; }
    // The chart of the same bars drawn at `size` (logical pixels), for a picture or a page.
    ChartPicture chartPicture(const QSizeF &size) const;

    // The commands of the usual tool bar (addReportTools); null where the window has none.
    QAction *actQuery = nullptr; // 开始查询
    QAction *actClear = nullptr; // 清空文本
    QAction *actExcel = nullptr; // Excel
    QAction *actPrint = nullptr; // 报表打印
    QAction *actClose = nullptr; // 退出

public slots:
    // Runs the query function into the grid; false when it was refused or failed (shown).
    bool runQuery();
    // Runs a ready query into the grid (a preset or a mode of the window).
    bool showQuery(const GridQuery &query);
    // Shows rows read whole by `run` (a mode of a work-table report).
    bool showRows(const std::function<RowSet()> &run);
    // The today preset: the rows of today.
    bool showToday();
    // Runs the same query again, keeping the order and the row (after rows were changed);
    // runs the query function when nothing is shown yet.
    bool refreshResult();
    void clearConditions();
    void conditionSearch();
    void exportExcel();
    virtual void print();

protected:
    void showEvent(QShowEvent *event) override;
    // After a query was shown (figures and chart already follow it).
    virtual void afterQuery() {}

private:
    bool display(const std::function<GridQuery()> &make);
    bool displayRows(const std::function<RowSet()> &run);
    void resultChanged();
    void fillFigures();
    void drawChart();
    void runCommand(ReportCommand command);
    std::function<void()> guardedRun(std::function<void()> run);
    QAction *toolCommand(QAction *before, const char *objectName, const QString &text, std::function<void()> run,
                         const QKeySequence &key);
    QGridLayout *conditionLayout();
    void placeCondition(QWidget *captionWidget, QWidget *field);
    QHBoxLayout *buttonRow();

    AppContext &m_ctx;
    ReportSetup m_setup;
    std::function<GridQuery()> m_query;
    std::function<RowSet()> m_rowsQuery;
    std::function<GridQuery(const QDate &)> m_todayQuery;

    QBoxLayout *m_top = nullptr;    // tool bar, conditions, widgets above the grid
    QBoxLayout *m_bottom = nullptr; // button row, status bar
    QToolBar *m_toolBar = nullptr;
    QGroupBox *m_conditions = nullptr;
    int m_conditionCount = 0;
    QHBoxLayout *m_buttons = nullptr;
    QStatusBar *m_status = nullptr;
    DataGrid *m_grid = nullptr;

    QList<QWidget *> m_conditionFields;
    QList<QLineEdit *> m_textConditions;
    QList<QComboBox *> m_choiceConditions;
    QList<QComboBox *> m_operatorConditions;
    QList<DateRange> m_dateRanges;

    struct Figure {
        QLabel *label;
        std::function<QString()> value;
    };
    QList<Figure> m_figures;

    QSplitter *m_splitter = nullptr; // grid | chart
    bool m_chartPlaced = false;      // the splitter's shares set at the first show
    QChartView *m_chartView = nullptr;
    QChart *m_chart = nullptr;
    QVector<ChartBar> m_bars;

    TfrmFindElse *m_findElse = nullptr;
};

} // namespace lanxi::ui
