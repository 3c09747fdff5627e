/*
 * Shows the sale goods found by a query. A 分类盘点 box replaces the rows with the whole stock of one
 * goods type. The status bar's three figures share m_totals, which saleStockTotals fills from the
 * grid model's current query.
 */
#include "reports/TfrmSellQuery.h"
#include "core/AppContext.h"
#include "core/NameLists.h"
#include "ui/DataGrid.h"
#include "ui/ShowError.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>

namespace lanxi::reports {

namespace {

ui::ReportSetup windowSetup()
{
    const auto col = [](const char *field) { return GridColumn{QString::fromUtf8(field)}; };
    return reports::resultSetup(
        QStringLiteral("frmSellQuery"), QStringLiteral("销售商品资料查询结果"),
        {col("库存总量"), col("商品编号"), col("商品名称"), col("商品类型"), col("采购价格"), col("销售价格"), col("区域类型"),
         col("存放位置"), col("主演"), col("导演"), col("供货商"), col("进货日期"), col("操作员")},
        {{QStringLiteral("商品编号"), QStringLiteral("商品编号")},
         {QStringLiteral("商品名称"), QStringLiteral("商品名称")},
         {QStringLiteral("商品类型"), QStringLiteral("商品类型")},
         {QStringLiteral("库存总量"), QStringLiteral("库存量")},
         {QStringLiteral("销售价格"), QStringLiteral("价格")},
         {QStringLiteral("供货商"), QStringLiteral("供货商")}});
}

} // namespace

TfrmSellQuery::TfrmSellQuery(AppContext &ctx, QWidget *parent) : reports::QueryResultWindow(ctx, windowSetup(), parent)
{
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setAccessibleName(QStringLiteral("分类盘点"));
    ComboBox1->setPlaceholderText(QStringLiteral("分类盘点"));
    ComboBox1->addItem(reports::allTypes());
    // The type names are read from the database inside ui::guarded, after the entry that allTypes
    // supplies.
    ui::guarded(this, [&] { ComboBox1->addItems(NameLists::names(ctx.db(), NameLists::NameList::GoodsTypes)); });
    // Nothing is selected, so the placeholder shows. textActivated fires only on a user's choice,
    // not on this call.
    ComboBox1->setCurrentIndex(-1);
    toolBar()->insertWidget(actExcel, ComboBox1);
    connect(ComboBox1, &QComboBox::textActivated, this, &TfrmSellQuery::countType);

    // The three figures come from one totals query, read with the first.
    recordCount = addStatusFigure("recordCount", QStringLiteral("总记录数："), [this] {
        // Both other figures show whatever this call stored, so they rely on this one being read
        // first.
        m_totals = reports::saleStockTotals(context().db(), grid()->model()->query());
        return QString::number(m_totals.rows);
    });
    stockCount = addStatusFigure("stockCount", QStringLiteral("库存总数量"), [this] { return QString::number(m_totals.pieces); });
    stockValue = addStatusFigure("stockValue", QStringLiteral("总金额"), [this] { return m_totals.value.plainText(); });
}

void TfrmSellQuery::countType(const QString &goodsType)
{
    showQuery(reports::saleStockOfType(goodsType));
}

} // namespace lanxi::reports
