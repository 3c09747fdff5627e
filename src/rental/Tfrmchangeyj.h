#pragma once
// "修改押金": a new deposit for one line of the walk-in rental list.

#include "core/Money.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lanxi::rental {

class Tfrmchangeyj : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmchangeyj(QWidget *parent = nullptr);

    // After "确定": the deposit typed.
    bool accepted = false;
    Money deposit;

    QLineEdit *Edit1 = nullptr;     // 押金金额：
    QPushButton *BitBtn1 = nullptr; // 确定
    QPushButton *BitBtn2 = nullptr; // 取消

public slots:
    void BitBtn1Click();
};

} // namespace lanxi::rental
