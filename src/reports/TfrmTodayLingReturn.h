#pragma once
// "今日零租归还盘点": today's walk-in returns with their count and rents.

#include "reports/TradeTodayWindow.h"

namespace lanxi::reports {

class TfrmTodayLingReturn : public reports::TradeTodayWindow {
    Q_OBJECT
public:
    explicit TfrmTodayLingReturn(AppContext &ctx, QWidget *parent = nullptr) : reports::TradeTodayWindow(ctx, reports::Trade::WalkInReturn, parent) {}
};

} // namespace lanxi::reports
