#pragma once
// "本周排行榜" / "本月排行榜" / "全部排行榜": the most-rented rental goods, with a chart of the
// top ten. Modal, a new window for each menu entry.

#include "reports/GoodsRankingWindow.h"

namespace lanxi::reports {

class TfrmBorrowSort : public GoodsRankingWindow {
    Q_OBJECT
public:
    explicit TfrmBorrowSort(AppContext &ctx, QWidget *parent = nullptr);

protected:
    void spanShown(rankings::Span span) override;
};

} // namespace lanxi::reports
