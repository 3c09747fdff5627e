#include "goods/TfrmListNumQuery.h"
#include "core/AppContext.h"
#include "core/ShopSettings.h"
#include "ui/WriteExcel.h"
#include "ui/DataGrid.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

TfrmListNumQuery::TfrmListNumQuery(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmListNumQuery"));
    setWindowTitle(QStringLiteral("低于库存警戒线数量商品"));
    resize(900, 560);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actExcel = ToolBar1->addAction(QStringLiteral("Excel"));
    actExcel->setObjectName(QStringLiteral("actExcel"));
    actPrint = ToolBar1->addAction(QStringLiteral("报表打印"));
    actPrint->setObjectName(QStringLiteral("actPrint"));
    actClose = ToolBar1->addAction(QStringLiteral("退出"));
    actClose->setObjectName(QStringLiteral("actClose"));

    DBGrid1 = new ui::DataGrid(ctx.db(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(windowTitle());
    const auto col = [](const char *field) { return GridColumn{QString::fromUtf8(field)}; };
    DBGrid1->setColumns({col("库存总量"), col("商品编号"), col("商品名称"), col("商品类型"), col("销售价格"),
                         col("区域类型"), col("存放位置"), col("主演"), col("导演"), col("供货商"), col("进货日期"),
                         col("操作员")}); // 采购价格 stays hidden

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto *countLabel = new QLabel(QStringLiteral("总记录数："), StatusBar1);
    recordCount = new QLabel(StatusBar1);
    recordCount->setObjectName(QStringLiteral("recordCount"));
    countLabel->setBuddy(recordCount);
    StatusBar1->addWidget(countLabel);
    StatusBar1->addWidget(recordCount, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(StatusBar1);

    connect(actExcel, &QAction::triggered, this, &TfrmListNumQuery::excelClick);
    connect(actPrint, &QAction::triggered, this, &TfrmListNumQuery::printClick);
    connect(actClose, &QAction::triggered, this, &QDialog::close);
}

QVector<ui::ReportColumn> TfrmListNumQuery::reportColumns()
{
    return {{QStringLiteral("商品编号"), QStringLiteral("商品编号")}, {QStringLiteral("商品名称"), QStringLiteral("商品名称")},
            {QStringLiteral("商品类型"), QStringLiteral("商品类型")}, {QStringLiteral("库存总量"), QStringLiteral("库存量")},
            {QStringLiteral("销售价格"), QStringLiteral("价格")},     {QStringLiteral("供货商"), QStringLiteral("供货商")}};
}

void TfrmListNumQuery::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmListNumQuery::FormShow()
{
    // The threshold is read afresh at every opening.
    const int threshold = m_ctx.initIni().listNumInLowStockList();
    try {
        DBGrid1->setQuery(ShopSettings::lowStockQuery(threshold));
    } catch (const DbError &e) {
        recordCount->setText(QStringLiteral("0"));
        ui::Prompts::error(this, e.message());
        return;
    }
    recordCount->setText(QString::number(DBGrid1->model()->totalRows()));
    if (DBGrid1->model()->totalRows() == 0)
        ui::Prompts::warning(this, QStringLiteral("一切正常！没有发现低于库存警戒线数量的商品！可以在【菜单】-> 【系统设置】->【库存警戒线数量】中进行设置！"));
    else
        ui::Prompts::warning(this, QStringLiteral("发现低于库存警戒线数量的商品！可以在【菜单】-> 【系统设置】->【库存警戒线数量】中进行设置！"));
}

void TfrmListNumQuery::excelClick()
{
    ui::WriteExcel(this, m_ctx.folder(), *DBGrid1, title());
}

void TfrmListNumQuery::printClick()
{
    ui::printReport(this, *DBGrid1->model(), reportColumns(), title());
}
