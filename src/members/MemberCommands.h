#pragma once
// The member commands: member settings, card bookings, their queries, the member catalogue
// and the birthday reminder.

namespace ui {
class CommandRegistry;
}

namespace MemberCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace MemberCommands
