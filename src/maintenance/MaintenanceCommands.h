#pragma once
// The maintenance commands: the operation log, backing up and restoring the database.

namespace ui {
class CommandRegistry;
}

namespace MaintenanceCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace MaintenanceCommands
