#pragma once
// The shell's own commands: the operators, shop and network settings, help and about, the
// desktop tools and the cash drawer.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::shell {

namespace ShellCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace ShellCommands

} // namespace lanxi::shell
