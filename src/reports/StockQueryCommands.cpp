#include "reports/StockQueryCommands.h"
#include "ui/CommandRegistry.h"

namespace StockQueryCommands {

void addTo(ui::CommandRegistry &commands)
{
    (void)commands;
}

} // namespace StockQueryCommands
