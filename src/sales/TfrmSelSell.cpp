/*
 * Reuses the rental counters' choice window with the sale table's columns: it renames the window
 * and sets ten grid columns, passing 2 for 销售价格 and -1 for the others.
 */
#include "sales/TfrmSelSell.h"
#include "ui/DataGrid.h"

#include <QTableView>

namespace lanxi::sales {

TfrmSelSell::TfrmSelSell(AppContext &ctx, QWidget *parent) : goods::TfrmSelBorrow(ctx, parent)
{
    setObjectName(QStringLiteral("frmSelSell"));
    setWindowTitle(QStringLiteral("选择销售商品"));
    DBGrid1->view()->setAccessibleName(QStringLiteral("销售商品"));
    QVector<GridColumn> columns;
    for (const char *field : {"库存总量", "商品编号", "商品名称", "商品类型", "区域类型", "存放位置", "销售价格", "主演",
                              "导演", "供货商"})
        columns << GridColumn(QString::fromUtf8(field), {}, FooterKind::None, {},
                              QString::fromUtf8(field) == QStringLiteral("销售价格") ? 2 : -1);
    DBGrid1->setColumns(columns);
}

} // namespace lanxi::sales
