/*
 * Writes tabular data to an .xlsx file through libxlsxwriter, which is loaded at the first export.
 * Rows come from an ExportSource. QueryExportSource reruns a grid query in chunks,
 * ModelExportSource reads an item model, and HeldRowsSource reads rows a grid already holds.
 * ExcelWriter::write takes a source's field names, count and rows, and streams a title, a header
 * and the cells into a temporary file beside the target, renaming it into place only when
 * complete. WriteExcel picks the source for a grid, shows the TfrmBack progress window with its
 * cancel flag, and reports the outcome to the operator.
 */
#include "ui/WriteExcel.h"
#include "core/ShopFolder.h"
#include "core/Db.h"
#include "core/PrivateFile.h"
#include "ui/CellText.h"
#include "ui/DataGrid.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <cstdio>
#include <xlsxwriter.h>

namespace lanxi::ui {

namespace {

// libxlsxwriter rows and columns count from zero, so row 0, column 3 is cell D1.
constexpr int titleRow = 0;    // D1
constexpr int titleColumn = 3;
constexpr int headerRow = 2;   // row 3
constexpr int firstDataRow = 3; // row 4
constexpr int maxCellText = 32767; // characters a cell can hold

bool isPasswordField(const QString &name)
{
    const QString password = QStringLiteral("密码");
    // Matches a bare "密码" column and a table-qualified one such as "t.密码"; these columns are never
    // exported.
    return name == password || name.endsWith(QLatin1Char('.') + password);
}

// Characters other than tab and line breaks below U+0020 cannot stand in the sheet's XML.
QByteArray cellBytes(QString text)
{
    // The limit counts UTF-16 code units.
    if (text.size() > maxCellText)
        text.truncate(maxCellText);
    for (QChar &c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text.toUtf8();
}

// Width in character cells: CJK characters take two.
int textWidth(const QString &text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x2E80 ? 2 : 1;
    return width;
}

QString tooManyRowsMessage(qint64 rows, qint64 limit)
{
    return QStringLiteral("共有%1条记录，超过了Excel工作表最多能存放的%2条记录，无法导出！请缩小查询范围后分批导出。")
        .arg(rows)
        .arg(limit);
}

// The rows a grid holds whole (a work-table report), as the grid shows them.
class HeldRowsSource : public ExportSource {
public:
    explicit HeldRowsSource(const SqlGridModel &model) : m_model(model) {}
    QStringList fieldNames() override { return m_model.fieldNames(); }
    // The count comes from the model's total, while next stops at the rows the model has loaded.
    qint64 rowCount() override { return m_model.totalRows(); }
    bool next(QStringList &cells) override
    {
        // Field names are re-read from the model for every row.
        if (m_row >= m_model.loadedRows())
            return false;
        cells.clear();
        for (int c = 0; c < m_model.fieldNames().size(); ++c)
            cells << m_model.text(m_row, c);
        ++m_row;
        return true;
    }

private:
    // Held by reference; the model must outlive this source.
    const SqlGridModel &m_model;
    int m_row = 0;
};

} // namespace

// ---- sources ----

QueryExportSource::QueryExportSource(Db &db, const GridQuery &query, const QVector<GridColumn> &columns,
                                     int chunkRows)
    : m_db(db), m_query(query), m_columns(columns), m_chunkRows(qMax(1, chunkRows))
{
}

// The first chunk in the query's order; the next ones after the last row read, by key, when
// the order ends in the query's tie-break (otherwise by offset). Rows become cells as they
// are read.
void QueryExportSource::readChunk()
{
    m_buffer.clear();
    m_next = 0;
    qint64 read = 0;
    // The key-based path is used only after the first chunk, because start builds the key order
    // from that first result's record.
    if (m_started && m_keys.isValid()) {
        read = m_keys.visit(m_db, m_query, &m_last, m_chunkRows, [&](QSqlQuery &q) { take(q); },
                            [&](QSqlQuery &q) { keepKeys(q); });
    } else {
        QVariantList params = m_query.params;
        // For example, with a chunk of 1000 at offset 2000 the query ends in "limit ? offset ?"
        // bound to 1000 and 2000.
        params << QVariant(qint64(m_chunkRows)) << QVariant(m_offset);
        m_db.select(m_query.orderedSql() + QStringLiteral(" limit ? offset ?"), params, [&](QSqlQuery &q) {
            if (!m_started)
                start(q.record());
            while (q.next()) {
                take(q);
                ++read;
            }
            // After the loop the query sits past its last row. Stepping back once puts it on that
            // row so keepKeys can read its keys. Forward-only results took their keys in take
            // instead.
            if (!q.isForwardOnly())
                q.previous();
            keepKeys(q);
        });
    }
    m_offset += read;
    // A short chunk marks the end. When the row count is an exact multiple, for example 2000 rows
    // in chunks of 1000, a third read returns 0 rows and next then finds the buffer empty.
    m_atEnd = read < m_chunkRows;
}

void QueryExportSource::start(const QSqlRecord &record)
{
    QStringList all;
    for (int i = 0; i < record.count(); ++i)
        all << record.fieldName(i);
    // The last keyFields columns of the result serve only for paging and are not exported. For
    // example, 7 columns with 2 key fields gives 5 exported fields.
    m_fields = all.mid(0, qMax(0, int(all.size()) - m_query.keyFields));
    for (const QString &field : std::as_const(m_fields)) {
        const GridColumn *d = nullptr;
        // When several columns match a field, the last one wins; a field with no match gets
        // nullptr.
        for (const GridColumn &c : m_columns)
            if (c.field == field)
                d = &c;
        m_describe << d;
        m_types << record.field(field).metaType();
    }
    m_keys = KeyOrder(m_query.orderClause(), m_query.tieBreak, all, m_db.dialect());
    m_keyFields = m_keys.keyFields();
    // Sized to every result column, so key values are stored at their result index.
    m_last = QVector<QVariant>(all.size());
    m_started = true;
}

// One row of the result as cells. A result that reads forward only keeps every row's key
// fields (cheap there: its values are held); others go back to the last row once (keepKeys).
void QueryExportSource::take(QSqlQuery &q)
{
    const int fields = int(m_fields.size());
    // Cells are appended flat to m_buffer, one field after another, and next cuts them back into
    // rows.
    for (int i = 0; i < fields; ++i)
        m_buffer.append(ui::SqlGridModel::displayText(q.value(i), m_types[i], m_describe[i]));
    if (q.isForwardOnly())
        for (const int k : std::as_const(m_keyFields))
            m_last[k] = q.value(k);
}

// The key fields of the last row read, for the next chunk, when the query stands on that row.
void QueryExportSource::keepKeys(QSqlQuery &q)
{
    // The query is not valid when it stands on no row, for example after an empty chunk. m_last
    // then keeps the previous row's keys.
    if (q.isForwardOnly() || !q.isValid())
        return;
    for (const int k : std::as_const(m_keyFields))
        m_last[k] = q.value(k);
}

QStringList QueryExportSource::fieldNames()
{
    // The field names are learned from the first chunk, so the first call runs the first query.
    if (!m_started)
        readChunk();
    return m_fields;
}

qint64 QueryExportSource::rowCount()
{
    // Counted once and cached; a negative value means not yet known. totalsSql is counted instead
    // of sql when given, wrapped as a subquery.
    if (m_count < 0)
        m_count = m_db.scalar(QStringLiteral("select count(*) from (%1) as lanxi_export")
                                  .arg(m_query.totalsSql.isEmpty() ? m_query.sql : m_query.totalsSql),
                              m_query.params)
                      .toLongLong();
    return m_count;
}

bool QueryExportSource::next(QStringList &cells)
{
    if (!m_started)
        readChunk();
    if (m_next >= m_buffer.size()) {
        if (m_atEnd)
            return false;
        readChunk();
        // An empty refill means the previous chunk was exactly full and nothing follows.
        if (m_buffer.isEmpty())
            return false;
    }
    const qsizetype fields = m_fields.size();
    cells.resize(fields);
    for (qsizetype i = 0; i < fields; ++i)
        cells[i] = std::move(m_buffer[m_next + i]);
    m_next += fields;
    return true;
}

ModelExportSource::ModelExportSource(QAbstractItemModel &model) : m_model(model)
{
}

QStringList ModelExportSource::fieldNames()
{
    QStringList names;
    for (int c = 0; c < m_model.columnCount(); ++c)
        names << m_model.headerData(c, Qt::Horizontal).toString();
    return names;
}

qint64 ModelExportSource::rowCount()
{
    // Everything is fetched first, so the count covers all rows.
    while (m_model.canFetchMore({}))
        m_model.fetchMore({});
    return m_model.rowCount();
}

bool ModelExportSource::next(QStringList &cells)
{
    // One more batch is fetched only once the loaded rows are used up.
    if (m_row >= m_model.rowCount() && m_model.canFetchMore({}))
        m_model.fetchMore({});
    if (m_row >= m_model.rowCount())
        return false;
    cells.clear();
    for (int c = 0; c < m_model.columnCount(); ++c)
        cells << m_model.data(m_model.index(m_row, c), Qt::DisplayRole).toString();
    ++m_row;
    return true;
}

// ---- writer ----

namespace {

// libxlsxwriter (and the crypto library it needs) is loaded at the first export, not at start-up.
struct Xlsx {
    // Each pointer is typed from the header's declaration, so calls keep their prototypes.
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::format_set_font_size) format_set_font_size = nullptr;
    decltype(&::lxw_workbook_free) lxw_workbook_free = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    bool ok = false;
    QString error;
};

Xlsx loadXlsx()
{
    // Static, so the library stays loaded for the whole run and the resolved pointers remain
    // usable.
    static QLibrary library;
    Xlsx x;
    // The versioned file name is tried first and the unversioned name second; the error of the
    // second attempt is reported.
    library.setFileNameAndVersion(QStringLiteral("xlsxwriter"), 4);
    if (!library.load()) {
        library.setFileName(QStringLiteral("xlsxwriter"));
        if (!library.load()) {
            x.error = library.errorString();
            return x;
        }
    }
    x.ok = true;
    const auto resolve = [&](auto &fn, const char *symbol) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(library.resolve(symbol));
        // Every symbol is still resolved, but only the first failure's message is kept.
        if (!fn && x.ok) {
            x.ok = false;
            x.error = QStringLiteral("%1: %2").arg(QString::fromLatin1(symbol), library.errorString());
        }
    };
    resolve(x.workbook_new_opt, "workbook_new_opt");
    resolve(x.workbook_add_worksheet, "workbook_add_worksheet");
    resolve(x.workbook_add_format, "workbook_add_format");
    resolve(x.format_set_font_size, "format_set_font_size");
    resolve(x.lxw_workbook_free, "lxw_workbook_free");
    resolve(x.worksheet_write_string, "worksheet_write_string");
    resolve(x.lxw_strerror, "lxw_strerror");
    resolve(x.worksheet_set_column, "worksheet_set_column");
    resolve(x.workbook_close, "workbook_close");
    return x;
}

const Xlsx &xlsx()
{
    // Loaded once. A failed load is remembered too, so later exports report the same error without
    // trying again.
    static const Xlsx x = loadXlsx();
    return x;
}

} // namespace

qint64 ExcelWriter::sheetRowLimit()
{
    // The title, blank and header rows sit above the data, so three fewer rows are left for
    // records.
    return qint64(LXW_ROW_MAX) - firstDataRow;
}

QString ExcelWriter::fileNameFor(const QString &title)
{
    // For example, " a/b:c " becomes "a_b_c.xlsx". Leading dots are removed, and a name left empty
    // falls back to a default.
    QString name = title.trimmed();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("导出数据");
    return name + QStringLiteral(".xlsx");
}

ExcelResult ExcelWriter::write(const QString &path, const QString &title, ExportSource &source,
                               const std::function<bool(qint64, qint64)> &progress, qint64 rowLimit)
{
    ExcelResult result;
    result.path = path;

    const QStringList fields = source.fieldNames();
    QList<int> kept;
    // kept[j] is the source column written into sheet column j.
    for (int i = 0; i < fields.size(); ++i)
        if (!isPasswordField(fields[i]))
            kept << i;
    // Columns beyond the sheet's limit are dropped.
    if (kept.size() > LXW_COL_MAX)
        kept = kept.mid(0, LXW_COL_MAX);
    const qint64 total = source.rowCount();
    // The count is checked before any file is made. A later check while writing covers a source
    // that yields more rows than it counted.
    if (total > rowLimit) {
        result.status = ExcelResult::Status::TooManyRows;
        result.message = tooManyRowsMessage(total, rowLimit);
        return result;
    }

    // Written beside the target and moved over it when complete. The temporary file is created
    // with mode 0600 and the sheet is written into it as it is, so the export holding member data
    // is never readable by others.
    QTemporaryFile temp(QFileInfo(path).absoluteDir().filePath(QStringLiteral(".export-XXXXXX.xlsx")));
    if (!temp.open()) {
        result.message = QStringLiteral("导出失败，无法写入文件：%1（%2）").arg(QDir::toNativeSeparators(path), temp.errorString());
        return result;
    }
    // The temporary file is closed so libxlsxwriter can open the path itself. QTemporaryFile still
    // deletes that path when it goes out of scope, which removes a partial file on every failure
    // return.
    const QString tempPath = temp.fileName();
    temp.close();

    const Xlsx &x = xlsx();
    if (!x.ok) {
        result.message = QStringLiteral("导出失败：%1").arg(x.error);
        return result;
    }
    lxw_workbook_options options{};
    // Constant-memory mode writes each row as it arrives, so rows must come in increasing order.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = total > 200000 ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *book = x.workbook_new_opt(QFile::encodeName(tempPath).constData(), &options);
    if (!book) {
        result.message = QStringLiteral("导出失败，无法写入文件：%1").arg(QDir::toNativeSeparators(path));
        return result;
    }
    lxw_worksheet *sheet = x.workbook_add_worksheet(book, nullptr);
    lxw_format *titleFormat = x.workbook_add_format(book);
    x.format_set_font_size(titleFormat, 14);
    lxw_format *cellFormat = x.workbook_add_format(book);
    x.format_set_font_size(cellFormat, 10);

    const auto fail = [&](const QString &message, ExcelResult::Status status = ExcelResult::Status::Failed) {
        // The workbook is freed without being closed, so the target file is never replaced.
        x.lxw_workbook_free(book);
        result.status = status;
        result.message = message;
        return result;
    };

    // The sheet streams: rows go out in order, so the title comes first.
    lxw_error error = x.worksheet_write_string(sheet, titleRow, titleColumn, cellBytes(title).constData(), titleFormat);
    QVector<int> widths(kept.size(), 0);
    for (int j = 0; j < kept.size() && error == LXW_NO_ERROR; ++j) {
        const QString &name = fields[kept[j]];
        widths[j] = textWidth(name);
        error = x.worksheet_write_string(sheet, headerRow, lxw_col_t(j), cellBytes(name).constData(), cellFormat);
    }

    QStringList cells;
    qint64 written = 0;
    while (error == LXW_NO_ERROR && source.next(cells)) {
        // Reaching this line means one more row than allowed exists, so the message reports
        // written + 1.
        if (written >= rowLimit)
            return fail(tooManyRowsMessage(written + 1, rowLimit), ExcelResult::Status::TooManyRows);
        const lxw_row_t row = lxw_row_t(firstDataRow + written);
        for (int j = 0; j < kept.size() && error == LXW_NO_ERROR; ++j) {
            const QString text = cells.value(kept[j]);
            // Empty values are skipped, which leaves blank cells and does not widen the column.
            if (text.isEmpty())
                continue;
            widths[j] = qMax(widths[j], textWidth(text));
            error = x.worksheet_write_string(sheet, row, lxw_col_t(j), cellBytes(text).constData(), cellFormat);
        }
        ++written;
        // Progress is reported every 500 rows, and a false return cancels. For example, 1200 rows
        // report at 500 and 1000, then once more after the loop.
        if (progress && written % 500 == 0 && !progress(written, total))
            return fail({}, ExcelResult::Status::Cancelled);
    }
    if (error != LXW_NO_ERROR)
        return fail(QStringLiteral("导出失败：%1").arg(QString::fromUtf8(x.lxw_strerror(error))));
    if (progress)
        progress(written, qMax(total, written));

    // Columns fitted to the header and the values; the title does not widen column D.
    for (int j = 0; j < kept.size(); ++j)
        x.worksheet_set_column(sheet, lxw_col_t(j), lxw_col_t(j), qBound(4, widths[j] + 2, 100), nullptr);

    // workbook_close writes the file and frees the workbook, so fail must not be used after this
    // point.
    error = x.workbook_close(book);
    if (error != LXW_NO_ERROR) {
        result.message = QStringLiteral("导出失败，无法写入文件：%1（%2）")
                             .arg(QDir::toNativeSeparators(path), QString::fromUtf8(x.lxw_strerror(error)));
        return result;
    }
    // The finished file is moved from the temporary name onto the target name in the same folder.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0) {
        result.message = QStringLiteral("导出失败，无法写入文件：%1").arg(QDir::toNativeSeparators(path));
        return result;
    }
    result.status = ExcelResult::Status::Written;
    result.rows = written;
    return result;
}

// ---- window ----

TfrmBack::TfrmBack(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBack"));
    setWindowTitle(QStringLiteral("正在导出到Excel中.........."));
    setModal(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("正在导出到Excel中.........."));
    // The range 0–1 holds until the first progress call sets the real maximum.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: blue; }"));
    ProgressBar1->setMinimumWidth(360);
    Button1 = new QPushButton(QStringLiteral("取消"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    // Cancel only sets a flag; the write loop reads it through the progress callback.
    connect(Button1, &QPushButton::clicked, this, [this] { m_cancelled = true; });
}

QString exportedMessage(const ShopFolder &folder, const QString &fileName)
{
    return QStringLiteral("数据已经成功导出，文件名为：<%1>,存放在%2Excel文件夹中！")
        .arg(fileName, QDir::toNativeSeparators(QDir(folder.root()).absolutePath() + QLatin1Char('/')));
}

bool WriteExcel(QWidget *parent, const ShopFolder &folder, ExportSource &source, const QString &title,
                qint64 rowLimit)
{
    const QString dir = folder.excelDir();
    // The Excel folder is created first; failing that, nothing is written.
    if (!PrivateFile::makeFolder(dir) || !QFileInfo(dir).isDir()) {
        ui::Prompts::error(parent, QStringLiteral("导出失败，无法创建文件夹：%1").arg(QDir::toNativeSeparators(dir)));
        return false;
    }
    const QString fileName = ExcelWriter::fileNameFor(title);

    TfrmBack progressWindow(parent);
    progressWindow.show();
    // Events are processed so the progress window paints before the long write begins.
    QApplication::processEvents();
    ExcelResult result;
    try {
        result = ExcelWriter::write(QDir(dir).filePath(fileName), title, source,
                                    [&](qint64 done, qint64 total) {
                                        // QProgressBar takes int, so the maximum is kept within 1
                                        // to INT_MAX and the value within INT_MAX.
                                        progressWindow.ProgressBar1->setMaximum(int(qMin<qint64>(qMax<qint64>(total, 1), INT_MAX)));
                                        progressWindow.ProgressBar1->setValue(int(qMin<qint64>(done, INT_MAX)));
                                        QApplication::processEvents();
                                        return !progressWindow.cancelled();
                                    },
                                    rowLimit);
    } catch (const DbError &e) {
        progressWindow.close();
        ui::showDbError(parent, e);
        return false;
    }
    progressWindow.close();
    switch (result.status) {
    case ExcelResult::Status::Written:
        // The success message is shown through the warning prompt.
        ui::Prompts::warning(parent, exportedMessage(folder, fileName));
        return true;
    case ExcelResult::Status::Cancelled:
        return false;
    case ExcelResult::Status::TooManyRows:
    case ExcelResult::Status::Failed:
        ui::Prompts::error(parent, result.message);
        return false;
    }
    return false;
}

bool WriteExcel(QWidget *parent, const ShopFolder &folder, const ui::DataGrid &grid, const QString &title)
{
    const ui::SqlGridModel &model = *grid.model();
    // An inactive grid is exported through its model as a plain item model, so only what that
    // model reports is written.
    if (!model.isActive()) {
        ModelExportSource empty(*grid.model());
        return WriteExcel(parent, folder, empty, title);
    }
    if (model.holdsRows()) {
        HeldRowsSource held(model);
        return WriteExcel(parent, folder, held, title);
    }
    // Otherwise the grid's query is run again with its columns, and the grid's known total is
    // handed to the source.
    QueryExportSource source(model.db(), model.currentQuery(), model.columns());
    source.setRowCount(model.totalRows());
    return WriteExcel(parent, folder, source, title);
}

} // namespace lanxi::ui
