#pragma once
// "零租归还查询": walk-in returns by goods, operator and date.

#include "reports/TradeQueryWindow.h"

namespace lanxi::reports {

class TfrmLingQuery : public reports::TradeQueryWindow {
    Q_OBJECT
public:
    explicit TfrmLingQuery(AppContext &ctx, QWidget *parent = nullptr) : reports::TradeQueryWindow(ctx, reports::Trade::WalkInReturn, parent) {}
};

} // namespace lanxi::reports
