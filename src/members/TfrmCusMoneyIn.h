#pragma once
// "会员卡充值": tops up a member's card with an optional bonus amount and bonus points.

#include "members/MemberAccountWindow.h"

class QComboBox;

namespace lanxi::members {

class TfrmCusMoneyIn : public members::MemberAccountWindow {
    Q_OBJECT
public:
    explicit TfrmCusMoneyIn(AppContext &ctx, QWidget *parent = nullptr);

    // Editable drop-downs, each starting at "0", stepped by an up-down button from 0 to 10000.
    QComboBox *ComboBox1 = nullptr; // 充值金额
    QComboBox *ComboBox2 = nullptr; // 奖励金额
    QComboBox *ComboBox3 = nullptr; // 奖励积分

protected:
    void confirm() override;
    void clearOwnFields() override;
};

} // namespace lanxi::members
