/*
 * Import dialog that opens a spreadsheet and lists its head names. The user chooses a target table
 * from DataImport's captions, and the dialog shows that table's rows and column names before
 * appending the sheet's rows to it. The opened sheet is kept in m_sheet and the loaded table in
 * m_table. importClick needs both, and it also needs the table box text to still name m_table. The
 * import runs as a cancellable job on its own database connection and reports percent progress.
 */
#include "stock/TfrmDr.h"
#include "core/Db.h"
#include "stock/DataImport.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/JobProgress.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::stock {

using stock::DataImport;

TfrmDr::TfrmDr(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmDr"));
    setWindowTitle(QStringLiteral("数据导入"));

    Edit1 = ui::lineEdit(this, "Edit1");
    // The path is only ever set by openClick, never typed.
    Edit1->setReadOnly(true);
    QPushButton *open = ui::button(this, "Button1", QStringLiteral("打开Excel文件"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The box is editable, but NoInsert keeps typed text from being added as an entry.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(DataImport::targetCaptions());
    auto *top = new QHBoxLayout;
    top->addWidget(ui::caption(QStringLiteral("Excel文件："), Edit1));
    top->addWidget(Edit1, 1);
    top->addWidget(open);
    top->addWidget(ui::caption(QStringLiteral("选择要导入的数据表："), ComboBox1));
    top->addWidget(ComboBox1);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    DBGrid1 = new ui::DataGrid(ctx.db(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto *middle = new QGridLayout;
    middle->addWidget(ui::caption(QStringLiteral("打开的Excel文件列名"), ListBox1), 0, 0);
    middle->addWidget(ui::caption(QStringLiteral("要导入的数据表字段名"), ListBox2), 0, 1);
    middle->addWidget(ListBox1, 1, 0);
    middle->addWidget(ListBox2, 1, 1);
    // The grid spans both rows in the third column, and that column takes the extra width.
    middle->addWidget(DBGrid1, 0, 2, 2, 1);
    middle->setColumnStretch(2, 1);

    QPushButton *help = ui::button(this, "Button2", QStringLiteral("操作帮助"));
    QPushButton *start = ui::button(this, "Button3", QStringLiteral("开始导入"));
    QPushButton *cancel = ui::button(this, "Button4", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    connect(open, &QPushButton::clicked, this, [this] { openClick(); });
    // activated fires only on a user choice, not on the setCurrentIndex call in showEvent, so
    // chooseTable never runs for the reset.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) { chooseTable(index); });
    connect(help, &QPushButton::clicked, this, [this] { helpClick(); });
    connect(start, &QPushButton::clicked, this, [this] { importClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(ui::buttonRow({help, start, cancel}));
    resize(960, 560);
}

void TfrmDr::showEvent(QShowEvent *event)
{
    // Every show event, spontaneous or not, clears the file, the sheet, both lists, the grid and
    // the table choice.
    QDialog::showEvent(event);
    DBGrid1->clear();
    m_table.clear();
    m_sheet.reset();
    ListBox1->clear();
    ListBox2->clear();
    Edit1->clear();
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
}

void TfrmDr::openClick()
{
    // ListBox1 is cleared before the file dialog, so a cancelled pick also leaves it empty.
    ListBox1->clear();
    const QString path = ui::Prompts::openFile(this, QStringLiteral("打开Excel文件"), m_ctx.folder().path(QStringLiteral("Excel")),
                                               QStringLiteral("EXCEL (*.xls *.xlsx *.XLS *.XLSX)"));
    if (path.isEmpty())
        return;
    Edit1->setText(path);
    // The old sheet is dropped before reading, so a failed read leaves no sheet and importClick
    // refuses to run.
    m_sheet.reset();
    stock::Sheet sheet;
    const bool read = ui::guarded(this, [&] { sheet = stock::SpreadsheetReader::read(path); });
    if (!read) {
        Edit1->clear();
        return;
    }
    ListBox1->addItems(sheet.heads());
    // The heads are listed first, because the sheet is moved into m_sheet afterwards.
    m_sheet = std::move(sheet);
}

void TfrmDr::chooseTable(int index)
{
    // A caption with no table gives an empty name and leaves the lists, the grid and m_table as
    // they were.
    const QString table = DataImport::tableOf(ComboBox1->itemText(index));
    if (table.isEmpty())
        return;
    ListBox2->clear();
    // m_table is set only after the grid has loaded the table's rows; a failure clears it, so
    // import is refused.
    if (!ui::guarded(this, [&] { DBGrid1->setQuery(DataImport::rowsOf(table)); })) {
        m_table.clear();
        return;
    }
    m_table = table;
    ListBox2->addItems(DataImport::columnsOf(table));
}

void TfrmDr::helpClick()
{
    ui::Prompts::information(this, DataImport::helpMessage());
}

void TfrmDr::importClick()
{
    if (Edit1->text().trimmed().isEmpty() || !m_sheet) {
        ui::Prompts::warning(this, DataImport::needFileMessage());
        Edit1->setFocus();
        return;
    }
    if (ComboBox1->currentText().trimmed().isEmpty()) {
        ui::Prompts::warning(this, DataImport::needTableMessage());
        ComboBox1->setFocus();
        return;
    }
    // When no table is loaded, or the box text has been edited to name another table, the import
    // stops without a message.
    if (m_table.isEmpty() || DataImport::tableOf(ComboBox1->currentText()) != m_table)
        return;

    // The rows are stored by a job on a connection of its own; the import is one transaction,
    // so a cancel stores nothing.
    const DbSource source = DbSource::of(m_ctx.db());
    // The table name is copied into a local, so the job does not read the member.
    const QString table = m_table;
    const Sheet &sheet = *m_sheet;
    const QString text = QStringLiteral("正在导入数据……（取消则不导入任何数据）");
    bool finished = false;
    const bool done = ui::guarded(this, [&] {
        // runJob's result goes into finished. On a cancel, DataImport::run returns a false value
        // and the thrown JobCancelled ends the job unfinished.
        finished = ui::runJob(this, {windowTitle(), text, true}, [&](JobControl &job) {
            const std::unique_ptr<Db> db = source.open();
            const auto stored = DataImport::run(*db, table, sheet, [&job](int rows, int total) {
                // The percent is computed in 64 bits so rows * 100 cannot overflow: 250 of 1000
                // rows gives 25, and a total of 0 gives -1. Returning false asks run to stop.
                job.progress(total > 0 ? int(qint64(rows) * 100 / total) : -1);
                return !job.cancelled();
            });
            if (!stored)
                throw JobCancelled{};
        });
    });
    // When guarded reports a failure, nothing further is shown here.
    if (!done)
        return;
    if (!finished) {
        ui::Prompts::information(this, QStringLiteral("已取消数据导入，未导入任何数据。"));
        return;
    }
    // The grid is reloaded so the appended rows appear before the done message.
    ui::guarded(this, [this] { DBGrid1->refresh(); });
    ui::Prompts::information(this, DataImport::doneMessage());
}

} // namespace lanxi::stock
