#pragma once
// The booked purchases or purchase returns: the condition window, all rows, the rows of today,
// export and print.

#include "stock/Purchasing.h"
#include "ui/ReportWindow.h"

class QAction;

namespace lanxi::stock {

class PurchaseListWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    PurchaseListWindow(AppContext &ctx, Direction direction, QWidget *parent = nullptr);

    // "显示全部"
    bool showAll();

    QAction *actAll = nullptr;     // 显示全部

private:
    Direction m_direction;
};

} // namespace lanxi::stock
