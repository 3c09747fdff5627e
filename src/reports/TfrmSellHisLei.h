#pragma once
// "销售历史分类统计": sales per goods type over a period, of all channels (through the work table
// 销售分类统计) or of one channel per tab.

#include "reports/Rankings.h"
#include "ui/ReportWindow.h"

class QAction;
class QDateEdit;
class QTabBar;

namespace lanxi::reports {

class TfrmSellHisLei : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit TfrmSellHisLei(AppContext &ctx, QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QTabBar *TabControl1 = nullptr; // 全部 / 零售 / 会员销售 / 批发销售分类统计

    // "开始查询": all channels, on the first tab.
    bool query();

private:
    bool showChannel(int tab);
};

} // namespace lanxi::reports
