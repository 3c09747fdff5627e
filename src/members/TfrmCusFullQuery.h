#pragma once
// "会员充值查询": the top-ups with the member's name and type; "打印" prints a page report of
// card number, name, type, amount and date.

#include "members/MemberBookWindow.h"

namespace lanxi::members {

class TfrmCusFullQuery : public members::MemberBookWindow {
    Q_OBJECT
public:
    explicit TfrmCusFullQuery(AppContext &ctx, QWidget *parent = nullptr);
};

} // namespace lanxi::members
