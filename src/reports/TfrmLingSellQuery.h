#pragma once
// "商品零售查询": walk-in sale lines by goods, quantity, operator and date.

#include "reports/TradeQueryWindow.h"

namespace lanxi::reports {

class TfrmLingSellQuery : public reports::TradeQueryWindow {
    Q_OBJECT
public:
    explicit TfrmLingSellQuery(AppContext &ctx, QWidget *parent = nullptr) : reports::TradeQueryWindow(ctx, reports::Trade::WalkInSale, parent) {}
};

} // namespace lanxi::reports
