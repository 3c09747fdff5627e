/*
 * Lists walk-in rentals that are overdue. A days field with the suffix 天以上 sits above a
 * seven-column grid. Both the query tool and Enter in the field run startQuery, which converts the
 * entry to a whole number and shows walkInOverdue for today. Every show that is not spontaneous
 * clears the grid and resets the field to 1, selected, so each opening starts fresh.
 */
#include "reports/TfrmCh.h"
#include "core/Clock.h"
#include "reports/StockQueries.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace lanxi::reports {

namespace {

ui::ReportSetup windowSetup()
{
    const auto col = [](const char *field) { return GridColumn{QString::fromUtf8(field)}; };
    ui::ReportSetup s;
    s.objectName = QStringLiteral("frmCh");
    s.caption = QStringLiteral("零租催还查询");
    // Footers: 商品编号 shows "合计 ", 商品名称 counts the rows and 押金 is summed. 顾客姓名 carries 顾客信息 as its
    // second value.
    s.columns = {{QStringLiteral("商品编号"), {}, FooterKind::Text, QStringLiteral("合计 ")},
                 {QStringLiteral("商品名称"), {}, FooterKind::Count},
                 {QStringLiteral("顾客姓名"), QStringLiteral("顾客信息")},
                 col("租出日期"),
                 {QStringLiteral("押金"), {}, FooterKind::Sum},
                 col("证件"),
                 col("操作员")};
    s.exportTitle = QStringLiteral("零租催还查询结果");
    s.print.title = QStringLiteral("零租催还查询");
    s.modal = true;
    s.size = {1000, 620};
    return s;
}

} // namespace

TfrmCh::TfrmCh(AppContext &ctx, QWidget *parent) : ui::ReportWindow(ctx, windowSetup(), parent)
{
    // queryRun sends the toolbar's query to startQuery, so the tool and Enter take the same path.
    // The clear tool is left out.
    addReportTools({.queryRun = [this] { startQuery(); }, .clear = false});
    // ToolBar1 and DBGrid1 are aliases of the base's tool bar and grid, not new widgets.
    ToolBar1 = toolBar();
    DBGrid1 = grid();

    auto *days = new QWidget;
    auto *row = new QHBoxLayout(days);
    Edit1 = ui::lineEdit(days, "Edit1");
    row->addWidget(ui::caption(QStringLiteral("输入借出天数"), Edit1));
    row->addWidget(Edit1);
    row->addWidget(new QLabel(QStringLiteral("天以上"), days));
    row->addStretch();
    addAboveGrid(days);
    connect(Edit1, &QLineEdit::returnPressed, this, &TfrmCh::startQuery);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmCh::startQuery()
{
    // A blank or whitespace-only entry runs nothing and leaves the current list as it is.
    if (Edit1->text().trimmed().isEmpty())
        return;
    // For example, "7" asks walkInOverdue for rentals out more than 7 days as of today's date. The
    // field's name is passed along to wholeNumber.
    const int days = reports::wholeNumber(Edit1->text(), QStringLiteral("Edit1"));
    showQuery(reports::walkInOverdue(days, Clock::today()));
}

void TfrmCh::showEvent(QShowEvent *event)
{
    ui::ReportWindow::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore after minimising. They
    // keep the list and the entry.
    if (event->spontaneous())
        return;
    DBGrid1->clear();
    // "1" is preset so Enter queries at once. selectAll lets typing replace it.
    Edit1->setText(QStringLiteral("1"));
    Edit1->setFocus();
    Edit1->selectAll();
}

} // namespace lanxi::reports
