#pragma once
// The commands of the transaction queries, their today windows and the combined sales query.

namespace ui {
class CommandRegistry;
}

namespace TradeQueryCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace TradeQueryCommands
