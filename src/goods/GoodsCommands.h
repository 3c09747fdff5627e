#pragma once
// The goods commands: reference lists, stock alarm, the rental stock catalogue, and the
// low-stock list after login.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::goods {

namespace GoodsCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace GoodsCommands

} // namespace lanxi::goods
