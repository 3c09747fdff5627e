#pragma once
// "今日会员归还盘点": today's member returns with their count and rents.

#include "reports/TradeTodayWindow.h"

namespace lanxi::reports {

class TfrmTodayCusReturn : public reports::TradeTodayWindow {
    Q_OBJECT
public:
    explicit TfrmTodayCusReturn(AppContext &ctx, QWidget *parent = nullptr) : reports::TradeTodayWindow(ctx, reports::Trade::MemberReturn, parent) {}
};

} // namespace lanxi::reports
