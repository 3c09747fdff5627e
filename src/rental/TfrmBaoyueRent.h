#pragma once
// The tab "包月租赁" of "包月会员": a package member borrows copies without rent, within the
// package's loan quota; F5 books them (MonthlyPackage::bookRental).

#include "counter/CounterList.h"
#include "rental/TfrmBaoyueTab.h"

class QLineEdit;
class QPushButton;


namespace lanxi::rental {

class TfrmBaoyueRent : public TfrmBaoyueTab {
    Q_OBJECT
public:
    explicit TfrmBaoyueRent(AppContext &ctx, QWidget *parent = nullptr);

    const rental::PackageBasket &lines() const { return m_basket; }

    QLineEdit *Edit6 = nullptr;          // 商品编号：
    QPushButton *SpeedButton2 = nullptr; // add by goods number
    QLineEdit *Edit11 = nullptr;         // 连续剧从
    QLineEdit *Edit12 = nullptr;         // 到
    QPushButton *Button2 = nullptr;      // 确定 (the range)
    counter::CounterList *ListView1 = nullptr; // the rental list
    counter::CounterList *ListView2 = nullptr; // the member's open loans
    QPushButton *BitBtn1 = nullptr;      // 清空文本
    QPushButton *BitBtn2 = nullptr;      // 租 出【F5】
    QPushButton *BitBtn3 = nullptr;      // 取消记录
    QPushButton *BitBtn4 = nullptr;      // 关闭ESC

public slots:
    void addByNumber();
    void addRange();
    void rentOut(); // F5

protected:
    void packageFound(const rental::PackageMember &member) override;
    void packageForgotten() override;
    void clearWindow() override;
    void showLines() override;

private:
    rental::PackageBasket m_basket;
    QString m_linesCard; // the member whose terms the lines carry
};

} // namespace lanxi::rental
