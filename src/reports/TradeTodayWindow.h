#pragma once
// The day's listing of one kind of counter transaction ("今日会员销售盘点" and its five
// siblings): the grid of its kind for today, "Excel", "报表打印" and "退出", and the day's
// figures in the status bar from the transaction table itself.

#include "reports/TradeQueries.h"
#include "ui/ReportWindow.h"

class QAction;
class QLabel;

namespace lanxi::reports {

class TradeTodayWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    TradeTodayWindow(AppContext &ctx, Trade trade, QWidget *parent = nullptr);

    Trade trade() const { return m_trade; }

    QList<QLabel *> figures;     // the value panels, in order
    ui::DataGrid *DBGrid1 = nullptr;

private:
    Trade m_trade;
    QStringList m_totals; // the figures of the last listing
};

} // namespace lanxi::reports
