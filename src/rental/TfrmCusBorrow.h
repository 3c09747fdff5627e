#pragma once
// "会员租赁": the counter window that lends copies to a member. The member is looked up by
// card, copies are collected by goods number, name code or a range of episodes, and F5 books
// them as open loans (MemberRental), paid when they come back.

#include "counter/CounterList.h"
#include "counter/MemberCounterWindow.h"
#include "rental/MemberRental.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace lanxi { inline namespace core { struct AppContext; } }


namespace lanxi::rental {

class TfrmCusBorrow : public counter::MemberCounterWindow {
    Q_OBJECT
public:
    explicit TfrmCusBorrow(AppContext &ctx, QWidget *parent = nullptr);

    const rental::RentalBasket &lines() const { return m_basket; }

    QLineEdit *Edit5 = nullptr;         // 限借数量
    QLineEdit *Edit12 = nullptr;        // open loans
    QLineEdit *Edit13 = nullptr;        // their deposits
    QLineEdit *Edit6 = nullptr;         // 商品编号:【F3】
    QPushButton *SpeedButton2 = nullptr; // add by goods number
    QLineEdit *Edit7 = nullptr;         // 商品拼音:【F4】
    QPushButton *SpeedButton3 = nullptr; // add by name code
    QLineEdit *Edit8 = nullptr;         // 连续剧从
    QLineEdit *Edit9 = nullptr;         // 到
    QPushButton *SpeedButton4 = nullptr; // add the range
    QRadioButton *RadioButton1 = nullptr; // 押金自动为商品价格
    QRadioButton *RadioButton2 = nullptr; // 输入押金
    QRadioButton *RadioButton3 = nullptr; // 押金自动为0
    QLineEdit *Edit10 = nullptr;        // the typed deposit
    counter::CounterList *ListView1 = nullptr; // the rental list
    counter::CounterList *ListView2 = nullptr; // the member's open loans
    QLineEdit *Edit14 = nullptr;        // 押金金额:￥
    QLineEdit *Edit15 = nullptr;        // 合计数量:
    QLineEdit *Edit16 = nullptr;        // 租金总额:￥ (the rent the loans will cost)
    QPushButton *BitBtn1 = nullptr;     // 租 出【F5】
    QPushButton *BitBtn2 = nullptr;     // 取消记录【F6】
    QPushButton *BitBtn3 = nullptr;     // 清空文本【F7】
    QPushButton *BitBtn4 = nullptr;     // 修改信息【F8】
    QPushButton *BitBtn5 = nullptr;     // 关闭ESC
    QPushButton *BitBtn6 = nullptr;     // 会员预约【F9】: the member's reservations

public slots:
    void addByNumber();
    void addByNameCode();
    void addRange();
    void rentOut();        // F5
    void changeLine();     // F8
    void openReservations(); // F9

protected:
    members::Member findMember(const QString &card) override;
    void memberFound(const members::Member &member) override;
    void memberForgotten() override;
    void clearWindow() override;
    void readSettings() override;
    void showLines() override;

private:
    rental::MemberRental logic();
    void addCopy(rental::AddWay way, QLineEdit *entry);
    bool admitOneMore(rental::AddWay way);
    rental::DepositChoice depositChoice() const;
    void depositChoiceChanged();

    bool m_once = true;
    std::optional<rental::RentalMember> m_loans; // the open loans of the member checked
    rental::RentalBasket m_basket;
    QString m_linesCard; // the member whose terms the lines carry
};

} // namespace lanxi::rental
