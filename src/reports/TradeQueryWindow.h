#pragma once
// The condition query of one kind of counter transaction ("会员销售查询" and its five siblings):
// the conditions of its kind, "开始查询", "清空文本", "Excel", print and "退出", and the grid of its
// kind with footers. The Tfrm classes only name their kind.

#include "reports/TradeQueries.h"
#include "ui/ReportWindow.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lanxi::reports {

// The grid of a kind: columns, titles and footers, shared by its query and its today window.
QVector<GridColumn> tradeColumns(Trade trade);

class TradeQueryWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    TradeQueryWindow(AppContext &ctx, Trade trade, QWidget *parent = nullptr);

    Trade trade() const { return m_trade; }
    // The conditions as typed.
    TradeConditions conditions() const;

    QLineEdit *Edit1 = nullptr;  // the text conditions in order (会员卡号 first where there is one)
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QComboBox *ComboBox1 = nullptr; // 操作员
    QComboBox *ComboBox2 = nullptr; // 付款方式, where the kind has it
    QCheckBox *CheckBox1 = nullptr; // the date condition
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    ui::DataGrid *DBGrid1 = nullptr;

private:
    Trade m_trade;
    // Which condition each text box holds, in the order of Edit1..Edit4.
    QList<QString TradeConditions::*> m_textFields;
};

} // namespace lanxi::reports
