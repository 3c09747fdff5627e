/*
 * Serves a query's result to Qt views a page at a time, or a result already held in memory.
 * setQuery and refresh go through run, which joins a head and a tie-break into the order and reads
 * the first page with readPage. run then builds a KeyOrder so that fetchMore and append continue
 * after the last loaded row, and computes the count and sums with computeTotals. Sorting runs the
 * query again with a new head but keeps the totals; rows from setRows are sorted and totalled in
 * memory instead. The first page's record fills m_record, m_fields and m_fieldIndex, which data,
 * footers and lookups index by result column; describe maps a result column to the caller's
 * GridColumn by field name.
 */
#include "ui/SqlGridModel.h"
#include "core/Db.h"
#include "core/Money.h"
#include "ui/CellText.h"

#include <QBrush>
#include <QFont>
#include <QSqlField>
#include <QTime>
#include <QtGlobal>

#include <algorithm>

namespace lanxi::ui {

namespace {

// An upper bound for "the rest of the rows": both engines need a limit before an offset.
constexpr qint64 allRows = Q_INT64_C(0x3fffffffffffffff);

// True only for the listed integer and floating types; such columns are right-aligned, and held
// rows are sorted by them as numbers.
bool isNumeric(const QSqlRecord &record, int column)
{
    switch (record.field(column).metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

SqlGridModel::SqlGridModel(Db &db, QObject *parent) : QAbstractTableModel(parent), m_db(db)
{
}

void SqlGridModel::setColumns(const QVector<GridColumn> &columns)
{
    // m_columnByField maps a field name to its index in m_columns; for a repeated name the later
    // description wins.
    beginResetModel();
    m_columns = columns;
    m_columnByField.clear();
    for (int i = 0; i < m_columns.size(); ++i)
        m_columnByField.insert(m_columns[i].field, i);
    endResetModel();
}

const GridColumn *SqlGridModel::describe(int column) const
{
    // The column is a result column, not an index into m_columns; a result field without a
    // description gives null.
    if (column < 0 || column >= m_fields.size())
        return nullptr;
    const int i = m_columnByField.value(m_fields[column], -1);
    return i < 0 ? nullptr : &m_columns[i];
}

void SqlGridModel::setQuery(const GridQuery &query)
{
    // Clearing m_held makes refresh and sorting use the database again after rows given by
    // setRows.
    m_held = false;
    m_query = query;
    // A new query starts with no grid sort: its own orderBy and tieBreak give the order, and run
    // recounts and resums.
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    run(m_query.orderBy, m_query.tieBreak, true);
}

void SqlGridModel::setRows(const RowSet &set, const QHash<QString, Money> &sums)
{
    beginResetModel();
    m_query = GridQuery{};
    m_held = true;
    m_order.clear();
    m_head.clear();
    m_tie.clear();
    m_keys = KeyOrder();
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    // Held rows have no key fields, so every field of the record is shown.
    takeRecord(set.record, 0);
    m_rows = set.rows;
    m_total = int(m_rows.size());
    // Held rows are all loaded, so canFetchMore stays false and no page is ever read.
    m_atEnd = true;
    m_active = true;
    // m_total must be set first, because a Count footer shows it.
    footersFromRows(sums);
    endResetModel();
    emit resultChanged();
}

void SqlGridModel::takeRecord(const QSqlRecord &record, int keyFields)
{
    m_record = record;
    m_fields.clear();
    m_fieldIndex.clear();
    m_allFields.clear();
    for (int i = 0; i < m_record.count(); ++i)
        m_allFields << m_record.fieldName(i);
    // The last keyFields fields are hidden: they stay in m_allFields for KeyOrder but not in
    // m_fields. The bound keeps the count within 0..count; with 5 fields and keyFields 2, fields 0
    // to 2 are shown. For a repeated name, m_fieldIndex keeps the first.
    for (int i = 0; i < m_record.count() - qBound(0, keyFields, int(m_record.count())); ++i) {
        m_fields << m_record.fieldName(i);
        if (!m_fieldIndex.contains(m_record.fieldName(i)))
            m_fieldIndex.insert(m_record.fieldName(i), i);
    }
}

// The footers of held rows, as computeTotals gives them for a query; `known` sums are taken
// as they stand.
void SqlGridModel::footersFromRows(const QHash<QString, Money> &known)
{
    m_footers.clear();
    for (int c = 0; c < m_fields.size(); ++c) {
        const GridColumn *d = describe(c);
        // Only the first result column of a described field gets a footer, so a field shown twice
        // is not totalled twice.
        if (!d || fieldIndex(d->field) != c)
            continue;
        if (d->footer == FooterKind::Sum) {
            Money sum;
            if (const auto k = known.constFind(d->field); k != known.constEnd())
                sum = *k;
            else
                for (const QVector<QVariant> &row : std::as_const(m_rows))
                    sum += Money::fromVariant(row[c]);
            // With no decimals set, the sum is written with four places and passed through
            // cellText as a double, as computeTotals does.
            m_footers.insert(c, d->decimals >= 0 ? sum.toString(d->decimals)
                                                 : cellText(sum.toString(4), QMetaType::fromType<double>()));
        } else if (d->footer == FooterKind::Count) {
            m_footers.insert(c, QString::number(m_total));
        } else if (d->footer == FooterKind::Text) {
            m_footers.insert(c, d->footerText);
        }
    }
}

void SqlGridModel::sortHeld(int column, Qt::SortOrder order)
{
    // Numbers as numbers: a numeric field, or one whose values all read as numbers (SQLite
    // hands exact decimals over as text).
    bool numeric = isNumeric(m_record, column);
    if (!numeric) {
        numeric = true;
        for (const QVector<QVariant> &row : std::as_const(m_rows)) {
            bool ok = row[column].isNull();
            if (!ok)
                row[column].toString().toDouble(&ok);
            if (!ok) {
                numeric = false;
                break;
            }
        }
    }
    const auto less = [&](const QVector<QVariant> &a, const QVector<QVariant> &b) {
        const QVariant &x = a[column];
        const QVariant &y = b[column];
        // Nulls come before any value; two nulls compare equal, so stable_sort keeps their order.
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        if (numeric)
            return x.toDouble() < y.toDouble();
        return x.toString() < y.toString();
    };
    beginResetModel();
    // Going down swaps the arguments instead of negating the test, so nulls come last and equal
    // rows keep their relative order.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
    else
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [&](const QVector<QVariant> &a, const QVector<QVariant> &b) { return less(b, a); });
    m_sortColumn = column;
    m_sortOrder = order;
    endResetModel();
    emit resultChanged();
}

void SqlGridModel::refresh()
{
    // There is nothing to run again before a query or for held rows. Otherwise the current head
    // and tie-break are reused, so a sort survives, and the totals are recomputed.
    if (!m_active || m_held)
        return;
    run(m_head, m_tie, true);
}

void SqlGridModel::clear()
{
    beginResetModel();
    m_active = false;
    m_held = false;
    m_rows.clear();
    m_total = 0;
    m_atEnd = true;
    m_footers.clear();
    endResetModel();
    emit resultChanged();
}

void SqlGridModel::run(const QString &head, const QString &tie, bool withTotals)
{
    // The model is emptied inside the reset before querying. Totals are cleared only when they
    // will be recomputed, so a sort keeps the old footers and count.
    beginResetModel();
    m_rows.clear();
    if (withTotals) {
        m_footers.clear();
        m_total = 0;
    }
    m_atEnd = true;
    // m_active stays false until the first page and the totals have succeeded. A throw leaves the
    // model empty and inactive, closes the reset and rethrows.
    m_active = false;
    try {
        m_head = head;
        m_tie = tie;
        m_order = head;
        // The tie-break is appended unless it is empty or equal to the head; head "name asc" with
        // tie "id" gives "name asc, id", and an empty head gives just the tie.
        if (!tie.isEmpty() && head.trimmed() != tie.trimmed())
            m_order = head.isEmpty() ? tie : head + QStringLiteral(", ") + tie;
        // KeyOrder is built only after the first page, because that page's record fills
        // m_allFields, which KeyOrder needs.
        m_keys = KeyOrder();
        m_rows = readPage(m_pageSize, 0);
        // A page shorter than m_pageSize means the result has ended; 100 rows with pages of 256
        // are complete after the first read.
        m_atEnd = m_rows.size() < m_pageSize;
        m_keys = KeyOrder(m_order, m_tie, m_allFields, m_db.dialect());
        if (withTotals)
            computeTotals();
        m_active = true;
    } catch (...) {
        m_rows.clear();
        m_footers.clear();
        m_total = 0;
        m_atEnd = true;
        endResetModel();
        emit resultChanged();
        throw;
    }
    endResetModel();
    emit resultChanged();
}

// Reads up to `limit` rows from `offset` in the current order; the first page also gives the
// fields. Later pages go by key when the order ends in the tie-break (KeyOrder).
QVector<QVector<QVariant>> SqlGridModel::readPage(qint64 limit, qint64 offset)
{
    // The order is added after the caller's SQL; limit and offset are bound as the last two
    // parameters, after the query's own.
    const QString sql = (m_order.isEmpty() ? m_query.sql : m_query.sql + QStringLiteral(" order by ") + m_order)
                        + QStringLiteral(" limit ? offset ?");
    QVariantList params = m_query.params;
    params << QVariant(limit) << QVariant(offset);
    QVector<QVector<QVariant>> rows;
    m_db.select(sql, params, [&](QSqlQuery &q) {
        // Only the first page replaces the record and the field lists, so later pages cannot
        // change the columns.
        if (offset == 0)
            takeRecord(q.record(), m_query.keyFields);
        readRows(q, rows);
    });
    return rows;
}

void SqlGridModel::append(qint64 limit)
{
    QVector<QVector<QVariant>> more;
    try {
        // With a valid KeyOrder and at least one loaded row, the next rows are read after the last
        // row's key; otherwise by an offset of the rows already loaded.
        more = !m_keys.isValid() || m_rows.isEmpty() ? readPage(limit, m_rows.size())
                                                     : m_keys.read(m_db, m_query, &m_rows.back(), limit);
    } catch (const DbError &e) {
        // Called by the view while scrolling: stop loading instead of throwing into Qt.
        qWarning("grid: %s", qPrintable(e.message()));
        m_atEnd = true;
        return;
    }
    // Fewer rows than asked ends loading; fetchAll asks for allRows, so any result ends it.
    m_atEnd = more.size() < limit;
    if (more.isEmpty())
        return;
    const int before = int(m_rows.size());
    // The rows are appended with an insert signal, not a reset, so views simply grow.
    beginInsertRows({}, before, before + int(more.size()) - 1);
    m_rows += more;
    endInsertRows();
}

void SqlGridModel::computeTotals()
{
    // Counts and sums in one statement over the query wrapped as a subquery; totalsSql, when set,
    // takes the place of the rows' SQL, with the same parameters.
    QStringList parts{QStringLiteral("count(*)")};
    QList<int> sumColumns;
    for (int c = 0; c < m_fields.size(); ++c) {
        const GridColumn *d = describe(c);
        if (d && d->footer == FooterKind::Sum && fieldIndex(d->field) == c) {
            parts << QStringLiteral("sum(%1)").arg(Dialect::quote(d->field));
            // Sum columns are kept in order, so value i+1 of the single result row belongs to
            // sumColumns[i].
            sumColumns << c;
        }
    }
    QVariantList values;
    const QString &rows = m_query.totalsSql.isEmpty() ? m_query.sql : m_query.totalsSql;
    m_db.select(QStringLiteral("select %1 from (%2) as lanxi_grid").arg(parts.join(QStringLiteral(", ")), rows),
                m_query.params, [&](QSqlQuery &q) {
                    // An aggregate without grouping gives one row, so a single next() is enough;
                    // value 0 is count(*).
                    q.next();
                    for (int i = 0; i <= sumColumns.size(); ++i)
                        values << q.value(i);
                });
    m_total = values.value(0).toInt();
    for (int i = 0; i < sumColumns.size(); ++i) {
        const GridColumn *d = describe(sumColumns[i]);
        const Money sum = Money::fromVariant(values.value(i + 1));
        m_footers.insert(sumColumns[i], d->decimals >= 0
                                            ? sum.toString(d->decimals)
                                            : cellText(sum.toString(4), QMetaType::fromType<double>()));
    }
    for (int c = 0; c < m_fields.size(); ++c) {
        const GridColumn *d = describe(c);
        if (!d || fieldIndex(d->field) != c)
            continue;
        if (d->footer == FooterKind::Count)
            m_footers.insert(c, QString::number(m_total));
        else if (d->footer == FooterKind::Text)
            m_footers.insert(c, d->footerText);
    }
}

void SqlGridModel::sortByField(int column, Qt::SortOrder order)
{
    // An inactive model or a column out of range is ignored; held rows never touch the database.
    if (!m_active || column < 0 || column >= m_fields.size())
        return;
    if (m_held) {
        sortHeld(column, order);
        return;
    }
    // The field comes from the result itself, so quoting it is enough. Going down, the
    // tie-break turns round too: the index that serves the way up serves it read backwards.
    const QString byField = Dialect::quote(m_fields[column])
                            + (order == Qt::AscendingOrder ? QStringLiteral(" asc nulls first")
                                                           : QStringLiteral(" desc nulls last"));
    const QString tie = order == Qt::AscendingOrder ? m_query.tieBreak : KeyOrder::reversed(m_query.tieBreak, m_db.dialect());
    // The current head and tie are saved so that a failed sort can run the former order again,
    // with totals, before the DbError goes on to the caller.
    const QString previousHead = m_head;
    const QString previousTie = m_tie;
    try {
        run(byField, tie, false); // same rows: the totals stay
    } catch (const DbError &) {
        run(previousHead, previousTie, true);
        throw;
    }
    // The sort column is recorded only after run has succeeded.
    m_sortColumn = column;
    m_sortOrder = order;
}

QString SqlGridModel::currentOrder() const
{
    return m_order;
}

GridQuery SqlGridModel::currentQuery() const
{
    // orderBy and tieBreak are replaced by the current ones, so running the returned query
    // reproduces the grid's sort.
    GridQuery q = m_query;
    q.orderBy = m_head;
    q.tieBreak = m_tie;
    return q;
}

void SqlGridModel::fetchAll()
{
    if (m_active && !m_atEnd)
        append(allRows); // everything after the rows loaded, in one statement
}

bool SqlGridModel::canFetchMore(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows to fetch.
    return !parent.isValid() && m_active && !m_atEnd;
}

void SqlGridModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        append(m_pageSize);
}

QVariant SqlGridModel::value(int row, const QString &field) const
{
    const int c = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || c < 0)
        return {};
    return m_rows[row][c];
}

QVariantMap SqlGridModel::rowValues(int row) const
{
    QVariantMap map;
    if (row < 0 || row >= m_rows.size())
        return map;
    for (int c = int(m_fields.size()) - 1; c >= 0; --c)
        map.insert(m_fields[c], m_rows[row][c]); // the first of equal names wins
    return map;
}

int SqlGridModel::findRow(const QString &field, const QVariant &value)
{
    const int c = fieldIndex(field);
    if (c < 0)
        return -1;
    // Values are compared as cellText output: the wanted value without a field type, each cell
    // with its field's type.
    const QString wanted = cellText(value);
    // Walks the loaded rows and fetches a page whenever it runs past them. It returns -1 when
    // nothing more can be fetched or a fetch adds no row, so a failed append also ends the loop.
    for (int r = 0;; ++r) {
        if (r >= m_rows.size()) {
            if (!canFetchMore())
                return -1;
            fetchMore();
            if (r >= m_rows.size())
                return -1;
        }
        if (cellText(m_rows[r][c], m_record.field(c).metaType()) == wanted)
            return r;
    }
}

QString SqlGridModel::footerText(int column) const
{
    return m_footers.value(column);
}

bool SqlGridModel::hasFooters() const
{
    // Looks at the descriptions, not the result, so the answer holds even before a query has run.
    for (const GridColumn &c : m_columns)
        if (c.footer != FooterKind::None)
            return true;
    return false;
}

void SqlGridModel::setRowColors(const QColor &odd, const QColor &even)
{
    m_oddColor = odd;
    m_evenColor = even;
    // Only the background of loaded rows changes; with no rows loaded there is nothing to signal.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1), {Qt::BackgroundRole});
}

QString SqlGridModel::displayText(const QVariant &v, QMetaType fieldType, const GridColumn *d)
{
    // A column with a time format shows a QTime, or a text read as hh:mm:ss. A value that is
    // neither falls through to cellText with the column's decimals.
    if (d && !d->timeFormat.isEmpty() && !v.isNull()) {
        QTime t = v.toTime();
        if (!t.isValid())
            t = QTime::fromString(v.toString(), QStringLiteral("hh:mm:ss"));
        if (t.isValid())
            return t.toString(d->timeFormat);
    }
    return cellText(v, fieldType, d ? d->decimals : -1);
}

QString SqlGridModel::text(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return displayText(m_rows[row][column], m_record.field(column).metaType(), describe(column));
}

int SqlGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SqlGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant SqlGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_fields.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text(index.row(), index.column());
    case Qt::EditRole:
        return m_rows[index.row()][index.column()];
    case Qt::TextAlignmentRole:
        // Alignment follows the record's field type, not the cell's value.
        if (isNumeric(m_record, index.column()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ForegroundRole:
        if (const auto e = m_emphasis.constFind(m_fields[index.column()]); e != m_emphasis.constEnd())
            return QBrush(*e);
        return {};
    case Qt::FontRole:
        if (m_emphasis.contains(m_fields[index.column()])) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        if (m_colorRule) {
            const QColor c = m_colorRule(*this, index.row());
            if (c.isValid())
                return QBrush(c);
        }
        // Row 0 is record 1, so even row indexes take the odd colour.
        if (m_oddColor.isValid() && index.row() % 2 == 0)
            return QBrush(m_oddColor);
        if (m_evenColor.isValid() && index.row() % 2 == 1)
            return QBrush(m_evenColor);
        return {};
    default:
        return {};
    }
}

QVariant SqlGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        const GridColumn *d = describe(section);
        // An empty title falls back to the field name.
        return d && !d->title.isEmpty() ? d->title : m_fields[section];
    }
    return {};
}

} // namespace lanxi::ui
