#pragma once
// The condition window of the members; its query opens TfrmCusQuery.

#include "reports/QueryIfWindow.h"

namespace lanxi::reports {

class TfrmCusQueryIf : public reports::QueryIfWindow {
    Q_OBJECT
public:
    explicit TfrmCusQueryIf(AppContext &ctx, QWidget *parent = nullptr);

protected:
    void showResult(const GridQuery &query) override;
};

} // namespace lanxi::reports
