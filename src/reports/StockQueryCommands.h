#pragma once
// The commands of the member and stock condition queries and the reminder lists.

namespace ui {
class CommandRegistry;
}

namespace StockQueryCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace StockQueryCommands
