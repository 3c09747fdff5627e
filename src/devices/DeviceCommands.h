#pragma once
// The device settings commands: receipt printer, its text, cash drawer, card reader, display.

namespace ui {
class CommandRegistry;
}

namespace DeviceCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace DeviceCommands
