#pragma once
// The queries and reports: fund summary, profit analysis, transaction queries, rankings,
// statistics and reminder lists.

namespace ui {
class CommandRegistry;
}

namespace ReportCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace ReportCommands
