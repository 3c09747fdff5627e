#pragma once
// "租赁历史分类统计": returned rentals per goods type over a period, walk-in, member and both
// (through the work table 租赁分类统计), each on its own tab and grid, all from one run.

#include <QDialog>

class QAction;
class QDateEdit;
class QTabWidget;
class QToolBar;
class QToolButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::ui { class DataGrid; }

namespace lanxi::reports {

class TfrmBorrowHisLei : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBorrowHisLei(AppContext &ctx, QWidget *parent = nullptr);

    QToolBar *ToolBar1 = nullptr;
    QAction *actQuery = nullptr;        // 开始查询
    QToolButton *ToolButton2 = nullptr; // 导出Excel (a drop-down)
    QToolButton *ToolButton3 = nullptr; // 报表打印 (a drop-down)
    QAction *actClose = nullptr;        // 退出
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    ui::DataGrid *DBGrid1 = nullptr; // 全部租赁分类统计
    ui::DataGrid *DBGrid2 = nullptr; // 零租分类统计
    ui::DataGrid *DBGrid3 = nullptr; // 会员租赁分类统计

    // "开始查询"; false when it failed (shown).
    bool query();
    // The grid's rows under its tab's caption: to a spreadsheet, or to the print preview.
    void exportGrid(int tab);
    void printGrid(int tab);

protected:
    void showEvent(QShowEvent *event) override;

private:
    ui::DataGrid *gridOf(int tab) const;
    AppContext &m_ctx;
};

} // namespace lanxi::reports
