#include "reports/RankingCommands.h"
#include "ui/CommandRegistry.h"

namespace RankingCommands {

void addTo(ui::CommandRegistry &commands)
{
    (void)commands;
}

} // namespace RankingCommands
