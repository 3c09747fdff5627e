#pragma once
// The purchase order and the purchase return, one window in either direction: the supplier,
// quantity and price, the sale goods found as the operator types (or by the condition
// window), the operator's own lines with their sums, delete one or all, print and booking.

#include "stock/Purchasing.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace lanxi::ui { class TfrmFindElse; }
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::ui { class DataGrid; }

namespace lanxi::stock {

class PurchaseOrderWindow : public QDialog {
    Q_OBJECT
public:
    PurchaseOrderWindow(AppContext &ctx, Direction direction, QWidget *parent = nullptr);

    Direction direction() const { return m_logic.direction(); }

    QLabel *Label1 = nullptr;          // the banner
    QComboBox *ComboBox1 = nullptr;    // supplier
    QLineEdit *Edit1 = nullptr;        // quantity
    QLineEdit *Edit2 = nullptr;        // price
    QPushButton *SpeedButton1 = nullptr; // 添加F2
    QLineEdit *Edit3 = nullptr;        // search
    QPushButton *BitBtn6 = nullptr;    // 点此高级查询
    ui::DataGrid *DBGrid1 = nullptr;   // the goods found
    ui::DataGrid *DBGrid2 = nullptr;   // the operator's lines
    QPushButton *BitBtn1 = nullptr;    // 删除一个
    QPushButton *BitBtn5 = nullptr;    // 删除全部
    QPushButton *BitBtn2 = nullptr;    // 打印
    QPushButton *BitBtn3 = nullptr;    // 入库 / 退货
    QPushButton *BitBtn4 = nullptr;    // 退出

    void FormShow();
    void search(const QString &text);
    void addLine();
    void deleteOne();
    void deleteAll();
    void book();
    void advancedSearch();
    void print();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showLines();
    void priceFollowsGoods();

    AppContext &m_ctx;
    Purchasing m_logic;
    ui::TfrmFindElse *m_findElse = nullptr;
};

} // namespace lanxi::stock
