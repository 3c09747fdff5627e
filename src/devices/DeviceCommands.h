#pragma once
// The device settings commands: receipt printer, its text, cash drawer, card reader, display.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::devices {

namespace DeviceCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace DeviceCommands

} // namespace lanxi::devices
