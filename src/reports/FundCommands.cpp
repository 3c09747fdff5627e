#include "reports/FundCommands.h"
#include "ui/CommandRegistry.h"

namespace FundCommands {

void addTo(ui::CommandRegistry &commands)
{
    (void)commands;
}

} // namespace FundCommands
