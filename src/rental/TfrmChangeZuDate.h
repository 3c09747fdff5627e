#pragma once
// "更改租金或归还日期": a new daily rent and/or a new due date for one line of the rental list.

#include "core/Money.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace lanxi::rental {

class TfrmChangeZuDate : public QDialog {
    Q_OBJECT
public:
    // The date field starts at today.
    explicit TfrmChangeZuDate(QWidget *parent = nullptr);

    // After "确定": the values chosen (nullopt where the box is not ticked).
    bool accepted = false;
    std::optional<Money> dailyRent;
    std::optional<QDate> due;

    QCheckBox *CheckBox1 = nullptr; // 更改每日租金：
    QLineEdit *Edit1 = nullptr;
    QCheckBox *CheckBox2 = nullptr; // 更改归还日期：
    QDateEdit *DateTimePicker1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 确定
    QPushButton *BitBtn2 = nullptr; // 取消

public slots:
    void BitBtn1Click();
};

} // namespace lanxi::rental
