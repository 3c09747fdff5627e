/*
 * Builds the day listing of one Trade kind from a per-kind table. todaySetup makes the
 * ReportSetup: the same columns as the query window, a print title led by today's date, and
 * today's listing on show. The constructor adds export, print and exit tools but no query or
 * clear. It adds one status panel per figure caption and a today query that lists the given day
 * through tradeDay. All panels share one dayTotals read per refresh.
 */
#include "reports/TradeTodayWindow.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Utf8.h"
#include "reports/TradeQueryWindow.h"

#include <QLabel>

namespace lanxi::reports {

namespace {

struct TodayDef {
    const char *objectName;
    const char *caption;
    QVector<const char *> figures; // status captions: the row count, then the sums
    const char *title;             // export title; printed after the date
    const char *printText;
    QVector<const char *> printFields; // empty: the grid
};

const TodayDef &todayDef(Trade trade)
{
    static const TodayDef memberSale{"frmTodayCusSell", "今日会员销售盘点",
                                     {"查找数量：", "销售总数量：", "销售总金额："}, "会员销售盘点", "报表打印",
                                     {"会员卡号", "商品编号", "定价", "数量", "折扣", "合计", "销售日期", "操作员"}};
    static const TodayDef memberRental{"frmTodayCusBorrow", "今日会员租赁盘点", {"查找数量：", "押金总额："},
                                       "会员租赁盘点", "报表打印",
                                       {"会员卡号", "商品编号", "租出日期", "应还日期", "押金", "租金", "付款方式", "操作员"}};
    static const TodayDef memberReturn{"frmTodayCusReturn", "今日会员归还盘点", {"查找数量：", "租金总额："},
                                       "会员归还盘点", "报表打印",
                                       {"会员卡号", "商品编号", "租出日期", "归还日期", "应收租金", "操作员"}};
    static const TodayDef walkInSale{"frmTodayLingSell", "今日零售盘点", {"查找数量：", "销售总数量：", "销售总金额："},
                                     "商品零售盘点", "报表打印",
                                     {"商品编号", "定价", "数量", "折扣", "合计", "销售日期", "操作员"}};
    static const TodayDef walkInRental{"frmTodayLingBorrow", "今日零租盘点", {"查找数量：", "押金总额："},
                                       "商品零租盘点", "报表打印",
                                       {"商品编号", "租出日期", "顾客姓名", "押金", "证件", "操作员"}};
    static const TodayDef walkInReturn{"frmTodayLingReturn", "今日零租归还盘点", {"查找数量：", "租金总额："},
                                       "零租归还盘点", "报表打印 ", {}};
    // In the order of Trade.
    static const TodayDef *const all[] = {&memberSale, &memberRental, &memberReturn, &walkInSale, &walkInRental, &walkInReturn};
    return *all[int(trade)];
}

ui::ReportSetup todaySetup(Trade trade)
{
    const TodayDef &d = todayDef(trade);
    ui::ReportSetup s;
    s.objectName = S(d.objectName);
    s.caption = S(d.caption);
    s.columns = tradeColumns(trade);
    s.onShow = ui::ReportSetup::OnShow::Today;
    s.exportTitle = S(d.title);
    // The date is taken when the setup is built, that is, when the window is constructed. It is
    // formatted yyyy-MM-dd and joined to the title by a space.
    s.print.title = Clock::today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" ") + S(d.title);
    for (const char *field : d.printFields)
        s.print.columns.append({S(field), S(field)});
    s.modal = true;
    return s;
}

} // namespace

TradeTodayWindow::TradeTodayWindow(AppContext &ctx, Trade trade, QWidget *parent)
    : ui::ReportWindow(ctx, todaySetup(trade), parent), m_trade(trade)
{
    const TodayDef &d = todayDef(trade);
    addReportTools({.query = false, .clear = false, .printText = S(d.printText)});
    DBGrid1 = grid();
    // Sales kinds have three captions (rows, quantity, amount) and the others two, matching the
    // order of dayTotals.
    for (int i = 0; i < d.figures.size(); ++i) {
        const QByteArray name = "StatusPanel" + QByteArray::number(i + 1);
        // The first figure reads the day's totals; the others take theirs from the same read.
        figures << addStatusFigure(name.constData(), S(d.figures[i]), [this, i] {
            // Only the first panel reads the database. The others index into what its last read
            // stored, so they depend on panel 0 being refreshed first. QStringList::value gives an
            // empty text for an index past the end.
            if (i == 0)
                m_totals = dayTotals(context().db(), m_trade, Clock::today());
            return m_totals.value(i);
        });
    }
    setWindowState(Qt::WindowMaximized);

    // The base supplies the day, and the listing comes from tradeDay rather than the condition
    // query.
    setTodayQuery([this](const QDate &day) { return tradeDay(context().db().dialect(), m_trade, day); });
}

} // namespace lanxi::reports
