#pragma once
// The sales commands: the member sale settings.

namespace ui {
class CommandRegistry;
}

namespace SalesCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace SalesCommands
