#include "reports/TradeQueryCommands.h"
#include "ui/CommandRegistry.h"

namespace TradeQueryCommands {

void addTo(ui::CommandRegistry &commands)
{
    (void)commands;
}

} // namespace TradeQueryCommands
