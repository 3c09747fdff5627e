#pragma once
// The commands of the fund summary and the profit analysis.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::reports {

namespace FundCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace FundCommands

} // namespace lanxi::reports
