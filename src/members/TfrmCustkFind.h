#pragma once
// "会员退卡查询": the card returns.

#include "members/MemberBookWindow.h"

namespace lanxi::members {

class TfrmCustkFind : public members::MemberBookWindow {
    Q_OBJECT
public:
    explicit TfrmCustkFind(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lanxi::members
