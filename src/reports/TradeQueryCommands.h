#pragma once
// The commands of the transaction queries, their today windows and the combined sales query.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::reports {

namespace TradeQueryCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace TradeQueryCommands

} // namespace lanxi::reports
