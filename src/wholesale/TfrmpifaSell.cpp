/*
 * Runs the wholesale sale counter: goods are scanned into lines kept through WholesaleCounter and
 * shown in a DataGrid, a dealer is picked, cash or debt is chosen and the sale is booked. Every
 * action builds a fresh WholesaleCounter through logic() on the current connection, then refreshes
 * the grid with showLines() and the amount due with showDue(), which also recomputes the change
 * from the paid text. A non-spontaneous show discards leftover lines and reloads the dealer names.
 * Errors are raised as Refusal inside guarded(), which carries their widget and box kind.
 */
#include "wholesale/TfrmpifaSell.h"
#include "counter/Amounts.h"
#include "counter/Payment.h"
#include "core/AppContext.h"
#include "core/Utf8.h"
#include "devices/CounterOrder.h"
#include "devices/ReceiptFrame.h"
#include "sales/TfrmSelSell.h"
#include "sales/Tfrmchangeprice.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "wholesale/Dealers.h"
#include "wholesale/WholesaleCounter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace lanxi::wholesale {

using wholesale::WholesaleCounter;

namespace {

// Two options: 结帐 is Cash and 挂账 is Debt. book() treats any choice other than Cash as a credit
// sale.
counter::PaymentSetup paymentSetup()
{
    counter::PaymentSetup s;
    s.options = {{counter::PayChoice::Cash, "RadioButton1", QStringLiteral("结帐"), {}},
                 {counter::PayChoice::Debt, "RadioButton2", QStringLiteral("挂账"), {}}};
    return s;
}

} // namespace

TfrmpifaSell::TfrmpifaSell(AppContext &ctx, QWidget *parent) : counter::CounterWindow(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmpifaSell"));
    setWindowTitle(QStringLiteral("批发销售"));

    Edit1 = ui::lineEdit(this, "Edit1");
    Edit2 = ui::lineEdit(this, "Edit2");
    SpeedButton1 = ui::button(this, "SpeedButton1", QStringLiteral("查询【F5】"));
    SpeedButton5 = ui::button(this, "SpeedButton5", QStringLiteral("修改【F4】"));
    SpeedButton2 = ui::button(this, "SpeedButton2", QStringLiteral("删除【Del】"));
    auto *goodsRow = new QHBoxLayout;
    goodsRow->addWidget(ui::caption(QStringLiteral("商品编码或拼音【F2】"), Edit1));
    goodsRow->addWidget(Edit1, 2);
    goodsRow->addWidget(ui::caption(QStringLiteral("数量【F3】"), Edit2));
    goodsRow->addWidget(Edit2, 1);
    goodsRow->addWidget(SpeedButton1);
    goodsRow->addWidget(SpeedButton5);
    goodsRow->addWidget(SpeedButton2);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // The payment box's own row layout is placed at the end of the dealer row.
    m_payment = std::make_unique<counter::PaymentBox>(ctx, paymentSetup(), this);
    auto *dealerRow = new QHBoxLayout;
    dealerRow->addWidget(ui::caption(QStringLiteral("选择批发商："), ComboBox1));
    dealerRow->addWidget(ComboBox1, 1);
    dealerRow->addLayout(m_payment->row());

    Edit9 = ui::lineEdit(this, "Edit9");
    // Each insert goes in front of the row's last item, so the caption and then the edit both land
    // before whatever CounterWindow keeps last there.
    totalsRow()->insertWidget(totalsRow()->count() - 1, ui::caption(QStringLiteral("顾客支付："), Edit9));
    totalsRow()->insertWidget(totalsRow()->count() - 1, Edit9);
    Edit5 = addTotal("Edit5", QStringLiteral("应收金额￥"));
    showsDue(Edit5);
    Edit7 = addTotal("Edit7", QStringLiteral("找零金额￥ "));

    // F6, F7 and Esc run the commands; F2 and F3 move focus to the code and quantity fields; F5,
    // F4 and Del press the line buttons.
    SpeedButton3 = addCommand("SpeedButton3", QStringLiteral("确定【F6】"), Qt::Key_F6, [this] { book(); });
    SpeedButton6 = addCommand("SpeedButton6", QStringLiteral("打印[F7]"), Qt::Key_F7, [this] { print(); });
    SpeedButton4 = addCommand("SpeedButton4", QStringLiteral("取消【ESC】"), Qt::Key_Escape, [this] { closeCounter(); });
    bindFocus(Qt::Key_F2, Edit1);
    bindFocus(Qt::Key_F3, Edit2);
    bindKey(Qt::Key_F5, SpeedButton1);
    bindKey(Qt::Key_F4, SpeedButton5);
    bindKey(Qt::Key_Delete, SpeedButton2);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(heading(QStringLiteral("【批发销售】")));
    m_layout->addLayout(goodsRow);
    // Puts the grid between the goods row and the dealer row; a later rebuild replaces it in that
    // same place.
    makeGrid();
    m_layout->addLayout(dealerRow);
    m_layout->addLayout(totalsRow());
    m_layout->addLayout(commandRow());

    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmpifaSell::addLine);
    connect(SpeedButton5, &QPushButton::clicked, this, &TfrmpifaSell::changeLine);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmpifaSell::removeLine);
    connect(Edit1, &QLineEdit::returnPressed, this, &TfrmpifaSell::addLine);
    // Enter in the quantity field only moves focus back to the code field; it adds no line.
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { Edit1->setFocus(Qt::OtherFocusReason); });
    // The change follows every keystroke in the paid field.
    connect(Edit9, &QLineEdit::textChanged, this, &TfrmpifaSell::showChange);
}

TfrmpifaSell::~TfrmpifaSell() = default;

// The lines grid reads through the connection it was made with. The window outlives a restored
// database, which comes with a new connection: the grid is then made again.
void TfrmpifaSell::makeGrid()
{
    Db &db = m_ctx.db();
    // The connection is compared by address, so the same Db object keeps the existing grid.
    if (DBGrid1 && m_gridDb == &db)
        return;
    auto *grid = new ui::DataGrid(db, this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->view()->setAccessibleName(QStringLiteral("批发商品"));
    grid->setColumns({{QStringLiteral("商品编号"), {}, FooterKind::Text, QStringLiteral("合计")},
                      {QStringLiteral("商品名称")},
                      {QStringLiteral("商品类型")},
                      {QStringLiteral("定价")},
                      {QStringLiteral("数量"), {}, FooterKind::Sum},
                      {QStringLiteral("折扣")},
                      {QStringLiteral("合计"), {}, FooterKind::Sum},
                      {QStringLiteral("操作员")}});
    connect(grid, &ui::DataGrid::rowActivated, this, &TfrmpifaSell::changeLine);
    if (DBGrid1) {
        // The new grid takes the old one's place in the layout; the old one is hidden at once and
        // deleted through the event loop.
        m_layout->replaceWidget(DBGrid1, grid);
        DBGrid1->hide();
        DBGrid1->deleteLater();
    } else {
        m_layout->addWidget(grid, 1);
    }
    DBGrid1 = grid;
    m_gridDb = &db;
}

WholesaleCounter TfrmpifaSell::logic() const
{
    // A new object each call, bound to whatever connection the context holds now.
    return WholesaleCounter(m_ctx.db(), m_ctx.session);
}

bool TfrmpifaSell::hasUnsavedWork() const
{
    // Lines still in the grid count as unsaved work.
    return !DBGrid1->isEmpty();
}

void TfrmpifaSell::focusFirstField()
{
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TfrmpifaSell::showEvent(QShowEvent *event)
{
    counter::CounterWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, so only
    // a show by the application starts afresh.
    if (!event->spontaneous())
        FormShow();
}

// Every opening starts afresh: leftover lines go, the dealers are read again.
void TfrmpifaSell::FormShow()
{
    guarded([this] {
        // The grid is rebuilt first, so after a restored database the leftover lines are discarded
        // and read through the new connection.
        makeGrid();
        logic().discardLines();
        const QStringList dealers = wholesale::Dealers(m_ctx.db(), m_ctx.session).names();
        ComboBox1->clear();
        ComboBox1->addItems(dealers);
    });
    // Outside guarded(), so the dealer box, lines and amounts are reset even when the reads
    // failed.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    showLines();
    clearAmounts();
    Edit1->clear();
    focusFirstField();
}

void TfrmpifaSell::resetWindow()
{
    // Unlike FormShow(), keeps the dealer list and discards no lines; the grid is simply read
    // again.
    showLines();
    clearAmounts();
    Edit1->clear();
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    focusFirstField();
}

void TfrmpifaSell::clearAmounts()
{
    // Quantity back to 1 and paid to 0; due and change show "0.0" until the next showDue().
    Edit2->setText(QStringLiteral("1"));
    Edit9->setText(QStringLiteral("0"));
    Edit5->setText(QStringLiteral("0.0"));
    Edit7->setText(QStringLiteral("0.0"));
}

void TfrmpifaSell::showLines()
{
    guarded([this] { DBGrid1->setQuery(logic().linesQuery()); });
}

void TfrmpifaSell::showDue()
{
    // The due is shown with two decimals, and the change is then computed from that displayed
    // text.
    guarded([this] { Edit5->setText(logic().due().toString(2)); });
    showChange();
}

void TfrmpifaSell::showChange()
{
    // Works on the two texts as shown; paid 100 against a due of 80.50 shows the change, and any
    // result whose text starts with a minus shows "0.00".
    const QString change = WholesaleCounter::changeText(Edit9->text(), Edit5->text());
    // A payment short of the amount due gives no change.
    Edit7->setText(change.startsWith(QLatin1Char('-')) ? QStringLiteral("0.00") : change);
}

// A scan adds its line at once at the quantity shown (or typed in front, "3*B001"); the quantity
// then goes back to 1 for the next scan.
void TfrmpifaSell::addLine()
{
    guarded([this] {
        // "3*B001" gives quantity "3" and code "B001"; without a prefix the quantity is empty and
        // the quantity field's text is used. A refusal points at whichever field the quantity came
        // from.
        const counter::Amounts::QuantityPrefix typed = counter::Amounts::splitQuantity(Edit1->text());
        const bool prefixed = !typed.quantity.isEmpty();
        const QString quantityText = prefixed ? typed.quantity : Edit2->text();
        const QString quantityField = prefixed ? Edit1->objectName() : Edit2->objectName();
        bool ok = false;
        // "2.5" or "abc" fail to parse as an integer and are refused as no number; "0" and "-1"
        // parse but are refused as not above 0.
        const int quantity = quantityText.trimmed().toInt(&ok);
        if (!ok)
            throw Refusal::notANumber(quantityText, quantityField);
        if (quantity <= 0)
            throw Refusal(QStringLiteral("销售数量必须大于0！"), Refusal::Box::Error, quantityField);
        WholesaleCounter sale = logic();
        const wholesale::GoodsMatch match = sale.find(typed.code);
        if (match.ids.isEmpty())
            throw Refusal(WholesaleCounter::notFoundMessage(), Refusal::Box::Error, S(wholesale::goodsField));
        // A single match is used at once; several open the chooser, and leaving it without a
        // choice returns with nothing added and the fields untouched.
        std::optional<int> id = match.ids.first();
        if (match.ids.size() > 1)
            id = chooseGoods(match);
        if (!id)
            return;
        // The parsed number is passed as text, so a typed " 03" arrives as "3".
        sale.addLine(*id, QString::number(quantity));
        showLines();
        showDue();
        // The quantity goes back to 1 only after a line was added.
        Edit2->setText(QStringLiteral("1"));
        Edit1->selectAll();
        Edit1->setFocus(Qt::OtherFocusReason);
    });
}

// Runs `change` on the current line; when it changed something the lines and the amount due
// are shown again.
void TfrmpifaSell::onCurrentLine(const std::function<bool(const QVariantMap &)> &change)
{
    // An empty grid, or a current row with no values, is ignored without a message.
    if (DBGrid1->isEmpty())
        return;
    guarded([&] {
        const QVariantMap line = DBGrid1->currentValues();
        // A false result from change means nothing was changed, so there is no refresh.
        if (line.isEmpty() || !change(line))
            return;
        showLines();
        showDue();
    });
}

void TfrmpifaSell::changeLine()
{
    // The right 允许免单 is checked before the grid is looked at, so without it the warning appears
    // even with no lines.
    if (!m_ctx.session.允许免单) {
        ui::Prompts::warning(this, WholesaleCounter::noChangeRightMessage());
        return;
    }
    onCurrentLine([this](const QVariantMap &line) {
        // The grid row is turned into LineValues for the editor; the untouched row itself is
        // passed on to identify the line being changed.
        wholesale::LineValues values{line.value(QStringLiteral("商品编号")).toString(),   line.value(QStringLiteral("商品名称")).toString(),
                                     Money::fromVariant(line.value(QStringLiteral("定价"))), line.value(QStringLiteral("数量")).toInt(),
                                     Money::fromVariant(line.value(QStringLiteral("折扣"))), Money::fromVariant(line.value(QStringLiteral("合计")))};
        if (!editLine(values))
            return false;
        logic().changeLine(line, values);
        return true;
    });
}

void TfrmpifaSell::removeLine()
{
    onCurrentLine([this](const QVariantMap &line) {
        // Removes the current line without a question and always refreshes.
        logic().removeLine(line);
        return true;
    });
}

void TfrmpifaSell::book()
{
    guarded([this] {
        WholesaleCounter sale = logic();
        // With no lines, booking does nothing and says nothing.
        if (sale.lines().isEmpty())
            return;
        // Order of checks: dealer text, then for cash only the paid amount against the due, then
        // the confirmation question. A debt sale needs no payment.
        if (ComboBox1->currentText().trimmed().isEmpty())
            throw Refusal(WholesaleCounter::chooseDealerMessage(), Refusal::Box::Warning, S(wholesale::dealerField),
                          Refusal::Then::Stay, QStringLiteral("警告"));
        const bool cash = m_payment->choice() == counter::PayChoice::Cash;
        if (cash)
            counter::checkCashPaid(Edit9->text(), sale.due(), Edit9->objectName());
        if (!ui::Prompts::question(this, WholesaleCounter::bookQuestion()))
            return;
        // A false result leaves the window as it is, with no message.
        if (!sale.book(ComboBox1->currentText(), cash))
            return;
        ui::Prompts::information(this, WholesaleCounter::bookedMessage(), QStringLiteral("提示"));
        resetWindow();
    });
}

void TfrmpifaSell::print()
{
    // The question comes first, outside guarded(). The voucher takes the dealer, due, paid and
    // change as currently displayed, not recomputed.
    if (!ui::Prompts::question(this, WholesaleCounter::printQuestion()))
        return;
    guarded([this] {
        const devices::Receipt voucher =
            logic().voucher(devices::ReceiptFrame::forSession(m_ctx.session), ComboBox1->currentText(), Edit5->text(),
                            Edit9->text(), Edit7->text());
        // The printer comes from the session's PrintPost, the port settings from the ini profile.
        devices::CounterOrder order(m_ctx.session.PrintPost, devices::PortSettings(m_ctx.initIni().profile()), {});
        order.printReceipt(this, voucher);
    });
}

std::optional<int> TfrmpifaSell::chooseGoods(const wholesale::GoodsMatch &match)
{
    sales::TfrmSelSell choice(m_ctx, this);
    choice.setQuery(match.sql, match.params);
    ui::ModalRunner::exec(choice);
    if (!choice.selected)
        return std::nullopt;
    // The chosen row's "id" column is the goods id returned.
    return choice.current().value(QStringLiteral("id")).toInt();
}

bool TfrmpifaSell::editLine(wholesale::LineValues &values)
{
    // The line is copied into the price window and back; its rate becomes the discount, and values
    // changes only when the window was confirmed.
    sales::Tfrmchangeprice window(this);
    window.setLine({values.number, values.name, values.price, values.quantity, values.discount, values.total});
    ui::ModalRunner::exec(window);
    if (!window.selected)
        return false;
    const sales::Tfrmchangeprice::Line typed = window.line();
    values = {typed.number, typed.name, typed.price, typed.quantity, typed.rate, typed.total};
    return true;
}

} // namespace lanxi::wholesale
