/*
 * A dialog showing returned rentals per goods type over a date range in three tabs: all, walk-in
 * and member. One query fills all three grids from a single rentalHistory run. The export and
 * print drop-downs act on one tab, and the menu index picks both the grid and the title. Each
 * program-driven show resets both dates to today and empties the grids.
 */
#include "reports/TfrmBorrowHisLei.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "reports/Rankings.h"
#include "ui/DataGrid.h"
#include "ui/ReportPrinter.h"
#include "ui/FormKit.h"
#include "ui/ShowError.h"
#include "ui/WriteExcel.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi::reports {

namespace {

// The order here must match DBGrid1 to DBGrid3, the export and print menu items, and the tab
// numbers used by gridOf.
const char *const tabTitles[] = {"全部租赁分类统计", "零租分类统计", "会员租赁分类统计"};

QToolButton *dropDown(QToolBar *bar, const char *objectName, const QString &text,
                      const std::initializer_list<const char *> &items, const std::function<void(int)> &run)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setText(text);
    b->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(b);
    // Each action captures its own index, starting at 0 for the first item, so the callback learns
    // which tab was chosen.
    int tab = 0;
    for (const char *item : items) {
        QAction *a = menu->addAction(QString::fromUtf8(item));
        // The button is the connection's context object, so the connection ends when the button is
        // destroyed.
        QObject::connect(a, &QAction::triggered, b, [run, tab] { run(tab); });
        ++tab;
    }
    b->setMenu(menu);
    bar->addWidget(b);
    return b;
}

} // namespace

TfrmBorrowHisLei::TfrmBorrowHisLei(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmBorrowHisLei"));
    setWindowTitle(QStringLiteral("租赁历史分类统计"));
    setModal(true);
    resize(760, 520);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actQuery = ToolBar1->addAction(QStringLiteral("开始查询"));
    actQuery->setObjectName(QStringLiteral("actQuery"));
    connect(actQuery, &QAction::triggered, this, [this] { query(); });
    ToolButton2 = dropDown(ToolBar1, "ToolButton2", QStringLiteral("导出Excel"),
                           {"全部租赁分类导出", "零租分类导出", "会员租赁分类导出"}, [this](int tab) { exportGrid(tab); });
    ToolButton3 = dropDown(ToolBar1, "ToolButton3", QStringLiteral("报表打印"),
                           {"全部租赁分类打印", "零租分类打印", "会员租赁分类打印"}, [this](int tab) { printGrid(tab); });
    actClose = ToolBar1->addAction(QStringLiteral("退出"));
    actClose->setObjectName(QStringLiteral("actClose"));
    connect(actClose, &QAction::triggered, this, &QDialog::close);

    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    auto *dates = new QHBoxLayout;
    dates->addWidget(ui::caption(QStringLiteral("选择时间段：从"), DateTimePicker1));
    // Both pickers start on today, giving a one-day period until changed.
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setDate(Clock::today());
    }
    dates->addWidget(DateTimePicker1);
    dates->addWidget(ui::caption(QStringLiteral("到"), DateTimePicker2));
    dates->addWidget(DateTimePicker2);
    dates->addStretch();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const QVector<GridColumn> columns = {{QStringLiteral("商品类型"), {}, FooterKind::Text, QStringLiteral("合计")},
                                         {QStringLiteral("借阅次数"), {}, FooterKind::Sum},
                                         {QStringLiteral("租金总额"), {}, FooterKind::Sum, {}, 2}};
    // Pointers to the grid fields let one loop build the three grids and store each in its own
    // field.
    ui::DataGrid **grids[] = {&DBGrid1, &DBGrid2, &DBGrid3};
    for (int tab = 0; tab < 3; ++tab) {
        auto *g = new ui::DataGrid(ctx.db(), PageControl1);
        g->setObjectName(QStringLiteral("DBGrid%1").arg(tab + 1));
        g->setAccessibleName(QString::fromUtf8(tabTitles[tab]));
        g->setColumns(columns);
        PageControl1->addTab(g, QString::fromUtf8(tabTitles[tab]));
        *grids[tab] = g;
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addLayout(dates);
    layout->addWidget(PageControl1, 1);
}

// Any index other than 1 or 2 falls back to the first grid.
ui::DataGrid *TfrmBorrowHisLei::gridOf(int tab) const
{
    switch (tab) {
    case 1: return DBGrid2;
    case 2: return DBGrid3;
    default: return DBGrid1;
    }
}

bool TfrmBorrowHisLei::query()
{
    const rankings::Period period{DateTimePicker1->date(), DateTimePicker2->date()};
    // All three grids are filled inside one guarded call. If it reports failure, every grid is
    // cleared so no tab keeps rows from an earlier period beside new ones.
    const bool ok = ui::guarded(this, [&] {
        const rankings::RentalHistory history = rankings::rentalHistory(m_ctx.db(), period);
        DBGrid1->setRows(history.all);
        DBGrid2->setRows(history.walkIn);
        DBGrid3->setRows(history.member);
    });
    if (!ok)
        for (int tab = 0; tab < 3; ++tab)
            gridOf(tab)->clear();
    return ok;
}

void TfrmBorrowHisLei::exportGrid(int tab)
{
    ui::WriteExcel(this, m_ctx.folder(), *gridOf(tab), QString::fromUtf8(tabTitles[tab]));
}

void TfrmBorrowHisLei::printGrid(int tab)
{
    ui::guarded(this, [&] {
        // The period text printed with the grid is read from the pickers at print time, not from
        // the period last queried.
        gridOf(tab)->printPreview(QString::fromUtf8(tabTitles[tab]), {}, false,
                                  {ui::periodText(DateTimePicker1->date(), DateTimePicker2->date())});
    });
}

void TfrmBorrowHisLei::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // leave dates and rows alone; only a show made by the program resets them.
    if (event->spontaneous())
        return;
    DateTimePicker1->setDate(Clock::today());
    DateTimePicker2->setDate(Clock::today());
    for (int tab = 0; tab < 3; ++tab)
        gridOf(tab)->clear();
}

} // namespace lanxi::reports
