/*
 * The purchase order window fixed to the Purchase direction; everything else comes from
 * PurchaseOrderWindow.
 */
#pragma once
// "销售商品进货": the purchase order.

#include "stock/PurchaseOrderWindow.h"

namespace lanxi::stock {

class TfrmselJh : public stock::PurchaseOrderWindow {
    Q_OBJECT
public:
    explicit TfrmselJh(AppContext &ctx, QWidget *parent = nullptr)
        : stock::PurchaseOrderWindow(ctx, stock::Direction::Purchase, parent)
    {
    }
};

} // namespace lanxi::stock
