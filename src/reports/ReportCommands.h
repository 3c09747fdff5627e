#pragma once
// The queries and reports: fund summary, profit analysis, transaction queries, rankings,
// statistics and reminder lists.

namespace lanxi::ui { class CommandRegistry; }

namespace lanxi::reports {

namespace ReportCommands {

void addTo(ui::CommandRegistry &commands);

} // namespace ReportCommands

} // namespace lanxi::reports
