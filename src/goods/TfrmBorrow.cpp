/*
 * The rental stock window, built on CatalogueWindow. borrowSetup describes the table, the category
 * tree, quick find and the condition fields, and the constructor binds the toolbar commands and
 * keys. Add and edit run TfrmBorrowAddEdit through the runEditor hook and refresh the grid only
 * when something was stored. Deletion hands CatalogueWindow a RemoveRows bundle of permission,
 * pre-check and delete. Transfer to sale checks the state and asks first, and RentalGoods checks
 * again inside its transaction.
 */
#include "goods/TfrmBorrow.h"
#include "core/AppContext.h"
#include "goods/GoodsColumns.h"
#include "goods/RentalGoods.h"
#include "goods/TfrmBorrowAddEdit.h"
#include "goods/LabelWindow.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"
#include "ui/ReportColumns.h"

#include <QTableView>

namespace lanxi::goods {

namespace {

ui::CatalogueSetup borrowSetup()
{
    ui::CatalogueSetup s;
    s.objectName = QStringLiteral("frmBorrow");
    s.caption = QStringLiteral("租赁库存管理");
    s.table = QStringLiteral("租赁商品");
    s.defaultOrder = QStringLiteral("商品编号");
    s.columns = goods::rentalStockColumns();
    s.treeRootTitle = QStringLiteral("商品类型");
    s.categoryField = QStringLiteral("商品类型");
    s.categories = NameLists::NameList::GoodsTypes;
    s.quickFindCaption = QStringLiteral("输入商品编号或名称快速查找：");
    s.quickFindFields = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("名称拼音")};
    s.notFoundMessage = QStringLiteral("未找到符合条件的商品！");
    s.pictureField = QStringLiteral("图片");
    s.findText = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品类型"), QStringLiteral("区域类型"),
                  QStringLiteral("存放位置"), QStringLiteral("主演"), QStringLiteral("导演"), QStringLiteral("供货商"),
                  QStringLiteral("状态"), QStringLiteral("操作员")};
    s.findNumber = {QStringLiteral("商品价格"), QStringLiteral("租出次数")};
    s.findDate = {QStringLiteral("进货日期")};
    // The sort choices are all the condition fields: texts first, then numbers, then dates.
    s.findSort = s.findText + s.findNumber + s.findDate;
    s.excelTitle = QStringLiteral("租赁商品资料");
    return s;
}

} // namespace

TfrmBorrow::TfrmBorrow(AppContext &ctx, QWidget *parent)
    : ui::CatalogueWindow(ctx, borrowSetup(), parent)
{
    // Rows whose state is not "待租" (lent out or held) are tinted; a null QColor keeps the default
    // colour.
    grid()->model()->setRowColorRule([](const ui::SqlGridModel &m, int row) {
        return m.value(row, QStringLiteral("状态")).toString() != QStringLiteral("待租") ? QColor(190, 255, 230)
                                                                                        : QColor();
    });
    addCommand("ToolButton1", QStringLiteral("入库【F3】"), Qt::Key_F3, [this] { addClick(); });
    addCommand("ToolButton2", QStringLiteral("修改【F5】"), Qt::Key_F5, [this] { editClick(); });
    addCommand("ToolButton3", QStringLiteral("删除【F6】"), Qt::Key_F6, [this] { deleteClick(); });
    addCommand("ToolButton4", QStringLiteral("批量删除"), 0, [this] { batchDeleteClick(); });
    addCommand("ToolButton5", QStringLiteral("查询【F7】"), Qt::Key_F7, [this] { conditionSearch(); });
    addCommand("ToolButton6", QStringLiteral("显示全部"), 0, [this] { showAll(); });
    addCommand("ToolButton7", QStringLiteral("Excel"), 0, [this] { exportExcel(); });
    addCommand("ToolButton8", QStringLiteral("打印【F8】"), Qt::Key_F8, [this] { printClick(); });
    // Labels come from the grid's current query, so they follow the active filter or search.
    addCommand("ToolButton9", QStringLiteral("打印条码"), 0, [this] {
        goods::previewLabels(this, context().db(), goods::LabelStock::Rental, grid()->model()->currentQuery());
    });
    addCommand("ToolButton10", QStringLiteral("转到销售"), 0, [this] { transferClick(); });
    addCommand("ToolButton11", QStringLiteral("退出【F9】"), Qt::Key_F9, [this] { close(); });
    // Activating a row goes through editClick, so it gets the same permission check as F5.
    connect(grid(), &ui::DataGrid::rowActivated, this, [this] { editClick(); });
    // runEditor can be reassigned; by default it shows the editor through ModalRunner.
    runEditor = [](TfrmBorrowAddEdit &editor) { ui::ModalRunner::exec(editor); };
}

void TfrmBorrow::addClick()
{
    TfrmBorrowAddEdit editor(context(), TfrmBorrowAddEdit::Mode::Add, {}, this);
    runEditor(editor);
    // Refreshes only when the editor stored at least one copy; cancelling leaves the grid
    // unchanged.
    if (editor.storedAny())
        grid()->refresh();
}

void TfrmBorrow::editClick()
{
    // The permission comes from the session; without it the editor never opens.
    if (!context().session.修改租赁库存) {
        ui::Prompts::error(this, QStringLiteral("您没有修改租赁库存的权限！"));
        return;
    }
    const QVariant key = currentKey();
    // An invalid key means there is no current row.
    if (!key.isValid())
        return;
    TfrmBorrowAddEdit editor(context(), TfrmBorrowAddEdit::Mode::Edit, key.toLongLong(), this);
    runEditor(editor);
    if (editor.storedAny())
        grid()->refresh();
}

ui::CatalogueWindow::RemoveRows TfrmBorrow::removeRows()
{
    RemoveRows how;
    // The same check runs again inside RentalGoods::remove, so a stale grid still cannot delete a
    // copy that has since gone out.
    how.allowed = context().session.删除租赁库存;
    how.deniedMessage = QStringLiteral("您没有删除租赁库存的权限！");
    how.check = [this](const QList<qint64> &ids) { RentalGoods::checkRemovable(context().db(), ids); };
    how.remove = [this](const QList<qint64> &ids) { RentalGoods::remove(context().db(), context().operatorName(), ids); };
    return how;
}

void TfrmBorrow::deleteClick()
{
    deleteCurrent(removeRows());
}

void TfrmBorrow::batchDeleteClick()
{
    deleteSelected(removeRows());
}

void TfrmBorrow::printClick()
{
    ui::printReport(this, *grid()->model(),
                    {{QStringLiteral("商品编号"), QStringLiteral("商品编号")},
                     {QStringLiteral("商品名称"), QStringLiteral("商品名称")},
                     {QStringLiteral("商品类型"), QStringLiteral("商品类型")},
                     {QStringLiteral("商品价格"), QStringLiteral("价格")},
                     {QStringLiteral("状态"), QStringLiteral("状态")},
                     {QStringLiteral("供货商"), QStringLiteral("供货商")}},
                    QStringLiteral("租赁商品资料"));
}

void TfrmBorrow::transferClick()
{
    const QVariantMap row = grid()->currentValues();
    // Nothing to do with an empty grid or no current row.
    if (grid()->isEmpty() || row.isEmpty())
        return;
    // The state comes from the grid row, which can be out of date; transferToSale tests it again
    // against the database.
    if (const QString state = row.value(QStringLiteral("状态")).toString(); state != QStringLiteral("待租")) {
        ui::Prompts::error(this, RentalGoods::notFreeMessage(state, RentalGoods::Step::Transfer));
        return;
    }
    if (!ui::Prompts::question(this, QStringLiteral("是否确定将【编号为：%1，名称为：%2】的商品转入销售库中？")
                                         .arg(row.value(QStringLiteral("商品编号")).toString(),
                                              row.value(QStringLiteral("商品名称")).toString())))
        return;
    // When guarded reports failure, the success message and the refresh are skipped.
    if (!ui::guarded(this, [&] { RentalGoods::transferToSale(context().db(), row.value(QStringLiteral("id")).toLongLong()); }))
        return;
    ui::Prompts::information(this, QStringLiteral("成功转入销售库！"));
    grid()->refresh();
}

} // namespace lanxi::goods
