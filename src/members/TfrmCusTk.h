#pragma once
// "会员退卡": cancels a member's card, pays out the balance and removes the member.

#include "members/MemberAccountWindow.h"

namespace lanxi::members {

class TfrmCusTk : public members::MemberAccountWindow {
    Q_OBJECT
public:
    explicit TfrmCusTk(AppContext &ctx, QWidget *parent = nullptr);

protected:
    void confirm() override;
};

} // namespace lanxi::members
