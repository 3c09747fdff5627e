#pragma once
// "利润分析": takings, cost and gross profit of walk-in retail, member sales and wholesale over a
// period, and the sold lines with their cost and profit, all sales or one kind per tab.

#include <QDate>
#include <QDialog>
#include <array>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabBar;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::ui { class DataGrid; }

namespace lanxi::reports {

class TfrmIiRun : public QDialog {
    Q_OBJECT
public:
    TfrmIiRun(AppContext &ctx, QWidget *parent = nullptr);

    // Sets the period and runs the analysis (the main window's three entries).
    void analyse(const QDate &from, const QDate &to);
    // The export title of the active tab: its caption and "利润分析".
    QString exportTitle() const;

    // Rows "商品零售总额", "会员销售总额", "批发销售总额", "共计销售总额"; columns takings, cost, profit.
    std::array<std::array<QLineEdit *, 3>, 4> figures{};
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *btnRun = nullptr;   // 统计
    QPushButton *btnPrint = nullptr; // 报表打印
    QPushButton *btnExcel = nullptr; // 导出Excel
    QPushButton *btnClose = nullptr; // 关闭
    QTabBar *TabControl1 = nullptr;  // 全部销售记录, 商品零售记录, 会员销售记录, 批发销售记录
    ui::DataGrid *DBGrid1 = nullptr;

public slots:
    // "统计" and every change of tab: the figures and the grid for the dates as they stand.
    void run();
    void exportExcel();
    void print();

private:
    AppContext &m_ctx;
};

} // namespace lanxi::reports
