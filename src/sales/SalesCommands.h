#pragma once
// The sales commands: the sale goods catalogue, the member sale settings, the member sale and
// walk-in retail counters.

namespace ui {
class CommandRegistry;
}

namespace SalesCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace SalesCommands
