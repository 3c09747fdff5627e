#pragma once
// The category statistics of one grid: stock per goods type (sale and rental goods), members per
// member type, and sales and rentals per member type over a period.

#include "reports/Rankings.h"
#include "ui/ReportWindow.h"

class QAction;
class QDateEdit;

namespace lanxi::reports {

class StatisticsWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    // Without dates the statistics are listed when the window is shown; with them (a
    // "选择时间段：从" range) at "开始查询".
    using Run = std::function<RowSet(Db &, const rankings::Period &)>;
    StatisticsWindow(AppContext &ctx, ui::ReportSetup setup, bool dated, Run run, QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1 = nullptr; // dated statistics only
    QDateEdit *DateTimePicker2 = nullptr;
};

// "销售商品分类统计"
class TfrmSellLei : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TfrmSellLei(AppContext &ctx, QWidget *parent = nullptr);
};

// "租赁商品分类统计"
class TfrmBorrowLei : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TfrmBorrowLei(AppContext &ctx, QWidget *parent = nullptr);
};

// "会员资料分类统计"
class TfrmCusLei : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TfrmCusLei(AppContext &ctx, QWidget *parent = nullptr);
};

// "会员类型分类销售统计"
class TfrmCusSellLei : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TfrmCusSellLei(AppContext &ctx, QWidget *parent = nullptr);
};

// "会员类型分类租赁统计"
class Tfrmcusborrowlei : public StatisticsWindow {
    Q_OBJECT
public:
    explicit Tfrmcusborrowlei(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lanxi::reports
