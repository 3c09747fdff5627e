#pragma once
// The sales commands: the sale goods catalogue, the member sale settings, the member sale and
// walk-in retail counters.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::sales {

namespace SalesCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace SalesCommands

} // namespace lanxi::sales
