#pragma once
// "今日零售盘点": today's walk-in sale lines with their count, quantity and amount.

#include "reports/TradeTodayWindow.h"

namespace lanxi::reports {

class TfrmTodayLingSell : public reports::TradeTodayWindow {
    Q_OBJECT
public:
    explicit TfrmTodayLingSell(AppContext &ctx, QWidget *parent = nullptr) : reports::TradeTodayWindow(ctx, reports::Trade::WalkInSale, parent) {}
};

} // namespace lanxi::reports
