/*
 * Shows the goods of one stock in a grid and prints labels for the rows it shows. Filtering runs
 * the condition dialog given by the caller and loads its query if one was set, and the all button
 * loads every row. Printing hands the grid's current query to previewLabels, which reads the rows
 * again, warns about numbers that get no bars and opens a print preview painted by GoodsLabels.
 */
#include "goods/LabelWindow.h"
#include "goods/GoodsColumns.h"
#include "goods/GoodsConditions.h"
#include "goods/GoodsFindIfWindow.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ReportPrinter.h"
#include "ui/ShowError.h"

#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace lanxi::goods {

namespace {

QVector<GridColumn> columnsOf(LabelStock stock)
{
    if (stock == LabelStock::Sale)
        return {
            {QStringLiteral("库存总量")},
            {QStringLiteral("商品编号")},
            {QStringLiteral("商品名称")},
            {QStringLiteral("商品类型")},
            {QStringLiteral("销售价格"), QStringLiteral("定价"), FooterKind::None, {}, 2},
            {QStringLiteral("销售折扣")},
            {QStringLiteral("采购价格"), QStringLiteral("进货价格"), FooterKind::None, {}, 2},
            {QStringLiteral("进货折扣")},
            {QStringLiteral("批发折扣")},
            {QStringLiteral("区域类型")},
            {QStringLiteral("存放位置")},
            {QStringLiteral("主演"), QStringLiteral("主要人物")},
            {QStringLiteral("导演"), QStringLiteral("导演作者")},
            {QStringLiteral("供货商")},
            {QStringLiteral("出版商"), QStringLiteral("出版社")},
            {QStringLiteral("进货日期")},
            {QStringLiteral("操作员")},
        };
    return rentalStockColumns();
}

} // namespace

void previewLabels(QWidget *parent, Db &db, LabelStock stock, const GridQuery &query)
{
    QVector<GoodsLabel> labels;
    // Nothing happens for an empty query, a failed read or no rows; the order keeps read from
    // running on an empty query.
    if (query.sql.isEmpty() || !ui::guarded(parent, [&] { labels = GoodsLabels::read(db, stock, query); }) || labels.isEmpty())
        return;
    // The warning lists at most ten of the bad numbers and printing still goes on, their labels
    // carrying the notice instead of bars.
    const QStringList bad = GoodsLabels::unencodable(labels);
    if (!bad.isEmpty())
        ui::Prompts::warning(parent, GoodsLabels::unencodableMessage(bad));
    QPrinter printer(QPrinter::HighResolution);
    const QString title = stock == LabelStock::Sale ? QStringLiteral("销售商品条形码标签") : QStringLiteral("租赁商品条形码标签");
    printer.setDocName(title);
    ui::showPreview(parent, printer, title, [&labels](QPrinter &p) { GoodsLabels::paint(p, labels); });
}

LabelWindow::LabelWindow(AppContext &ctx, LabelStock stock, GoodsFindIfWindow *conditions, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_stock(stock), m_conditions(conditions)
{
    const bool sale = stock == LabelStock::Sale;
    setObjectName(sale ? QStringLiteral("frmtm") : QStringLiteral("frmtmb"));
    setWindowTitle(sale ? QStringLiteral("销售商品条形码标签打印") : QStringLiteral("租赁商品条形码标签打印"));
    // Reparenting with the dialog's own window flags keeps it a separate window while this window
    // takes ownership of it.
    m_conditions->setParent(this, m_conditions->windowFlags());

    QPushButton *filter = ui::button(this, "BitBtn1", QStringLiteral("筛选(&S)"));
    QPushButton *all = ui::button(this, "BitBtn2", QStringLiteral("全部(&A)"));
    QPushButton *print = ui::button(this, "BitBtn3", QStringLiteral("打印(&P)"));
    QPushButton *quit = ui::button(this, "BitBtn4", QStringLiteral("退出Esc"), ui::ButtonRole::Cancel);
    connect(filter, &QPushButton::clicked, this, [this] { filterClick(); });
    connect(all, &QPushButton::clicked, this, [this] { allClick(); });
    connect(print, &QPushButton::clicked, this, [this] { printClick(); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    m_grid = new ui::DataGrid(ctx.db(), this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setColumns(columnsOf(stock));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {filter, all, print, quit})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    resize(900, 560);
}

void LabelWindow::load(const GridQuery &query)
{
    ui::guarded(this, [&] { m_grid->setQuery(query); });
}

void LabelWindow::allClick()
{
    load(GoodsConditions::all(m_stock));
}

void LabelWindow::filterClick()
{
    ui::ModalRunner::exec(*m_conditions);
    // querySet stays true after the first search, so closing the dialog by its title bar reloads
    // the last query.
    if (m_conditions->querySet)
        load(m_conditions->querySql);
}

void LabelWindow::printClick()
{
    // Before anything is loaded the model is inactive and printing does nothing; otherwise the
    // labels come from the query the grid shows, read again through its orderedSql.
    if (!m_grid->model()->isActive())
        return;
    previewLabels(this, m_ctx.db(), m_stock, m_grid->model()->currentQuery());
}

} // namespace lanxi::goods
