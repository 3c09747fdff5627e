#pragma once
// The grid every list and query window shows: a read-only table over an SqlGridModel with row
// selection, sorting by a click on a column title (ascending, then descending, asking the
// database again), an optional footer line under the columns, and printing.

#include "ui/SqlGridModel.h"

#include <QStringList>
#include <QWidget>

class QHeaderView;
class QStandardItemModel;
class QTableView;

namespace lanxi::ui {

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(Db &db, QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    SqlGridModel *model() const { return m_model; }
    // The footer line (a header row under the grid); hidden when no column has a footer.
    QHeaderView *footer() const { return m_footer; }

    // The columns shown, in this order, with their titles and footers. Other fields of the
    // result stay in the model (exports take them) but are hidden. An empty list shows all.
    void setColumns(const QVector<GridColumn> &columns);

    // Runs a query into the grid; throws DbError (the grid is then empty).
    void setQuery(const GridQuery &query);
    // Shows a result read whole (see SqlGridModel::setRows).
    void setRows(const RowSet &rows, const QHash<QString, Money> &sums = {});
    // Runs the same query and order again and keeps the current row where it can.
    void refresh();
    void clear();

    bool isEmpty() const { return m_model->rowCount() == 0; }
    int currentRow() const;
    void setCurrentRow(int row);
    // Makes the first row whose field equals value current; false when there is none.
    bool locate(const QString &field, const QVariant &value);
    QVariantMap currentValues() const;
    QVariant currentValue(const QString &field) const;

    void setMultiSelect(bool on);
    // Selected rows in ascending order.
    QList<int> selectedRows() const;

    // The footer text under a field; empty where it has none.
    QString footerText(const QString &field) const;

    // Sorts as a click on the field's title does; false when the field is not in the result
    // or the database cannot order by it (the order then stays).
    bool sortBy(const QString &field, Qt::SortOrder order);

    // Loads every row and shows the print preview of the visible columns; `subtitle` goes
    // under the title (the period, ...).
    void printPreview(const QString &title, const QString &footerLine = {}, bool landscape = false,
                      const QStringList &subtitle = {});
    // Loads every row and writes the same pages to a PDF file.
    bool writePdf(const QString &path, const QString &title, const QString &footerLine = {},
                  bool landscape = false, const QStringList &subtitle = {});

signals:
    // The current row changed; -1 when the grid is empty.
    void currentRowChanged(int row);
    // A row was double-clicked.
    void rowActivated(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void titleClicked(int section);
    void layoutColumns();
    void syncFooter();
    void afterReset(int wantedRow);

    SqlGridModel *m_model;
    QTableView *m_view;
    QHeaderView *m_footer;
    QStandardItemModel *m_footerModel;
    QVector<GridColumn> m_columns;
    bool m_sizeOnShow = false; // columns to fit once the grid is on screen
};

} // namespace lanxi::ui
