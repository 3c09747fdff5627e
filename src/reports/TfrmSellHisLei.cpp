/*
 * Shows sales per goods type over a period. The tab bar picks the channel, and tabChannels maps
 * the tab index to a rankings::SaleChannel. showChannel then gives the grid a
 * rankings::saleHistory read for that channel and the two dates. query resets to the first tab and
 * runs it.
 */
#include "reports/TfrmSellHisLei.h"
#include "core/AppContext.h"

#include <QDateEdit>
#include <QSignalBlocker>
#include <QTabBar>

namespace lanxi::reports {

namespace {

// Indexed by tab, so its order must match the four tab labels added in the constructor.
const rankings::SaleChannel tabChannels[] = {rankings::SaleChannel::All, rankings::SaleChannel::Retail,
                                             rankings::SaleChannel::Member, rankings::SaleChannel::Wholesale};

ui::ReportSetup windowSetup()
{
    const auto sum = [](const char *field) { return GridColumn{QString::fromUtf8(field), {}, FooterKind::Sum, {}, 2}; };
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmSellHisLei");
    s.caption = QStringLiteral("销售历史分类统计");
    s.columns = {{QStringLiteral("商品类型"), {}, FooterKind::Text, QStringLiteral("合计")},
                 {QStringLiteral("销售数量"), {}, FooterKind::Sum},
                 sum("销售合计"),
                 sum("销售成本"),
                 sum("销售利润")};
    s.onShow = ui::ReportSetup::OnShow::Clear;
    s.clearEmptiesGrid = true;
    s.exportTitle = QStringLiteral("全部销售分类统计");
    s.modal = true;
    s.size = {820, 520};
    return s;
}

} // namespace

TfrmSellHisLei::TfrmSellHisLei(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, windowSetup(), parent)
{
    const ui::DateRange range = addDateRange(QStringLiteral("选择时间段：从"), nullptr, "DateTimePicker1", "DateTimePicker2");
    DateTimePicker1 = range.from;
    DateTimePicker2 = range.to;
    addReportTools({.queryRun = [this] { query(); }, .clear = false, .excelText = QStringLiteral("导出Excel")});
    TabControl1 = new QTabBar;
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    for (const char *tab : {"全部销售分类统计", "零售分类统计", "会员销售分类统计", "批发销售分类统计"})
        TabControl1->addTab(QString::fromUtf8(tab));
    addAboveGrid(TabControl1);
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int tab) { showChannel(tab); });
}

bool TfrmSellHisLei::query()
{
    {
        // The signal is blocked so that changing the index does not run showChannel as well. The
        // explicit call below also covers the case where tab 0 was already current and no signal
        // would come.
        const QSignalBlocker quiet(TabControl1);
        TabControl1->setCurrentIndex(0);
    }
    return showChannel(0);
}

bool TfrmSellHisLei::showChannel(int tab)
{
    // QTabBar reports -1 when it has no current tab; such an index returns false without reading
    // anything.
    if (tab < 0 || tab >= int(std::size(tabChannels)))
        return false;
    setExportTitle(TabControl1->tabText(tab));
    // The period is copied into the lambda, so the rows use the dates as they stood at this call.
    const rankings::Period period{DateTimePicker1->date(), DateTimePicker2->date()};
    return showRows([this, tab, period] { return rankings::saleHistory(context().db(), tabChannels[tab], period); });
}

} // namespace lanxi::reports
