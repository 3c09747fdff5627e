/*
 * Sets up the condition window for the sale goods table. It uses the shared goods inputs plus a
 * whole-number stock field with its operator choice, and 进货日期 as the date column. The query it
 * builds opens in TfrmSellQuery.
 */
#include "reports/TfrmSellQueryIf.h"
#include "reports/TfrmSellQuery.h"

namespace lanxi::reports {

namespace {

using reports::QueryIfInput;
using Match = reports::QueryTerm::Match;

reports::QueryIfSetup windowSetup()
{
    reports::QueryIfSetup s;
    s.objectName = QStringLiteral("frmSellQueryIf");
    s.caption = QStringLiteral("销售商品资料查询条件");
    s.groupTitle = QStringLiteral("销售商品查询信息条件");
    s.table = reports::QueryTable::SaleGoods;
    s.inputs = reports::goodsInputs();
    s.inputs += {
        QueryIfInput::edit("Edit5", QStringLiteral("库存量："), QStringLiteral("库存总量"), Match::WholeNumber),
        QueryIfInput::operators(),
    };
    s.dateCaption = QStringLiteral("进货日期：");
    s.dateColumn = QStringLiteral("进货日期");
    return s;
}

} // namespace

TfrmSellQueryIf::TfrmSellQueryIf(AppContext &ctx, QWidget *parent) : reports::QueryIfWindow(ctx, windowSetup(), parent)
{
}

void TfrmSellQueryIf::showResult(const GridQuery &query)
{
    // Each query opens its result through openResult, with TfrmSellQuery as the window type.
    openResult<TfrmSellQuery>(query);
}

} // namespace lanxi::reports
