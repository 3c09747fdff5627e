/*
 * The member return counter: memberFound loads all of a member's open loans into m_basket ticked,
 * and scanning copy numbers through findByCopy and scanCopy narrows the ticks via m_picks, which
 * records which loans are merely listed and which were scanned or chosen. addRange adds range
 * episodes without a member and switches payment to cash. The list and totals are redrawn from
 * m_basket by showLines and showTotals. returnLoans checks the basket and payment, previews the
 * reservation holds for the ticked copies, and hands everything to payment().settle with a receipt
 * builder and a booking step; the holds the booking returns are then announced one by one.
 */
#include "rental/TfrmCusReturn.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "counter/Amounts.h"
#include "counter/CounterList.h"
#include "devices/ReceiptFrame.h"
#include "rental/RentRules.h"
#include "rental/TfrmEditZujin.h"
#include "rental/TfrmSelGh.h"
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

namespace lanxi::rental {

using counter::PayChoice;

namespace {

counter::MemberCounterSetup setup()
{
    counter::MemberCounterSetup s;
    s.objectName = "frmCusReturn";
    s.caption = QStringLiteral("会员归还");
    s.password = counter::PasswordFunction::Return;
    counter::PaymentSetup &p = s.payment;
    p.label = QStringLiteral("付款方式:");
    // Three payment options, card, cash and debt, each with its radio button name and a
    // confirmation question with a %1 placeholder.
    p.options = {{counter::PayChoice::Card, "RadioButton1", {}, QStringLiteral("您选择的付款方式为：[卡内扣除]，租金总额为：%1元 是否继续？(Y/N)")},
                 {counter::PayChoice::Cash, "RadioButton2", {}, QStringLiteral("您选择的付款方式为：[现金支付]，租金为：%1元，是否继续？(Y/N)")},
                 {counter::PayChoice::Debt, "RadioButton3", {}, QStringLiteral("您选择的付款方式为：[欠帐]，租金为：%1元，是否继续？(Y/N)")}};
    // The first question is for a card balance too small to cover the charge; the second is
    // whether to settle the member's debt at the same time.
    p.shortQuestion = QStringLiteral("卡内金额不足，是否继续操作？(卡内金额将变为负值)");
    p.settleQuestion = QStringLiteral("是否同欠帐金额一起结算？");
    p.zeroBooksAtOnce = true;
    p.operation = ReceiptOperation::会员归还;
    return s;
}

} // namespace

TfrmCusReturn::TfrmCusReturn(AppContext &ctx, QWidget *parent)
    : counter::MemberCounterWindow(ctx, setup(), parent)
{
    // Edit5 shows the member's debt, and returnLoans passes its text to settle only when a member
    // is loaded.
    Edit5 = ui::lineEdit(this, "Edit5");
    memberBox().addField(QStringLiteral("欠帐金额"), Edit5);

    auto *goodsBox = new QGroupBox(QStringLiteral("商品信息"), this);
    Edit6 = ui::lineEdit(goodsBox, "Edit6");
    SpeedButton2 = ui::button(goodsBox, "SpeedButton2", QStringLiteral("查找"));
    SpeedButton2->setAccessibleName(QStringLiteral("按商品编号查找"));
    Edit7 = ui::lineEdit(goodsBox, "Edit7");
    Edit8 = ui::lineEdit(goodsBox, "Edit8");
    Button2 = ui::button(goodsBox, "Button2", QStringLiteral("确定"));
    // These radio buttons are created by payment() from the options in setup; they are only
    // fetched here for layout.
    RadioButton1 = payment().button(counter::PayChoice::Card);
    RadioButton2 = payment().button(counter::PayChoice::Cash);
    RadioButton3 = payment().button(counter::PayChoice::Debt);
    auto *goodsGrid = new QGridLayout(goodsBox);
    goodsGrid->addWidget(ui::caption(QStringLiteral("商品编号:【F3】"), Edit6), 0, 0);
    goodsGrid->addWidget(Edit6, 0, 1);
    goodsGrid->addWidget(SpeedButton2, 0, 2);
    goodsGrid->addWidget(ui::caption(QStringLiteral("连续剧归还从"), Edit7), 0, 3);
    goodsGrid->addWidget(Edit7, 0, 4);
    goodsGrid->addWidget(ui::caption(QStringLiteral("到"), Edit8), 0, 5);
    goodsGrid->addWidget(Edit8, 0, 6);
    goodsGrid->addWidget(Button2, 0, 7);
    goodsGrid->addLayout(payment().row(), 1, 0, 1, 8);

    ListView1 = new counter::CounterList("ListView1",
                                         {{QStringLiteral("商品编号"), 110}, {QStringLiteral("商品名称"), 180}, {QStringLiteral("每天租金"), 70},
                                          {QStringLiteral("已收押金"), 70}, {QStringLiteral("租出日期"), 90}, {QStringLiteral("应还日期"), 90},
                                          {QStringLiteral("租金"), 60}, {QStringLiteral("超期租金"), 70}, {QStringLiteral("付款方式"), 90}, {QStringLiteral("ID"), 40, true}},
                                         true, this);
    ListView1->setAccessibleName(QStringLiteral("归还商品"));

    Edit9 = addTotal("Edit9", QStringLiteral("租金总额:￥"));
    Edit10 = addTotal("Edit10", QStringLiteral("退还押金:￥"));
    showsDue(Edit9);
    showsDue(Edit10);

    addPart(goodsBox);
    addPart(ListView1, 1);
    addPart(totalsRow());
    setLines(ListView1, &m_basket);

    BitBtn1 = addCommand("BitBtn1", QStringLiteral("归还【F5】"), Qt::Key_F5, [this] { returnLoans(); });
    BitBtn2 = addCommand("BitBtn2", QStringLiteral("删除(F6)"), Qt::Key_F6, [this] { removeLine(); });
    BitBtn3 = addCommand("BitBtn3", QStringLiteral("清空(F7)"), Qt::Key_F7, [this] { resetWindow(); });
    BitBtn4 = addCommand("BitBtn4", QStringLiteral("全选[F8]"), Qt::Key_F8, [this] { tickAll(); });
    BitBtn5 = addCommand("BitBtn5", QStringLiteral("全否[F9]"), Qt::Key_F9, [this] { untickAll(); });
    BitBtn6 = addCommand("BitBtn6", QStringLiteral("改租金(F10)"), Qt::Key_F10, [this] { changeRent(); });
    BitBtn7 = addCommand("BitBtn7", QStringLiteral("关闭ESC"), Qt::Key_Escape, [this] { closeCounter(); });
    bindFocus(Qt::Key_F3, Edit6);

    connect(Edit6, &QLineEdit::returnPressed, this, &TfrmCusReturn::findByCopy);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmCusReturn::findByCopy);
    connect(Button2, &QPushButton::clicked, this, &TfrmCusReturn::addRange);
    // A tick toggled by hand updates the basket line and tells m_picks that this loan was chosen
    // by the user; only the totals are redrawn, because the list already shows the tick.
    connect(ListView1, &counter::CounterList::tickChanged, this, [this](int line, bool ticked) {
        if (m_basket.isIndex(line)) {
            m_basket[line].ticked = ticked;
            m_picks.chosen(m_basket.at(line).mainid);
            showTotals();
        }
    });
    connect(ListView1, &counter::CounterList::lineActivated, this, &TfrmCusReturn::changeRent);

    resetWindow();
}

rental::MemberReturn TfrmCusReturn::logic()
{
    // A new MemberReturn per call, carrying the current m_once setting and hold days.
    rental::MemberReturn ret(m_ctx.db(), m_once);
    ret.setHoldDays(rental::Reservations::holdDays(m_ctx.initIni()));
    return ret;
}

void TfrmCusReturn::readSettings()
{
    m_once = RentRules::memberRentOncePerPeriod(m_ctx.initIni());
}

void TfrmCusReturn::memberForgotten()
{
    // m_pointsDivisor goes back to 0 while the lines stay in m_basket.
    m_pointsDivisor = 0;
    Edit5->clear();
}

void TfrmCusReturn::clearWindow()
{
    for (QLineEdit *e : {Edit6, Edit7, Edit8})
        e->clear();
    m_basket.clear();
    // The picking state is reset together with the basket so that stale loan ids never refer to
    // removed lines.
    m_picks.reset();
    showLines();
    Edit9->setText(QStringLiteral("0.0"));
    Edit10->setText(QStringLiteral("0.0"));
}

void TfrmCusReturn::showLines()
{
    QList<QStringList> cells;
    QList<bool> ticked;
    // Cells and tick states are collected in the same order, so line i of the list shows the tick
    // of m_basket[i].
    for (const rental::ReturnLine &line : m_basket) {
        cells << line.cells();
        ticked << line.ticked;
    }
    ListView1->showLines(cells, ticked);
    showTotals();
}

void TfrmCusReturn::showTotals()
{
    Edit9->setText(m_basket.chargeTotal().plainText());
    Edit10->setText(m_basket.depositTotal().plainText());
}

members::Member TfrmCusReturn::findMember(const QString &card)
{
    return logic().findMember(card);
}

void TfrmCusReturn::memberFound(const members::Member &m)
{
    rental::MemberReturn ret = logic();
    Edit5->setText(m.debt.plainText());
    // The divisor is kept for the settlement in returnLoans; memberForgotten sets it back to 0.
    m_pointsDivisor = ret.pointsDivisor(m);
    // The basket is replaced, not merged: any earlier lines, including range lines, are dropped
    // and the loans are priced as of today.
    m_basket = ret.loansOf(m, Clock::today());
    // Every loan ticked, so that F5 returns them all unless copies are scanned.
    m_picks.reset();
    for (const rental::ReturnLine &line : std::as_const(m_basket))
        m_picks.listed(m_basket, line.mainid);
    showLines();
    selectGoodsField();
}

void TfrmCusReturn::selectGoodsField()
{
    Edit6->setFocus(Qt::OtherFocusReason);
    Edit6->selectAll();
}

int TfrmCusReturn::listedLineOf(const QString &number) const
{
    int found = -1;
    for (int i = 0; i < m_basket.size(); ++i) {
        const rental::ReturnLine &line = m_basket.at(i);
        if (line.goodsNumber.trimmed() != number)
            continue;
        if (!line.ticked || m_picks.isListedOnly(line.mainid))
            return i;
        if (found < 0)
            found = i;
    }
    return found;
}

void TfrmCusReturn::findByCopy()
{
    const QString number = Edit6->text().trimmed();
    bool done = false;
    // done stays false when a Refusal is thrown or the lookup fails, and then the focus stays
    // wherever the message placed it.
    guarded([&] { done = scanCopy(number); });
    if (done)
        selectGoodsField();
}

// The cases are tried in order: a line already listed; a loan of the loaded member; a copy joining
// range lines when no member is loaded; and finally a lookup of the member who has the copy.
bool TfrmCusReturn::scanCopy(const QString &number)
{
    if (const int at = listedLineOf(number); at >= 0) {
        m_picks.scanned(m_basket, m_basket.at(at).mainid);
        showLines();
        return true;
    }
    const QList<rental::CopyLoan> loans = logic().loansOfCopy(number);
    if (const std::optional<members::Member> &m = member()) {
        // The member's own loan: listed under the number it was rented by, or not listed
        // (removed, or rented since the lookup).
        int mainid = 0;
        // If the member has several loans of this copy and none is in the basket, mainid ends up
        // holding the last one.
        for (const rental::CopyLoan &loan : loans) {
            if (loan.card != m->card)
                continue;
            if (m_basket.containsLoan(loan.mainid)) {
                m_picks.scanned(m_basket, loan.mainid);
                showLines();
                return true;
            }
            mainid = loan.mainid;
        }
        if (mainid == 0)
            throw Refusal(QStringLiteral("商品【") + number + QStringLiteral("】不是该会员租借的！"), Refusal::Box::Warning,
                          rental::MemberReturn::goodsField());
        // The member's loans are reloaded to find the missing line; startPicking runs before the
        // insert so that the added line is treated as picked.
        for (const rental::ReturnLine &line : logic().loansOf(*m, Clock::today()))
            if (line.mainid == mainid) {
                m_picks.startPicking(m_basket);
                m_basket.insert(line);
                showLines();
                return true;
            }
        throw Refusal(QStringLiteral("没有找到该商品！"), Refusal::Box::Warning, rental::MemberReturn::goodsField());
    }
    if (!m_basket.isEmpty()) {
        // Lines of a range without a member: the copy joins them as an episode of a range does.
        const std::optional<rental::ReturnLine> line = logic().rangeLine(number, Clock::today());
        if (!line)
            throw Refusal(QStringLiteral("没有找到该商品！"), Refusal::Box::Warning, rental::MemberReturn::goodsField());
        // A copy already in the basket is not inserted twice; it is only marked as scanned.
        if (!m_basket.containsLoan(line->mainid))
            m_basket.insert(*line);
        m_picks.scanned(m_basket, line->mainid);
        showLines();
        return true;
    }
    // The member of the loan, with all their loans; then this copy alone is ticked.
    rental::CopyLoan chosen = loans.first();
    if (loans.size() > 1) {
        TfrmSelGh choice(m_ctx, this);
        choice.setGoodsNumber(number);
        ui::ModalRunner::exec(choice);
        // Cancelling the choice returns true, so findByCopy puts the focus back on the goods
        // field.
        if (!choice.selected)
            return true;
        chosen.card = choice.current().value(QStringLiteral("会员卡号")).toString();
        chosen.mainid = choice.current().value(QStringLiteral("mainid")).toInt();
    }
    // lookupMember replaces m_basket with the chosen member's loans through memberFound, and only
    // then is the chosen loan marked as scanned.
    Edit1->setText(chosen.card);
    lookupMember();
    // A refused lookup has shown its message and placed the focus.
    if (!member() || member()->card != chosen.card || !m_basket.containsLoan(chosen.mainid))
        return false;
    m_picks.scanned(m_basket, chosen.mainid);
    showLines();
    return true;
}

void TfrmCusReturn::addRange()
{
    guarded([this] {
        // Edit6 gives the goods number and Edit7 to Edit8 give the episode range; after a
        // successful add, the payment choice switches to cash.
        changeLines([this] { logic().addRange(m_basket, Edit6->text(), Edit7->text(), Edit8->text(), Clock::today()); });
        payment().choose(counter::PayChoice::Cash);
    });
}

void TfrmCusReturn::tickAll()
{
    m_basket.tickAll(true);
    // Both tickAll and untickAll mark every line as chosen in m_picks, whether it ends up ticked
    // or not.
    m_picks.allChosen();
    showLines();
}

void TfrmCusReturn::untickAll()
{
    m_basket.tickAll(false);
    m_picks.allChosen();
    showLines();
}

void TfrmCusReturn::changeRent()
{
    if (!mayChange(QStringLiteral("您没有更改租金的权限！")))
        return;
    const int line = currentLine();
    if (!m_basket.isIndex(line)) {
        ui::Prompts::warning(this, QStringLiteral("请选中要修改租金的记录！"), QStringLiteral("提示"));
        return;
    }
    TfrmEditZujin edit(this);
    edit.setValues(m_basket.at(line).charge.rentText, m_basket.at(line).charge.overdueText);
    ui::ModalRunner::exec(edit);
    if (!edit.accepted)
        return;
    // The text copies are written from the same Money values, so the amount and its text always
    // agree after an edit.
    rental::LoanRent &charge = m_basket[line].charge;
    charge.rent = edit.rent;
    charge.rentText = edit.rent.plainText();
    charge.overdue = edit.overdue;
    charge.overdueText = edit.overdue.plainText();
    showLines();
    ListView1->setCurrentLine(line);
}

void TfrmCusReturn::returnLoans()
{
    guarded([this] {
        // An empty basket is refused with the card field as the place to fix it, because lines
        // come from a member lookup or a range.
        if (m_basket.isEmpty())
            throw Refusal(QStringLiteral("请输入会员卡号！"), Refusal::Box::Error, counter::MemberCheck::cardField());
        if (m_basket.tickedCount() == 0)
            throw Refusal(QStringLiteral("请在要归还的商品编号前选勾！"));
        // Dereferences the current payment choice and checks it against the member, or no member,
        // and the basket before anything is paid.
        rental::MemberReturn::checkPayment(member(), m_basket, *payment().choice());
        const std::optional<members::Member> m = member();
        const rental::ReturnBasket basket = m_basket;
        // Without a member, the balance is zero and the card comes from the trimmed card field.
        const Money balance = m ? m->balance : Money();
        const QString card = m ? m->card : Edit1->text().trimmed();
        // The same settlement is given to the receipt and to the booking, so both use the same pay
        // choice, debt settlement and points divisor.
        const auto settlement = [this](const counter::Paid &paid) {
            rental::MemberReturn::Settlement s;
            s.pay = paid.pay;
            s.debtSettled = paid.debtSettled;
            s.pointsDivisor = m_pointsDivisor;
            return s;
        };
        const devices::ReceiptFrame frame = devices::ReceiptFrame::forSession(m_ctx.session);
        rental::MemberReturn ret = logic();
        // The receipt goes out before the booking: it names whom the copies will be kept for.
        QList<qint64> copies;
        // Only ticked lines count, both for the hold preview and for the copies being returned.
        for (const rental::ReturnLine &line : basket)
            if (line.ticked)
                copies << line.mainid;
        const QList<rental::Hold> expected =
            rental::Reservations(m_ctx.db(), rental::Reservations::holdDays(m_ctx.initIni())).preview(copies);
        QList<rental::Hold> holds;
        const bool booked = payment().settle(
            {basket.chargeTotal(), balance, m ? Edit5->text() : QString()},
            [&](const counter::Paid &paid) {
                return rental::MemberReturn::receipt(frame, basket, settlement(paid), card, balance, m_ctx.operatorName(),
                                                     expected);
            },
            [&](const counter::Paid &paid) { holds = ret.book(m, basket, settlement(paid), m_ctx.operatorName()); });
        // Holds from the booking are shown only after settle reports success, one message each,
        // before the window is reset.
        if (booked) {
            for (const rental::Hold &h : std::as_const(holds))
                ui::Prompts::information(this, h.message());
            resetWindow();
        }
    });
}

} // namespace lanxi::rental
