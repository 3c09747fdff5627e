#pragma once
// The condition window of the rental copies; its query opens TfrmBorrowQuery.

#include "reports/QueryIfWindow.h"

namespace lanxi::reports {

class TfrmBorrowQueryIf : public reports::QueryIfWindow {
    Q_OBJECT
public:
    explicit TfrmBorrowQueryIf(AppContext &ctx, QWidget *parent = nullptr);

protected:
    void showResult(const GridQuery &query) override;
};

} // namespace lanxi::reports
