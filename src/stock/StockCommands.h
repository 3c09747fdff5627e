#pragma once
// The stock commands: purchasing, purchase returns, customer returns and their lists.

namespace ui {
class CommandRegistry;
}

namespace StockCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace StockCommands
