#pragma once
// "包月会员开户": opens a monthly package for a member: the kind with its end date, the fee
// paid in cash or from the card (down to the shop's minimum card balance for packages), and
// an optional loan quota (MonthlyPackage).

#include "core/Money.h"
#include "counter/PaymentBox.h"
#include "members/MemberAccountWindow.h"

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace lanxi::rental {

class TfrmBaoyueCreate : public members::MemberAccountWindow {
    Q_OBJECT
public:
    explicit TfrmBaoyueCreate(AppContext &ctx, QWidget *parent = nullptr);

    QComboBox *ComboBox1 = nullptr;       // 包月类型
    QLineEdit *Edit5 = nullptr;           // 包月金额
    QDateEdit *DateTimePicker1 = nullptr; // 起始日期
    QDateEdit *DateTimePicker2 = nullptr; // 截止日期
    QComboBox *ComboBox2 = nullptr;       // 付款方式
    QCheckBox *CheckBox1 = nullptr;       // 限制借阅数量
    QLineEdit *Edit6 = nullptr;           // the quota

protected:
    std::optional<members::Member> find(const QString &card) override;
    void confirm() override;
    void clearOwnFields() override;

private:
    void kindChosen();

    counter::PaymentBox m_payment;
    Money m_cardMinimum;
};

} // namespace lanxi::rental
