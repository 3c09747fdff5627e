/*
 * Registers every report command by handing the one command registry to the fund, transaction
 * query, ranking and stock query registrars in turn.
 */
#include "reports/ReportCommands.h"
#include "reports/FundCommands.h"
#include "reports/RankingCommands.h"
#include "reports/StockQueryCommands.h"
#include "reports/TradeQueryCommands.h"

namespace lanxi::reports {

namespace ReportCommands {

void addTo(ui::CommandRegistry &commands)
{
    FundCommands::addTo(commands);
    TradeQueryCommands::addTo(commands);
    RankingCommands::addTo(commands);
    StockQueryCommands::addTo(commands);
}

} // namespace ReportCommands

} // namespace lanxi::reports
