#pragma once
// The catalogue window: a tool bar of commands with function keys, a picture and a category
// tree on the left, a quick-find box and a sortable grid with footers. The rental, sale and
// member catalogues configure it.

#include "core/NameLists.h"
#include "ui/DataGrid.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace lanxi::ui { class TfrmFindElse; }
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::ui {

struct CatalogueSetup {
    QString objectName;
    QString caption;
    QString table;             // the table listed
    QString selectList = QStringLiteral("*"); // the columns read (a list leaves out what no one may see)
    QString keyField = QStringLiteral("id");
    QString defaultOrder;      // column of the default order ("显示全部")
    QVector<GridColumn> columns;
    QString treeRootTitle;     // the category root, e.g. "商品类型"
    QString categoryField;     // the column a category node filters on
    std::optional<NameLists::NameList> categories; // the names under the category root
    QString quickFindCaption;  // "输入商品编号或名称快速查找："
    QStringList quickFindFields; // tried in order until one finds rows
    QString notFoundMessage;   // "未找到符合条件的商品！"
    QString pictureField;      // column holding a picture file name; empty: no picture box
    QStringList findText, findNumber, findDate, findSort; // the condition window's field lists
    QString excelTitle;
};

class CatalogueWindow : public QWidget {
    Q_OBJECT
public:
    CatalogueWindow(AppContext &ctx, const CatalogueSetup &setup, QWidget *parent = nullptr);

    AppContext &context() const { return m_ctx; }
    const CatalogueSetup &setup() const { return m_setup; }
    DataGrid *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }
    QLineEdit *quickFindBox() const { return m_quickFind; }
    QLabel *picture() const { return m_picture; }

    // A tool bar button (and its function key, 0 for none) running `run`; a refusal or database
    // error that `run` throws is shown.
    QPushButton *addCommand(const char *objectName, const QString &caption, int key, std::function<void()> run);
    QPushButton *command(const QString &caption) const;

    // The commands every catalogue shares.
    void showAll();
    void quickFind();
    void conditionSearch();
    void exportExcel();
    // Lists the rows of the table that the condition selects (SQL after "where", bound values).
    void showWhere(const QString &where, const QVariantList &params);
    // The key of the current row, or an invalid value.
    QVariant currentKey() const;

    // Delete and batch delete: the right (refused with `deniedMessage`), an optional `check` of the
    // rows that may refuse, the question, `remove` and the refresh. True when rows were removed.
    struct RemoveRows {
        bool allowed = false;
        QString deniedMessage;
        std::function<void(const QList<qint64> &ids)> check;
        std::function<void(const QList<qint64> &ids)> remove;
    };
    bool deleteCurrent(const RemoveRows &how);
    bool deleteSelected(const RemoveRows &how); // two or more selected rows

protected:
    void showEvent(QShowEvent *event) override;
    // Runs a query into the grid, showing a database error.
    bool runQuery(const GridQuery &query);
    virtual void currentRowChanged(int row);

private:
    void buildTree();
    void treeClicked(QTreeWidgetItem *item);

    AppContext &m_ctx;
    CatalogueSetup m_setup;
    DataGrid *m_grid = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLineEdit *m_quickFind = nullptr;
    QLabel *m_picture = nullptr;
    QWidget *m_toolBar = nullptr;
    QList<QPushButton *> m_commands;
    TfrmFindElse *m_findElse = nullptr;
};

} // namespace lanxi::ui
