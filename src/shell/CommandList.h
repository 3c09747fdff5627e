#pragma once
// Every subsystem's commands. A new subsystem adds its Commands file and one line to the list.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::shell {

void addAllCommands(ui::CommandRegistry &commands);

} // namespace lanxi::shell
