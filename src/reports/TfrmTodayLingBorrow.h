#pragma once
// "今日零租盘点": today's walk-in rentals still out with their count and deposits.

#include "reports/TradeTodayWindow.h"

namespace lanxi::reports {

class TfrmTodayLingBorrow : public reports::TradeTodayWindow {
    Q_OBJECT
public:
    explicit TfrmTodayLingBorrow(AppContext &ctx, QWidget *parent = nullptr) : reports::TradeTodayWindow(ctx, reports::Trade::WalkInRental, parent) {}
};

} // namespace lanxi::reports
