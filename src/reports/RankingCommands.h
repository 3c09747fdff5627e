#pragma once
// The commands of the goods and member rankings and the category statistics.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::reports {

namespace RankingCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace RankingCommands

} // namespace lanxi::reports
