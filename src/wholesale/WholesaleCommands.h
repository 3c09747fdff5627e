#pragma once
// The main window commands of the wholesale windows.

namespace ui {
class CommandRegistry;
}

namespace WholesaleCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace WholesaleCommands
