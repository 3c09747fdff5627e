#pragma once
// The result window of a member or stock condition query: maximised, one run of the query in
// its grid, "Excel" under the window's caption, "报表打印" a page report titled like the window,
// and "退出".

#include "ui/ReportWindow.h"

class QAction;
class QLabel;

namespace lanxi::reports {

class QueryResultWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    QueryResultWindow(AppContext &ctx, ui::ReportSetup setup, QWidget *parent = nullptr);

    // Shows the rows of one run.
    void showResult(const GridQuery &query) { showQuery(query); }
};

// The setup every result window starts from: caption, grid columns and printed fields.
ui::ReportSetup resultSetup(const QString &objectName, const QString &caption, QVector<GridColumn> columns,
                            QVector<ui::ReportColumn> printed);

} // namespace lanxi::reports
