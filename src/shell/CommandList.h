#pragma once
// Every subsystem's commands. A new subsystem adds its Commands file and one line to the list.

namespace ui {
class CommandRegistry;
}

void addAllCommands(ui::CommandRegistry &commands);
