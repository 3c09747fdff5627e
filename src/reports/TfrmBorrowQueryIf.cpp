/*
 * Builds the condition window for rental copies. It takes the shared goods inputs plus a fixed
 * status choice and the operators() input, over the rental-goods table, with a 进货日期 date range.
 * The query the base window builds arrives at showResult, which opens a TfrmBorrowQuery with it.
 */
#include "reports/TfrmBorrowQueryIf.h"
#include "reports/TfrmBorrowQuery.h"

namespace lanxi::reports {

namespace {

using reports::QueryIfInput;
using Match = reports::QueryTerm::Match;

reports::QueryIfSetup windowSetup()
{
    reports::QueryIfSetup s;
    s.objectName = QStringLiteral("frmBorrowQueryIf");
    s.caption = QStringLiteral("租赁商品资料查询条件");
    s.groupTitle = QStringLiteral("租赁商品查询信息条件");
    s.table = reports::QueryTable::RentalGoods;
    s.inputs = reports::goodsInputs();
    // += appends after goodsInputs(), so the status list and operators() come last. The status
    // offers exactly four values: 待租, 租出, 预留 and 注销.
    s.inputs += {
        QueryIfInput::fixed("ComboBox6", QStringLiteral("状    态："), QStringLiteral("状态"), {QStringLiteral("待租"), QStringLiteral("租出"), QStringLiteral("预留"), QStringLiteral("注销")}),
        QueryIfInput::operators(),
    };
    s.dateCaption = QStringLiteral("进货日期：");
    s.dateColumn = QStringLiteral("进货日期");
    return s;
}

} // namespace

TfrmBorrowQueryIf::TfrmBorrowQueryIf(AppContext &ctx, QWidget *parent)
    : reports::QueryIfWindow(ctx, windowSetup(), parent)
{
}

void TfrmBorrowQueryIf::showResult(const GridQuery &query)
{
    // openResult is given the result window type, so the query lands in the rental-copy result
    // grid.
    openResult<TfrmBorrowQuery>(query);
}

} // namespace lanxi::reports
