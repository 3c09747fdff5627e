#pragma once
// "今日会员租赁盘点": today's member rentals still out with their count and deposits.

#include "reports/TradeTodayWindow.h"

namespace lanxi::reports {

class TfrmTodayCusBorrow : public reports::TradeTodayWindow {
    Q_OBJECT
public:
    explicit TfrmTodayCusBorrow(AppContext &ctx, QWidget *parent = nullptr) : reports::TradeTodayWindow(ctx, reports::Trade::MemberRental, parent) {}
};

} // namespace lanxi::reports
