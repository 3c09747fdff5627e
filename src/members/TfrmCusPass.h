#pragma once
// "会员密码设置": sets a member's password.

#include "members/MemberPasswordWindow.h"

namespace lanxi::members {

class TfrmCusPass : public members::MemberPasswordWindow {
    Q_OBJECT
public:
    explicit TfrmCusPass(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lanxi::members
