/*
 * Exposes the tree, grid, toolbar and actions as public members, and the two sub-dialogs through
 * accessors. The handlers behind them stay private, and all listing goes through list().
 */
#pragma once
// "收支管理": the income and expense book, with a tree of the directions and their items.

#include <QDialog>

class QAction;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
namespace lanxi::maintenance { class TfrmAddsz; }
namespace lanxi::maintenance { class Tfrmszfind; }
namespace lanxi { inline namespace core { struct AppContext; } }
namespace lanxi { inline namespace core { struct GridQuery; } }

namespace lanxi::ui { class DataGrid; }

namespace lanxi::maintenance {

class Tfrmsz : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmsz(AppContext &ctx, QWidget *parent = nullptr);

    QTreeWidget *TreeView1 = nullptr;
    ui::DataGrid *DBGrid1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QAction *actAdd = nullptr;    // 添加收支
    QAction *actDelete = nullptr; // 收支删除
    QAction *actFind = nullptr;   // 收支查询
    QAction *actAll = nullptr;    // 显示全部
    QAction *actPrint = nullptr;  // 报表打印
    QAction *actExcel = nullptr;  // Excel
    QAction *actClose = nullptr;  // 退出

    // Both accessors return dialogs owned by this window, so they are valid only as long as it
    // exists.
    TfrmAddsz *addDialog() const { return m_add; }
    Tfrmszfind *findDialog() const { return m_find; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildTree();
    void nodeClicked(QTreeWidgetItem *item);
    void list(const GridQuery &query);
    void showAll();
    void addClick();
    void deleteClick();
    void findClick();

    AppContext &m_ctx;
    // Set in the constructor and never reassigned, so neither pointer is null afterwards.
    TfrmAddsz *m_add;
    Tfrmszfind *m_find;
};

} // namespace lanxi::maintenance
