#pragma once
// "销售排行": the best-selling sale goods of this week, this month or all time, with a chart
// of the top ten. Shown without blocking, a new window for each menu entry.

#include "reports/GoodsRankingWindow.h"

namespace lanxi::reports {

class TfrmSellSort : public GoodsRankingWindow {
    Q_OBJECT
public:
    explicit TfrmSellSort(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lanxi::reports
