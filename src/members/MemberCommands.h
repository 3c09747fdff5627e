#pragma once
// The member commands: member settings, card bookings, their queries, the member catalogue
// and the birthday reminder.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::members {

namespace MemberCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace MemberCommands

} // namespace lanxi::members
