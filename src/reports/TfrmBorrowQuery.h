#pragma once
// "租赁商品资料查询结果": the rental copies a condition named.

#include "reports/QueryResultWindow.h"

namespace lanxi::reports {

class TfrmBorrowQuery : public reports::QueryResultWindow {
    Q_OBJECT
public:
    explicit TfrmBorrowQuery(AppContext &ctx, QWidget *parent = nullptr);

    QLabel *recordCount = nullptr; // 总记录数：
};

} // namespace lanxi::reports
