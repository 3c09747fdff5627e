#pragma once
// "商品零租查询": walk-in rentals still out by customer, goods, operator and date.

#include "reports/TradeQueryWindow.h"

namespace lanxi::reports {

class TfrmLingBorrowQuery : public reports::TradeQueryWindow {
    Q_OBJECT
public:
    explicit TfrmLingBorrowQuery(AppContext &ctx, QWidget *parent = nullptr) : reports::TradeQueryWindow(ctx, reports::Trade::WalkInRental, parent) {}
};

} // namespace lanxi::reports
