#pragma once
// "顾客退货查询": the customer returns by goods number, name, operator and return date.

#include "ui/ReportWindow.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lanxi::stock {

class TfrmGkth : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit TfrmGkth(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;           // 商品编号
    QLineEdit *Edit2 = nullptr;           // 商品名称
    QComboBox *ComboBox1 = nullptr;       // 操作员
    QCheckBox *CheckBox1 = nullptr;       // 退货日期
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
};

} // namespace lanxi::stock
