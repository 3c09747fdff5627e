#pragma once
// "会员催还查询": member rentals whose due date has come (due today included), by card number.
// One window for the whole run; every opening lists them afresh.

#include "ui/ReportWindow.h"

class QAction;
class QToolBar;

namespace lanxi::reports {

class TfrmChcus : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit TfrmChcus(AppContext &ctx, QWidget *parent = nullptr);

    ui::DataGrid *DBGrid1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
};

} // namespace lanxi::reports
