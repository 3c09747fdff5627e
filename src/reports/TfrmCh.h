#pragma once
// "零租催还查询": walk-in rentals out for more than the number of days entered. One window for
// the whole run; every opening starts with an empty list and 1 day.

#include "ui/ReportWindow.h"

class QAction;
class QLineEdit;
class QToolBar;

namespace lanxi::reports {

class TfrmCh : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit TfrmCh(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;    // 输入借出天数
    ui::DataGrid *DBGrid1 = nullptr;
    QToolBar *ToolBar1 = nullptr;

public slots:
    // "开始查询": nothing with the days field empty.
    void startQuery();

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace lanxi::reports
