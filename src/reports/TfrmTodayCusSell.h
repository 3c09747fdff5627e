#pragma once
// "今日会员销售盘点": today's member sale lines with their count, quantity and amount.

#include "reports/TradeTodayWindow.h"

namespace lanxi::reports {

class TfrmTodayCusSell : public reports::TradeTodayWindow {
    Q_OBJECT
public:
    explicit TfrmTodayCusSell(AppContext &ctx, QWidget *parent = nullptr) : reports::TradeTodayWindow(ctx, reports::Trade::MemberSale, parent) {}
};

} // namespace lanxi::reports
