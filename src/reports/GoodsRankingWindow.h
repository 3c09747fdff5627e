#pragma once
// A goods ranking: the heading, the period it covers, the ranked list and a bar chart of its top
// ten, with the list's export and print and the chart as a picture (printed, PNG or PDF).

#include "reports/Rankings.h"
#include "ui/ReportWindow.h"

class QAction;
class QDateEdit;
class QLabel;

namespace lanxi::reports {

class GoodsRankingWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    using Run = std::function<RowSet(Db &, rankings::Span, const rankings::Period &)>;

    // The count column (销售数量 or 租出次数), the chart's title and how headings read.
    struct Kind {
        QString countField;
        QString chartTitle;
        std::function<QString(rankings::Span)> heading;
        Run run;
    };

    GoodsRankingWindow(AppContext &ctx, ui::ReportSetup setup, Kind kind, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // the heading
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLabel *Label2 = nullptr; // "到"
    QAction *actChartPrint = nullptr; // 图表打印
    QAction *actChartSave = nullptr;  // 图表导出

    // Ranks over this week, this month or all time (from Clock::today()), at once when the window
    // is shown, else when it is shown (a hidden grid would measure every row's text); false when
    // it failed (shown).
    bool showSpan(rankings::Span span);
    rankings::Span span() const { return m_span; }
    rankings::Period period() const { return m_period; }

    // The chart as a picture: PNG, or one PDF page (by the file's suffix). False when it cannot be written.
    bool saveChart(const QString &path) const;
    // The print preview of the chart.
    void printChart();
    // Asks where to save the chart (PNG or PDF) and says where it went.
    void exportChart();

    void print() override;

protected:
    virtual void spanShown(rankings::Span) {}
    void showEvent(QShowEvent *event) override;

private:
    QImage chartImage() const;
    bool rank();

    Kind m_kind;
    rankings::Span m_span = rankings::Span::All;
    rankings::Period m_period;
    bool m_pending = false;
};

} // namespace lanxi::reports
