#include "sales/SalesCommands.h"
#include "sales/TfrmSetCusSell.h"
#include "ui/CommandRegistry.h"

namespace SalesCommands {

void addTo(ui::CommandRegistry &commands)
{
    commands.addSettingsWindow<TfrmSetCusSell>(QStringLiteral("会员销售设置"));
}

} // namespace SalesCommands
