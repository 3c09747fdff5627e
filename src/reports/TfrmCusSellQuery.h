#pragma once
// "会员销售查询": member sale lines by card, goods, member, payment, operator and date.

#include "reports/TradeQueryWindow.h"

namespace lanxi::reports {

class TfrmCusSellQuery : public reports::TradeQueryWindow {
    Q_OBJECT
public:
    explicit TfrmCusSellQuery(AppContext &ctx, QWidget *parent = nullptr) : reports::TradeQueryWindow(ctx, reports::Trade::MemberSale, parent) {}
};

} // namespace lanxi::reports
