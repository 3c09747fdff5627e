#pragma once
// A grid's rows from a query, loaded lazily in pages. The caller gives the SQL (with bound
// values) and describes the columns it shows; sorting asks the database again with an order
// on the chosen column, and footers are computed by aggregates over the whole query, once per
// query (a sort keeps them). Pages after the first are read after the last row's key.

#include "core/GridQuery.h"
#include "core/Money.h"
#include "core/WorkTable.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <functional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::ui {

class SqlGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SqlGridModel(Db &db, QObject *parent = nullptr);

    Db &db() const { return m_db; }

    // Columns the caller describes (titles, footers, formats), in the order the grid shows them.
    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const { return m_columns; }

    // Runs the query: row count, footers and the first page. The sort goes back to the
    // query's own order. Throws DbError (the model is then empty).
    void setQuery(const GridQuery &query);
    // Shows a result already read whole (a report's run over its work tables): sorting and
    // footers work on these rows in memory; refresh() keeps them. `sums` gives the sums of fields
    // already known (their footers are not added up again).
    void setRows(const RowSet &rows, const QHash<QString, Money> &sums = {});
    // True while the grid shows rows given by setRows.
    bool holdsRows() const { return m_active && m_held; }
    // Runs the same query again with the current sort (after a change of the rows).
    void refresh();
    // Empties the grid (a closed query).
    void clear();
    bool isActive() const { return m_active; }
    const GridQuery &query() const { return m_query; }

    // Sorts the whole result by a field of the result, asking the database again (rows given
    // by setRows are sorted in memory, numbers as numbers, NULLs first going up).
    // Throws DbError when the database cannot order by it (the old order stays).
    void sortByField(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // The current order as SQL (after "order by"), the tie-break included.
    QString currentOrder() const;
    // The query with the current order (orderClause() gives it), for exports and reports of
    // the whole result.
    GridQuery currentQuery() const;

    // Rows of the whole result (count(*)), whether loaded or not.
    int totalRows() const { return m_total; }
    // Rows loaded so far.
    int loadedRows() const { return int(m_rows.size()); }
    void fetchAll();
    int pageSize() const { return m_pageSize; }
    void setPageSize(int rows) { m_pageSize = qMax(1, rows); }

    // Result fields in result order.
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const { return m_fieldIndex.value(field, -1); }
    const QSqlRecord &record() const { return m_record; }
    QVariant value(int row, const QString &field) const;
    QVariantMap rowValues(int row) const;
    // The first loaded row whose field equals value (text comparison), loading further pages
    // until found; -1 when none.
    int findRow(const QString &field, const QVariant &value);

    // The footer text under a result column; empty where no footer is described.
    QString footerText(int column) const;
    bool hasFooters() const;

    // Rows drawn on alternating colours (record numbers 1, 3, 5... on `odd`).
    void setRowColors(const QColor &odd, const QColor &even);
    // A row colour from the row's values (an invalid colour leaves the row as it is); it wins
    // over the alternating colours.
    void setRowColorRule(std::function<QColor(const SqlGridModel &, int row)> rule) { m_colorRule = std::move(rule); }

    // The cells of a field drawn in this colour and bold.
    void setFieldEmphasis(const QString &field, const QColor &color) { m_emphasis.insert(field, color); }

    // The display text of one cell.
    QString text(int row, int column) const;
    // The display text of a value of a field described by `column` (may be null).
    static QString displayText(const QVariant &value, QMetaType fieldType, const GridColumn *column);
    // The description of a result column, or null.
    const GridColumn *describe(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

signals:
    // After setQuery, refresh, sorting and clear: totals and footers are new.
    void resultChanged();

private:
    void run(const QString &head, const QString &tie, bool withTotals);
    QVector<QVector<QVariant>> readPage(qint64 limit, qint64 offset);
    void append(qint64 limit);
    void computeTotals();
    void takeRecord(const QSqlRecord &record, int keyFields);
    void footersFromRows(const QHash<QString, Money> &known);
    void sortHeld(int column, Qt::SortOrder order);

    Db &m_db;
    QVector<GridColumn> m_columns;
    QHash<QString, int> m_columnByField;
    GridQuery m_query;
    bool m_active = false;
    bool m_held = false;        // rows given whole by setRows
    QString m_order;            // the order of the rows loaded (SQL), tie-break included
    QString m_head;             // m_order without its tie-break
    QString m_tie;              // the tie-break of m_order (turned round going down)
    KeyOrder m_keys;            // m_order as result fields; invalid: pages by offset
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QSqlRecord m_record;
    QStringList m_fields;       // the fields shown: the result's without its key fields
    QStringList m_allFields;    // every field of the result
    QHash<QString, int> m_fieldIndex;
    QVector<QVector<QVariant>> m_rows;
    int m_total = 0;
    bool m_atEnd = true;
    int m_pageSize = 256;
    QHash<QString, QColor> m_emphasis;
    QHash<int, QString> m_footers; // by result column
    QColor m_oddColor;
    QColor m_evenColor;
    std::function<QColor(const SqlGridModel &, int)> m_colorRule;
};

} // namespace lanxi::ui
