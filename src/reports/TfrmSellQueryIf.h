#pragma once
// The condition window of the sale goods; its query opens TfrmSellQuery.

#include "reports/QueryIfWindow.h"

namespace lanxi::reports {

class TfrmSellQueryIf : public reports::QueryIfWindow {
    Q_OBJECT
public:
    explicit TfrmSellQueryIf(AppContext &ctx, QWidget *parent = nullptr);

protected:
    void showResult(const GridQuery &query) override;
};

} // namespace lanxi::reports
