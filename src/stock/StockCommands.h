#pragma once
// The stock commands: purchasing, purchase returns, customer returns and their lists.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::stock {

namespace StockCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace StockCommands

} // namespace lanxi::stock
