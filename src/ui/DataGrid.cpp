/*
 * Builds the grid widget: a read-only QTableView over an SqlGridModel, with a second QHeaderView
 * below it acting as the footer line, fed by a QStandardItemModel whose horizontal header data
 * holds the model's footer texts. Every change of result (new query, refresh, loaded rows, clear,
 * sort) ends in afterReset, which lays out the columns again, restores the sort indicator, fits
 * column widths and picks the current row. syncFooter keeps the footer's section order, hidden
 * state, widths and scroll offset equal to the view's header. Database errors from the model go on
 * to the caller, except when sorting by a title click, where they are dropped.
 */
#include "ui/DataGrid.h"
#include "core/Db.h"
#include "ui/GridPrint.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lanxi::ui {

DataGrid::DataGrid(Db &db, QWidget *parent)
    : QWidget(parent), m_model(new SqlGridModel(db, this)), m_view(new QTableView(this)),
      m_footer(new QHeaderView(Qt::Horizontal, this)), m_footerModel(new QStandardItemModel(this))
{
    m_view->setObjectName(QStringLiteral("grid"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // A section of -1 shows no sort arrow until afterReset sets the model's actual sort column.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setHighlightSections(false);
    // Column widths fit the rows on screen, not every loaded row.
    header->setResizeContentsPrecision(0);

    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->setAccessibleName(QStringLiteral("合计"));
    m_footer->setModel(m_footerModel);
    m_footer->setSectionsClickable(false);
    m_footer->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // One row high: as a scroll area the footer would otherwise take a share of the height
    // and be at least as high as its scroll bars.
    m_footer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_footer->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    m_footer->setContentsMargins(m_view->frameWidth(), 0, m_view->frameWidth(), 0);
    setFocusProxy(m_view);

    // The view's own sorting is never enabled, so a title click only sorts through titleClicked,
    // which asks the model to sort again.
    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    // Each width change of a view column is copied to the footer section with the same logical
    // index, so a footer text stays under its column.
    connect(header, &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) { m_footer->resizeSection(logical, size); });
    connect(header, &QHeaderView::sectionMoved, this, &DataGrid::syncFooter);
    // When the view scrolls sideways, the footer takes the header's offset, so its sections scroll
    // together with the columns.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { m_footer->setOffset(m_view->horizontalHeader()->offset()); });
    // An invalid current index, as after a reset to an empty result, is reported as row -1.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowActivated(index.row());
    });
    // Footer texts come from the model's result, so each new result rewrites them and the section
    // layout.
    connect(m_model, &SqlGridModel::resultChanged, this, &DataGrid::syncFooter);
}

void DataGrid::setColumns(const QVector<GridColumn> &columns)
{
    // The list is kept because layoutColumns runs again after every reset, when the result's field
    // list may differ.
    m_columns = columns;
    m_model->setColumns(columns);
    // The footer line takes space only when at least one column reports a footer.
    m_footer->setVisible(m_model->hasFooters());
    layoutColumns();
}

void DataGrid::layoutColumns()
{
    QHeaderView *header = m_view->horizontalHeader();
    const QStringList fields = m_model->fieldNames();
    // With a column list, every field starts hidden and only the listed fields found in the result
    // are shown; with an empty list every field is shown and none is moved.
    for (int c = 0; c < fields.size(); ++c)
        m_view->setColumnHidden(c, !m_columns.isEmpty());
    // Each listed field found in the result is moved to the next visual place. Fields a, b, c with
    // the list [b, a]: b moves from 1 to 0, giving b, a, c; a is then already at 1; c stays
    // hidden. A listed field missing from the result is skipped and takes no place.
    int visual = 0;
    for (const GridColumn &col : m_columns) {
        const int logical = m_model->fieldIndex(col.field);
        if (logical < 0)
            continue;
        m_view->setColumnHidden(logical, false);
        const int from = header->visualIndex(logical);
        if (from != visual)
            header->moveSection(from, visual);
        ++visual;
    }
    syncFooter();
}

void DataGrid::syncFooter()
{
    const int columns = m_model->columnCount();
    // The footer model gets as many columns as the grid model, so every logical column has a
    // footer section.
    if (m_footerModel->columnCount() != columns)
        m_footerModel->setColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        m_footerModel->setHeaderData(c, Qt::Horizontal, m_model->footerText(c));
    QHeaderView *header = m_view->horizontalHeader();
    // For each visual place of the view, the footer section with the same logical index is moved
    // there, then takes the column's hidden state and width.
    for (int visual = 0; visual < columns; ++visual) {
        const int logical = header->logicalIndex(visual);
        const int at = m_footer->visualIndex(logical);
        if (at != visual)
            m_footer->moveSection(at, visual);
        m_footer->setSectionHidden(logical, header->isSectionHidden(logical));
        m_footer->resizeSection(logical, header->sectionSize(logical));
    }
    m_footer->setOffset(header->offset());
    m_footer->setFixedHeight(std::max(m_footer->sizeHint().height(), 0)); // -1 with no column shown
}

void DataGrid::afterReset(int wantedRow)
{
    // The new result may have other fields, so the column list is applied to it again.
    layoutColumns();
    m_view->horizontalHeader()->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
    // With no rows there is no row to make current, so -1 is sent here and the width fitting and
    // row choice are skipped.
    if (m_model->rowCount() == 0) {
        emit currentRowChanged(-1);
        return;
    }
    // Fitted to the rows on screen; a hidden grid would measure every row it holds.
    m_sizeOnShow = !m_view->isVisible();
    // When the grid is hidden, the fitting is left to showEvent.
    if (!m_sizeOnShow)
        m_view->resizeColumnsToContents();
    syncFooter();
    // The wanted row is clamped to the rows present: 12 with 5 rows gives row 4.
    setCurrentRow(qBound(0, wantedRow, m_model->rowCount() - 1));
}

void DataGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The fitting put off while the grid was hidden happens on the first show with rows, only
    // once.
    if (m_sizeOnShow && m_model->rowCount() > 0) {
        m_sizeOnShow = false;
        m_view->resizeColumnsToContents();
        syncFooter();
    }
}

void DataGrid::setQuery(const GridQuery &query)
{
    // On a failed query the view is still laid out again for whatever the model then holds before
    // the caller sees the error.
    try {
        m_model->setQuery(query);
    } catch (const DbError &) {
        afterReset(0);
        throw;
    }
    afterReset(0);
}

void DataGrid::refresh()
{
    // The row is taken before the refresh resets the model; -1 means no current row and becomes
    // row 0.
    const int row = currentRow();
    try {
        m_model->refresh();
    } catch (const DbError &) {
        afterReset(0);
        throw;
    }
    // The model may hold only part of the result; batches are fetched until the old row exists or
    // nothing is left, and afterReset then clamps the row to the last one present.
    while (row >= m_model->rowCount() && m_model->canFetchMore())
        m_model->fetchMore();
    afterReset(row < 0 ? 0 : row);
}

void DataGrid::setRows(const RowSet &rows, const QHash<QString, Money> &sums)
{
    m_model->setRows(rows, sums);
    afterReset(0);
}

void DataGrid::clear()
{
    m_model->clear();
    afterReset(0);
}

int DataGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    // A row outside the loaded rows is ignored, with no signal.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The current cell goes into the first visible column in visual order, so it is never in a
    // hidden column; logical column 0 is used when none is visible.
    int column = 0;
    for (int visual = 0; visual < m_model->columnCount(); ++visual) {
        const int logical = m_view->horizontalHeader()->logicalIndex(visual);
        if (!m_view->isColumnHidden(logical)) {
            column = logical;
            break;
        }
    }
    const QModelIndex index = m_model->index(row, column);
    // ClearAndSelect with Rows selects the whole row and drops any other selection, also in
    // multi-select mode.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

bool DataGrid::locate(const QString &field, const QVariant &value)
{
    // The model gives a negative row when no row matches, and the current row is then left as it
    // is.
    const int row = m_model->findRow(field, value);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

QVariantMap DataGrid::currentValues() const
{
    // With no current row, -1 is passed to the model as the row.
    return m_model->rowValues(currentRow());
}

QVariant DataGrid::currentValue(const QString &field) const
{
    return m_model->value(currentRow(), field);
}

void DataGrid::setMultiSelect(bool on)
{
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    // selectedRows gives one index per fully selected row, listed in the order of the selection's
    // ranges, so they are sorted by row here.
    for (const QModelIndex &index : m_view->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString DataGrid::footerText(const QString &field) const
{
    return m_model->footerText(m_model->fieldIndex(field));
}

void DataGrid::titleClicked(int section)
{
    // A click on the column already sorted ascending sorts it descending; any other click, on
    // another column or on the descending one, sorts ascending. Three clicks on one column give
    // ascending, descending, ascending.
    const Qt::SortOrder order = (section == m_model->sortColumn() && m_model->sortOrder() == Qt::AscendingOrder)
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    try {
        m_model->sortByField(section, order);
    } catch (const DbError &) {
        // A column the database cannot order by is ignored.
    }
    // afterReset runs whether or not the sort worked, so the current row goes back to the first
    // row either way.
    afterReset(0);
}

bool DataGrid::sortBy(const QString &field, Qt::SortOrder order)
{
    const int column = m_model->fieldIndex(field);
    // A field missing from the result returns false before anything is touched, so the current row
    // also stays.
    if (column < 0)
        return false;
    bool ok = true;
    try {
        m_model->sortByField(column, order);
    } catch (const DbError &) {
        ok = false;
    }
    // This also runs after a failed sort, so the current row moves to the first row even though
    // the order stays.
    afterReset(0);
    return ok;
}

void DataGrid::printPreview(const QString &title, const QString &footerLine, bool landscape,
                            const QStringList &subtitle)
{
    // Every row is loaded first so the pages hold the whole result; the view is passed so only its
    // visible columns are printed, in their on-screen order.
    m_model->fetchAll();
    printGrid(this, *m_model, {title, footerLine, landscape, subtitle}, m_view);
}

bool DataGrid::writePdf(const QString &path, const QString &title, const QString &footerLine, bool landscape,
                        const QStringList &subtitle)
{
    m_model->fetchAll();
    return writeGridPdf(path, *m_model, {title, footerLine, landscape, subtitle}, m_view);
}

} // namespace lanxi::ui
