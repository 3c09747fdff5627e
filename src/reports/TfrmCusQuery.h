#pragma once
// "会员资料查询结果": the members a condition named (never their passwords).

#include "reports/QueryResultWindow.h"

namespace lanxi::reports {

class TfrmCusQuery : public reports::QueryResultWindow {
    Q_OBJECT
public:
    explicit TfrmCusQuery(AppContext &ctx, QWidget *parent = nullptr);

    QLabel *recordCount = nullptr; // 总记录数：
};

} // namespace lanxi::reports
