/*
 * Builds the five category statistics windows on one shared report window. Each subclass passes a
 * grid setup, whether a date range is asked for, and the statistic to run. Undated statistics are
 * wrapped so they ignore the period, and they are queried as soon as the window is shown. Dated
 * ones start cleared and are queried from the chosen range.
 */
#include "reports/StatisticsWindow.h"
#include "core/AppContext.h"

#include <QDateEdit>

namespace lanxi::reports {

namespace {

// The key column ("合计") followed by summed figures; money shown with two decimals.
ui::ReportSetup statisticsSetup(const char *objectName, const QString &caption, const QString &exportTitle,
                                const QString &key, const QVector<GridColumn> &figures)
{
    ui::ReportSetup s;
    s.objectName = QString::fromLatin1(objectName);
    s.caption = caption;
    s.columns = {{key, {}, FooterKind::Text, QStringLiteral("合计")}};
    s.columns += figures;
    s.exportTitle = exportTitle;
    s.modal = true;
    s.size = {720, 480};
    return s;
}

// Adapts a statistic that takes only the database to the Run signature, so undated and dated
// statistics share one constructor; the period argument is never read.
template <RowSet (*f)(Db &)>
RowSet undated(Db &db, const rankings::Period &)
{
    return f(db);
}

GridColumn count(const char *field)
{
    return {QString::fromUtf8(field), {}, FooterKind::Sum};
}

GridColumn amount(const char *field)
{
    // Same summed footer as count; the trailing 2 sets the decimals shown for money.
    return {QString::fromUtf8(field), {}, FooterKind::Sum, {}, 2};
}

const QString goodsType = QStringLiteral("商品类型");
const QString memberType = QStringLiteral("会员类型");

} // namespace

StatisticsWindow::StatisticsWindow(AppContext &ctx, ui::ReportSetup setup, bool dated, Run run, QWidget *parent)
    : ui::ReportWindow(ctx, [&] {
          setup.onShow = dated ? ui::ReportSetup::OnShow::Clear : ui::ReportSetup::OnShow::Query;
          setup.clearEmptiesGrid = dated;
          return std::move(setup);
      }(), parent)
{
    if (dated) {
        // Only dated windows get the pickers; undated windows leave both null, and the rows query
        // tests for that.
        const ui::DateRange range = addDateRange(QStringLiteral("选择时间段：从"), nullptr, "DateTimePicker1", "DateTimePicker2");
        DateTimePicker1 = range.from;
        DateTimePicker2 = range.to;
    }
    // Undated windows get no query button, since showing them runs the query.
    addReportTools({.query = dated, .clear = false, .excelText = QStringLiteral("导出Excel")});
    setRowsQuery([this, run = std::move(run)] {
        // The null test on DateTimePicker1 picks the period: undated windows pass a default Period
        // with null dates, which their wrapper ignores. Run is moved into the lambda so the window
        // keeps it.
        return run(context().db(), DateTimePicker1 ? rankings::Period{DateTimePicker1->date(), DateTimePicker2->date()}
                                                   : rankings::Period{});
    });
}

TfrmSellLei::TfrmSellLei(AppContext &ctx, QWidget *parent)
    : StatisticsWindow(ctx,
                       statisticsSetup("frmSellLei", QStringLiteral("销售商品分类统计"), QStringLiteral("库存商品分类统计"),
                                       goodsType, {count("库存量"), amount("库存金额")}),
                       false, &undated<&rankings::saleStock>, parent)
{
}

TfrmBorrowLei::TfrmBorrowLei(AppContext &ctx, QWidget *parent)
    : StatisticsWindow(ctx,
                       statisticsSetup("frmBorrowLei", QStringLiteral("租赁商品分类统计"), QStringLiteral("租赁商品分类统计"),
                                       goodsType, {count("数量"), amount("价格总额"), count("借阅次数")}),
                       false, &undated<&rankings::rentalStock>, parent)
{
}

TfrmCusLei::TfrmCusLei(AppContext &ctx, QWidget *parent)
    : StatisticsWindow(ctx,
                       statisticsSetup("frmCusLei", QStringLiteral("会员资料分类统计"), QStringLiteral("会员资料分类统计"),
                                       memberType, {count("数量"), amount("卡内余额"), count("积分总数")}),
                       false, &undated<&rankings::memberTypes>, parent)
{
}

// Dated: per member type over the chosen range, queried only at "开始查询".
TfrmCusSellLei::TfrmCusSellLei(AppContext &ctx, QWidget *parent)
    : StatisticsWindow(ctx,
                       statisticsSetup("frmCusSellLei", QStringLiteral("会员类型分类销售统计"),
                                       QStringLiteral("会员类型分类销售统计"), memberType, {count("销售数量"), amount("销售合计")}),
                       true, &rankings::memberTypeSales, parent)
{
}

Tfrmcusborrowlei::Tfrmcusborrowlei(AppContext &ctx, QWidget *parent)
    : StatisticsWindow(ctx,
                       statisticsSetup("frmcusborrowlei", QStringLiteral("会员类型分类租赁统计"),
                                       QStringLiteral("会员类型分类租赁统计"), memberType, {count("借阅次数"), amount("租金总额")}),
                       true, &rankings::memberTypeRentals, parent)
{
}

} // namespace lanxi::reports
