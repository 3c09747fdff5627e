/*
 * Builds the sale stock catalogue on the shared catalogue window, adding its toolbar commands and
 * a status bar. m_type holds the goods type chosen in the tree, or none for all, and statusTotal
 * reads SaleStock::statusTotals for it after a show, add, edit, restock, delete or transfer. Add,
 * edit and restock run their dialog through runEditor or runRestock, then refresh the grid only
 * when the dialog stored something. Edit, restock, delete and transfer check a session permission
 * before doing anything.
 */
#include "sales/TfrmSell.h"
#include "core/AppContext.h"
#include "sales/SaleStock.h"
#include "sales/TfrmSellAddEdit.h"
#include "sales/TfrmSellIn.h"
#include "goods/LabelWindow.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ReportColumns.h"
#include "ui/ShowError.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTreeWidget>

namespace lanxi::sales {

namespace {

ui::CatalogueSetup sellSetup()
{
    ui::CatalogueSetup s;
    s.objectName = QStringLiteral("frmSell");
    s.caption = QStringLiteral("销售库存管理");
    s.table = QStringLiteral("销售商品");
    s.defaultOrder = QStringLiteral("商品编号");
    // The second value is the shown caption when it differs from the field. The last value, 2, is
    // set only for the three price columns.
    s.columns = {
        {QStringLiteral("进货日期"), QStringLiteral("登记日期")},
        {QStringLiteral("库存总量")},
        {QStringLiteral("商品编号")},
        {QStringLiteral("商品名称")},
        {QStringLiteral("商品类型")},
        {QStringLiteral("销售价格"), QStringLiteral("定价"), FooterKind::None, {}, 2},
        {QStringLiteral("会员售价"), {}, FooterKind::None, {}, 2},
        {QStringLiteral("销售折扣")},
        {QStringLiteral("批发折扣")},
        {QStringLiteral("采购价格"), QStringLiteral("进货价格"), FooterKind::None, {}, 2},
        {QStringLiteral("进货折扣")},
        {QStringLiteral("区域类型")},
        {QStringLiteral("存放位置")},
        {QStringLiteral("主演"), QStringLiteral("主要人物")},
        {QStringLiteral("导演"), QStringLiteral("导演作者")},
        {QStringLiteral("出版商"), QStringLiteral("出版社")},
        {QStringLiteral("操作员")},
    };
    s.treeRootTitle = QStringLiteral("商品类型");
    s.categoryField = QStringLiteral("商品类型");
    s.categories = NameLists::NameList::GoodsTypes;
    s.quickFindCaption = QStringLiteral("输入商品编号或名称快速查找：");
    s.quickFindFields = {QStringLiteral("商品编号"), QStringLiteral("商品名称")};
    s.notFoundMessage = QStringLiteral("未找到符合条件的商品！");
    s.pictureField = QStringLiteral("图片");
    s.findText = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类型"), QStringLiteral("区域类型"),
                  QStringLiteral("存放位置"), QStringLiteral("主演"),     QStringLiteral("导演"),     QStringLiteral("供货商"),
                  QStringLiteral("内容简介"), QStringLiteral("操作员")};
    s.findNumber = {QStringLiteral("库存总量"), QStringLiteral("采购价格"), QStringLiteral("销售价格"),
                    QStringLiteral("会员售价"), QStringLiteral("销售折扣"), QStringLiteral("批发折扣")};
    s.findDate = {QStringLiteral("进货日期")};
    // The sort choices list the text fields first, then the number fields, then the date.
    s.findSort = s.findText + s.findNumber + s.findDate;
    s.excelTitle = QStringLiteral("销售商品资料");
    return s;
}

} // namespace

TfrmSell::TfrmSell(AppContext &ctx, QWidget *parent) : ui::CatalogueWindow(ctx, sellSetup(), parent)
{
    addCommand("ToolButton1", QStringLiteral("添加【F3】"), Qt::Key_F3, [this] { addClick(); });
    // The old restock command is created and then hidden.
    addCommand("ToolButton12", QStringLiteral("旧进货【F4】"), Qt::Key_F4, [this] { restockClick(); })->hide();
    addCommand("ToolButton2", QStringLiteral("修改【F5】"), Qt::Key_F5, [this] { editClick(); });
    addCommand("ToolButton3", QStringLiteral("删除【F6】"), Qt::Key_F6, [this] { deleteClick(); });
    addCommand("ToolButton4", QStringLiteral("批量删除"), 0, [this] { batchDeleteClick(); });
    addCommand("ToolButton5", QStringLiteral("查询【F7】"), Qt::Key_F7, [this] { conditionSearch(); });
    addCommand("ToolButton6", QStringLiteral("显示全部"), 0, [this] {
        // The type is cleared before the totals are read, so they cover all articles.
        m_type.reset();
        showAll();
        statusTotal();
    });
    addCommand("ToolButton7", QStringLiteral("Excel"), 0, [this] { exportExcel(); });
    addCommand("ToolButton8", QStringLiteral("报表【F8】"), Qt::Key_F8, [this] { printClick(); });
    addCommand("ToolButton9", QStringLiteral("打印条码"), 0, [this] {
        goods::previewLabels(this, context().db(), goods::LabelStock::Sale, grid()->model()->currentQuery());
    });
    addCommand("ToolButton10", QStringLiteral("转到租赁"), 0, [this] { transferClick(); });
    addCommand("ToolButton11", QStringLiteral("退出【F9】"), Qt::Key_F9, [this] { close(); });
    connect(grid(), &ui::DataGrid::rowActivated, this, [this] { editClick(); });
    // The tree lists a goods type or all; the totals follow it.
    connect(tree(), &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        // An item whose user data is true, or any item other than the top-level "显示全部", sets its
        // text as the type; that one entry clears the type.
        if (item->data(0, Qt::UserRole).toBool())
            m_type = item->text(0);
        else if (!item->parent() && item->text(0) == QStringLiteral("显示全部"))
            m_type.reset();
        else
            m_type = item->text(0);
        statusTotal();
    });

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setAccessibleName(QStringLiteral("状态栏"));
    layout()->addWidget(StatusBar1);

    // The dialogs are run through these members instead of directly, so the run step can be
    // replaced.
    runEditor = [](TfrmSellAddEdit &editor) { ui::ModalRunner::exec(editor); };
    runRestock = [](TfrmSellIn &dialog) { ui::ModalRunner::exec(dialog); };
}

void TfrmSell::showEvent(QShowEvent *event)
{
    // The base window shows first. A program-requested show then starts over with all goods types.
    ui::CatalogueWindow::showEvent(event);
    if (event->spontaneous())
        return;
    m_type.reset();
    statusTotal();
}

void TfrmSell::statusTotal()
{
    const SaleStock::StatusTotals t = SaleStock::statusTotals(context().db(), m_type);
    StatusBar1->setText(QStringLiteral("总记录数：%1    库存总数量 %2    总金额 %3").arg(t.records, t.stock, t.value));
}

void TfrmSell::addClick()
{
    // Adding needs no permission. The grid refreshes only when the editor reports it stored at
    // least one article.
    TfrmSellAddEdit editor(context(), TfrmSellAddEdit::Mode::Add, 0, this);
    runEditor(editor);
    if (!editor.storedAny())
        return;
    grid()->refresh();
    statusTotal();
}

void TfrmSell::editClick()
{
    // Without the session's edit permission, the editor is never opened.
    if (!context().session.修改销售库存) {
        ui::Prompts::error(this, QStringLiteral("您没有修改销售库存的权限！"));
        return;
    }
    const QVariant key = currentKey();
    if (!key.isValid())
        return;
    TfrmSellAddEdit editor(context(), TfrmSellAddEdit::Mode::Edit, key.toLongLong(), this);
    runEditor(editor);
    if (!editor.storedAny())
        return;
    grid()->refresh();
    statusTotal();
}

void TfrmSell::restockClick()
{
    if (!context().session.更改库存) {
        ui::Prompts::error(this, QStringLiteral("您没有更改库存的权限！"));
        return;
    }
    const QVariant key = currentKey();
    if (!key.isValid())
        return;
    // The restock dialog gets the current row's values as its starting fields.
    TfrmSellIn dialog(context(), key.toLongLong(), grid()->currentValues(), this);
    runRestock(dialog);
    if (!dialog.stored())
        return;
    grid()->refresh();
    statusTotal();
}

ui::CatalogueWindow::RemoveRows TfrmSell::removeRows()
{
    RemoveRows how;
    // Single and batch delete share this setup. The permission comes from the session, and all
    // chosen ids are deleted in one SaleStock::remove.
    how.allowed = context().session.删除销售库存;
    how.deniedMessage = QStringLiteral("您没有删除销售库存的权限！");
    how.remove = [this](const QList<qint64> &ids) { SaleStock::remove(context().db(), context().operatorName(), ids); };
    return how;
}

void TfrmSell::deleteClick()
{
    // The totals are reread only when a row was actually deleted.
    if (deleteCurrent(removeRows()))
        statusTotal();
}

void TfrmSell::batchDeleteClick()
{
    if (deleteSelected(removeRows()))
        statusTotal();
}

void TfrmSell::printClick()
{
    // Each pair is a field and its report caption.
    ui::printReport(this, *grid()->model(),
                    {{QStringLiteral("商品编号"), QStringLiteral("商品编号")},
                     {QStringLiteral("商品名称"), QStringLiteral("商品名称")},
                     {QStringLiteral("商品类型"), QStringLiteral("商品类型")},
                     {QStringLiteral("库存总量"), QStringLiteral("库存量")},
                     {QStringLiteral("销售价格"), QStringLiteral("价格")},
                     {QStringLiteral("供货商"), QStringLiteral("供货商")}},
                    QStringLiteral("销售商品资料"));
}

void TfrmSell::transferClick()
{
    if (!context().session.menuItemAllowed(QStringLiteral("销售租赁互转"))) {
        ui::Prompts::error(this, QStringLiteral("您没有操作此项功能的权限！"));
        return;
    }
    const QVariantMap row = grid()->currentValues();
    if (grid()->isEmpty() || row.isEmpty())
        return;
    // The stock is checked on the grid's values before asking; transferToRental repeats the check
    // on the stored row.
    if (row.value(QStringLiteral("库存总量")).toInt() < 1) {
        ui::Prompts::error(this, QStringLiteral("库存量不足，无法转入租赁库！"));
        return;
    }
    if (!ui::Prompts::question(this, SaleStock::transferQuestion(row.value(QStringLiteral("商品编号")).toString(),
                                                                 row.value(QStringLiteral("商品名称")).toString())))
        return;
    // A refusal inside the transfer is shown by guarded, which returns false; then no success
    // message or refresh follows.
    if (!ui::guarded(this, [&] {
            SaleStock::transferToRental(context().db(), context().operatorName(), row.value(QStringLiteral("id")).toLongLong());
        }))
        return;
    ui::Prompts::information(this, QStringLiteral("成功转入租赁库！"));
    grid()->refresh();
    statusTotal();
}

} // namespace lanxi::sales
