/*
 * Builds the list editor window: a tool bar of actions, a group box of line edits laid out in a
 * form, and a DataGrid of the table below them. setEditing switches between browse and editing
 * modes. It enables either the add/edit/delete actions or save/cancel, opens or locks the boxes,
 * and disables the grid so its current row stays the row being edited. In browse mode each change
 * of grid row refills the boxes through showRow. saveClick runs validate, then rowToWrite, then an
 * update against the remembered original row or an insert, and reloads the grid, finding the saved
 * row again by its name column. Windows built on this hook in through the virtual validate,
 * rowToWrite, showRow and modeChanged.
 */
#include "ui/ListEditor.h"
#include "core/AppContext.h"
#include "ui/WriteExcel.h"
#include "core/ListTable.h"
#include "ui/ShowError.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSqlField>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace lanxi::ui {

ListEditor::ListEditor(AppContext &ctx, const ListEditorSetup &setup, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    resize(720, 520);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Adds a text-only action to ToolBar1 and gives it the object name, so each action can be
    // found by name.
    const auto action = [this](const char *name, const QString &text) {
        QAction *a = ToolBar1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    actAdd = action("actAdd", QStringLiteral("添加"));
    actEdit = action("actEdit", QStringLiteral("修改"));
    actDelete = action("actDelete", QStringLiteral("删除"));
    ToolBar1->addSeparator();
    actSave = action("actSave", QStringLiteral("保存"));
    actCancel = action("actCancel", QStringLiteral("取消"));
    // Without an excel title actExcel stays null, which the connect below and excelClick both
    // check.
    if (!setup.excelTitle.isEmpty())
        actExcel = action("actExcel", QStringLiteral("Excel"));
    actClose = action("actClose", QStringLiteral("退出"));

    auto *editBox = new QGroupBox(this);
    editBox->setObjectName(QStringLiteral("GroupBox1"));
    m_editArea = new QVBoxLayout(editBox);
    m_form = new QFormLayout;
    m_editArea->addLayout(m_form);
    // Each setup field gets one QLineEdit; a field with a unit gets a row holding the box followed
    // by the unit label.
    for (const ListEditorField &f : setup.fields) {
        auto *box = new QLineEdit(editBox);
        auto *label = new QLabel(f.caption, editBox);
        label->setBuddy(box);
        if (f.unit.isEmpty()) {
            m_form->addRow(label, box);
        } else {
            auto *row = new QHBoxLayout;
            row->addWidget(box);
            row->addWidget(new QLabel(f.unit, editBox));
            m_form->addRow(label, row);
        }
        // m_editing is still false here, so registerField leaves every box disabled.
        registerField(f.column, box);
    }

    m_grid = new DataGrid(ctx.db(), this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setAccessibleName(setup.caption);
    m_grid->setColumns(setup.gridColumns);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addWidget(editBox);
    layout->addWidget(m_grid, 1);

    connect(actAdd, &QAction::triggered, this, &ListEditor::addClick);
    connect(actEdit, &QAction::triggered, this, &ListEditor::editClick);
    connect(actDelete, &QAction::triggered, this, &ListEditor::deleteClick);
    connect(actSave, &QAction::triggered, this, &ListEditor::saveClick);
    connect(actCancel, &QAction::triggered, this, &ListEditor::cancelClick);
    if (actExcel)
        connect(actExcel, &QAction::triggered, this, &ListEditor::excelClick);
    connect(actClose, &QAction::triggered, this, &QDialog::close);
    connect(m_grid, &DataGrid::currentRowChanged, this, &ListEditor::currentRowChanged);

    // Starts in browse mode: only add/edit/delete are enabled, the boxes are disabled and the grid
    // is usable.
    setEditing(false);
}

ListEditor::~ListEditor() = default;

void ListEditor::addEditWidget(QWidget *widget)
{
    // Reparented to the group box, so the widget appears in the edit area beneath the form.
    widget->setParent(m_form->parentWidget());
    m_editArea->addWidget(widget);
}

void ListEditor::registerField(const QString &column, QLineEdit *box)
{
    box->setObjectName(column);
    // A column registered twice keeps its first place in m_fieldOrder, while m_fields keeps only
    // the later box.
    if (!m_fields.contains(column))
        m_fieldOrder << column;
    m_fields.insert(column, box);
    // Matches the current mode, so a box registered during editing comes up enabled.
    box->setEnabled(m_editing);
}

QMap<QString, QString> ListEditor::texts() const
{
    // Keyed by column in QMap order (sorted by column name), not in field order.
    QMap<QString, QString> map;
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        map.insert(it.key(), it.value()->text());
    return map;
}

void ListEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show made by the program resets the mode and reopens the query; a show from the
    // window system leaves an edit in progress alone.
    if (!event->spontaneous())
        FormShow();
}

void ListEditor::FormShow()
{
    setEditing(false);
    reload({}, true);
}

void ListEditor::reload(const QVariant &locateName, bool reopen)
{
    // The tie break orders by every registered column in field order, so rows with equal orderBy
    // values keep a stable order between reloads.
    QStringList tie;
    for (const QString &column : m_fieldOrder)
        tie << Dialect::quote(column);
    GridQuery query;
    query.sql = QStringLiteral("select * from %1").arg(Dialect::quote(m_setup.table));
    query.orderBy = m_setup.orderBy;
    query.tieBreak = tie.join(QStringLiteral(", "));
    // Taken before the query runs, so the same row index can be restored afterwards.
    const int row = m_grid->currentRow();
    // Reopened on show; after a change the rows are read again in the operator's order.
    if (!guarded(this, [&] {
            // A refresh reruns the open query; a reopen, or a model that is not active, sets the
            // query anew. When guarded reports failure nothing more is done.
            if (!reopen && m_grid->model()->isActive())
                m_grid->refresh();
            else
                m_grid->setQuery(query);
        }))
        return;
    // When the saved row's name is found the grid moves to that row and the rest is skipped.
    if (locateName.isValid() && !m_setup.nameColumn.isEmpty() && m_grid->locate(m_setup.nameColumn, locateName))
        return;
    // Otherwise the old row index is kept, clamped to the last row: row 7 current and 7 rows left
    // after a delete gives row 6.
    if (!reopen && row >= 0 && !m_grid->isEmpty())
        m_grid->setCurrentRow(qMin(row, m_grid->model()->rowCount() - 1));
    // Called directly so the boxes show the current row even if the grid emitted no change.
    currentRowChanged(m_grid->currentRow());
}

void ListEditor::setEditing(bool editing)
{
    m_editing = editing;
    // Leaving editing forgets the original row, so a later save without editClick is an insert.
    if (!editing)
        m_original.reset();
    actAdd->setEnabled(!editing);
    actEdit->setEnabled(!editing);
    actDelete->setEnabled(!editing);
    actSave->setEnabled(editing);
    actCancel->setEnabled(editing);
    for (QLineEdit *box : std::as_const(m_fields))
        box->setEnabled(editing);
    // The grid's row is the row being edited: it stays put until the edit ends.
    m_grid->setEnabled(!editing);
    // Called last, so an override sees m_editing and the enabled states already set.
    modeChanged(editing);
}

void ListEditor::currentRowChanged(int row)
{
    // While editing, a row change must not overwrite what was typed.
    if (!m_editing)
        showRow(m_grid->model()->rowValues(row));
}

void ListEditor::showRow(const QVariantMap &row)
{
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        // The model record's type for the column decides how displayText formats the value; a box
        // with no matching column (-1) passes an invalid QMetaType.
        const int column = m_grid->model()->fieldIndex(it.key());
        const QVariant v = row.value(it.key());
        it.value()->setText(SqlGridModel::displayText(
            v, column >= 0 ? m_grid->model()->record().field(column).metaType() : QMetaType(), nullptr));
    }
}

void ListEditor::modeChanged(bool)
{
}

std::optional<Refusal> ListEditor::validate(const QMap<QString, QString> &) const
{
    return std::nullopt;
}

QVariantMap ListEditor::rowToWrite(const QMap<QString, QString> &texts) const
{
    QVariantMap row;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        row.insert(it.key(), it.value().isEmpty() ? QVariant() : QVariant(it.value()));
    return row;
}

void ListEditor::addClick()
{
    if (m_editing)
        return;
    setEditing(true);
    // setEditing(true) does not clear m_original, so it is cleared here to make the save an
    // insert; showRow gets an empty map, so each box gets the display text of an invalid value.
    m_original.reset();
    showRow({});
    // addFocus when set, else the first field; with neither, no box is found and the focus stays
    // where it is.
    const QString focus = m_setup.addFocus.isEmpty() && !m_fieldOrder.isEmpty() ? m_fieldOrder.first() : m_setup.addFocus;
    if (QLineEdit *box = m_fields.value(focus))
        box->setFocus();
}

void ListEditor::editClick()
{
    if (m_editing)
        return;
    if (m_grid->isEmpty()) {
        // Changing a row of an empty list starts a new one.
        addClick();
        return;
    }
    // Read before entering editing; the row as it was is kept in m_original and later identifies
    // the row for update.
    const QVariantMap row = m_grid->currentValues();
    setEditing(true);
    m_original = row;
    if (!m_fieldOrder.isEmpty())
        m_fields.value(m_fieldOrder.first())->setFocus();
}

void ListEditor::deleteClick()
{
    // No delete while editing or when there is no current row.
    if (m_editing || m_grid->isEmpty() || m_grid->currentRow() < 0)
        return;
    if (!Prompts::question(this, QStringLiteral("确定要删除当前记录吗？")))
        return;
    // Reloads without a name, so the old row index is kept, clamped to the shorter list.
    if (guarded(this, [this] { ListTable(m_ctx.db(), m_setup.table).remove(m_grid->currentValues()); }))
        reload({});
}

void ListEditor::saveClick()
{
    if (!m_editing)
        return;
    const QMap<QString, QString> typed = texts();
    // On a refusal the mode stays editing with the typed text, and the box named by the refusal's
    // field gets the focus.
    if (const auto refusal = validate(typed)) {
        showRefusal(this, *refusal);
        if (QLineEdit *box = m_fields.value(refusal->field()))
            box->setFocus();
        return;
    }
    const QVariantMap values = rowToWrite(typed);
    if (!guarded(this, [&] {
            ListTable table(m_ctx.db(), m_setup.table);
            // An original row means the edit began in editClick, so the typed values replace it;
            // otherwise a new row is inserted.
            if (m_original)
                table.update(*m_original, values);
            else
                table.insert(values);
        }))
        return;
    const QString done = QStringLiteral("操作成功！");
    // successKind only chooses the kind of box; the message is the same.
    if (m_setup.successKind == PromptKind::Information)
        Prompts::information(this, done);
    else
        Prompts::warning(this, done);
    // Browse mode is set before the reload so the currentRowChanged call there refills the boxes.
    setEditing(false);
    reload(m_setup.nameColumn.isEmpty() ? QVariant() : values.value(m_setup.nameColumn));
}

void ListEditor::cancelClick()
{
    if (!m_editing)
        return;
    setEditing(false);
    // Refills the boxes from the grid's current row, discarding what was typed.
    showRow(m_grid->currentValues());
}

void ListEditor::excelClick()
{
    if (m_setup.excelTitle.isEmpty())
        return;
    ui::WriteExcel(this, m_ctx.folder(), *m_grid, m_setup.excelTitle);
}

void ListEditor::closeEvent(QCloseEvent *event)
{
    // A pending row is discarded without asking.
    setEditing(false);
    QDialog::closeEvent(event);
}

void ListEditor::reject()
{
    // Escape ends editing as a close does, so a pending row is dropped in both cases.
    setEditing(false);
    QDialog::reject();
}

} // namespace lanxi::ui
