/*
 * Lends copies to a walk-in customer against a deposit. Copies are added by number, by name code
 * or as a series range. Each becomes a WalkInLine in m_basket, built by WalkInRental with the
 * deposit choice current at that moment. The three radio buttons choose how the deposit is found.
 * modeChanged enables the matching input and clears the other one, and showTotal displays either
 * the typed total or the sum of line deposits. F5 checks the basket, then lets m_payment take cash
 * and print a receipt before booking through WalkInRental. The window resets only after a booking.
 */
#include "rental/TfrmLingBorrow.h"
#include "core/AppContext.h"
#include "core/Refusal.h"
#include "counter/CounterList.h"
#include "devices/ReceiptFrame.h"
#include "goods/TfrmSelBorrow.h"
#include "rental/TfrmLingBorrowConfirm.h"
#include "rental/Tfrmchangeyj.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lanxi::rental {

using rental::AddWay;
using rental::DepositMode;
using rental::WalkInRental;

namespace {

// Sets up a cash-only payment captioned "商品零租", confirmed in TfrmLingBorrowConfirm. The receipt
// operation is 顾客零租, printer errors are checked, and the printer is initialised once.
counter::PaymentSetup paymentSetup()
{
    counter::PaymentSetup p;
    p.options = {{counter::PayChoice::Cash, nullptr, QStringLiteral("商品零租"), {}}};
    p.confirmWindow = [](QWidget *parent) { return std::make_unique<TfrmLingBorrowConfirm>(parent); };
    p.operation = ReceiptOperation::顾客零租;
    p.printErrors = devices::PrintErrorReport::CheckPrinter;
    p.initialisePrinterOnce = true;
    return p;
}

} // namespace

TfrmLingBorrow::TfrmLingBorrow(AppContext &ctx, QWidget *parent)
    : counter::CounterWindow(parent), m_ctx(ctx), m_payment(ctx, paymentSetup(), this)
{
    setObjectName(QStringLiteral("frmLingBorrow"));
    setWindowTitle(QStringLiteral("商品零租"));

    auto *goodsBox = new QGroupBox(QStringLiteral("商品信息"), this);
    Edit6 = ui::lineEdit(goodsBox, "Edit6");
    Edit7 = ui::lineEdit(goodsBox, "Edit7");
    Edit8 = ui::lineEdit(goodsBox, "Edit8");
    Edit9 = ui::lineEdit(goodsBox, "Edit9");
    SpeedButton4 = ui::button(goodsBox, "SpeedButton4", QStringLiteral("添加"));
    SpeedButton4->setAccessibleName(QStringLiteral("添加连续剧"));
    Edit1 = ui::lineEdit(goodsBox, "Edit1");
    RadioButton1 = new QRadioButton(QStringLiteral("押金自动为商品价格之和"), goodsBox);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("输入总押金"), goodsBox);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("选择证件"), goodsBox);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Edit10 = ui::lineEdit(goodsBox, "Edit10");
    Edit10->setAccessibleName(QStringLiteral("总押金"));
    ComboBox1 = new QComboBox(goodsBox);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setAccessibleName(QStringLiteral("证件"));
    ComboBox1->addItems(WalkInRental::documents());
    Edit11 = ui::displayEdit(goodsBox, "Edit11");

    auto *grid = new QGridLayout(goodsBox);
    grid->addWidget(ui::caption(QStringLiteral("商品编号:【F3】"), Edit6), 0, 0);
    grid->addWidget(Edit6, 0, 1);
    grid->addWidget(ui::caption(QStringLiteral("商品拼音:【F4】"), Edit7), 0, 2);
    grid->addWidget(Edit7, 0, 3);
    grid->addWidget(ui::caption(QStringLiteral("连续剧从"), Edit8), 0, 4);
    grid->addWidget(Edit8, 0, 5);
    grid->addWidget(ui::caption(QStringLiteral("到"), Edit9), 0, 6);
    grid->addWidget(Edit9, 0, 7);
    grid->addWidget(SpeedButton4, 0, 8);
    grid->addWidget(ui::caption(QStringLiteral("顾客信息："), Edit1), 1, 0);
    grid->addWidget(Edit1, 1, 1);
    auto *depositRow = new QHBoxLayout;
    depositRow->addWidget(RadioButton1);
    depositRow->addWidget(RadioButton2);
    depositRow->addWidget(Edit10);
    depositRow->addWidget(RadioButton3);
    depositRow->addWidget(ComboBox1);
    depositRow->addStretch();
    depositRow->addWidget(ui::caption(QStringLiteral("押金总额："), Edit11));
    depositRow->addWidget(Edit11);
    grid->addLayout(depositRow, 1, 2, 1, 7);

    ListView1 = new counter::CounterList("ListView1",
                                         {{QStringLiteral("商品编号"), 110}, {QStringLiteral("商品名称"), 200}, {QStringLiteral("每天租金"), 70}, {QStringLiteral("证件"), 80},
                                          {QStringLiteral("ID"), 40, true}, {QStringLiteral("押金"), 70}},
                                         false, this);
    ListView1->setAccessibleName(QStringLiteral("零租商品"));
    Edit14 = addTotal("Edit14", QStringLiteral("押金金额:￥"));
    Edit15 = addTotal("Edit15", QStringLiteral("合计数量:"));
    showsDue(Edit14);

    BitBtn1 = addCommand("BitBtn1", QStringLiteral("租 出【F5】"), Qt::Key_F5, [this] { rentOut(); });
    BitBtn2 = addCommand("BitBtn2", QStringLiteral("取消记录【F6】"), Qt::Key_F6, [this] { removeLine(); });
    BitBtn3 = addCommand("BitBtn3", QStringLiteral("清空文本【F7】"), Qt::Key_F7, [this] { resetWindow(); });
    BitBtn4 = addCommand("BitBtn4", QStringLiteral("修改押金【F8】"), Qt::Key_F8, [this] { changeDeposit(); });
    BitBtn5 = addCommand("BitBtn5", QStringLiteral("关闭ESC"), Qt::Key_Escape, [this] { closeCounter(); });
    bindFocus(Qt::Key_F3, Edit6);
    bindFocus(Qt::Key_F4, Edit7);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading(QStringLiteral("【商品零租】")));
    layout->addWidget(goodsBox);
    layout->addWidget(ListView1, 1);
    layout->addLayout(totalsRow());
    layout->addLayout(commandRow());

    connect(Edit6, &QLineEdit::returnPressed, this, &TfrmLingBorrow::addByNumber);
    connect(Edit7, &QLineEdit::returnPressed, this, &TfrmLingBorrow::addByNameCode);
    connect(SpeedButton4, &QPushButton::clicked, this, &TfrmLingBorrow::addRange);
    // toggled fires for the button turned off as well as the one turned on. Filtering on `on` runs
    // modeChanged once per switch.
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                modeChanged();
        });
    ui::choiceKeys(this, {RadioButton1, RadioButton2, RadioButton3});
    // The totals follow the typed deposit as it is typed.
    connect(Edit10, &QLineEdit::textChanged, this, [this] { showTotal(); });
    // Activating a line, such as by double-click, selects it first, so removeLine removes that
    // line rather than the previous selection.
    connect(ListView1, &counter::CounterList::lineActivated, this, [this](int line) {
        ListView1->setCurrentLine(line);
        removeLine();
    });

    // Sets the initial state: the default customer text, ByPrice deposit mode, an empty list and
    // focus on the copy number.
    resetWindow();
}

void TfrmLingBorrow::focusFirstField()
{
    Edit6->setFocus(Qt::OtherFocusReason);
}

rental::WalkInDeposit TfrmLingBorrow::deposit() const
{
    rental::WalkInDeposit d;
    // RadioButton1, or no button checked, counts as the deposit by price.
    d.mode = RadioButton2->isChecked()   ? DepositMode::TypedTotal
             : RadioButton3->isChecked() ? DepositMode::Document
                                         : DepositMode::ByPrice;
    d.typedTotal = Edit10->text();
    // After modeChanged resets the index to -1, the document is empty rather than the first item's
    // text.
    d.document = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    return d;
}

void TfrmLingBorrow::resetWindow()
{
    for (QLineEdit *e : {Edit6, Edit7, Edit8, Edit9})
        e->clear();
    // "未填" is the customer text when nothing is entered; rentOut passes this field as is.
    Edit1->setText(QStringLiteral("未填"));
    Edit10->setText(QStringLiteral("0"));
    m_basket.clear();
    RadioButton1->setChecked(true);
    modeChanged();
    showLines();
    Edit6->setFocus();
}

void TfrmLingBorrow::modeChanged()
{
    const DepositMode mode = deposit().mode;
    // A typed total or document left over from another mode is discarded, so the total never uses
    // an input that is disabled.
    if (mode != DepositMode::TypedTotal)
        Edit10->setText(QStringLiteral("0"));
    if (mode != DepositMode::Document)
        ComboBox1->setCurrentIndex(-1);
    Edit10->setEnabled(mode == DepositMode::TypedTotal);
    ComboBox1->setEnabled(mode == DepositMode::Document);
    if (mode == DepositMode::TypedTotal)
        Edit10->setFocus();
    else if (mode == DepositMode::Document)
        ComboBox1->setFocus();
    showTotal();
}

void TfrmLingBorrow::showLines()
{
    QList<QStringList> cells;
    for (const rental::WalkInLine &line : m_basket)
        cells << line.cells();
    ListView1->showLines(cells);
    Edit15->setText(QString::number(m_basket.size()));
    showTotal();
}

void TfrmLingBorrow::showTotal()
{
    const rental::WalkInDeposit d = deposit();
    // In TypedTotal mode the raw typed text is shown. Otherwise the sum of line deposits is shown,
    // e.g. lines of 30 and 20 show 50.
    const QString total = d.mode == DepositMode::TypedTotal ? d.typedTotal : m_basket.depositSum().plainText();
    Edit11->setText(total);
    Edit14->setText(total);
}

void TfrmLingBorrow::addCopy(AddWay way, QLineEdit *entry)
{
    guarded([&] {
        const rental::WalkInDeposit d = deposit();
        // The deposit choice is checked before any lookup, so an invalid choice stops the add
        // without querying copies.
        WalkInRental::checkDepositChoice(d);
        WalkInRental rental(m_ctx.db());
        rental.setHoldDays(Reservations::holdDays(m_ctx.initIni()));
        const QList<int> ids = rental.findCopies(way, entry->text());
        int id = ids.first();
        // More than one match opens TfrmSelBorrow on the same query. Cancelling adds nothing and
        // leaves the typed text in place.
        if (ids.size() > 1) {
            goods::TfrmSelBorrow choice(m_ctx, this);
            QString sql;
            QVariantList params;
            rental.choiceQuery(way, entry->text(), &sql, &params);
            choice.setQuery(sql, params);
            ui::ModalRunner::exec(choice);
            if (!choice.selected)
                return;
            id = choice.current().value(QStringLiteral("id")).toInt();
        }
        m_basket.insert(rental.lineFor(id, way, d, m_basket));
        showLines();
        // The entry stays selected, so the next scan replaces it.
        entry->selectAll();
        entry->setFocus();
    });
}

void TfrmLingBorrow::addByNumber()
{
    addCopy(AddWay::ByNumber, Edit6);
}

void TfrmLingBorrow::addByNameCode()
{
    addCopy(AddWay::ByNameCode, Edit7);
}

void TfrmLingBorrow::addRange()
{
    const int before = m_basket.size();
    const bool done = guarded([this] {
        const rental::WalkInDeposit d = deposit();
        WalkInRental::checkDepositChoice(d);
        WalkInRental(m_ctx.db()).addRange(m_basket, Edit6->text(), Edit8->text(), Edit9->text(), d);
    });
    // A failure part-way can still leave added lines, so the list is redrawn whenever the size
    // changed, successful or not.
    if (m_basket.size() != before)
        showLines();
    // The range fields are cleared only on success, so a failed range can be corrected and
    // retried.
    if (done) {
        for (QLineEdit *f : {Edit8, Edit9, Edit6})
            f->clear();
        Edit6->setFocus();
    }
}

void TfrmLingBorrow::removeLine()
{
    const int line = ListView1->currentLine();
    // isIndex also rejects -1, meaning no selected line.
    if (!m_basket.isIndex(line))
        return;
    m_basket.removeAt(line);
    showLines();
}

void TfrmLingBorrow::changeDeposit()
{
    // Changing a deposit needs the session's 允许免单 right.
    if (!m_ctx.session.允许免单) {
        ui::Prompts::warning(this, QStringLiteral("您没有更改押金的权限！"));
        return;
    }
    const int line = ListView1->currentLine();
    if (!m_basket.isIndex(line))
        return;
    Tfrmchangeyj change(this);
    ui::ModalRunner::exec(change);
    // The line index is checked again after the modal dialog returns, before writing to it.
    if (!change.accepted || !m_basket.isIndex(line))
        return;
    m_basket[line].deposit = change.deposit;
    showLines();
    // The redraw would lose the selection, so it is put back on the edited line.
    ListView1->setCurrentLine(line);
}

void TfrmLingBorrow::rentOut()
{
    guarded([this] {
        const rental::WalkInDeposit d = deposit();
        const QString customer = Edit1->text();
        // When checkRental returns true the operator is asked about entering a deposit. Yes
        // returns to the typed-total field without renting; no continues with the rental.
        if (WalkInRental::checkRental(customer, m_basket, d)
            && ui::Prompts::question(this, QStringLiteral("您还没有输入押金总额，是否需要输入押金？"))) {
            Edit10->selectAll();
            Edit10->setFocus();
            return;
        }
        // The basket and its deposit total are fixed once here. The receipt and the booking both
        // use this copy, so they agree with the amount charged.
        const rental::WalkInBasket basket = m_basket;
        const Money total = WalkInRental::depositTotal(d, basket);
        const devices::ReceiptFrame frame = devices::ReceiptFrame::forSession(m_ctx.session);
        WalkInRental rental(m_ctx.db());
        rental.setHoldDays(Reservations::holdDays(m_ctx.initIni()));
        // settle asks for the total. Its first callback builds the receipt from the paid amount
        // and the change, and its second books the rental; the result tells whether the booking
        // happened.
        const bool booked = m_payment.settle(
            {total, {}, {}},
            [&](const counter::Paid &paid) {
                return WalkInRental::receipt(frame, basket, total, paid.amount, paid.change, m_ctx.operatorName());
            },
            [&](const counter::Paid &) { rental.book(customer, d, basket, m_ctx.operatorName()); });
        // The window is cleared only after a completed booking; a cancelled or failed payment
        // keeps the basket for another try.
        if (booked)
            resetWindow();
    });
}

} // namespace lanxi::rental
