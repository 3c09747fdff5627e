#pragma once
// "收支查询": the direction and the dates of a search in the income and expense book.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace lanxi::maintenance {

class Tfrmszfind : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmszfind(QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1 = nullptr; // 从
    QDateEdit *DateTimePicker2 = nullptr; // 到
    QComboBox *ComboBox1 = nullptr;       // 收支类型
    QPushButton *Button1 = nullptr;       // 确定

protected:
    void showEvent(QShowEvent *event) override;

private:
    void okClick();
};

} // namespace lanxi::maintenance
