#pragma once
// "采购退货查询": the booked purchase returns.

#include "stock/PurchaseListWindow.h"

namespace lanxi::stock {

class Tfrmselthfind : public stock::PurchaseListWindow {
    Q_OBJECT
public:
    explicit Tfrmselthfind(AppContext &ctx, QWidget *parent = nullptr)
        : stock::PurchaseListWindow(ctx, stock::Direction::Return, parent)
    {
    }
};

} // namespace lanxi::stock
