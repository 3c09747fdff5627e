/*
 * Shows the open loans of one copy number in a grid and records whether the operator picked one.
 * setGoodsNumber loads the rows through MemberReturn's query and moves to the first row. choose,
 * from 选择 or from activating a row, sets selected and accepts; 取消 clears it and rejects. selected
 * is also reset on each show made by the application, so a dialog that is shown again starts
 * unpicked.
 */
#include "rental/TfrmSelGh.h"
#include "core/AppContext.h"
#include "rental/MemberReturn.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace lanxi::rental {

TfrmSelGh::TfrmSelGh(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelGh"));
    setWindowTitle(QStringLiteral("选择归还商品"));
    DBGrid1 = new ui::DataGrid(ctx.db(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->view()->setAccessibleName(QStringLiteral("归还商品"));
    DBGrid1->setColumns({GridColumn(QStringLiteral("会员卡号")), GridColumn(QStringLiteral("商品编号")),
                         GridColumn(QStringLiteral("商品名称")),
                         GridColumn(QStringLiteral("商品价格"), {}, FooterKind::None, {}, 2),
                         GridColumn(QStringLiteral("商品类型")), GridColumn(QStringLiteral("租出日期"))});
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("选择"), ui::ButtonRole::Default);
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"), ui::ButtonRole::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmSelGh::choose);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        selected = false;
        reject();
    });
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, &TfrmSelGh::choose);
    resize(640, 320);
}

void TfrmSelGh::setGoodsNumber(const QString &goodsNumber)
{
    QString sql;
    QVariantList params;
    rental::MemberReturn::copyLoansQuery(goodsNumber, &sql, &params);
    DBGrid1->setQuery({sql, params, QStringLiteral(R"("会员卡号")"), QStringLiteral(R"("mainid")")});
    // The first row is made current so that 选择 works without a click.
    if (!DBGrid1->isEmpty())
        DBGrid1->setCurrentRow(0);
}

QVariantMap TfrmSelGh::current() const
{
    return DBGrid1->currentValues();
}

void TfrmSelGh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        selected = false;
}

void TfrmSelGh::choose()
{
    // Nothing happens when the grid is empty or has no current row; selected stays false and the
    // dialog stays open.
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return;
    selected = true;
    accept();
}

} // namespace lanxi::rental
