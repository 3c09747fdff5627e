/*
 * Hands the command registry each transaction query window, each today window and the combined
 * sales window, with the command text it is listed under. The first six query windows carry the
 * same captions as the six kinds in queryDef, followed by the reservation query.
 */
#include "reports/TradeQueryCommands.h"
#include "reports/TfrmCusBorrowQuery.h"
#include "reports/TfrmCusReturnQuery.h"
#include "reports/TfrmCusSellQuery.h"
#include "reports/TfrmLingBorrowQuery.h"
#include "reports/TfrmLingQuery.h"
#include "reports/TfrmLingSellQuery.h"
#include "reports/TfrmReserveQuery.h"
#include "reports/TfrmTodayCusBorrow.h"
#include "reports/TfrmTodayCusReturn.h"
#include "reports/TfrmTodayCusSell.h"
#include "reports/TfrmTodayLingBorrow.h"
#include "reports/TfrmTodayLingReturn.h"
#include "reports/TfrmTodayLingSell.h"
#include "reports/TfrmZhsell.h"
#include "ui/CommandRegistry.h"

namespace lanxi::reports {

namespace TradeQueryCommands {

void addTo(ui::CommandRegistry &commands)
{
    commands.addWindow<TfrmCusSellQuery>(QStringLiteral("会员销售查询"));
    commands.addWindow<TfrmCusBorrowQuery>(QStringLiteral("会员租赁查询"));
    commands.addWindow<TfrmCusReturnQuery>(QStringLiteral("会员归还查询"));
    commands.addWindow<TfrmLingSellQuery>(QStringLiteral("商品零售查询"));
    commands.addWindow<TfrmLingBorrowQuery>(QStringLiteral("商品零租查询"));
    commands.addWindow<TfrmLingQuery>(QStringLiteral("零租归还查询"));
    commands.addWindow<TfrmReserveQuery>(QStringLiteral("会员预约查询"));

    // The today windows list today as they open.
    commands.addWindow<TfrmTodayCusSell>(QStringLiteral("今日会员销售盘点"));
    commands.addWindow<TfrmTodayCusBorrow>(QStringLiteral("今日会员租赁盘点"));
    commands.addWindow<TfrmTodayCusReturn>(QStringLiteral("今日会员归还盘点"));
    commands.addWindow<TfrmTodayLingSell>(QStringLiteral("今日商品零售盘点"));
    commands.addWindow<TfrmTodayLingBorrow>(QStringLiteral("今日商品零租盘点"));
    commands.addWindow<TfrmTodayLingReturn>(QStringLiteral("今日零租归还盘点"));

    // Both open on today with the statistics run.
    commands.addWindow<TfrmZhsell>(QStringLiteral("综合销售查询"));
    // The same window type, TfrmZhsell, is registered a second time under another command text, so
    // both commands name one class.
    commands.addWindow<TfrmZhsell>(QStringLiteral("今日综合销售盘点"));
}

} // namespace TradeQueryCommands

} // namespace lanxi::reports
