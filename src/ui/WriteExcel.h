#pragma once
// Grid export to a spreadsheet: the rows of a grid under its title, written as an .xlsx file
// in the shop's Excel folder. Layout: the title in D1 (font size 14), row 3 the field names,
// from row 4 one row per record, every value as text (font size 10), columns fitted to their
// contents. The sheet streams row by row, so the size of a grid does not matter up to the
// sheet's row limit, which is refused with a message instead of losing rows. A column named
// 密码 is never written.

#include "ui/SqlGridModel.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace lanxi { inline namespace core { class Db; } }
class QAbstractItemModel;
class QProgressBar;
class QPushButton;
namespace lanxi { inline namespace core { class ShopFolder; } }

namespace lanxi::ui { class DataGrid; }

namespace lanxi::ui {

// Rows to export, read once from the first to the last.
class ExportSource {
public:
    virtual ~ExportSource() = default;
    virtual QStringList fieldNames() = 0;
    // The number of rows, known before writing (progress and the sheet's limit).
    virtual qint64 rowCount() = 0;
    // The next row's cells as text; false after the last row.
    virtual bool next(QStringList &cells) = 0;
};

// A query's whole result in its order (a grid's current query; give it an order that makes
// the rows unique, such as one ending in the key). Read in chunks, each a complete statement,
// so that other statements on the connection meanwhile cannot cut the export short; a chunk
// starts after the last row read when the order ends in the query's tie-break. Key fields
// (GridQuery::keyFields) are not written. Cells
// are written as the grid shows them where `columns` describes the field.
class QueryExportSource : public ExportSource {
public:
    QueryExportSource(Db &db, const GridQuery &query, const QVector<GridColumn> &columns = {},
                      int chunkRows = 5000);
    QStringList fieldNames() override;
    qint64 rowCount() override;
    bool next(QStringList &cells) override;
    // The number of rows when the caller knows it already (a grid's count): not counted again.
    void setRowCount(qint64 rows) { m_count = rows; }

private:
    void readChunk();
    void start(const QSqlRecord &record);
    void take(QSqlQuery &q);
    void keepKeys(QSqlQuery &q);
    Db &m_db;
    GridQuery m_query;
    QVector<GridColumn> m_columns;
    int m_chunkRows;
    bool m_started = false;
    bool m_atEnd = false;
    qint64 m_offset = 0;
    qint64 m_count = -1;
    QStringList m_fields;
    QVector<const GridColumn *> m_describe;
    QVector<QMetaType> m_types; // of m_fields, read once
    KeyOrder m_keys;
    QVector<int> m_keyFields;
    QVector<QVariant> m_last; // the key fields of the last row read
    QVector<QString> m_buffer; // the chunk's cells, row after row
    qsizetype m_next = 0;      // the first cell of the next row
};

// Every row of an item model (fetching what it has not loaded yet), header texts as names.
class ModelExportSource : public ExportSource {
public:
    explicit ModelExportSource(QAbstractItemModel &model);
    QStringList fieldNames() override;
    qint64 rowCount() override;
    bool next(QStringList &cells) override;

private:
    QAbstractItemModel &m_model;
    int m_row = 0;
};

struct ExcelResult {
    enum class Status { Written, Failed, TooManyRows, Cancelled };
    Status status = Status::Failed;
    QString path;      // the file written (Written) or aimed at
    QString message;   // the reason of a failure, shown to the operator
    qint64 rows = 0;   // data rows written
    bool ok() const { return status == Status::Written; }
};

class ExcelWriter {
public:
    // Data rows a sheet can hold below its title and header rows.
    static qint64 sheetRowLimit();
    // The file name for a title: characters a file name cannot hold become "_", plus ".xlsx".
    static QString fileNameFor(const QString &title);

    // Writes to `path` through a temporary file beside it, which replaces `path` only when
    // complete. `progress(done, total)` is called now and then; false cancels.
    static ExcelResult write(const QString &path, const QString &title, ExportSource &source,
                             const std::function<bool(qint64, qint64)> &progress = {},
                             qint64 rowLimit = sheetRowLimit());
};

// The progress window of an export.
class TfrmBack : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBack(QWidget *parent = nullptr);
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *Button1 = nullptr; // 取消
    bool cancelled() const { return m_cancelled; }

private:
    bool m_cancelled = false;
};

// What every export button calls: shows the progress window, writes the file named after the
// title into the Excel folder (created when missing) and reports the outcome. True when the
// file was written.
bool WriteExcel(QWidget *parent, const ShopFolder &folder, ExportSource &source, const QString &title,
                qint64 rowLimit = ExcelWriter::sheetRowLimit());
// The grid's whole result in its current order, every field of it (also hidden ones).
bool WriteExcel(QWidget *parent, const ShopFolder &folder, const ui::DataGrid &grid, const QString &title);

// The success text, naming the file written.
QString exportedMessage(const ShopFolder &folder, const QString &fileName);

} // namespace lanxi::ui
