/*
 * Builds the report setup shared by the query result windows and constructs those windows
 * maximised, with the report tools minus query and clear.
 */
#include "reports/QueryResultWindow.h"

#include <QAction>

namespace lanxi::reports {

// The export title and print title both repeat the caption. The window is modal with a 1000×620
// base size.
ui::ReportSetup resultSetup(const QString &objectName, const QString &caption, QVector<GridColumn> columns,
                            QVector<ui::ReportColumn> printed)
{
    ui::ReportSetup s;
    s.objectName = objectName;
    s.caption = caption;
    s.columns = std::move(columns);
    s.exportTitle = caption;
    s.print.title = caption;
    s.print.columns = std::move(printed);
    s.modal = true;
    s.size = {1000, 620};
    return s;
}

QueryResultWindow::QueryResultWindow(AppContext &ctx, ui::ReportSetup setup, QWidget *parent)
    : ui::ReportWindow(ctx, std::move(setup), parent)
{
    addReportTools({.query = false, .clear = false});
    setWindowState(windowState() | Qt::WindowMaximized);
}

} // namespace lanxi::reports
