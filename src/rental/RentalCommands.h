#pragma once
// The rental commands: rental terms and the member rental and return counters.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::rental {

namespace RentalCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace RentalCommands

} // namespace lanxi::rental
