#pragma once
// The main window commands of the wholesale windows.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::wholesale {

namespace WholesaleCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace WholesaleCommands

} // namespace lanxi::wholesale
