#pragma once
// "商品零租": the counter window that lends copies to a walk-in customer against a deposit
// (by price, a typed total or an identity document). F5 confirms, opens the drawer, prints
// and books the rental under a new ticket number (WalkInRental).

#include "counter/CounterList.h"
#include "counter/CounterWindow.h"
#include "counter/PaymentBox.h"
#include "rental/WalkInRental.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace lanxi { inline namespace core { struct AppContext; } }


namespace lanxi::rental {

class TfrmLingBorrow : public counter::CounterWindow {
    Q_OBJECT
public:
    explicit TfrmLingBorrow(AppContext &ctx, QWidget *parent = nullptr);

    const rental::WalkInBasket &lines() const { return m_basket; }
    bool hasUnsavedWork() const override { return !m_basket.isEmpty(); }
    void focusFirstField() override;

    QLineEdit *Edit6 = nullptr;           // 商品编号:【F3】
    QLineEdit *Edit7 = nullptr;           // 商品拼音:【F4】
    QLineEdit *Edit8 = nullptr;           // 连续剧从
    QLineEdit *Edit9 = nullptr;           // 到
    QPushButton *SpeedButton4 = nullptr;  // add the series
    QLineEdit *Edit1 = nullptr;           // 顾客信息：
    QRadioButton *RadioButton1 = nullptr; // 押金自动为商品价格之和
    QRadioButton *RadioButton2 = nullptr; // 输入总押金
    QLineEdit *Edit10 = nullptr;          // the typed total
    QRadioButton *RadioButton3 = nullptr; // 选择证件
    QComboBox *ComboBox1 = nullptr;       // the document
    QLineEdit *Edit11 = nullptr;          // 押金总额：
    counter::CounterList *ListView1 = nullptr;
    QLineEdit *Edit14 = nullptr;          // 押金金额:￥
    QLineEdit *Edit15 = nullptr;          // 合计数量:
    QPushButton *BitBtn1 = nullptr;       // 租 出【F5】
    QPushButton *BitBtn2 = nullptr;       // 取消记录【F6】
    QPushButton *BitBtn3 = nullptr;       // 清空文本【F7】
    QPushButton *BitBtn4 = nullptr;       // 修改押金【F8】
    QPushButton *BitBtn5 = nullptr;       // 关闭ESC

public slots:
    void addByNumber();
    void addByNameCode();
    void addRange();
    void removeLine();    // F6, double-click
    void rentOut();       // F5
    void changeDeposit(); // F8
    void resetWindow() override;

private:
    rental::WalkInDeposit deposit() const;
    void addCopy(rental::AddWay way, QLineEdit *entry);
    void modeChanged();
    void showLines();
    void showTotal();

    AppContext &m_ctx;
    counter::PaymentBox m_payment;
    rental::WalkInBasket m_basket;
};

} // namespace lanxi::rental
