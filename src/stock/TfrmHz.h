#pragma once
// "销售租赁互转": moves the goods found by "查询" between the sale and the rental stock.

#include "core/AppContext.h"
#include "stock/StockTransfer.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace lanxi::ui { class DataGrid; }

namespace lanxi::stock {

class TfrmHz : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHz(AppContext &ctx, QWidget *parent = nullptr);

    void queryClick();    // 查询
    void transferClick(); // 转换

    stock::TransferWay way() const;
    ui::DataGrid *saleGrid() const { return DBGridEh1; }
    ui::DataGrid *rentalGrid() const { return DBGridEh2; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::DataGrid *gridOf(stock::TransferWay way) const;
    void closeResults();

    AppContext &m_ctx;
    QRadioButton *RadioButton1, *RadioButton2;
    QLineEdit *Edit1, *Edit2;
    QComboBox *ComboBox1;
    QStackedWidget *m_grids;
    ui::DataGrid *DBGridEh1, *DBGridEh2;
    // The rows each grid's query found, by id; the transfer converts exactly these.
    QList<qint64> m_saleIds, m_rentalIds;
};

} // namespace lanxi::stock
