#pragma once
// "批发销售查询": the booked wholesale lines with their goods names, narrowed by goods number,
// name, quantity, operator, dealer, paid or not and the sale date.

#include "ui/ReportWindow.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lanxi::wholesale {

class TpifaSellQuery : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit TpifaSellQuery(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *Edit2 = nullptr;     // 商品编号
    QLineEdit *Edit3 = nullptr;     // 商品名称
    QLineEdit *Edit4 = nullptr;     // 商品数量
    QComboBox *ComboBox1 = nullptr; // 操作员
    QComboBox *ComboBox2 = nullptr; // 批发商
    QComboBox *ComboBox3 = nullptr; // 是否付款
    QCheckBox *CheckBox1 = nullptr; // 销售日期
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    ui::DataGrid *DBGrid1 = nullptr;
};

} // namespace lanxi::wholesale
