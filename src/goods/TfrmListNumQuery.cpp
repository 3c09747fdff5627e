/*
 * Report window listing sale goods at or below the stock alarm threshold. windowSetup fixes the
 * columns, the printed report and running the query on every show. The constructor adds the report
 * tools without the query and clear actions and supplies the query closure, and afterQuery reports
 * the result after each run.
 */
#include "goods/TfrmListNumQuery.h"
#include "core/AppContext.h"
#include "core/ShopSettings.h"
#include "ui/DataGrid.h"
#include "ui/Prompts.h"

#include <QAction>

namespace lanxi::goods {

namespace {

ui::ReportSetup windowSetup()
{
    const auto col = [](const char *field) { return GridColumn{QString::fromUtf8(field)}; };
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmListNumQuery");
    s.caption = QStringLiteral("低于库存警戒线数量商品");
    s.columns = {col("库存总量"), col("商品编号"), col("商品名称"), col("商品类型"), col("销售价格"), col("区域类型"),
                 col("存放位置"), col("主演"), col("导演"), col("供货商"), col("进货日期"), col("操作员")}; // 采购价格 stays hidden
    s.onShow = ui::ReportSetup::OnShow::Query;
    s.exportTitle = TfrmListNumQuery::title();
    s.print.columns = TfrmListNumQuery::reportColumns();
    s.size = {900, 560};
    return s;
}

} // namespace

TfrmListNumQuery::TfrmListNumQuery(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, windowSetup(), parent)
{
    // Query and clear are left out because the query already runs whenever the window opens.
    addReportTools({.query = false, .clear = false});
    ToolBar1 = toolBar();
    DBGrid1 = grid();
    recordCount = addRowCountFigure("recordCount", QStringLiteral("总记录数："));
    // The threshold is read afresh at every opening.
    setQuery([this] { return ShopSettings::lowStockQuery(context().initIni().listNumInLowStockList()); });
}

QVector<ui::ReportColumn> TfrmListNumQuery::reportColumns()
{
    return {{QStringLiteral("商品编号"), QStringLiteral("商品编号")}, {QStringLiteral("商品名称"), QStringLiteral("商品名称")},
            {QStringLiteral("商品类型"), QStringLiteral("商品类型")}, {QStringLiteral("库存总量"), QStringLiteral("库存量")},
            {QStringLiteral("销售价格"), QStringLiteral("价格")},     {QStringLiteral("供货商"), QStringLiteral("供货商")}};
}

void TfrmListNumQuery::afterQuery()
{
    // With no rows the message confirms that all is in order; otherwise it warns. Both messages
    // point to where the threshold is set.
    if (DBGrid1->model()->totalRows() == 0)
        ui::Prompts::warning(this, QStringLiteral("一切正常！没有发现低于库存警戒线数量的商品！可以在【菜单】-> 【系统设置】->【库存警戒线数量】中进行设置！"));
    else
        ui::Prompts::warning(this, QStringLiteral("发现低于库存警戒线数量的商品！可以在【菜单】-> 【系统设置】->【库存警戒线数量】中进行设置！"));
}

} // namespace lanxi::goods
