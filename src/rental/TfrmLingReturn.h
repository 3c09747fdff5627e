#pragma once
// "零租归还": the counter window that takes back walk-in loans, found by goods number (the
// copy or its whole rental), customer name or series, charges their rent against the deposits
// and books the return (WalkInReturn).

#include "counter/CounterList.h"
#include "counter/CounterWindow.h"
#include "devices/CounterOrder.h"
#include "rental/ReturnPicks.h"
#include "rental/WalkInReturn.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace lanxi { inline namespace core { struct AppContext; } }


namespace lanxi::rental {

class TfrmLingReturn : public counter::CounterWindow {
    Q_OBJECT
public:
    explicit TfrmLingReturn(AppContext &ctx, QWidget *parent = nullptr);

    const rental::WalkInReturnBasket &lines() const { return m_basket; }
    bool hasUnsavedWork() const override { return !m_basket.isEmpty(); }
    void focusFirstField() override;

    QLineEdit *Edit6 = nullptr;           // 商品编号：
    QLineEdit *Edit1 = nullptr;           // 顾客信息：
    QLineEdit *Edit7 = nullptr;           // 连续剧从
    QLineEdit *Edit8 = nullptr;           // 到
    QPushButton *Button2 = nullptr;       // the series
    QRadioButton *RadioButton1 = nullptr; // 显示对应归还商品
    QRadioButton *RadioButton2 = nullptr; // 显示同次租赁商品
    counter::CounterList *ListView1 = nullptr;
    QLineEdit *Edit11 = nullptr;          // 租金总额：
    QLineEdit *Edit9 = nullptr;           // 租金总额:￥
    QLineEdit *Edit10 = nullptr;          // 退还押金:￥
    QPushButton *BitBtn1 = nullptr;       // 归 还【F5】
    QPushButton *BitBtn2 = nullptr;       // 删除记录【F6】
    QPushButton *BitBtn3 = nullptr;       // 清空文本【F7】
    QPushButton *BitBtn4 = nullptr;       // 全选(F8)
    QPushButton *BitBtn5 = nullptr;       // 全否(F9)
    QPushButton *BitBtn6 = nullptr;       // 修改租金(F10)
    QPushButton *BitBtn7 = nullptr;       // 关闭ESC

public slots:
    // Enter in "商品编号：": a scanned copy. Listed: it is ticked. Otherwise its loan (or, with
    // "显示同次租赁商品", every open loan of its rental) joins the lines already listed. Once a
    // scan hits a copy that was only listed along with another, the ticked lines are the copies
    // scanned (ReturnPicks). The code stays selected, so the next scan replaces it.
    void findByGoodsNumber();
    void findByCustomer();
    void addRange();
    void returnLoans(); // F5
    void removeLine();  // F6
    void tickAll();     // F8
    void untickAll();   // F9
    void changeRent();  // F10, double-click
    void resetWindow() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    rental::WalkInReturn logic();
    void showLines();
    void showTotals();
    void scanCopy(const QString &number);

    AppContext &m_ctx;
    devices::CounterOrder m_order;
    bool m_once = true;
    rental::WalkInReturnBasket m_basket;
    rental::ReturnPicks<rental::WalkInReturnBasket> m_picks;
};

} // namespace lanxi::rental
