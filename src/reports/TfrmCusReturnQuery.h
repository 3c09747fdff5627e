#pragma once
// "会员归还查询": member returns by card, goods, member, payment, operator and date.

#include "reports/TradeQueryWindow.h"

namespace lanxi::reports {

class TfrmCusReturnQuery : public reports::TradeQueryWindow {
    Q_OBJECT
public:
    explicit TfrmCusReturnQuery(AppContext &ctx, QWidget *parent = nullptr) : reports::TradeQueryWindow(ctx, reports::Trade::MemberReturn, parent) {}
};

} // namespace lanxi::reports
