/*
 * Runs the walk-in return counter. The operator gathers open walk-in loans into m_basket by
 * scanning a goods number, typing a customer or giving a series range, then adjusts ticks and
 * rents and books the ticked lines. Every lookup and booking goes through a fresh WalkInReturn
 * from logic(), built with the once-per-period rent rule read at show time and the reservation
 * hold days. m_picks tracks which lines were scanned and which were only listed. Each change ends
 * in showLines or showTotals, so the list and the totals follow the basket. Returning confirms the
 * amounts, runs the receipt through m_order, then books and reports any reservation holds.
 */
#include "rental/TfrmLingReturn.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Refusal.h"
#include "counter/Amounts.h"
#include "counter/CounterList.h"
#include "devices/ReceiptFrame.h"
#include "rental/RentRules.h"
#include "rental/TfrmEditZujin.h"
#include "rental/TfrmLingReturnCon.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::rental {

using rental::WalkInReturn;

TfrmLingReturn::TfrmLingReturn(AppContext &ctx, QWidget *parent)
    : counter::CounterWindow(parent), m_ctx(ctx), m_order(devices::CounterOrder::forOperation(ctx, ReceiptOperation::零租归还))
{
    setObjectName(QStringLiteral("frmLingReturn"));
    setWindowTitle(QStringLiteral("零租归还"));

    auto *goodsBox = new QGroupBox(QStringLiteral("商品信息"), this);
    Edit6 = ui::lineEdit(goodsBox, "Edit6");
    Edit1 = ui::lineEdit(goodsBox, "Edit1");
    Edit7 = ui::lineEdit(goodsBox, "Edit7");
    Edit8 = ui::lineEdit(goodsBox, "Edit8");
    Button2 = ui::button(goodsBox, "Button2", QStringLiteral("确定"));
    Button2->setAccessibleName(QStringLiteral("连续剧归还"));
    RadioButton1 = new QRadioButton(QStringLiteral("显示对应归还商品"), goodsBox);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("显示同次租赁商品"), goodsBox);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Edit11 = ui::displayEdit(goodsBox, "Edit11");
    auto *grid = new QGridLayout(goodsBox);
    grid->addWidget(ui::caption(QStringLiteral("商品编号："), Edit6), 0, 0);
    grid->addWidget(Edit6, 0, 1);
    grid->addWidget(ui::caption(QStringLiteral("顾客信息："), Edit1), 0, 2);
    grid->addWidget(Edit1, 0, 3);
    grid->addWidget(ui::caption(QStringLiteral("连续剧从"), Edit7), 0, 4);
    grid->addWidget(Edit7, 0, 5);
    grid->addWidget(ui::caption(QStringLiteral("到"), Edit8), 0, 6);
    grid->addWidget(Edit8, 0, 7);
    grid->addWidget(Button2, 0, 8);
    auto *choiceRow = new QHBoxLayout;
    choiceRow->addWidget(RadioButton1);
    choiceRow->addWidget(RadioButton2);
    choiceRow->addStretch();
    choiceRow->addWidget(ui::caption(QStringLiteral("租金总额："), Edit11));
    choiceRow->addWidget(Edit11);
    grid->addLayout(choiceRow, 1, 0, 1, 9);

    ListView1 = new counter::CounterList("ListView1",
                                         {{QStringLiteral("商品编号"), 110}, {QStringLiteral("商品名称"), 180}, {QStringLiteral("每天租金"), 70}, {QStringLiteral("租出日期"), 90},
                                          {QStringLiteral("租借期限"), 70}, {QStringLiteral("借出天数"), 70}, {QStringLiteral("应收租金"), 70}, {QStringLiteral("顾客姓名"), 90},
                                          {QStringLiteral("ID"), 40, true}, {QStringLiteral("已收押金"), 70}},
                                         true, this);
    ListView1->setAccessibleName(QStringLiteral("归还商品"));
    Edit9 = addTotal("Edit9", QStringLiteral("租金总额:￥"));
    Edit10 = addTotal("Edit10", QStringLiteral("退还押金:￥"));
    showsDue(Edit9);
    showsDue(Edit10);

    BitBtn1 = addCommand("BitBtn1", QStringLiteral("归 还【F5】"), Qt::Key_F5, [this] { returnLoans(); });
    BitBtn2 = addCommand("BitBtn2", QStringLiteral("删除记录【F6】"), Qt::Key_F6, [this] { removeLine(); });
    BitBtn3 = addCommand("BitBtn3", QStringLiteral("清空文本【F7】"), Qt::Key_F7, [this] { resetWindow(); });
    BitBtn4 = addCommand("BitBtn4", QStringLiteral("全选(F8)"), Qt::Key_F8, [this] { tickAll(); });
    BitBtn5 = addCommand("BitBtn5", QStringLiteral("全否(F9)"), Qt::Key_F9, [this] { untickAll(); });
    BitBtn6 = addCommand("BitBtn6", QStringLiteral("修改租金(F10)"), Qt::Key_F10, [this] { changeRent(); });
    BitBtn7 = addCommand("BitBtn7", QStringLiteral("关闭ESC"), Qt::Key_Escape, [this] { closeCounter(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading(QStringLiteral("【零租归还】")));
    layout->addWidget(goodsBox);
    layout->addWidget(ListView1, 1);
    layout->addLayout(totalsRow());
    layout->addLayout(commandRow());

    connect(Edit6, &QLineEdit::returnPressed, this, &TfrmLingReturn::findByGoodsNumber);
    connect(Edit1, &QLineEdit::returnPressed, this, &TfrmLingReturn::findByCustomer);
    connect(Button2, &QPushButton::clicked, this, &TfrmLingReturn::addRange);
    ui::choiceKeys(this, {RadioButton1, RadioButton2});
    // The index check drops tick signals for lines the basket no longer has. Only the totals are
    // redrawn, so the list the operator is clicking is not rebuilt.
    connect(ListView1, &counter::CounterList::tickChanged, this, [this](int line, bool ticked) {
        if (m_basket.isIndex(line)) {
            m_basket[line].ticked = ticked;
            m_picks.chosen(m_basket.at(line).mainid);
            showTotals();
        }
    });
    connect(ListView1, &counter::CounterList::lineActivated, this, &TfrmLingReturn::changeRent);

    resetWindow();
}

void TfrmLingReturn::showEvent(QShowEvent *event)
{
    // Only a show made by the application rereads the rent rule; a show coming from the window
    // system keeps the value read earlier.
    if (!event->spontaneous())
        m_once = RentRules::walkInRentOncePerPeriod(m_ctx.initIni());
    counter::CounterWindow::showEvent(event);
}

void TfrmLingReturn::focusFirstField()
{
    Edit6->setFocus(Qt::OtherFocusReason);
}

rental::WalkInReturn TfrmLingReturn::logic()
{
    // Built anew on each call, so the hold days from the settings file are read at the moment of
    // each lookup or booking.
    WalkInReturn ret(m_ctx.db(), m_once);
    ret.setHoldDays(Reservations::holdDays(m_ctx.initIni()));
    return ret;
}

void TfrmLingReturn::resetWindow()
{
    for (QLineEdit *e : {Edit6, Edit1, Edit7, Edit8})
        e->clear();
    m_basket = {};
    m_picks.reset();
    // Each reset falls back to listing the whole rental of a scanned copy (显示同次租赁商品).
    RadioButton2->setChecked(true);
    showLines();
    Edit6->setFocus();
}

void TfrmLingReturn::showLines()
{
    // Cell texts and tick states are gathered in the same order, so row n of the list is
    // m_basket[n].
    QList<QStringList> cells;
    QList<bool> ticked;
    for (const rental::WalkInLoan &line : m_basket) {
        cells << line.cells();
        ticked << line.ticked;
    }
    ListView1->showLines(cells, ticked);
    showTotals();
}

void TfrmLingReturn::showTotals()
{
    const QString rent = m_basket.rentTotal().plainText();
    Edit11->setText(rent);
    // The group box field and the bottom total show the same rent figure.
    Edit9->setText(rent);
    Edit10->setText(m_basket.depositTotal().plainText());
}

void TfrmLingReturn::findByGoodsNumber()
{
    const QString number = Edit6->text().trimmed();
    // The code stays selected only when guarded reports that the scan went through; after a
    // refusal the field is left as it is.
    if (guarded([&] { scanCopy(number); })) {
        Edit6->setFocus(Qt::OtherFocusReason);
        Edit6->selectAll();
    }
}

void TfrmLingReturn::scanCopy(const QString &number)
{
    // A scan first matches a line already listed. Skipped are lines that are ticked and not merely
    // listed: a copy already chosen falls through to a new lookup instead.
    for (const rental::WalkInLoan &line : std::as_const(m_basket))
        if (line.goodsNumber.trimmed() == number && (!line.ticked || m_picks.isListedOnly(line.mainid))) {
            m_picks.scanned(m_basket, line.mainid);
            showLines();
            return;
        }
    // The radio button decides whether the lookup returns just this copy's loan or every open loan
    // of its rental.
    const rental::WalkInReturnBasket found = logic().byGoodsNumber(number, RadioButton2->isChecked(), Clock::today());
    bool added = false;
    for (const rental::WalkInLoan &loan : found) {
        // Loans already in the basket are skipped by mainid, so scanning the same rental twice
        // adds no duplicate lines.
        if (m_basket.containsLoan(loan.mainid))
            continue;
        m_basket.insert(loan);
        added = true;
        // The copy scanned is chosen; the rest of its rental comes along as listed.
        if (loan.goodsNumber.trimmed() != number)
            m_picks.listed(m_basket, loan.mainid);
    }
    // The ticket is taken from the lookup only when it added a line; a scan that adds nothing
    // keeps the earlier ticket.
    if (added)
        m_basket.ticket = found.ticket;
    showLines();
}

void TfrmLingReturn::findByCustomer()
{
    // The basket is emptied before the lookup, so a refused customer search leaves an empty list
    // rather than the previous lines.
    m_basket = {};
    m_picks.reset();
    showLines();
    guarded([this] {
        m_basket = logic().byCustomer(Edit1->text(), Clock::today());
        // Every loan found for a customer counts as only listed, so the first scan among them
        // narrows the ticks to scanned copies.
        for (const rental::WalkInLoan &line : std::as_const(m_basket))
            m_picks.listed(m_basket, line.mainid);
        showLines();
    });
}

void TfrmLingReturn::addRange()
{
    const int before = m_basket.size();
    // addRange works on m_basket directly, and the list is redrawn only when the line count
    // changed.
    guarded([this] { logic().addRange(m_basket, Edit6->text(), Edit7->text(), Edit8->text(), Clock::today()); });
    if (m_basket.size() != before)
        showLines();
}

void TfrmLingReturn::removeLine()
{
    // Does nothing when no line is current.
    const int line = ListView1->currentLine();
    if (!m_basket.isIndex(line))
        return;
    m_basket.removeAt(line);
    showLines();
}

void TfrmLingReturn::tickAll()
{
    m_basket.tickAll(true);
    // m_picks is told that every line is chosen, for ticking and unticking alike, so no line stays
    // counted as only listed.
    m_picks.allChosen();
    showLines();
}

void TfrmLingReturn::untickAll()
{
    m_basket.tickAll(false);
    m_picks.allChosen();
    showLines();
}

void TfrmLingReturn::changeRent()
{
    // The rent can be changed only under the session's 允许免单 permission.
    if (!m_ctx.session.允许免单) {
        ui::Prompts::warning(this, QStringLiteral("您没有更改租金的权限！"));
        return;
    }
    if (m_basket.isEmpty())
        return;
    const int line = ListView1->currentLine();
    if (!m_basket.isIndex(line)) {
        ui::Prompts::warning(this, QStringLiteral("请选中要修改租金的记录！"), QStringLiteral("提示"));
        return;
    }
    TfrmEditZujin edit(this);
    // The dialog starts from the line's rent with two decimals and 0 as its second value; its
    // overdue field is hidden.
    edit.setValues(counter::Amounts::fixed2(m_basket.at(line).rent), QStringLiteral("0"));
    edit.setOverdueVisible(false);
    ui::ModalRunner::exec(edit);
    // The line index is checked again after the modal dialog closes, before the new rent is
    // written back.
    if (!edit.accepted || !m_basket.isIndex(line))
        return;
    m_basket[line].rent = edit.rent;
    showLines();
    // The list is rebuilt, and the edited line is made current again so the operator stays on it.
    ListView1->setCurrentLine(line);
}

void TfrmLingReturn::returnLoans()
{
    guarded([this] {
        // checkReturn refuses the basket before the confirmation opens; guarded catches that
        // refusal and nothing is booked.
        WalkInReturn::checkReturn(m_basket);
        // A copy is taken so that the amounts confirmed, the receipt and the booking all work from
        // the same lines.
        const rental::WalkInReturnBasket basket = m_basket;
        TfrmLingReturnCon confirm(this);
        confirm.setAmounts(basket.depositTotal(), basket.rentTotal());
        ui::ModalRunner::exec(confirm);
        if (!confirm.confirmed())
            return;
        const devices::ReceiptFrame frame = devices::ReceiptFrame::forSession(m_ctx.session);
        WalkInReturn ret = logic();
        // The receipt goes out before the booking: it names whom the copies will be kept for.
        QList<qint64> copies;
        // Only the ticked lines' mainids go into the hold preview.
        for (const rental::WalkInLoan &line : basket)
            if (line.ticked)
                copies << line.mainid;
        const QList<Hold> expected = Reservations(m_ctx.db(), Reservations::holdDays(m_ctx.initIni())).preview(copies);
        const devices::Receipt receipt = WalkInReturn::receipt(frame, basket, m_ctx.operatorName(), expected);
        QList<Hold> holds;
        // Hold messages are shown and the window is reset only when devicesThenBook reports the
        // booking done; otherwise the basket stays for another try.
        if (m_order.devicesThenBook(this, receipt, [&] { holds = ret.book(basket, m_ctx.operatorName()); }).booked) {
            for (const Hold &h : std::as_const(holds))
                ui::Prompts::information(this, h.message());
            resetWindow();
        }
    });
}

} // namespace lanxi::rental
