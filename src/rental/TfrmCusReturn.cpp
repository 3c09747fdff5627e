#include "rental/TfrmCusReturn.h"
#include "core/Utf8.h"
#include "core/AppContext.h"
#include "counter/Amounts.h"
#include "counter/CounterList.h"
#include "rental/TfrmEditZujin.h"
#include "counter/TfrmInputPassword.h"
#include "rental/TfrmSelGh.h"
#include "core/Clock.h"
#include "rental/RentRules.h"
#include "devices/ReceiptFrame.h"
#include "devices/CardField.h"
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

using counter::Amounts::plain;
using counter::PayChoice;

TfrmCusReturn::TfrmCusReturn(AppContext &ctx, QWidget *parent)
    : CounterWindow(parent), m_ctx(ctx), m_order(devices::CounterOrder::forOperation(ctx, ReceiptOperation::会员归还))
{
    setObjectName(QStringLiteral("frmCusReturn"));
    setWindowTitle(S("会员归还"));
    m_order.setPrintErrorReport(devices::PrintErrorReport::Silent);

    m_memberBox = counter::MemberBox(this);
    QGroupBox *memberBox = m_memberBox.box;
    m_memberBox.exposeOn(*this);
    Edit5 = ui::lineEdit(memberBox, "Edit5");
    QGridLayout *memberGrid = m_memberBox.grid();
    memberGrid->addWidget(ui::caption(S("会员类型:"), Edit3), 1, 0);
    memberGrid->addWidget(Edit3, 1, 1);
    memberGrid->addWidget(ui::caption(S("卡内金额:"), Edit4), 1, 2, 1, 2);
    memberGrid->addWidget(Edit4, 1, 4);
    memberGrid->addWidget(ui::caption(S("欠帐金额"), Edit5), 1, 5);
    memberGrid->addWidget(Edit5, 1, 6);

    auto *goodsBox = new QGroupBox(S("商品信息"), this);
    Edit6 = ui::lineEdit(goodsBox, "Edit6");
    SpeedButton2 = ui::button(goodsBox, "SpeedButton2", S("查找"));
    SpeedButton2->setAccessibleName(S("按商品编号查找"));
    Edit7 = ui::lineEdit(goodsBox, "Edit7");
    Edit8 = ui::lineEdit(goodsBox, "Edit8");
    Button2 = ui::button(goodsBox, "Button2", S("确定"));
    RadioButton1 = new QRadioButton(S("卡内扣除"), goodsBox);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(S("现金支付"), goodsBox);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(S("欠帐"), goodsBox);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    auto *goodsGrid = new QGridLayout(goodsBox);
    goodsGrid->addWidget(ui::caption(S("商品编号:【F3】"), Edit6), 0, 0);
    goodsGrid->addWidget(Edit6, 0, 1);
    goodsGrid->addWidget(SpeedButton2, 0, 2);
    goodsGrid->addWidget(ui::caption(S("连续剧归还从"), Edit7), 0, 3);
    goodsGrid->addWidget(Edit7, 0, 4);
    goodsGrid->addWidget(ui::caption(S("到"), Edit8), 0, 5);
    goodsGrid->addWidget(Edit8, 0, 6);
    goodsGrid->addWidget(Button2, 0, 7);
    auto *payRow = new QHBoxLayout;
    payRow->addWidget(new QLabel(S("付款方式:"), goodsBox));
    payRow->addWidget(RadioButton1);
    payRow->addWidget(RadioButton2);
    payRow->addWidget(RadioButton3);
    payRow->addStretch();
    goodsGrid->addLayout(payRow, 1, 0, 1, 8);

    ListView1 = new counter::CounterList("ListView1",
                                         {{S("商品编号"), 110}, {S("商品名称"), 180}, {S("每天租金"), 70},
                                          {S("已收押金"), 70}, {S("租出日期"), 90}, {S("应还日期"), 90},
                                          {S("租金"), 60}, {S("超期租金"), 70}, {S("付款方式"), 90}, {S("ID"), 40, true}},
                                         true, this);
    ListView1->setAccessibleName(S("归还商品"));

    Edit9 = ui::displayEdit(this, "Edit9");
    Edit10 = ui::displayEdit(this, "Edit10");
    BitBtn1 = ui::button(this, "BitBtn1", S("归还【F5】"));
    BitBtn2 = ui::button(this, "BitBtn2", S("删除(F6)"));
    BitBtn3 = ui::button(this, "BitBtn3", S("清空(F7)"));
    BitBtn4 = ui::button(this, "BitBtn4", S("全选[F8]"));
    BitBtn5 = ui::button(this, "BitBtn5", S("全否[F9]"));
    BitBtn6 = ui::button(this, "BitBtn6", S("改租金(F10)"));
    BitBtn7 = ui::button(this, "BitBtn7", S("关闭ESC"));
    auto *totals = new QHBoxLayout;
    totals->addWidget(ui::caption(S("租金总额:￥"), Edit9));
    totals->addWidget(Edit9);
    totals->addWidget(ui::caption(S("退还押金:￥"), Edit10));
    totals->addWidget(Edit10);
    totals->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading(S("【会员归还】")));
    layout->addWidget(memberBox);
    layout->addWidget(goodsBox);
    layout->addWidget(ListView1, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    m_memberBox.connectTo(this, &TfrmCusReturn::lookupMember, &TfrmCusReturn::cardEdited, &TfrmCusReturn::readCard);
    connect(Edit6, &QLineEdit::returnPressed, this, &TfrmCusReturn::findByCopy);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmCusReturn::findByCopy);
    connect(Button2, &QPushButton::clicked, this, &TfrmCusReturn::addRange);
    connect(ListView1, &counter::CounterList::tickChanged, this, [this](int line, bool ticked) {
        if (m_basket.isIndex(line)) {
            m_basket[line].ticked = ticked;
            showTotals();
        }
    });
    connect(ListView1, &counter::CounterList::lineActivated, this, &TfrmCusReturn::changeRent);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmCusReturn::returnLoans);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmCusReturn::removeLine);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmCusReturn::resetWindow);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmCusReturn::tickAll);
    connect(BitBtn5, &QPushButton::clicked, this, &TfrmCusReturn::untickAll);
    connect(BitBtn6, &QPushButton::clicked, this, &TfrmCusReturn::changeRent);
    connect(BitBtn7, &QPushButton::clicked, this, &CounterWindow::closeCounter);

    bindKey(Qt::Key_F2, [this] { Edit1->setFocus(); });
    bindKey(Qt::Key_F3, [this] { Edit6->setFocus(); });
    bindKey(Qt::Key_F5, BitBtn1);
    bindKey(Qt::Key_F6, BitBtn2);
    bindKey(Qt::Key_F7, BitBtn3);
    bindKey(Qt::Key_F8, BitBtn4);
    bindKey(Qt::Key_F9, BitBtn5);
    bindKey(Qt::Key_F10, BitBtn6);
    bindKey(Qt::Key_Escape, BitBtn7);

    resetWindow();
}

counter::MemberReturn TfrmCusReturn::logic()
{
    return counter::MemberReturn(m_ctx.db(), m_once);
}

PayChoice TfrmCusReturn::payChoice() const
{
    if (RadioButton2->isChecked())
        return PayChoice::Cash;
    if (RadioButton3->isChecked())
        return PayChoice::Debt;
    return PayChoice::Card;
}

void TfrmCusReturn::showEvent(QShowEvent *event)
{
    CounterWindow::showEvent(event);
    if (event->spontaneous())
        return;
    m_once = RentRules::memberRentOncePerPeriod(m_ctx.initIni());
    Edit1->setFocus();
}

void TfrmCusReturn::afterRefusal(counter::Refusal::Then then)
{
    switch (then) {
    case counter::Refusal::Then::SelectCard:
        Edit1->selectAll();
        Edit1->setFocus();
        break;
    case counter::Refusal::Then::FocusCard:
        Edit1->setFocus();
        break;
    case counter::Refusal::Then::SelectGoods:
        Edit6->selectAll();
        Edit6->setFocus();
        break;
    case counter::Refusal::Then::Reset:
        resetWindow();
        break;
    default:
        CounterWindow::afterRefusal(then);
        break;
    }
}

void TfrmCusReturn::clearMember()
{
    m_member.reset();
    m_pointsDivisor = 0;
    for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5})
        e->clear();
}

void TfrmCusReturn::cardEdited(const QString &text)
{
    // The member stays checked only while the card field names it.
    if (m_member && members::normalizedCard(text) != m_member->card)
        clearMember();
}

void TfrmCusReturn::resetWindow()
{
    m_memberBox.clearCard();
    clearMember();
    for (QLineEdit *e : {Edit6, Edit7, Edit8})
        e->clear();
    m_basket.clear();
    showLines();
    Edit9->setText(S("0.0"));
    Edit10->setText(S("0.0"));
    RadioButton1->setChecked(true);
    Edit1->setFocus();
}

void TfrmCusReturn::showLines()
{
    QList<QStringList> cells;
    QList<bool> ticked;
    for (const counter::ReturnLine &line : m_basket) {
        cells << line.cells();
        ticked << line.ticked;
    }
    ListView1->showLines(cells, ticked);
    showTotals();
}

void TfrmCusReturn::showTotals()
{
    Edit9->setText(plain(m_basket.chargeTotal()));
    Edit10->setText(plain(m_basket.depositTotal()));
}

void TfrmCusReturn::readCard()
{
    devices::readCardInto(m_ctx.cardReader, Edit1, this);
}

void TfrmCusReturn::lookupMember()
{
    guarded([this] {
        counter::MemberReturn ret = logic();
        const members::Member m = ret.findMember(Edit1->text());
        if (ret.passwordRequired() && !counter::askMemberPassword(this, m))
            return;
        clearMember();
        m_memberBox.show(m);
        Edit5->setText(plain(m.debt));
        m_pointsDivisor = ret.pointsDivisor(m);
        m_basket = ret.loansOf(m, Clock::today());
        m_member = m;
        showLines();
    });
}

void TfrmCusReturn::findByCopy()
{
    guarded([this] {
        const QList<counter::CopyLoan> loans = logic().loansOfCopy(Edit6->text());
        QString card = loans.first().card;
        if (loans.size() > 1) {
            TfrmSelGh choice(m_ctx, this);
            choice.setGoodsNumber(Edit6->text());
            ui::ModalRunner::exec(choice);
            if (!choice.selected)
                return;
            card = choice.current().value(QStringLiteral("会员卡号")).toString();
        }
        Edit1->setText(card);
        lookupMember();
    });
}

void TfrmCusReturn::addRange()
{
    guarded([this] {
        if (Edit6->text().trimmed().isEmpty())
            throw counter::Refusal(S("请先输入商品编号！"), ui::PromptKind::Warning, counter::Refusal::Then::FocusCard);
        if (Edit7->text().trimmed().isEmpty() || Edit8->text().trimmed().isEmpty())
            throw counter::Refusal(S("请输入集数或套数！"));
        const int first = counter::Amounts::whole(Edit7->text());
        const int last = counter::Amounts::whole(Edit8->text());
        counter::MemberReturn ret = logic();
        const QString number = Edit6->text().trimmed();
        const QDate today = Clock::today();
        for (int e = first; e <= last; ++e) {
            const std::optional<counter::ReturnLine> line =
                ret.rangeLine(number + QLatin1Char('-') + QString::number(e), today);
            if (!line)
                throw counter::Refusal(S("没有找到该商品！"), ui::PromptKind::Warning, counter::Refusal::Then::SelectGoods);
            // A loan is listed once.
            if (!m_basket.containsLoan(line->mainid)) {
                m_basket.insert(*line);
                showLines();
            }
        }
        RadioButton2->setChecked(true);
    });
}

void TfrmCusReturn::removeLine()
{
    const int line = ListView1->currentLine();
    if (!m_basket.isIndex(line))
        return;
    m_basket.removeAt(line);
    showLines();
}

void TfrmCusReturn::tickAll()
{
    m_basket.tickAll(true);
    showLines();
}

void TfrmCusReturn::untickAll()
{
    m_basket.tickAll(false);
    showLines();
}

void TfrmCusReturn::changeRent()
{
    if (!m_ctx.session.允许免单) {
        ui::Prompts::warning(this, S("您没有更改租金的权限！"));
        return;
    }
    if (m_basket.isEmpty())
        return;
    const int line = ListView1->currentLine();
    if (!m_basket.isIndex(line)) {
        ui::Prompts::warning(this, S("请选中要修改租金的记录！"), S("提示"));
        return;
    }
    TfrmEditZujin edit(this);
    edit.setValues(m_basket.at(line).charge.rentText, m_basket.at(line).charge.overdueText);
    ui::ModalRunner::exec(edit);
    if (!edit.accepted)
        return;
    counter::LoanRent &charge = m_basket[line].charge;
    charge.rent = edit.rent;
    charge.rentText = plain(edit.rent);
    charge.overdue = edit.overdue;
    charge.overdueText = plain(edit.overdue);
    showLines();
    ListView1->setCurrentLine(line);
}

void TfrmCusReturn::settleQuestion(std::optional<Money> *settled)
{
    if (!m_member || Edit5->text().trimmed().isEmpty())
        return;
    const Money debt = counter::Amounts::parse(Edit5->text(), true);
    if (debt > Money() && ui::Prompts::question(this, S("是否同欠帐金额一起结算？")))
        *settled = debt;
}

void TfrmCusReturn::returnLoans()
{
    guarded([this] {
        if (m_basket.isEmpty())
            throw counter::Refusal(S("请输入会员卡号！"), ui::PromptKind::Error, counter::Refusal::Then::FocusCard);
        if (m_basket.tickedCount() == 0)
            throw counter::Refusal(S("请在要归还的商品编号前选勾！"));
        counter::MemberReturn::Settlement settlement;
        settlement.pay = payChoice();
        settlement.pointsDivisor = m_pointsDivisor;
        counter::MemberReturn::checkPayment(m_member, m_basket, settlement.pay);
        const counter::ReturnBasket basket = m_basket;
        const std::optional<members::Member> member = m_member;
        const Money charge = basket.chargeTotal();
        counter::MemberReturn ret = logic();
        const auto book = [&] { ret.book(member, basket, settlement, m_ctx.operatorName()); };

        if (charge.isZero()) {
            book();
            resetWindow();
            return;
        }
        const Money balance = member ? member->balance : Money();
        const QString total = plain(charge);
        switch (settlement.pay) {
        case PayChoice::Card:
            if (!ui::Prompts::question(this, S("您选择的付款方式为：[卡内扣除]，租金总额为：") + total + S("元 是否继续？(Y/N)")))
                return;
            if (balance < charge && !ui::Prompts::question(this, S("卡内金额不足，是否继续操作？(卡内金额将变为负值)")))
                return;
            settleQuestion(&settlement.debtSettled);
            break;
        case PayChoice::Cash:
            if (!ui::Prompts::question(this, S("您选择的付款方式为：[现金支付]，租金为：") + total + S("元，是否继续？(Y/N)")))
                return;
            settleQuestion(&settlement.debtSettled);
            break;
        case PayChoice::Debt:
            if (!ui::Prompts::question(this, S("您选择的付款方式为：[欠帐]，租金为：") + total + S("元，是否继续？(Y/N)")))
                return;
            break;
        }
        const QString card = member ? member->card : Edit1->text().trimmed();
        const devices::Receipt receipt = counter::MemberReturn::receipt(
            devices::ReceiptFrame::forSession(m_ctx.session), basket, settlement, card, balance, m_ctx.operatorName());
        if (devicesThenBook(m_order, receipt, book))
            resetWindow();
    });
}
