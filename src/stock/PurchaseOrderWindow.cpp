/*
 * Builds the purchase order or purchase return dialog and hands every operator action to the
 * Purchasing object m_logic, which does all database work. Typing in Edit3 fills DBGrid1 with the
 * goods found and copies the current goods' 采购价格 into Edit2. Adding a line (F2, Enter in Edit3,
 * the button or an activated row) turns the current goods, Edit1, Edit2 and the supplier text into
 * a stored work line, after which showLines reloads DBGrid2. Each logic call runs inside
 * ui::guarded or ui::guardedFocus, and a false return skips the steps that follow. FormShow resets
 * the inputs each time the program shows the dialog.
 */
#include "stock/PurchaseOrderWindow.h"
#include "core/AppContext.h"
#include "core/Money.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"
#include "ui/TfrmFindElse.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace lanxi::stock {

namespace {

// The sale goods columns DBGrid1 shows; 采购价格 among them is the value priceFollowsGoods copies into
// Edit2.
QVector<GridColumn> goodsColumns()
{
    return {{QStringLiteral("商品编号")},
            {QStringLiteral("商品名称")},
            {QStringLiteral("商品类型")},
            {QStringLiteral("库存总量")},
            {QStringLiteral("销售价格"), QStringLiteral("定价"), FooterKind::None, {}, 2},
            {QStringLiteral("会员售价"), {}, FooterKind::None, {}, 2},
            {QStringLiteral("销售折扣")},
            {QStringLiteral("批发折扣")},
            {QStringLiteral("采购价格"), QStringLiteral("进货价格"), FooterKind::None, {}, 2},
            {QStringLiteral("进货折扣")},
            {QStringLiteral("区域类型")},
            {QStringLiteral("存放位置")},
            {QStringLiteral("导演"), QStringLiteral("导演作者")},
            {QStringLiteral("主演"), QStringLiteral("主要人物")}};
}

// The work-line columns for DBGrid2, named through the direction so one list serves both purchases
// and returns; the goods number footer shows 合计, and quantity and amount carry sum footers.
QVector<GridColumn> lineColumns(const DirectionNames &n)
{
    return {{QStringLiteral("商品编号"), {}, FooterKind::Text, QStringLiteral("合计")},
            {QStringLiteral("商品名称")},
            {QStringLiteral("商品类型")},
            {n.quantity, {}, FooterKind::Sum},
            {n.price, {}, FooterKind::None, {}, 2},
            {QStringLiteral("进货折扣")},
            {n.amount, {}, FooterKind::Sum, {}, 2},
            {QStringLiteral("定价"), {}, FooterKind::None, {}, 2},
            {n.date},
            {QStringLiteral("供货商")},
            {QStringLiteral("操作员")},
            {QStringLiteral("会员售价"), {}, FooterKind::None, {}, 2},
            {QStringLiteral("销售折扣")},
            {QStringLiteral("批发折扣")}};
}

} // namespace

PurchaseOrderWindow::PurchaseOrderWindow(AppContext &ctx, Direction direction, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_logic(ctx.db(), ctx.session, direction)
{
    // Object names, title, banner, field labels and the booking button's text all follow the
    // direction chosen here.
    const bool purchase = direction == Direction::Purchase;
    const DirectionNames &n = m_logic.names();
    setObjectName(purchase ? QStringLiteral("frmselJh") : QStringLiteral("frmSelth"));
    setWindowTitle(purchase ? QStringLiteral("销售商品进货") : QStringLiteral("采购退货单"));

    Label1 = new QLabel(purchase ? QStringLiteral("  --采购进货单--") : QStringLiteral("  --采购退货单--"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont banner = Label1->font();
    banner.setPointSize(banner.pointSize() + 6);
    banner.setBold(true);
    Label1->setFont(banner);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Editable with NoInsert: the operator may type a supplier missing from the list, and addLine
    // takes currentText without that text joining the items.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Edit1 = ui::lineEdit(this, "Edit1");
    Edit2 = ui::lineEdit(this, "Edit2");
    SpeedButton1 = ui::button(this, "SpeedButton1", QStringLiteral("添加F2"));
    Edit3 = ui::lineEdit(this, "Edit3");
    BitBtn6 = ui::button(this, "BitBtn6", QStringLiteral("点此高级查询"));

    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *form = new QGridLayout(panel);
    ui::addRow(form, 0, QStringLiteral("供应商信息："), ComboBox1);
    ui::addRow(form, 1, purchase ? QStringLiteral("进货数量F4：") : QStringLiteral("退货数量F4："), Edit1);
    ui::addRow(form, 2, purchase ? QStringLiteral("进货价格F5：") : QStringLiteral("退货价格F5："), Edit2);
    form->addWidget(SpeedButton1, 3, 1);
    form->addWidget(ui::caption(QStringLiteral("输入商品编号、名称、拼音查询库存商品："), Edit3), 4, 0, 1, 2);
    form->addWidget(Edit3, 5, 0, 1, 2);
    form->addWidget(BitBtn6, 6, 0, 1, 2);
    form->setRowStretch(7, 1);

    DBGrid1 = new ui::DataGrid(ctx.db(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->view()->setAccessibleName(QStringLiteral("销售商品"));
    DBGrid1->setColumns(goodsColumns());

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("删除一个(&D)"));
    BitBtn5 = ui::button(this, "BitBtn5", QStringLiteral("删除全部(&A)"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("打印(&P)"));
    BitBtn3 = ui::button(this, "BitBtn3", purchase ? QStringLiteral("入库(&S)") : QStringLiteral("退货(&S)"));
    BitBtn4 = ui::button(this, "BitBtn4", QStringLiteral("退出(&E)"), ui::ButtonRole::Cancel);

    DBGrid2 = new ui::DataGrid(ctx.db(), this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->view()->setAccessibleName(n.printTitle);
    DBGrid2->setColumns(lineColumns(n));

    auto *top = new QHBoxLayout;
    top->addWidget(panel);
    top->addWidget(DBGrid1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(top, 1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn5, BitBtn2, BitBtn3, BitBtn4}));
    layout->addWidget(DBGrid2, 1);

    // Each change to the search text reruns the goods search, and Enter adds the current goods as
    // a line.
    connect(Edit3, &QLineEdit::textChanged, this, &PurchaseOrderWindow::search);
    connect(Edit3, &QLineEdit::returnPressed, this, &PurchaseOrderWindow::addLine);
    connect(SpeedButton1, &QPushButton::clicked, this, &PurchaseOrderWindow::addLine);
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, &PurchaseOrderWindow::addLine);
    // Moving in the goods grid overwrites the price field with that row's purchase price.
    connect(DBGrid1, &ui::DataGrid::currentRowChanged, this, &PurchaseOrderWindow::priceFollowsGoods);
    connect(BitBtn6, &QPushButton::clicked, this, &PurchaseOrderWindow::advancedSearch);
    connect(BitBtn1, &QPushButton::clicked, this, &PurchaseOrderWindow::deleteOne);
    connect(BitBtn5, &QPushButton::clicked, this, &PurchaseOrderWindow::deleteAll);
    connect(BitBtn2, &QPushButton::clicked, this, &PurchaseOrderWindow::print);
    connect(BitBtn3, &QPushButton::clicked, this, &PurchaseOrderWindow::book);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    // Each shortcut is window-wide, so F2, F4 and F5 work from whichever child holds the focus.
    const auto key = [this](Qt::Key k, auto run) {
        auto *shortcut = new QShortcut(QKeySequence(k), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, run);
    };
    key(Qt::Key_F2, [this] { addLine(); });
    // F4 and F5 only move the focus, to the quantity and price fields their labels name.
    key(Qt::Key_F4, [this] { Edit1->setFocus(Qt::ShortcutFocusReason); });
    key(Qt::Key_F5, [this] { Edit2->setFocus(Qt::ShortcutFocusReason); });

    // The size set before maximizing is the one the dialog returns to when it is restored.
    resize(1000, 680);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Only shows the program requests reset the form; spontaneous show events come from the window
// system, such as restoring after a minimize, and keep the operator's inputs.
void PurchaseOrderWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void PurchaseOrderWindow::FormShow()
{
    ComboBox1->clear();
    // The quantity starts at 1 on every show.
    Edit1->setText(QStringLiteral("1"));
    // With signals blocked, clearing the search text does not reach search.
    Edit3->blockSignals(true);
    Edit3->clear();
    Edit3->blockSignals(false);
    DBGrid1->clear();
    Edit2->clear();
    // A failing supplier read is reported by guarded and leaves the list empty; the rest of the
    // reset still runs.
    ui::guarded(this, [&] { ComboBox1->addItems(m_logic.suppliers()); });
    // No supplier is preselected, so currentText stays empty until the operator picks or types
    // one.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText({});
    // The work lines live in the database under the operator's name, so lines left unbooked from
    // earlier are shown again here.
    showLines();
    Edit3->setFocus();
}

void PurchaseOrderWindow::showLines()
{
    ui::guarded(this, [&] { DBGrid2->setQuery(m_logic.linesQuery()); });
}

void PurchaseOrderWindow::search(const QString &text)
{
    // Empty text keeps the previous results in the goods grid.
    if (text.isEmpty())
        return;
    ui::guarded(this, [&] { DBGrid1->setQuery(m_logic.findGoods(text)); });
    priceFollowsGoods();
}

void PurchaseOrderWindow::priceFollowsGoods()
{
    // With no current goods row the price field is emptied rather than keeping a stale price.
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        Edit2->clear();
    else
        Edit2->setText(Money::fromVariant(DBGrid1->currentValue(QStringLiteral("采购价格"))).plainText());
}

void PurchaseOrderWindow::addLine()
{
    // An empty grid or no current row passes an invalid QVariant, which Purchasing::addLine
    // refuses with the nothing-found message.
    const QVariant goods = DBGrid1->isEmpty() || DBGrid1->currentRow() < 0 ? QVariant()
                                                                           : DBGrid1->currentValue(QStringLiteral("id"));
    if (!ui::guardedFocus(this, [&] { m_logic.addLine(goods, Edit1->text(), Edit2->text(), ComboBox1->currentText()); }))
        return;
    showLines();
    // The search text is selected so the next typed code replaces it.
    Edit3->selectAll();
    Edit3->setFocus();
}

void PurchaseOrderWindow::deleteOne()
{
    if (DBGrid2->isEmpty() || DBGrid2->currentRow() < 0)
        return;
    // The row is remembered before the reload so the cursor stays put, clamped to the new last
    // row: deleting index 4 of 5 rows leaves 4 rows, and min(4, 3) selects index 3.
    const int row = DBGrid2->currentRow();
    // The whole row's values go to removeLine, which removes a single line matching them.
    if (ui::guarded(this, [&] { m_logic.removeLine(DBGrid2->currentValues()); })) {
        showLines();
        if (!DBGrid2->isEmpty())
            DBGrid2->setCurrentRow(qMin(row, DBGrid2->model()->totalRows() - 1));
    }
}

void PurchaseOrderWindow::deleteAll()
{
    ui::guarded(this, [&] { m_logic.removeAll(); });
    // The lines are reloaded whether or not the delete succeeded.
    showLines();
}

void PurchaseOrderWindow::book()
{
    const DirectionNames &n = m_logic.names();
    // The empty check throws inside guardedFocus so its warning takes the same refusal path and
    // focus goes to Edit3 before any question is asked.
    const bool ready = ui::guardedFocus(this, [&] {
        if (m_logic.lineCount() == 0)
            throw Refusal(n.noLines, Refusal::Box::Warning, QStringLiteral("Edit3"), Refusal::Then::Stay,
                          QStringLiteral("提示"));
    });
    if (!ready || !ui::Prompts::question(this, n.bookQuestion, QStringLiteral("提示")))
        return;
    const bool booked = ui::guardedFocus(this, [&] { m_logic.book(); });
    // Reloaded after either outcome, so the grid shows the lines as the database holds them after
    // the booking attempt.
    showLines();
    if (!booked)
        return;
    ui::Prompts::information(this, n.booked, QStringLiteral("提示"));
    Edit3->setFocus();
}

void PurchaseOrderWindow::advancedSearch()
{
    // The condition window is created on first use and kept as a child of this dialog; its fields
    // are set again before each run.
    if (!m_findElse)
        m_findElse = new ui::TfrmFindElse(m_ctx, this);
    m_findElse->setFields(QStringLiteral("销售商品"), Purchasing::goodsTextFields(), Purchasing::goodsNumberFields(),
                          Purchasing::goodsDateFields(), Purchasing::goodsSortFields());
    ui::ModalRunner::exec(*m_findElse);
    // Only an accepted condition replaces the goods grid's query.
    if (!m_findElse->accepted)
        return;
    ui::guarded(this, [&] { DBGrid1->setQuery(m_logic.goodsWhere(m_findElse->condition())); });
    priceFollowsGoods();
}

void PurchaseOrderWindow::print()
{
    // Previews the operator's lines under the direction's print title.
    DBGrid2->printPreview(m_logic.names().printTitle);
}

} // namespace lanxi::stock
