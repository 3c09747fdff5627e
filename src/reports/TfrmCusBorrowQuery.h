#pragma once
// "会员租赁查询": member rentals still out by card, goods, member, operator and date.

#include "reports/TradeQueryWindow.h"

namespace lanxi::reports {

class TfrmCusBorrowQuery : public reports::TradeQueryWindow {
    Q_OBJECT
public:
    explicit TfrmCusBorrowQuery(AppContext &ctx, QWidget *parent = nullptr) : reports::TradeQueryWindow(ctx, reports::Trade::MemberRental, parent) {}
};

} // namespace lanxi::reports
