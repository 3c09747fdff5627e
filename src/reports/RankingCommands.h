#pragma once
// The commands of the goods and member rankings and the category statistics.

namespace ui {
class CommandRegistry;
}

namespace RankingCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace RankingCommands
