/*
 * A dialog that converts goods between sale and rental stock. The radio buttons pick the
 * direction, and the direction picks one of two stacked grids and one of two id lists. queryClick
 * builds the query from the three filters through StockTransfer, shows it in that direction's grid
 * and keeps the ids it found. transferClick converts exactly those ids after a confirmation,
 * reports goods still on loan, and then empties both grids and both lists. showEvent resets
 * filters and results on every show, so a transfer needs a query in its direction since the last
 * show or transfer.
 */
#include "stock/TfrmHz.h"
#include "core/NameLists.h"
#include "goods/GoodsColumns.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace lanxi::stock {

using stock::StockTransfer;
using stock::TransferWay;

TfrmHz::TfrmHz(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmHz"));
    setWindowTitle(QStringLiteral("销售租赁互转"));

    auto *wayGroup = new QGroupBox(QStringLiteral("转换类型"), this);
    RadioButton1 = new QRadioButton(QStringLiteral("销售库存转租赁库存"), wayGroup);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("租赁库存转销售库存"), wayGroup);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    auto *wayLayout = new QVBoxLayout(wayGroup);
    wayLayout->addWidget(RadioButton1);
    wayLayout->addWidget(RadioButton2);

    auto *findGroup = new QGroupBox(QStringLiteral("查询条件"), this);
    Edit1 = ui::lineEdit(findGroup, "Edit1");
    Edit2 = ui::lineEdit(findGroup, "Edit2");
    ComboBox1 = new QComboBox(findGroup);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    QPushButton *query = ui::button(findGroup, "Button1", QStringLiteral("查询"));
    auto *findLayout = new QGridLayout(findGroup);
    ui::addRow(findLayout, 0, QStringLiteral("商品编号："), Edit1);
    ui::addRow(findLayout, 1, QStringLiteral("商品名称："), Edit2);
    ui::addRow(findLayout, 2, QStringLiteral("商品类型："), ComboBox1);
    findLayout->addWidget(query, 3, 1, Qt::AlignRight);

    auto *doGroup = new QGroupBox(QStringLiteral("操作"), this);
    QPushButton *transfer = ui::button(doGroup, "Button2", QStringLiteral("转换"));
    QPushButton *close = ui::button(doGroup, "Button3", QStringLiteral("关闭"), ui::ButtonRole::Cancel);
    auto *doLayout = new QVBoxLayout(doGroup);
    doLayout->addWidget(transfer);
    doLayout->addWidget(close);

    DBGridEh1 = new ui::DataGrid(ctx.db(), this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // The sale grid's columns are listed here, with a sum footer on 库存总量; the rental grid takes
    // the shared rental stock columns.
    DBGridEh1->setColumns({
        {QStringLiteral("库存总量"), {}, FooterKind::Sum},
        {QStringLiteral("商品编号")},
        {QStringLiteral("商品名称")},
        {QStringLiteral("商品类型")},
        {QStringLiteral("采购价格"), {}, FooterKind::None, {}, 2},
        {QStringLiteral("销售价格"), {}, FooterKind::None, {}, 2},
        {QStringLiteral("区域类型")},
        {QStringLiteral("存放位置")},
        {QStringLiteral("主演")},
        {QStringLiteral("导演")},
        {QStringLiteral("供货商")},
        {QStringLiteral("进货日期")},
        {QStringLiteral("操作员")},
    });
    DBGridEh2 = new ui::DataGrid(ctx.db(), this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns(goods::rentalStockColumns());
    // Only one grid is visible at a time; which one follows RadioButton1 through the toggled
    // connection below and through showEvent.
    m_grids = new QStackedWidget(this);
    m_grids->addWidget(DBGridEh1);
    m_grids->addWidget(DBGridEh2);

    // Choosing a way only swaps the visible grid.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) { m_grids->setCurrentWidget(on ? DBGridEh1 : DBGridEh2); });
    connect(query, &QPushButton::clicked, this, [this] { queryClick(); });
    connect(transfer, &QPushButton::clicked, this, [this] { transferClick(); });
    // Close only rejects the dialog; results stay until the next show clears them.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(wayGroup);
    top->addWidget(findGroup, 1);
    top->addWidget(doGroup);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grids, 1);
    resize(900, 560);
}

void TfrmHz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit1->clear();
    Edit2->clear();
    ComboBox1->clear();
    // The goods type names are reloaded on each show; if reading them fails, guarded reports it
    // and the combo stays without items.
    ui::guarded(this, [this] { ComboBox1->addItems(NameLists::names(m_ctx.db(), NameLists::NameList::GoodsTypes)); });
    // No item is preselected and the edit text is blanked, so the type filter starts empty instead
    // of holding the first type.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    // toggled fires only when the check state changes, so the next line sets the sale grid
    // directly for the case where RadioButton1 was already checked.
    RadioButton1->setChecked(true);
    m_grids->setCurrentWidget(DBGridEh1);
    closeResults();
}

// RadioButton2 alone decides; with neither button checked the way is SaleToRental.
TransferWay TfrmHz::way() const
{
    return RadioButton2->isChecked() ? TransferWay::RentalToSale : TransferWay::SaleToRental;
}

ui::DataGrid *TfrmHz::gridOf(TransferWay w) const
{
    return w == TransferWay::SaleToRental ? DBGridEh1 : DBGridEh2;
}

// Clears both directions, so neither transfer can run until a new query fills its ids.
void TfrmHz::closeResults()
{
    DBGridEh1->clear();
    DBGridEh2->clear();
    m_saleIds.clear();
    m_rentalIds.clear();
}

void TfrmHz::queryClick()
{
    const TransferWay w = way();
    // A reference, so the ids found below land in the current direction's list; clearing it first
    // means a failed query leaves no stale ids.
    QList<qint64> &ids = w == TransferWay::SaleToRental ? m_saleIds : m_rentalIds;
    ids.clear();
    const GridQuery q = StockTransfer::query(w, {Edit1->text(), Edit2->text(), ComboBox1->currentText()});
    // If setQuery or foundIds throws, guarded returns false and the grid is cleared; ids is
    // assigned only on success, so grid and ids both end empty.
    if (!ui::guarded(this, [&] {
            gridOf(w)->setQuery(q);
            ids = StockTransfer::foundIds(m_ctx.db(), q);
        }))
        gridOf(w)->clear();
}

void TfrmHz::transferClick()
{
    const TransferWay w = way();
    const QList<qint64> ids = w == TransferWay::SaleToRental ? m_saleIds : m_rentalIds;
    // An inactive grid or an empty id list means there is no query to act on, so the click does
    // nothing.
    if (!gridOf(w)->model()->isActive() || ids.isEmpty())
        return;
    if (!ui::Prompts::question(this, StockTransfer::confirmQuestion(w)))
        return;
    stock::TransferOutcome out;
    // A failed transfer returns here with grid and ids kept, so the same rows can be tried again.
    if (!ui::guarded(this, [&] { out = StockTransfer::transfer(m_ctx.db(), w, ids); }))
        return;
    ui::Prompts::information(this, StockTransfer::doneMessage());
    // The on-loan warning follows the success message; for example out.onLoan 3 adds a warning
    // built from 3.
    if (out.onLoan > 0)
        ui::Prompts::warning(this, StockTransfer::onLoanMessage(out.onLoan));
    // Emptying the results forces a fresh query before another transfer.
    closeResults();
}

} // namespace lanxi::stock
