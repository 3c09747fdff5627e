#pragma once
// "低于库存警戒线数量商品": sale goods at or below the stock alarm threshold. Opened from the menu
// (modal) or after login without waiting (modeless) when CheckYes is set.

#include "ui/ReportWindow.h"

class QAction;
class QLabel;
class QToolBar;

namespace lanxi::goods {

class TfrmListNumQuery : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit TfrmListNumQuery(AppContext &ctx, QWidget *parent = nullptr);

    ui::DataGrid *DBGrid1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QLabel *recordCount = nullptr; // the value beside "总记录数："

    // The printed report's columns.
    static QVector<ui::ReportColumn> reportColumns();
    static QString title() { return QStringLiteral("低于库存警戒线商品"); }

protected:
    // Says whether anything was found.
    void afterQuery() override;
};

} // namespace lanxi::goods
