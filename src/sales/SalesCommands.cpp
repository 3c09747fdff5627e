/*
 * Registers the four sales windows with the command registry under their menu captions: the sale
 * catalogue as a modeless window, the member sale rule as a settings window, and two counters.
 */
#include "sales/SalesCommands.h"
#include "sales/TfrmLingSell.h"
#include "sales/TfrmSell.h"
#include "sales/TfrmSellCustomer.h"
#include "sales/TfrmSetCusSell.h"
#include "ui/CommandRegistry.h"

namespace lanxi::sales {

namespace SalesCommands {

void addTo(ui::CommandRegistry &commands)
{
    commands.addModeless<TfrmSell>(QStringLiteral("销售库存管理"));
    commands.addSettingsWindow<TfrmSetCusSell>(QStringLiteral("会员销售设置"));
    commands.addCounter<TfrmSellCustomer>(QStringLiteral("会员销售"));
    commands.addCounter<TfrmLingSell>(QStringLiteral("商品零售"));
}

} // namespace SalesCommands

} // namespace lanxi::sales
