#pragma once
// The frame the goods entry windows share around their own fields: the picture column
// (选择图片 / 取消图片), the lower "库存商品信息" box with the ten entered last, the quick search,
// "点此高级查询" and "复制选中商品", and 保存【F3】 / 取消【F5】. The window keeps its fields,
// what saving and copying do and the quick search's condition.

#include "core/Dialect.h"
#include "ui/DataGrid.h"

#include <QStringList>
#include <functional>

class QDialog;
class QLabel;
class QWidget;
class QLineEdit;
class QPushButton;
namespace lanxi::ui { class TfrmFindElse; }
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::goods {

class GoodsEntryBox {
public:
    // Fields offered by the advanced search, by kind.
    struct FindFields {
        QStringList text, number, date;
    };
    // The quick-search condition on one column for the typed text.
    using SearchCondition = std::function<SqlCondition(const QString &column, const QString &text)>;

    // What the window does on 保存, on 复制选中商品 (and a double-click in the grid) and on Enter
    // in the quick search.
    struct Actions {
        std::function<void()> save, copySelected, searchLower;
    };

    // Lays out `form` (the window's fields) in `window` with the shared parts.
    GoodsEntryBox(AppContext &ctx, QDialog *window, QWidget *form, const QString &table,
                  const QVector<GridColumn> &columns, const char *searchName, FindFields find, const Actions &actions);

    QLabel *image = nullptr;
    QPushButton *choosePictureButton = nullptr; // BitBtn3
    QPushButton *clearPictureButton = nullptr;  // BitBtn4
    QPushButton *copyButton = nullptr;          // BitBtn5
    QPushButton *advancedButton = nullptr;      // BitBtn6
    QPushButton *saveButton = nullptr;          // BitBtn1
    QPushButton *cancelButton = nullptr;        // BitBtn2
    QLineEdit *search = nullptr;
    ui::DataGrid *grid = nullptr;

    const QString &picture() const { return m_picture; }
    void setPicture(const QString &name);
    void choosePicture();
    void clearPicture() { setPicture({}); }

    void showRecentTen();
    // Tries the columns in order until one finds something.
    void searchLower(const QStringList &columns, const SearchCondition &condition);
    void advancedSearch();

private:
    void showPicture();

    AppContext &m_ctx;
    QDialog *m_window;
    QString m_table;
    FindFields m_find;
    QString m_picture;
    ui::TfrmFindElse *m_findElse = nullptr;
};

} // namespace lanxi::goods
