/*
 * Drives the income and expense book: a toolbar, a tree of directions and their items, and a grid.
 * Every listing goes through list(), which sets an IncomeBook GridQuery on the grid inside
 * ui::guarded. Tree clicks, showAll, adding and finding each pick a query that way. The add and
 * find dialogs are created once as children and reused. Each show started by the program rebuilds
 * the tree from the database and lists everything.
 */
#include "maintenance/Tfrmsz.h"
#include "core/AppContext.h"
#include "maintenance/IncomeBook.h"
#include "maintenance/TfrmAddsz.h"
#include "maintenance/Tfrmszfind.h"
#include "ui/DataGrid.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"
#include "ui/WriteExcel.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lanxi::maintenance {

namespace {

const QString bookTitle = QStringLiteral("收支管理");

// Item nodes carry their name; the two roots carry their direction in another role.
constexpr int directionRole = Qt::UserRole + 1;

} // namespace

Tfrmsz::Tfrmsz(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_add(new TfrmAddsz(ctx, this)), m_find(new Tfrmszfind(this))
{
    setObjectName(QStringLiteral("frmsz"));
    setWindowTitle(bookTitle);
    // Opens maximised; resize sets the size the window returns to when restored.
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(900, 600);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto action = [this](const char *name, const QString &text, void (Tfrmsz::*slot)()) {
        QAction *a = ToolBar1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    actAdd = action("actAdd", QStringLiteral("添加收支"), &Tfrmsz::addClick);
    actDelete = action("actDelete", QStringLiteral("收支删除"), &Tfrmsz::deleteClick);
    actFind = action("actFind", QStringLiteral("收支查询"), &Tfrmsz::findClick);
    actAll = action("actAll", QStringLiteral("显示全部"), &Tfrmsz::showAll);
    ToolBar1->addSeparator();
    actPrint = ToolBar1->addAction(QStringLiteral("报表打印"));
    actPrint->setObjectName(QStringLiteral("actPrint"));
    // Printing and Excel export both work on whatever the grid currently lists, titled with
    // bookTitle.
    connect(actPrint, &QAction::triggered, this, [this] { DBGrid1->printPreview(bookTitle); });
    actExcel = ToolBar1->addAction(QStringLiteral("Excel"));
    actExcel->setObjectName(QStringLiteral("actExcel"));
    connect(actExcel, &QAction::triggered, this, [this] { ui::WriteExcel(this, m_ctx.folder(), *DBGrid1, bookTitle); });
    actClose = ToolBar1->addAction(QStringLiteral("退出"));
    actClose->setObjectName(QStringLiteral("actClose"));
    connect(actClose, &QAction::triggered, this, &QDialog::close);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setAccessibleName(QStringLiteral("收支项目"));
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { nodeClicked(item); });

    DBGrid1 = new ui::DataGrid(ctx.db(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(bookTitle);
    // The first column's footer shows the label 合计, and the 收支金额 column's footer is a sum.
    DBGrid1->setColumns({{QStringLiteral("收支项目"), {}, FooterKind::Text, QStringLiteral("合计")},
                         {QStringLiteral("收支类型")},
                         {QStringLiteral("收支金额"), {}, FooterKind::Sum, {}, 2},
                         {QStringLiteral("日期")},
                         {QStringLiteral("操作员")},
                         {QStringLiteral("备注")}});

    auto *split = new QSplitter(this);
    split->addWidget(TreeView1);
    split->addWidget(DBGrid1);
    // Stretch factor 1 gives the grid all extra width when the window grows; 180 and 720 are only
    // the starting widths.
    split->setStretchFactor(1, 1);
    split->setSizes({180, 720});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addWidget(split, 1);
}

void Tfrmsz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    rebuildTree();
    showAll();
}

void Tfrmsz::rebuildTree()
{
    TreeView1->clear();
    for (const QString &direction : IncomeBook::directions()) {
        auto *root = new QTreeWidgetItem(TreeView1, {direction});
        root->setData(0, directionRole, direction);
        // Each root loads its items under its own guard, so a failure for one direction leaves
        // that root empty and still lets the next direction load.
        ui::guarded(this, [&] {
            for (const QString &item : IncomeBook::items(m_ctx.db(), direction))
                new QTreeWidgetItem(root, {item});
        });
        root->setExpanded(true);
    }
}

void Tfrmsz::nodeClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // A root gives its direction and lists every record of that direction; an item gives an empty
    // string and lists by its own text.
    const QString direction = item->data(0, directionRole).toString();
    list(direction.isEmpty() ? IncomeBook::itemQuery(item->text(0)) : IncomeBook::directionQuery(direction));
}

void Tfrmsz::list(const GridQuery &query)
{
    ui::guarded(this, [&] { DBGrid1->setQuery(query); });
}

void Tfrmsz::showAll()
{
    list(IncomeBook::allQuery());
}

void Tfrmsz::addClick()
{
    ui::ModalRunner::exec(*m_add);
    // Relists everything whether or not a record was added, which drops any filter from the tree
    // or a search.
    showAll();
}

void Tfrmsz::deleteClick()
{
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return;
    if (!ui::Prompts::question(this, QStringLiteral("确实要删除当前商品记录吗？")))
        return;
    // The grid is refreshed only when removal succeeded; the current row's values are what
    // IncomeBook::remove receives.
    if (ui::guarded(this, [&] { IncomeBook::remove(m_ctx.db(), DBGrid1->currentValues()); }))
        DBGrid1->refresh();
}

void Tfrmsz::findClick()
{
    // The result of exec is not checked, so closing the search dialog by any means still replaces
    // the listing.
    ui::ModalRunner::exec(*m_find);
    // Closed without a direction, the search names none and lists nothing.
    list(IncomeBook::searchQuery(m_find->ComboBox1->currentText(), m_find->DateTimePicker1->date(),
                                 m_find->DateTimePicker2->date()));
}

} // namespace lanxi::maintenance
