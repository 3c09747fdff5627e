#pragma once
// "会员归还": the counter window that takes back a member's copies, charges the rent and
// overdue rent of the ticked loans from the card, in cash or as debt, and books the return
// (MemberReturn).

#include "counter/CounterList.h"
#include "counter/MemberCounterWindow.h"
#include "rental/MemberReturn.h"
#include "rental/ReturnPicks.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace lanxi { inline namespace core { struct AppContext; } }


namespace lanxi::rental {

class TfrmCusReturn : public counter::MemberCounterWindow {
    Q_OBJECT
public:
    explicit TfrmCusReturn(AppContext &ctx, QWidget *parent = nullptr);

    const rental::ReturnBasket &lines() const { return m_basket; }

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
    // Enter in "商品编号:【F3】", or its button: a scanned copy. Listed: it is ticked. Without a
    // member: the member of its loan is looked up, then only this copy is ticked. With a
    // member: a loan of theirs is added, another member's is refused. After the first copy
    // scanned the ticked lines are the copies scanned (ReturnPicks). The code stays selected,
    // so the next scan replaces it.
    void findByCopy();
    void addRange();
    void returnLoans();    // F5
    void tickAll();        // F8
    void untickAll();      // F9
    void changeRent();     // F10

protected:
    members::Member findMember(const QString &card) override;
    void memberFound(const members::Member &member) override;
    void memberForgotten() override;
    void clearWindow() override;
    void readSettings() override;
    void showLines() override;

private:
    rental::MemberReturn logic();
    void showTotals();
    // False when a member lookup it ran was refused (the refusal placed the focus).
    bool scanCopy(const QString &number);
    // The line of the copy numbered so to tick for a scan: one not chosen yet if there is one.
    int listedLineOf(const QString &number) const;
    void selectGoodsField();

    bool m_once = true;
    int m_pointsDivisor = 0;
    rental::ReturnBasket m_basket;
    rental::ReturnPicks<rental::ReturnBasket> m_picks;
};

} // namespace lanxi::rental
