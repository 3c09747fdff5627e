#pragma once
// "会员扣费查询": the direct charges.

#include "members/MemberBookWindow.h"

namespace lanxi::members {

class TfrmkfFind : public members::MemberBookWindow {
    Q_OBJECT
public:
    explicit TfrmkfFind(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lanxi::members
