/*
 * The purchase order window fixed to the Return direction; everything else comes from
 * PurchaseOrderWindow.
 */
#pragma once
// "采购退货单": the purchase return.

#include "stock/PurchaseOrderWindow.h"

namespace lanxi::stock {

class TfrmSelth : public stock::PurchaseOrderWindow {
    Q_OBJECT
public:
    explicit TfrmSelth(AppContext &ctx, QWidget *parent = nullptr)
        : stock::PurchaseOrderWindow(ctx, stock::Direction::Return, parent)
    {
    }
};

} // namespace lanxi::stock
