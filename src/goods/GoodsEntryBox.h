#pragma once
// The parts the goods entry windows share: the picture column (选择图片 / 取消图片) and the
// lower "库存商品信息" box with the ten entered last, the quick search, "点此高级查询" and
// "复制选中商品". The window keeps its own fields and wires the buttons to its slots.

#include "core/Dialect.h"
#include "ui/DataGrid.h"

#include <QStringList>
#include <functional>

class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TfrmFindElse;
struct AppContext;

class GoodsEntryBox {
public:
    // Fields offered by the advanced search, by kind.
    struct FindFields {
        QStringList text, number, date;
    };
    // The quick-search condition on one column for the typed text.
    using SearchCondition = std::function<SqlCondition(const QString &column, const QString &text)>;

    GoodsEntryBox(AppContext &ctx, QDialog *window, const QString &table, const QVector<GridColumn> &columns,
                  const char *searchName, FindFields find);

    QLabel *image = nullptr;
    QPushButton *choosePictureButton = nullptr; // BitBtn3
    QPushButton *clearPictureButton = nullptr;  // BitBtn4
    QPushButton *copyButton = nullptr;          // BitBtn5
    QPushButton *advancedButton = nullptr;      // BitBtn6
    QLineEdit *search = nullptr;
    ui::DataGrid *grid = nullptr;
    QVBoxLayout *pictureColumn = nullptr;
    QGroupBox *lower = nullptr;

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
    TfrmFindElse *m_findElse = nullptr;
};
