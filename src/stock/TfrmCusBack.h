#pragma once
// "顾客退货": a walk-in or member sale line found through the search dialog comes back; the
// quantity is checked against what the line sold and what already came back from it.

#include "stock/CustomerReturns.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace lanxi::stock { class TfrmCusBackIf; }
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::ui { class DataGrid; }

namespace lanxi::stock {

class TfrmCusBack : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCusBack(AppContext &ctx, QWidget *parent = nullptr);

    stock::ReturnType returnType() const;

    QRadioButton *RadioButton1 = nullptr; // 零售退货
    QRadioButton *RadioButton2 = nullptr; // 会员退货
    ui::DataGrid *DBGrid1 = nullptr;      // walk-in lines
    ui::DataGrid *DBGrid2 = nullptr;      // member lines
    QLineEdit *Edit1 = nullptr;           // 退货数量
    QPushButton *Button1 = nullptr;       // 选择退货商品
    QPushButton *Button2 = nullptr;       // 确定退货
    QPushButton *Button3 = nullptr;       // 关闭返回
    TfrmCusBackIf *frmCusBackIf = nullptr;

    void FormShow();
    void chooseLines();
    void returnLine();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::DataGrid *gridOf(stock::ReturnType type) const;
    void typeChanged();

    AppContext &m_ctx;
    stock::CustomerReturns m_logic;
};

} // namespace lanxi::stock
