#pragma once
// "数据导入": appends the rows of a spreadsheet (.xls or .xlsx) to the sale goods, rental goods
// or member table, matching the heads of row 1 to the table's column names.

#include "core/AppContext.h"
#include "stock/SpreadsheetReader.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace lanxi::ui { class DataGrid; }

namespace lanxi::stock {

class TfrmDr : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDr(AppContext &ctx, QWidget *parent = nullptr);

    void openClick();   // 打开Excel文件
    void chooseTable(int index); // an entry of the table box chosen
    void importClick(); // 开始导入
    void helpClick();   // 操作帮助

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_ctx;
    QLineEdit *Edit1;
    QComboBox *ComboBox1;
    QListWidget *ListBox1, *ListBox2;
    ui::DataGrid *DBGrid1;
    std::optional<stock::Sheet> m_sheet; // the spreadsheet last opened here
    QString m_table;                     // the table loaded by the table box
};

} // namespace lanxi::stock
