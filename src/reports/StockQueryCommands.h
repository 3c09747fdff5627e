#pragma once
// The commands of the member and stock condition queries and the reminder lists.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::reports {

namespace StockQueryCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace StockQueryCommands

} // namespace lanxi::reports
