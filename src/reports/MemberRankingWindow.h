#pragma once
// The member rankings over a period: sales per member ("会员销售排行榜", by sale date) and
// returned rentals per member ("会员租赁排行榜", by return date). The operator ranks the rows by
// a click on a column title.

#include "reports/Rankings.h"
#include "ui/ReportWindow.h"

class QDateEdit;
class QPushButton;

namespace lanxi::reports {

class MemberRankingWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    using Run = std::function<RowSet(Db &, const rankings::Period &)>;
    MemberRankingWindow(AppContext &ctx, ui::ReportSetup setup, const QString &dateCaption, Run run,
                        QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *Button1 = nullptr; // 开始查询
    QPushButton *Button2 = nullptr; // 报表打印
    QPushButton *Button3 = nullptr; // 导出Excel
    QPushButton *Button4 = nullptr; // 关闭
};

class Tfrmcussellsort : public MemberRankingWindow {
    Q_OBJECT
public:
    explicit Tfrmcussellsort(AppContext &ctx, QWidget *parent = nullptr);
};

class TfrmCusBorrowSort : public MemberRankingWindow {
    Q_OBJECT
public:
    explicit TfrmCusBorrowSort(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lanxi::reports
