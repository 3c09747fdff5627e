#pragma once
// The list editor: a tool bar 添加/修改/删除/保存/取消/[Excel]/退出, edit fields above a grid of
// the whole table, and two states (ButtonFlag): browse mode, where the fields show the current
// row and only 添加, 修改, 删除 (and Excel, 退出) work, and editing mode, where the fields are
// open and only 保存 and 取消 (and Excel, 退出) work. A window of this kind describes its table,
// fields, grid columns and messages in a ListEditorSetup and checks a row in validate().

#include "ui/DataGrid.h"
#include "core/ListTable.h"
#include "ui/Prompts.h"

#include <QDialog>
#include <QMap>
#include <QStringList>
#include <optional>

class QAction;
class QFormLayout;
class QLineEdit;
class QToolBar;
class QVBoxLayout;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::ui {

// One edit box of the list: its column (also the box's object name), caption and unit.
struct ListEditorField {
    QString column;
    QString caption;
    QString unit;
};

struct ListEditorSetup {
    QString objectName;              // the window's object name
    QString caption;                 // window caption
    QString table;
    QString orderBy;                 // the grid's order (SQL, a column of the table)
    QVector<ListEditorField> fields; // plain edit boxes, top to bottom
    QVector<GridColumn> gridColumns; // columns shown, with titles
    QString nameColumn;              // the row's name: used to find a saved row again
    QString addFocus;                // the box 添加 focuses (the first box when empty)
    QString excelTitle;              // not empty: an "Excel" button exporting under this title
    PromptKind successKind = PromptKind::Information; // the box of "操作成功！"
};

class ListEditor : public QDialog {
    Q_OBJECT
public:
    ListEditor(AppContext &ctx, const ListEditorSetup &setup, QWidget *parent = nullptr);
    ~ListEditor() override;

    const ListEditorSetup &setup() const { return m_setup; }
    DataGrid *grid() const { return m_grid; }
    // The edit box of a column (plain or registered by the window).
    QLineEdit *field(const QString &column) const { return m_fields.value(column); }
    // True in editing mode.
    bool ButtonFlag() const { return m_editing; }
    bool isInserting() const { return m_editing && !m_original; }

    QAction *actAdd = nullptr;    // 添加
    QAction *actEdit = nullptr;   // 修改
    QAction *actDelete = nullptr; // 删除
    QAction *actSave = nullptr;   // 保存
    QAction *actCancel = nullptr; // 取消
    QAction *actExcel = nullptr;  // Excel (only when the setup names a title)
    QAction *actClose = nullptr;  // 退出
    QToolBar *ToolBar1 = nullptr;

public slots:
    void addClick();
    void editClick();
    void deleteClick();
    void saveClick();
    void cancelClick();
    void excelClick();

protected:
    // Checks the typed row; the first failure (its field the column whose box gets the focus) or
    // nothing. `texts` holds every box by column.
    virtual std::optional<Refusal> validate(const QMap<QString, QString> &texts) const;
    // The values written for the typed row: by default each box's text, an empty box as null.
    virtual QVariantMap rowToWrite(const QMap<QString, QString> &texts) const;
    // Fills the boxes from a row (browse mode, current row changed).
    virtual void showRow(const QVariantMap &row);
    // Enables the window's own controls for the mode (the boxes are handled here).
    virtual void modeChanged(bool editing);

    // Windows with more than plain boxes add their widgets below the plain fields and register
    // the boxes they hold, so that filling, clearing and enabling covers them.
    void addEditWidget(QWidget *widget);
    void registerField(const QString &column, QLineEdit *box);
    QMap<QString, QString> texts() const;
    AppContext &context() const { return m_ctx; }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormShow();
    void setEditing(bool editing);
    void currentRowChanged(int row);
    void reload(const QVariant &locateName, bool reopen = false);

    AppContext &m_ctx;
    ListEditorSetup m_setup;
    DataGrid *m_grid = nullptr;
    QFormLayout *m_form = nullptr;
    QVBoxLayout *m_editArea = nullptr;
    QMap<QString, QLineEdit *> m_fields;
    QStringList m_fieldOrder;
    bool m_editing = false;
    std::optional<QVariantMap> m_original; // the row being changed; none while adding
};

} // namespace lanxi::ui
