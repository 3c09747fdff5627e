#pragma once
// The pick-list: a modal window with a read-only grid, "选择" (default button; also a
// double-click on a row) and "取消" (cancel button). It exposes `selected`; a caller shows it
// through ui::ModalRunner and, when selected is true, takes selectedName(). pickInto() is that
// whole calling order for an edit box.

#include "ui/DataGrid.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lanxi::ui {

struct PickListSetup {
    QString objectName;
    QString caption;
    QString table;
    QString nameColumn;             // the column returned
    QString orderBy;                // the grid's order (a column of the table)
    QVector<GridColumn> columns;    // columns shown, with titles
};

class PickList : public QDialog {
    Q_OBJECT
public:
    PickList(Db &db, const PickListSetup &setup, QWidget *parent = nullptr);

    bool selected = false;
    // The name column of the grid's current row; empty when there is none.
    QString selectedName() const;

    const PickListSetup &setup() const { return m_setup; }
    DataGrid *grid() const { return m_grid; }
    QPushButton *BitBtn1 = nullptr; // 选择
    QPushButton *BitBtn2 = nullptr; // 取消

    // Shows the list modally; when a row is chosen its name goes into `target`. In every case
    // the focus then moves to `next` (when given). True when a name was taken.
    static bool pickInto(PickList &list, QLineEdit *target, QWidget *next = nullptr);

public slots:
    void chooseClick();
    void cancelClick();

protected:
    // The query run each time the window is shown (the whole list by default).
    virtual GridQuery listQuery() const;
    // Runs listQuery() into the grid; a database error is shown.
    void requery();
    // Windows with a search box put it above the grid.
    void addAboveGrid(QWidget *widget);
    void showEvent(QShowEvent *event) override;

private:
    PickListSetup m_setup;
    DataGrid *m_grid = nullptr;
    QVBoxLayout *m_layout = nullptr;
};

} // namespace lanxi::ui
