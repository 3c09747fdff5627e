#pragma once
// The commands of the fund summary and the profit analysis.

namespace ui {
class CommandRegistry;
}

namespace FundCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace FundCommands
