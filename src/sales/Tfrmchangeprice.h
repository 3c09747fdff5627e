#pragma once
// "更改销售价格": the price, quantity, discount rate and total of one sale line, shared by the
// member sale, walk-in retail and wholesale counters. The caller fills it with setLine(), shows it
// modally and, when `selected` is true, takes the values back with line().

#include "core/Money.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lanxi::sales {

class Tfrmchangeprice : public QDialog {
    Q_OBJECT
public:
    // One sale line as the window shows it; the amounts are checked numbers once `selected`.
    struct Line {
        QString number;            // 商品编号
        QString name;              // 商品名称
        Money price;               // 定价
        int quantity = 1;          // 数量
        Money rate = Money::fromYuan(1); // 折扣 (a factor)
        Money total;               // 合计
    };

    explicit Tfrmchangeprice(QWidget *parent = nullptr);

    // Fills the fields and clears `selected`; the focus goes to the line total when shown.
    void setLine(const Line &line);
    // The values as entered; meaningful after "保存修改".
    Line line() const { return m_line; }

    bool selected = false;

    QLineEdit *Edit1 = nullptr;     // 商品编号： (read only)
    QLineEdit *Edit2 = nullptr;     // 商品名称： (read only)
    QLineEdit *Edit3 = nullptr;     // 定    价：
    QLineEdit *Edit4 = nullptr;     // 销售数量：
    QComboBox *ComboBox1 = nullptr; // 打折率：
    QLineEdit *Edit5 = nullptr;     // 合    计：
    QPushButton *BitBtn1 = nullptr; // 保存修改
    QPushButton *BitBtn2 = nullptr; // 取消返回

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Line m_line;
};

} // namespace lanxi::sales
