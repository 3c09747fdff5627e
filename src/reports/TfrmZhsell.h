#pragma once
// "综合销售查询": every goods line sold over a period (retail, member and wholesale together),
// run by "统计" through the profit work table. Opens on today with the statistics run.

#include "ui/ReportWindow.h"

class QDateEdit;
class QPushButton;

namespace lanxi::reports {

class TfrmZhsell : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit TfrmZhsell(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1 = nullptr; // 时间段 from
    QDateEdit *DateTimePicker2 = nullptr; // to
    QPushButton *Button1 = nullptr;       // 统计
    QPushButton *Button2 = nullptr;       // 报表打印
    QPushButton *Button3 = nullptr;       // 导出Excel
    QPushButton *Button4 = nullptr;       // 关闭
    ui::DataGrid *DBGrid1 = nullptr;
};

} // namespace lanxi::reports
