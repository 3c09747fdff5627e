#pragma once
// A printed list: chosen fields of a grid's rows under report titles ("库存量" for 库存总量 and
// the like), printed through the grid printing with a title and the print date.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace lanxi::ui {

class SqlGridModel;

struct ReportColumn {
    QString field; // result column of the grid's model
    QString title; // column head on paper
};

class ReportColumnsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ReportColumnsModel(const SqlGridModel &source, const QVector<ReportColumn> &columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const SqlGridModel &m_source;
    QVector<ReportColumn> m_columns;
};

// "打印日期：" and the date of today.
QString printDateLine();

// Loads every row of the grid's model and shows the print preview of the report; `subtitle`
// goes under the title (the period, ...).
void printReport(QWidget *parent, SqlGridModel &source, const QVector<ReportColumn> &columns, const QString &title,
                 const QStringList &subtitle = {});
// The same pages as a PDF file; false when it cannot be written.
bool writeReportPdf(const QString &path, SqlGridModel &source, const QVector<ReportColumn> &columns,
                    const QString &title, const QStringList &subtitle = {});

} // namespace lanxi::ui
