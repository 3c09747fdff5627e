/*
 * Registers the commands of every subsystem in one CommandRegistry by calling each subsystem's
 * addTo in turn, ending with the shell's own commands.
 */
#include "shell/CommandList.h"
#include "devices/DeviceCommands.h"
#include "goods/GoodsCommands.h"
#include "maintenance/MaintenanceCommands.h"
#include "members/MemberCommands.h"
#include "reports/ReportCommands.h"
#include "rental/RentalCommands.h"
#include "sales/SalesCommands.h"
#include "shell/ShellCommands.h"
#include "stock/StockCommands.h"
#include "wholesale/WholesaleCommands.h"

namespace lanxi::shell {

// Only adds to the registry it is given; it does not clear or check it first.
void addAllCommands(ui::CommandRegistry &commands)
{
    devices::DeviceCommands::addTo(commands);
    goods::GoodsCommands::addTo(commands);
    members::MemberCommands::addTo(commands);
    rental::RentalCommands::addTo(commands);
    sales::SalesCommands::addTo(commands);
    stock::StockCommands::addTo(commands);
    wholesale::WholesaleCommands::addTo(commands);
    reports::ReportCommands::addTo(commands);
    maintenance::MaintenanceCommands::addTo(commands);
    ShellCommands::addTo(commands);
}

} // namespace lanxi::shell
