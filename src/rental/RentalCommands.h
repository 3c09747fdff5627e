#pragma once
// The rental commands: rental terms and the member rental and return counters.

namespace ui {
class CommandRegistry;
}

namespace RentalCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace RentalCommands
