#pragma once
// The goods commands: reference lists, stock alarm, the rental stock catalogue, and the
// low-stock list after login.

namespace ui {
class CommandRegistry;
}

namespace GoodsCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace GoodsCommands
