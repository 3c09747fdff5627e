#pragma once
// "会员归还": the counter window that takes back a member's copies, charges the rent and
// overdue rent of the ticked loans from the card, in cash or as debt, and books the return
// (MemberReturn).

#include "counter/CounterWindow.h"
#include "counter/MemberBox.h"
#include "rental/MemberReturn.h"
#include "devices/CounterOrder.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
struct AppContext;

namespace counter {
class CounterList;
}

class TfrmCusReturn : public CounterWindow {
    Q_OBJECT
public:
    explicit TfrmCusReturn(AppContext &ctx, QWidget *parent = nullptr);

    // The member checked by the last lookup; none when the card field no longer names it.
    const std::optional<members::Member> &member() const { return m_member; }
    const counter::ReturnBasket &lines() const { return m_basket; }
    counter::PayChoice payChoice() const;

    QLineEdit *Edit1 = nullptr;          // 会员卡号:【F2】
    QPushButton *SpeedButton1 = nullptr; // member lookup
    QPushButton *Button1 = nullptr;      // 读卡
    QLineEdit *Edit2 = nullptr;          // 会员姓名
    QLineEdit *Edit3 = nullptr;          // 会员类型
    QLineEdit *Edit4 = nullptr;          // 卡内金额
    QLineEdit *Edit5 = nullptr;          // 欠帐金额 (editable)
    QLineEdit *Edit6 = nullptr;          // 商品编号:【F3】
    QPushButton *SpeedButton2 = nullptr; // find the member by a rented copy
    QLineEdit *Edit7 = nullptr;          // 连续剧归还从
    QLineEdit *Edit8 = nullptr;          // 到
    QPushButton *Button2 = nullptr;      // 确定 (the range)
    QRadioButton *RadioButton1 = nullptr; // 卡内扣除
    QRadioButton *RadioButton2 = nullptr; // 现金支付
    QRadioButton *RadioButton3 = nullptr; // 欠帐
    counter::CounterList *ListView1 = nullptr; // the return list with tick boxes
    QLineEdit *Edit9 = nullptr;          // 租金总额:￥
    QLineEdit *Edit10 = nullptr;         // 退还押金:￥
    QPushButton *BitBtn1 = nullptr;      // 归还【F5】
    QPushButton *BitBtn2 = nullptr;      // 删除(F6)
    QPushButton *BitBtn3 = nullptr;      // 清空(F7)
    QPushButton *BitBtn4 = nullptr;      // 全选[F8]
    QPushButton *BitBtn5 = nullptr;      // 全否[F9]
    QPushButton *BitBtn6 = nullptr;      // 改租金(F10)
    QPushButton *BitBtn7 = nullptr;      // 关闭ESC

public slots:
    void lookupMember();
    void readCard();
    void findByCopy();
    void addRange();
    void returnLoans();    // F5
    void removeLine();     // F6
    void resetWindow();    // F7
    void tickAll();        // F8
    void untickAll();      // F9
    void changeRent();     // F10

protected:
    void showEvent(QShowEvent *event) override;
    void afterRefusal(counter::Refusal::Then then) override;

private:
    counter::MemberReturn logic();
    void cardEdited(const QString &text);
    void clearMember();
    void showLines();
    void showTotals();
    void settleQuestion(std::optional<Money> *settled);

    AppContext &m_ctx;
    counter::MemberBox m_memberBox;
    devices::CounterOrder m_order;
    bool m_once = true;
    std::optional<members::Member> m_member;
    int m_pointsDivisor = 0;
    counter::ReturnBasket m_basket;
};
