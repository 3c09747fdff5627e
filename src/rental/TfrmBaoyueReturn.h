#pragma once
// The tab "包月归还" of "包月会员": a package member's loans come back; only the monthly overdue
// rent of the ticked loans is charged, from the card or in cash (MonthlyPackage::bookReturn).

#include "counter/CounterList.h"
#include "devices/CounterOrder.h"
#include "rental/TfrmBaoyueTab.h"

class QLineEdit;
class QPushButton;


namespace lanxi::rental {

class TfrmBaoyueReturn : public TfrmBaoyueTab {
    Q_OBJECT
public:
    explicit TfrmBaoyueReturn(AppContext &ctx, QWidget *parent = nullptr);

    const rental::PackageReturnBasket &lines() const { return m_basket; }

    counter::CounterList *ListView1 = nullptr; // the return list with tick boxes
    QLineEdit *Edit13 = nullptr;         // 超期租金：
    QPushButton *BitBtn1 = nullptr;      // 清空文本
    QPushButton *BitBtn2 = nullptr;      // 归 还【F6】
    QPushButton *BitBtn3 = nullptr;      // 取消记录
    QPushButton *BitBtn4 = nullptr;      // 关闭ESC

public slots:
    void returnLoans(); // F6

protected:
    void packageFound(const rental::PackageMember &member) override;
    void packageForgotten() override;
    void clearWindow() override;
    void showLines() override;

private:
    void showTotal();

    devices::CounterOrder m_order; // the booking, then the drawer and the receipt
    rental::PackageReturnBasket m_basket;
};

} // namespace lanxi::rental
