#pragma once
// "修改租金": a new rent and overdue rent for one line of a return list. The walk-in return
// hides the overdue rent.

#include "core/Money.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lanxi::rental {

class TfrmEditZujin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditZujin(QWidget *parent = nullptr);

    void setValues(const QString &rent, const QString &overdue);
    // Hides "超期租金：" with its field (its value stays "0").
    void setOverdueVisible(bool visible);

    // After "确定": both amounts.
    bool accepted = false;
    Money rent;
    Money overdue;

    QLineEdit *Edit1 = nullptr; // 租金金额：
    QLineEdit *Edit2 = nullptr; // 超期租金：
    QPushButton *BitBtn1 = nullptr; // 确定
    QPushButton *BitBtn2 = nullptr; // 取消

public slots:
    void BitBtn1Click();

private:
    QLabel *m_overdueLabel = nullptr;
};

} // namespace lanxi::rental
