#pragma once
// The maintenance commands: the operation log, backing up and restoring the database.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::maintenance {

namespace MaintenanceCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace MaintenanceCommands

} // namespace lanxi::maintenance
