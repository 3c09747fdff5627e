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

void addAllCommands(ui::CommandRegistry &commands)
{
    DeviceCommands::addTo(commands);
    GoodsCommands::addTo(commands);
    MemberCommands::addTo(commands);
    RentalCommands::addTo(commands);
    SalesCommands::addTo(commands);
    StockCommands::addTo(commands);
    WholesaleCommands::addTo(commands);
    ReportCommands::addTo(commands);
    MaintenanceCommands::addTo(commands);
    ShellCommands::addTo(commands);
}
