/*
 * Profit analysis. A 4×3 panel of display fields holds takings, cost and profit for retail,
 * member, wholesale and all sales. Below it come a period with buttons, a tab bar choosing all
 * sales or one kind, and one grid of sold lines. run() alone fills both panel and grid. It asks
 * ProfitTable for the period, filtered by kind when a kind tab is active, writes all twelve
 * figures, then sets the lines with footers for the shown kind. 统计, tab changes and analyse all
 * end in run. Export and print title the report after the active tab.
 */
#include "reports/TfrmIiRun.h"
#include "core/AppContext.h"
#include "reports/ProfitTable.h"
#include "ui/DataGrid.h"
#include "ui/ReportPrinter.h"
#include "reports/DateField.h"
#include "ui/FormKit.h"
#include "ui/ShowError.h"
#include "ui/WriteExcel.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace lanxi::reports {

namespace {

// The order matches tab indexes: 0 is all sales, and tab n from 1 to 3 maps to
// ProfitTable::allSales[n - 1].
const QStringList tabCaptions{QStringLiteral("全部销售记录"), QStringLiteral("商品零售记录"),
                              QStringLiteral("会员销售记录"), QStringLiteral("批发销售记录")};
// The row order is retail, member, wholesale, total. run fills rows 0–2 from perSale and row 3
// from all. chopped(2) below strips ":￥".
const QStringList figureCaptions{QStringLiteral("商品零售总额:￥"), QStringLiteral("会员销售总额:￥"),
                                 QStringLiteral("批发销售总额:￥"), QStringLiteral("共计销售总额:￥")};

} // namespace

TfrmIiRun::TfrmIiRun(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmIiRun"));
    setWindowTitle(QStringLiteral("利润分析"));
    resize(900, 600);

    auto *panel = new QGridLayout;
    for (int r = 0; r < 4; ++r) {
        const QStringList captions{figureCaptions[r], QStringLiteral("成本:￥"), QStringLiteral("利润:￥")};
        for (int c = 0; c < 3; ++c) {
            // Names run Edit1 to Edit12 row by row. For example, r = 1, c = 2 gives 1*3 + 2 + 1,
            // which is Edit6.
            const QByteArray name = QStringLiteral("Edit%1").arg(r * 3 + c + 1).toLatin1();
            figures[r][c] = ui::displayEdit(this, name.constData());
            figures[r][c]->setAlignment(Qt::AlignRight);
            // Cost and profit fields get an accessible name joining row and column captions
            // without ":￥". For example, 商品零售总额 + 成本 gives 商品零售总额成本. Takings fields rely on their
            // caption label.
            if (c > 0)
                figures[r][c]->setAccessibleName(figureCaptions[r].chopped(2) + captions[c].chopped(2));
            // Each column c uses grid columns 2c for its caption and 2c + 1 for its field.
            panel->addWidget(ui::caption(captions[c], figures[r][c]), r, 2 * c);
            panel->addWidget(figures[r][c], r, 2 * c + 1);
        }
    }

    DateTimePicker1 = reports::dateField(this, "DateTimePicker1", QStringLiteral("时间段从"));
    DateTimePicker2 = reports::dateField(this, "DateTimePicker2", QStringLiteral("时间段到"));
    btnRun = ui::button(this, "btnRun", QStringLiteral("统计"), ui::ButtonRole::Default);
    btnPrint = ui::button(this, "btnPrint", QStringLiteral("报表打印"));
    btnExcel = ui::button(this, "btnExcel", QStringLiteral("导出Excel"));
    btnClose = ui::button(this, "btnClose", QStringLiteral("关闭"), ui::ButtonRole::Cancel);
    auto *period = new QHBoxLayout;
    period->addWidget(ui::caption(QStringLiteral("时间段："), DateTimePicker1));
    period->addWidget(DateTimePicker1);
    period->addWidget(ui::caption(QStringLiteral("到"), DateTimePicker2));
    period->addWidget(DateTimePicker2);
    period->addStretch(1);
    for (QPushButton *b : {btnRun, btnPrint, btnExcel, btnClose})
        period->addWidget(b);

    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    for (const QString &caption : tabCaptions)
        TabControl1->addTab(caption);
    DBGrid1 = new ui::DataGrid(ctx.db(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The summed columns are 数量, 合计, 成本 and 利润, and run passes explicit values for exactly these
    // four. 定价 has no footer.
    DBGrid1->setColumns({
        {QStringLiteral("商品编号"), {}, FooterKind::Text, QStringLiteral("合计")},
        {QStringLiteral("商品名称")},
        {QStringLiteral("定价"), {}, FooterKind::None, {}, 2},
        {QStringLiteral("数量"), {}, FooterKind::Sum},
        {QStringLiteral("折扣")},
        {QStringLiteral("合计"), {}, FooterKind::Sum, {}, 2},
        {QStringLiteral("成本"), {}, FooterKind::Sum, {}, 2},
        {QStringLiteral("利润"), {}, FooterKind::Sum, {}, 2},
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panel);
    layout->addLayout(period);
    layout->addWidget(TabControl1);
    layout->addWidget(DBGrid1, 1);

    connect(btnRun, &QPushButton::clicked, this, &TfrmIiRun::run);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmIiRun::print);
    connect(btnExcel, &QPushButton::clicked, this, &TfrmIiRun::exportExcel);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // This is connected after the tabs are added, so filling the bar does not start a run. Each
    // later tab change queries again with the dates as they stand.
    connect(TabControl1, &QTabBar::currentChanged, this, &TfrmIiRun::run);
}

void TfrmIiRun::analyse(const QDate &from, const QDate &to)
{
    // Date changes are not connected to anything, so run is called explicitly once both dates are
    // set.
    DateTimePicker1->setDate(from);
    DateTimePicker2->setDate(to);
    run();
}

void TfrmIiRun::run()
{
    const QDate from = DateTimePicker1->date();
    const QDate to = DateTimePicker2->date();
    // If the guarded body fails, the grid is cleared so no lines from an earlier run remain under
    // the new period.
    const bool ok = ui::guarded(this, [&] {
        const int tab = TabControl1->currentIndex();
        // tab <= 0 also covers -1, meaning no current tab, and gives the unfiltered analysis. For
        // example, tab 2 (会员销售记录) filters by allSales[1].
        const ProfitTable::Analysis a =
            tab <= 0 ? ProfitTable::analyse(m_ctx.db(), from, to)
                     : ProfitTable::analyse(m_ctx.db(), from, to, ProfitTable::allSales[tab - 1]);
        for (int r = 0; r < 4; ++r) {
            const ProfitTable::Figures &f = r < 3 ? a.perSale[r] : a.all;
            figures[r][0]->setText(f.takings.toString(2));
            figures[r][1]->setText(f.cost.toString(2));
            figures[r][2]->setText(f.profit.toString(2));
        }
        // The footers are the figures of the lines shown.
        const ProfitTable::Figures &shown = tab <= 0 ? a.all : a.perSale[tab - 1];
        // The quantity footer comes from a.quantity of this analysis. The money footers come from
        // the figures of the kind shown.
        DBGrid1->setRows(a.lines, {{QStringLiteral("数量"), a.quantity},
                                   {QStringLiteral("合计"), shown.takings},
                                   {QStringLiteral("成本"), shown.cost},
                                   {QStringLiteral("利润"), shown.profit}});
    });
    if (!ok)
        DBGrid1->clear();
}

QString TfrmIiRun::exportTitle() const
{
    // value() returns an empty string for an index out of range, which leaves just 利润分析. For
    // example, tab 1 gives 商品零售记录利润分析.
    return tabCaptions.value(TabControl1->currentIndex()) + QStringLiteral("利润分析");
}

void TfrmIiRun::exportExcel()
{
    // An empty grid writes no file.
    if (DBGrid1->isEmpty())
        return;
    ui::WriteExcel(this, m_ctx.folder(), *DBGrid1, exportTitle());
}

void TfrmIiRun::print()
{
    // Print does not check for an empty grid. The one subtitle line is the period read from the
    // date fields at print time.
    DBGrid1->printPreview(exportTitle(), {}, false,
                          {ui::periodText(DateTimePicker1->date(), DateTimePicker2->date())});
}

} // namespace lanxi::reports
