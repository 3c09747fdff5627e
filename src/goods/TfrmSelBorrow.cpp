/*
 * Dialog listing rental copies for the operator to pick one. The caller gives it a query through
 * setQuery and then shows it. 确定 or activating a row sets selected and accepts, and 关闭 clears
 * selected and rejects. Each show from code resets selected so an earlier choice does not carry
 * over.
 */
#include "goods/TfrmSelBorrow.h"
#include "core/AppContext.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace lanxi::goods {

TfrmSelBorrow::TfrmSelBorrow(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelBorrow"));
    setWindowTitle(QStringLiteral("选择租赁商品"));
    DBGrid1 = new ui::DataGrid(ctx.db(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->view()->setAccessibleName(QStringLiteral("租赁商品"));
    QVector<GridColumn> columns;
    for (const char *field : {"状态", "商品编号", "商品名称", "商品价格", "商品类型", "区域类型", "存放位置", "主演",
                              "导演", "供货商"})
        columns << GridColumn(QString::fromUtf8(field), {}, FooterKind::None, {},
                                  QString::fromUtf8(field) == QStringLiteral("商品价格") ? 2 : -1);
    DBGrid1->setColumns(columns);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("关闭"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSelBorrow::choose);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        // selected is cleared on close, so a caller sees no choice even after an earlier accept.
        selected = false;
        reject();
    });
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, &TfrmSelBorrow::choose);
    resize(760, 360);
}

void TfrmSelBorrow::setQuery(const QString &sql, const QVariantList &params)
{
    DBGrid1->setQuery({sql, params, QStringLiteral("\"商品编号\""), QStringLiteral("\"id\"")});
}

QVariantMap TfrmSelBorrow::current() const
{
    return DBGrid1->currentValues();
}

void TfrmSelBorrow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        selected = false;
}

void TfrmSelBorrow::choose()
{
    // With an empty grid nothing is chosen and the dialog stays open, with selected still false.
    if (DBGrid1->isEmpty())
        return;
    selected = true;
    accept();
}

} // namespace lanxi::goods
