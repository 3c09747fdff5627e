/*
 * Shows chosen fields of an SqlGridModel as a table model whose columns follow the ReportColumn
 * list, looking up each cell by field name in the source, and hands that model to the grid
 * printing for a preview or a PDF. The model keeps only a reference to the source, so the source
 * must outlive it. printReport and writeReportPdf build the model on the stack for a single call.
 */
#include "ui/ReportColumns.h"
#include "ui/GridPrint.h"
#include "ui/ReportPrinter.h"
#include "ui/SqlGridModel.h"

namespace lanxi::ui {

ReportColumnsModel::ReportColumnsModel(const SqlGridModel &source, const QVector<ReportColumn> &columns,
                                       QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(columns)
{
}

int ReportColumnsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_source.rowCount();
}

int ReportColumnsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ReportColumnsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    // The field is looked up by name on every call, so the source's column order does not matter;
    // a field missing from the results gives an empty cell rather than an error.
    const int column = m_source.fieldIndex(m_columns[index.column()].field);
    if (column < 0)
        return {};
    return m_source.data(m_source.index(index.row(), column), role);
}

QVariant ReportColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers come from the report titles; everything else falls back to
    // the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString printDateLine()
{
    return printDateText();
}

void printReport(QWidget *parent, SqlGridModel &source, const QVector<ReportColumn> &columns, const QString &title,
                 const QStringList &subtitle)
{
    // The rows are loaded before the model is built, because the report's row count is read
    // straight from the source.
    source.fetchAll();
    const ReportColumnsModel report(source, columns);
    printGrid(parent, report, {title, {}, false, subtitle});
}

bool writeReportPdf(const QString &path, SqlGridModel &source, const QVector<ReportColumn> &columns,
                    const QString &title, const QStringList &subtitle)
{
    source.fetchAll();
    const ReportColumnsModel report(source, columns);
    return writeGridPdf(path, report, {title, {}, false, subtitle});
}

} // namespace lanxi::ui
