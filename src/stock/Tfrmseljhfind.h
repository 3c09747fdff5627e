/*
 * The purchase list window fixed to the Purchase direction; the listing itself comes from
 * PurchaseListWindow.
 */
#pragma once
// "采购进货查询": the booked purchases.

#include "stock/PurchaseListWindow.h"

namespace lanxi::stock {

class Tfrmseljhfind : public stock::PurchaseListWindow {
    Q_OBJECT
public:
    explicit Tfrmseljhfind(AppContext &ctx, QWidget *parent = nullptr)
        : stock::PurchaseListWindow(ctx, stock::Direction::Purchase, parent)
    {
    }
};

} // namespace lanxi::stock
