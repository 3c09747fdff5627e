#include "ui/SqlGridModel.h"
#include "core/Db.h"
#include "core/Money.h"
#include "ui/CellText.h"

#include <QBrush>
#include <QFont>
#include <QRegularExpression>
#include <QSqlField>
#include <QTime>
#include <QtGlobal>

#include <algorithm>

namespace lanxi::ui {

namespace {

// An upper bound for "the rest of the rows": both engines need a limit before an offset.
constexpr qint64 allRows = Q_INT64_C(0x3fffffffffffffff);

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

// One term of an order clause: an expression, its direction and where NULLs go (-1 when the
// clause leaves that to the engine).
struct OrderTerm {
    QString expression;
    bool descending = false;
    int nullsLast = -1;
};

// Splits an order clause at its top-level commas; false when a term is not understood.
bool parseOrder(const QString &clause, QVector<OrderTerm> &terms)
{
    QStringList parts;
    QString part;
    QChar quote;
    int depth = 0;
    for (const QChar c : clause) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << part;
            part.clear();
            continue;
        }
        part += c;
    }
    parts << part;
    static const QRegularExpression termRe(
        QStringLiteral(R"(^\s*(.+?)(?:\s+(asc|desc))?(?:\s+nulls\s+(first|last))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const QString &p : std::as_const(parts)) {
        const QRegularExpressionMatch m = termRe.match(p);
        if (!m.hasMatch())
            return false;
        OrderTerm t;
        t.expression = m.captured(1);
        t.descending = m.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        if (m.capturedLength(3) > 0)
            t.nullsLast = m.captured(3).compare(QLatin1String("last"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        terms << t;
    }
    return !terms.isEmpty();
}

// The field a plain (quoted or bare) column name stands for; empty for any other expression.
QString plainName(const QString &expression)
{
    static const QRegularExpression quoted(QStringLiteral(R"re(^"((?:[^"]|"")+)"$)re"));
    static const QRegularExpression bare(QStringLiteral(R"(^\w+$)"), QRegularExpression::UseUnicodePropertiesOption);
    if (const QRegularExpressionMatch m = quoted.match(expression); m.hasMatch())
        return m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (bare.match(expression).hasMatch())
        return expression;
    return {};
}

} // namespace

SqlGridModel::SqlGridModel(Db &db, QObject *parent) : QAbstractTableModel(parent), m_db(db)
{
}

void SqlGridModel::setColumns(const QVector<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    m_columnByField.clear();
    for (int i = 0; i < m_columns.size(); ++i)
        m_columnByField.insert(m_columns[i].field, i);
    endResetModel();
}

const GridColumn *SqlGridModel::describe(int column) const
{
    if (column < 0 || column >= m_fields.size())
        return nullptr;
    const int i = m_columnByField.value(m_fields[column], -1);
    return i < 0 ? nullptr : &m_columns[i];
}

void SqlGridModel::setQuery(const GridQuery &query)
{
    m_held = false;
    m_query = query;
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    run(m_query.orderClause(), true);
}

void SqlGridModel::setRows(const RowSet &set)
{
    beginResetModel();
    m_query = GridQuery{};
    m_held = true;
    m_order.clear();
    m_keys.clear();
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    takeRecord(set.record);
    m_rows = set.rows;
    m_total = int(m_rows.size());
    m_atEnd = true;
    m_active = true;
    footersFromRows();
    endResetModel();
    emit resultChanged();
}

void SqlGridModel::takeRecord(const QSqlRecord &record)
{
    m_record = record;
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < m_record.count(); ++i) {
        m_fields << m_record.fieldName(i);
        if (!m_fieldIndex.contains(m_record.fieldName(i)))
            m_fieldIndex.insert(m_record.fieldName(i), i);
    }
}

// The footers of held rows, as computeTotals gives them for a query.
void SqlGridModel::footersFromRows()
{
    m_footers.clear();
    for (int c = 0; c < m_fields.size(); ++c) {
        const GridColumn *d = describe(c);
        if (!d || fieldIndex(d->field) != c)
            continue;
        if (d->footer == FooterKind::Sum) {
            Money sum;
            for (const QVector<QVariant> &row : std::as_const(m_rows))
                sum += Money::fromVariant(row[c]);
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
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        if (numeric)
            return x.toDouble() < y.toDouble();
        return x.toString() < y.toString();
    };
    beginResetModel();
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
    if (!m_active || m_held)
        return;
    run(m_order, true);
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

void SqlGridModel::run(const QString &order, bool withTotals)
{
    beginResetModel();
    m_rows.clear();
    if (withTotals) {
        m_footers.clear();
        m_total = 0;
    }
    m_atEnd = true;
    m_active = false;
    try {
        m_order = order;
        m_rows = readPage(m_pageSize, 0);
        m_atEnd = m_rows.size() < m_pageSize;
        findKeys();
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
// field names.
QVector<QVector<QVariant>> SqlGridModel::readPage(qint64 limit, qint64 offset)
{
    const QString sql = (m_order.isEmpty() ? m_query.sql : m_query.sql + QStringLiteral(" order by ") + m_order)
                        + QStringLiteral(" limit ? offset ?");
    QVariantList params = m_query.params;
    params << QVariant(limit) << QVariant(offset);
    QSqlQuery q = m_db.exec(sql, params);
    if (offset == 0)
        takeRecord(q.record());
    return readRows(q);
}

QVector<QVector<QVariant>> SqlGridModel::readRows(QSqlQuery &q) const
{
    const int columns = int(m_fields.size());
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = q.value(c);
        rows.append(std::move(row));
    }
    return rows;
}

// Pages after the first start after the last row loaded, found by its key, so that any page
// costs what the first does. Needs an order made of result fields ending in the tie-break.
void SqlGridModel::findKeys()
{
    m_keys.clear();
    if (m_query.tieBreak.trimmed().isEmpty())
        return;
    QVector<OrderTerm> terms;
    QVector<OrderTerm> tie;
    if (!parseOrder(m_order, terms) || !parseOrder(m_query.tieBreak, tie) || terms.size() < tie.size())
        return;
    for (int i = 0; i < tie.size(); ++i) {
        const OrderTerm &a = terms[terms.size() - tie.size() + i];
        if (plainName(a.expression) != plainName(tie[i].expression) || plainName(a.expression).isEmpty())
            return;
    }
    const Dialect &dialect = m_db.dialect();
    QVector<KeyTerm> keys;
    for (const OrderTerm &t : std::as_const(terms)) {
        const QString name = plainName(t.expression);
        if (name.isEmpty() || m_fields.count(name) != 1)
            return;
        KeyTerm k;
        k.field = int(m_fields.indexOf(name));
        k.descending = t.descending;
        k.nullsLast = t.nullsLast >= 0 ? t.nullsLast == 1 : dialect.nullsLast(t.descending);
        keys << k;
    }
    m_keys = keys;
}

// The rows after `last` in the key order: a range on the first key (so an index on it is
// sought, not scanned), then the usual row comparison term by term, NULLs where the order puts
// them. With NULLs last and a non-null first key, the non-null rows are read first and the
// NULL rows after them, each part with its own range.
QVector<QVector<QVariant>> SqlGridModel::readAfter(const QVector<QVariant> &last, qint64 limit)
{
    const auto column = [&](const KeyTerm &k) { return QStringLiteral("lanxi_grid.") + Dialect::quote(m_fields[k.field]); };
    QStringList order;
    for (const KeyTerm &k : std::as_const(m_keys))
        order << column(k) + (k.descending ? QStringLiteral(" desc") : QStringLiteral(" asc"))
                     + (k.nullsLast ? QStringLiteral(" nulls last") : QStringLiteral(" nulls first"));
    const auto select = [&](const QString &where, const QVariantList &whereParams, qint64 rows) {
        QVariantList params = m_query.params;
        params += whereParams;
        params << QVariant(rows);
        QSqlQuery q = m_db.exec(QStringLiteral("select * from (%1) as lanxi_grid where %2 order by %3 limit ?")
                                    .arg(m_query.sql, where, order.join(QStringLiteral(", "))),
                                params);
        return readRows(q);
    };

    const KeyTerm &first = m_keys.first();
    const QVariant &firstValue = last[first.field];
    const bool nullsAfter = first.nullsLast && !firstValue.isNull();
    QVariantList params;
    QString range;
    if (!firstValue.isNull()) {
        range = column(first) + (first.descending ? QStringLiteral(" <= ?") : QStringLiteral(" >= ?"));
        params << firstValue;
    } else if (first.nullsLast) {
        range = column(first) + QStringLiteral(" is null");
    }
    QStringList alternatives;
    QStringList equal;
    QVariantList equalParams;
    for (int i = 0; i < m_keys.size(); ++i) {
        const KeyTerm &k = m_keys[i];
        const QVariant &v = last[k.field];
        QString after;
        QVariantList afterParams;
        if (v.isNull()) {
            if (!k.nullsLast)
                after = column(k) + QStringLiteral(" is not null");
        } else {
            after = column(k) + (k.descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
            afterParams << v;
            if (k.nullsLast && i > 0)
                after = QStringLiteral("(%1 or %2 is null)").arg(after, column(k));
        }
        if (!after.isEmpty()) {
            alternatives << QStringLiteral("(%1)").arg(QStringList(equal + QStringList{after}).join(QStringLiteral(" and ")));
            params += equalParams;
            params += afterParams;
        }
        if (v.isNull()) {
            equal << column(k) + QStringLiteral(" is null");
        } else {
            equal << column(k) + QStringLiteral(" = ?");
            equalParams << v;
        }
    }
    QVector<QVector<QVariant>> rows;
    if (!alternatives.isEmpty()) {
        QString where = QStringLiteral("(%1)").arg(alternatives.join(QStringLiteral(" or ")));
        if (!range.isEmpty())
            where = range + QStringLiteral(" and ") + where;
        rows = select(where, params, limit);
    }
    if (nullsAfter && rows.size() < limit)
        rows += select(column(first) + QStringLiteral(" is null"), {}, limit - rows.size());
    return rows;
}

void SqlGridModel::append(qint64 limit)
{
    QVector<QVector<QVariant>> more;
    try {
        more = m_keys.isEmpty() || m_rows.isEmpty() ? readPage(limit, m_rows.size()) : readAfter(m_rows.back(), limit);
    } catch (const DbError &e) {
        // Called by the view while scrolling: stop loading instead of throwing into Qt.
        qWarning("grid: %s", qPrintable(e.message()));
        m_atEnd = true;
        return;
    }
    m_atEnd = more.size() < limit;
    if (more.isEmpty())
        return;
    const int before = int(m_rows.size());
    beginInsertRows({}, before, before + int(more.size()) - 1);
    m_rows += more;
    endInsertRows();
}

void SqlGridModel::computeTotals()
{
    QStringList parts{QStringLiteral("count(*)")};
    QList<int> sumColumns;
    for (int c = 0; c < m_fields.size(); ++c) {
        const GridColumn *d = describe(c);
        if (d && d->footer == FooterKind::Sum && fieldIndex(d->field) == c) {
            parts << QStringLiteral("sum(%1)").arg(Dialect::quote(d->field));
            sumColumns << c;
        }
    }
    const QSqlQuery q = [&] {
        QSqlQuery r = m_db.exec(QStringLiteral("select %1 from (%2) as lanxi_grid").arg(parts.join(QStringLiteral(", ")), m_query.sql),
                                m_query.params);
        r.next();
        return r;
    }();
    m_total = q.value(0).toInt();
    for (int i = 0; i < sumColumns.size(); ++i) {
        const GridColumn *d = describe(sumColumns[i]);
        const Money sum = Money::fromVariant(q.value(i + 1));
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
    if (!m_active || column < 0 || column >= m_fields.size())
        return;
    if (m_held) {
        sortHeld(column, order);
        return;
    }
    // The field comes from the result itself, so quoting it is enough.
    const QString byField = Dialect::quote(m_fields[column])
                            + (order == Qt::AscendingOrder ? QStringLiteral(" asc nulls first")
                                                           : QStringLiteral(" desc nulls last"));
    const QString previous = m_order;
    try {
        run(m_query.orderClause(byField), false); // same rows: the totals stay
    } catch (const DbError &) {
        run(previous, true);
        throw;
    }
    m_sortColumn = column;
    m_sortOrder = order;
}

QString SqlGridModel::currentOrder() const
{
    return m_order;
}

GridQuery SqlGridModel::currentQuery() const
{
    GridQuery q = m_query;
    q.orderBy = m_order;
    q.tieBreak.clear();
    return q;
}

void SqlGridModel::fetchAll()
{
    if (m_active && !m_atEnd)
        append(allRows); // everything after the rows loaded, in one statement
}

bool SqlGridModel::canFetchMore(const QModelIndex &parent) const
{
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
    const QString wanted = cellText(value);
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
    for (const GridColumn &c : m_columns)
        if (c.footer != FooterKind::None)
            return true;
    return false;
}

void SqlGridModel::setRowColors(const QColor &odd, const QColor &even)
{
    m_oddColor = odd;
    m_evenColor = even;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1), {Qt::BackgroundRole});
}

QString SqlGridModel::displayText(const QVariant &v, QMetaType fieldType, const GridColumn *d)
{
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
        return d && !d->title.isEmpty() ? d->title : m_fields[section];
    }
    return {};
}

} // namespace lanxi::ui
