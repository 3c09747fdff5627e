#pragma once
// "会员密码修改": changes a member's password after checking the old one.

#include "members/MemberPasswordWindow.h"

namespace lanxi::members {

class TfrmCusPassEdit : public members::MemberPasswordWindow {
    Q_OBJECT
public:
    explicit TfrmCusPassEdit(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lanxi::members
