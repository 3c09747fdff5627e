#pragma once
// "顾客退货商品查询": the field (goods number, card number or sale date) and the value by
// which the customer return window finds sale lines.

#include "stock/CustomerReturns.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lanxi::stock {

class TfrmCusBackIf : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCusBackIf(QWidget *parent = nullptr);

    // What the dialog holds when it closes.
    stock::SaleField field() const;
    QString value() const;
    QDate date() const;

    QComboBox *ComboBox1 = nullptr;       // 查询字段
    QLineEdit *Edit1 = nullptr;           // 值 (text)
    QDateEdit *DateTimePicker1 = nullptr; // 值 (date)
    QPushButton *Button1 = nullptr;       // 确定
    QPushButton *Button2 = nullptr;       // 关闭

    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fieldChanged();
    void confirm();
    QLabel *m_valueCaption = nullptr;
};

} // namespace lanxi::stock
