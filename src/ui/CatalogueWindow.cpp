/*
 * Builds a catalogue window from a CatalogueSetup. It has a tool bar that callers fill with
 * addCommand, a category tree and an optional picture on the left, and a quick-find box over a
 * multi-select grid on the right. Every listing goes through runQuery with the setup's select
 * list, table, default order and key, so the tree, quick find and condition search differ only in
 * their where clause. Each show the program requests rebuilds the tree and lists all rows. The
 * current row drives the picture, and both delete helpers read their ids from the key field.
 */
#include "ui/CatalogueWindow.h"
#include "core/AppContext.h"
#include "core/PhotoStore.h"
#include "ui/TfrmFindElse.h"
#include "ui/WriteExcel.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lanxi::ui {

CatalogueWindow::CatalogueWindow(AppContext &ctx, const CatalogueSetup &setup, QWidget *parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    // With delete-on-close off, closing only hides the window, so it keeps its state and can be
    // shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto *tools = new QHBoxLayout(m_toolBar);
    tools->setContentsMargins(0, 0, 0, 0);
    // The stretch stays last; addCommand inserts each button before it, so buttons line up from
    // the left in the order added.
    tools->addStretch();

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    if (!setup.pictureField.isEmpty()) {
        m_picture = new QLabel(left);
        m_picture->setObjectName(QStringLiteral("Image1"));
        m_picture->setAccessibleName(QStringLiteral("图片"));
        m_picture->setFixedHeight(160);
        m_picture->setAlignment(Qt::AlignCenter);
        // Hidden until a row whose picture loads becomes current.
        m_picture->hide();
        leftLayout->addWidget(m_picture);
    }
    m_tree = new QTreeWidget(left);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setAccessibleName(setup.treeRootTitle);
    m_tree->setHeaderHidden(true);
    leftLayout->addWidget(m_tree, 1);
    left->setMaximumWidth(220);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *findRow = new QHBoxLayout;
    m_quickFind = lineEdit(right, "Edit1");
    findRow->addWidget(caption(setup.quickFindCaption, m_quickFind));
    findRow->addWidget(m_quickFind, 1);
    findRow->addWidget(new QLabel(QStringLiteral("回车"), right));
    rightLayout->addLayout(findRow);
    m_grid = new DataGrid(ctx.db(), right);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->view()->setAccessibleName(setup.caption);
    m_grid->setColumns(setup.columns);
    // Multi-select is what lets deleteSelected see two or more rows.
    m_grid->setMultiSelect(true);
    rightLayout->addWidget(m_grid, 1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(splitter, 1);

    connect(m_quickFind, &QLineEdit::returnPressed, this, &CatalogueWindow::quickFind);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { treeClicked(item); });
    connect(m_grid, &DataGrid::currentRowChanged, this, [this](int row) { currentRowChanged(row); });
    resize(1000, 620);
}

QPushButton *CatalogueWindow::addCommand(const char *objectName, const QString &caption, int key,
                                         std::function<void()> run)
{
    QPushButton *b = button(m_toolBar, objectName, caption);
    // The buttons never take focus away from the grid or the find box.
    b->setFocusPolicy(Qt::NoFocus);
    auto *tools = static_cast<QHBoxLayout *>(m_toolBar->layout());
    tools->insertWidget(tools->count() - 1, b);
    // Each run goes through guarded, so a thrown refusal or database error is shown instead of
    // escaping the slot.
    connect(b, &QPushButton::clicked, this, [this, run = std::move(run)] { guarded(this, run); });
    if (key != 0) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        // The function key fires only while focus is inside this window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, b, &QPushButton::click);
    }
    m_commands << b;
    return b;
}

// The first button whose text matches exactly, or null.
QPushButton *CatalogueWindow::command(const QString &caption) const
{
    for (QPushButton *b : m_commands)
        if (b->text() == caption)
            return b;
    return nullptr;
}

void CatalogueWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimized window; only
    // a show the program asks for reloads the tree and the listing and clears the find text.
    if (event->spontaneous())
        return;
    buildTree();
    showAll();
    m_quickFind->clear();
}

void CatalogueWindow::buildTree()
{
    m_tree->clear();
    auto *all = new QTreeWidgetItem(m_tree, {QStringLiteral("显示全部")});
    // UserRole marks category nodes true; 显示全部 and the root carry false.
    all->setData(0, Qt::UserRole, false);
    auto *root = new QTreeWidgetItem(m_tree, {m_setup.treeRootTitle});
    root->setData(0, Qt::UserRole, false);
    if (m_setup.categories)
        guarded(this, [&] {
            for (const QString &name : NameLists::names(m_ctx.db(), *m_setup.categories)) {
                auto *item = new QTreeWidgetItem(root, {name});
                item->setData(0, Qt::UserRole, true);
            }
        });
    m_tree->expandAll();
    // The picture at the top of the tree, when the shop has one.
    const QString top = m_ctx.folder().photoDir() + QStringLiteral("/top.jpg");
    if (QFileInfo::exists(top))
        m_tree->setStyleSheet(QStringLiteral("QTreeWidget { background-image: url(\"%1\"); background-repeat: no-repeat;"
                                             " background-position: top left; }")
                                  .arg(top));
}

void CatalogueWindow::treeClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Only the top-level 显示全部 node lists everything; a category that happens to have the same text
    // still filters.
    if (item->text(0) == QStringLiteral("显示全部") && !item->parent()) {
        showAll();
        return;
    }
    // The category root filters by its own title too, and so lists nothing.
    showWhere(Dialect::quote(m_setup.categoryField) + QStringLiteral(" = ?"), {item->text(0)});
}

bool CatalogueWindow::runQuery(const GridQuery &query)
{
    return guarded(this, [&] { m_grid->setQuery(query); });
}

void CatalogueWindow::showAll()
{
    // The query here has no bound values; the quoted default order and key column go with the SQL
    // to the grid.
    runQuery({QStringLiteral("select %1 from %2").arg(m_setup.selectList, Dialect::quote(m_setup.table)), {},
              Dialect::quote(m_setup.defaultOrder), Dialect::quote(m_setup.keyField)});
}

void CatalogueWindow::showWhere(const QString &where, const QVariantList &params)
{
    runQuery({QStringLiteral("select %1 from %2 where %3").arg(m_setup.selectList, Dialect::quote(m_setup.table), where),
              params,
              Dialect::quote(m_setup.defaultOrder), Dialect::quote(m_setup.keyField)});
}

void CatalogueWindow::quickFind()
{
    const QString text = m_quickFind->text();
    const Dialect &dialect = m_ctx.db().dialect();
    for (const QString &field : m_setup.quickFindFields) {
        // Each field gets the dialect's contains condition in turn; when, for example, the first
        // field lists nothing, the search moves on to the next.
        const SqlCondition where = dialect.contains(m_setup.table, QStringLiteral("rowid"), field, Dialect::quote(field), text);
        showWhere(where.sql, where.params);
        if (!m_grid->isEmpty())
            break;
    }
    // When no field matched, the grid holds the last field's empty result, so the not-found
    // message follows.
    if (m_grid->isEmpty())
        Prompts::information(this, m_setup.notFoundMessage, QStringLiteral("提示"));
    // The text is selected and focused so the next typing replaces it.
    m_quickFind->selectAll();
    m_quickFind->setFocus();
}

void CatalogueWindow::conditionSearch()
{
    // The condition window is made once as a child and kept; its field lists are set again before
    // each run.
    if (!m_findElse)
        m_findElse = new TfrmFindElse(m_ctx, this);
    m_findElse->setFields(m_setup.table, m_setup.findText, m_setup.findNumber, m_setup.findDate, m_setup.findSort);
    ModalRunner::exec(*m_findElse);
    if (!m_findElse->accepted)
        return;
    GridQuery query = m_findElse->condition().gridQuery(m_setup.table, Dialect::quote(m_setup.defaultOrder),
                                                        Dialect::quote(m_setup.keyField));
    const query::Condition &c = m_findElse->condition();
    // The SQL from gridQuery is replaced so that the setup's select list and table are used, while
    // the other fields gridQuery filled are kept.
    query.sql = QStringLiteral("select %1 from %2").arg(m_setup.selectList, Dialect::quote(m_setup.table));
    if (!c.isEmpty())
        query.sql += QStringLiteral(" where ") + c.where;
    runQuery(query);
}

void CatalogueWindow::exportExcel()
{
    ui::WriteExcel(this, m_ctx.folder(), *m_grid, m_setup.excelTitle);
}

QVariant CatalogueWindow::currentKey() const
{
    // No rows or no current row gives an invalid value, which deleteCurrent treats as nothing to
    // delete.
    if (m_grid->isEmpty() || m_grid->currentRow() < 0)
        return {};
    return m_grid->currentValue(m_setup.keyField);
}

void CatalogueWindow::currentRowChanged(int row)
{
    if (!m_picture)
        return;
    // With no current row or an empty path, the picture is hidden rather than left showing the
    // previous row's image.
    const QString path = row < 0 ? QString()
                                 : PhotoStore::pathOf(m_ctx.folder().photoDir(),
                                                      m_grid->currentValue(m_setup.pictureField).toString());
    const QPixmap pixmap = path.isEmpty() ? QPixmap() : QPixmap(path);
    if (pixmap.isNull()) {
        m_picture->hide();
        return;
    }
    // Scaled to the label's size with its aspect ratio kept.
    m_picture->setPixmap(pixmap.scaled(m_picture->width(), m_picture->height(), Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation));
    m_picture->show();
}

bool CatalogueWindow::deleteCurrent(const RemoveRows &how)
{
    // The order is: right, current key, the check (which can refuse before the user is asked), the
    // question, the removal, then the refresh.
    if (!how.allowed) {
        Prompts::error(this, how.deniedMessage);
        return false;
    }
    const QVariant key = currentKey();
    if (!key.isValid())
        return false;
    const QList<qint64> ids{key.toLongLong()};
    if (how.check && !guarded(this, [&] { how.check(ids); }))
        return false;
    if (!Prompts::question(this, QStringLiteral("确实要删除当前商品记录吗？")))
        return false;
    if (!guarded(this, [&] { how.remove(ids); }))
        return false;
    m_grid->refresh();
    return true;
}

bool CatalogueWindow::deleteSelected(const RemoveRows &how)
{
    if (!how.allowed) {
        Prompts::error(this, how.deniedMessage);
        return false;
    }
    if (m_grid->isEmpty())
        return false;
    const QList<int> rows = m_grid->selectedRows();
    // With fewer than two rows selected, the user gets the hint to select several rows with shift
    // instead.
    if (rows.size() < 2) {
        Prompts::warning(this, QStringLiteral("请按住【shift】键用鼠标选中多条记录！"), QStringLiteral("提示"));
        return false;
    }
    QList<qint64> ids;
    // Keys are read from the model row by row, so the ids follow the selection, not the current
    // row.
    for (int row : rows)
        ids << m_grid->model()->value(row, m_setup.keyField).toLongLong();
    if (how.check && !guarded(this, [&] { how.check(ids); }))
        return false;
    if (!Prompts::question(this, QStringLiteral("是否确定删除所选择的记录？"), QStringLiteral("删除")))
        return false;
    if (!guarded(this, [&] { how.remove(ids); }))
        return false;
    // The selection is cleared before the refresh so that it does not stay on rows that took the
    // removed rows' places.
    m_grid->view()->clearSelection();
    m_grid->refresh();
    return true;
}

} // namespace lanxi::ui
