#pragma once
// "会员充值查询": the top-ups with the member's name and type.

#include "members/MemberBookWindow.h"

class TfrmCusFullQuery : public members::MemberBookWindow {
    Q_OBJECT
public:
    explicit TfrmCusFullQuery(AppContext &ctx, QWidget *parent = nullptr);

protected:
    // A page report of card number, name, type, amount and date.
    void print() override;
};
