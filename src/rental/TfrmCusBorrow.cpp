#include "rental/TfrmCusBorrow.h"
#include "core/Utf8.h"
#include "core/AppContext.h"
#include "ui/TfrmPanduan.h"
#include "counter/Amounts.h"
#include "counter/CounterList.h"
#include "rental/TfrmChangeZuDate.h"
#include "rental/TfrmCusBorrowConfirm.h"
#include "counter/TfrmInputPassword.h"
#include "core/Clock.h"
#include "rental/RentRules.h"
#include "devices/ReceiptFrame.h"
#include "goods/TfrmSelBorrow.h"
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

using counter::AddWay;
using counter::Amounts::plain;

TfrmCusBorrow::TfrmCusBorrow(AppContext &ctx, QWidget *parent)
    : CounterWindow(parent), m_ctx(ctx), m_order(devices::CounterOrder::forOperation(ctx, ReceiptOperation::会员租赁))
{
    setObjectName(QStringLiteral("frmCusBorrow"));
    setWindowTitle(S("会员租赁"));
    m_order.setPrintErrorReport(devices::PrintErrorReport::CheckPrinter);

    // Member
    m_memberBox = counter::MemberBox(this);
    QGroupBox *memberBox = m_memberBox.box;
    m_memberBox.exposeOn(*this);
    Edit5 = ui::displayEdit(memberBox, "Edit5");
    Edit12 = ui::displayEdit(memberBox, "Edit12");
    Edit13 = ui::displayEdit(memberBox, "Edit13");
    QGridLayout *memberGrid = m_memberBox.grid();
    memberGrid->addWidget(ui::caption(S("会员类型:"), Edit3), 0, 6);
    memberGrid->addWidget(Edit3, 0, 7);
    memberGrid->addWidget(ui::caption(S("卡内金额:"), Edit4), 1, 0);
    memberGrid->addWidget(Edit4, 1, 1);
    memberGrid->addWidget(ui::caption(S("可借数量:"), Edit5), 1, 2, 1, 2);
    memberGrid->addWidget(Edit5, 1, 4);
    memberGrid->addWidget(ui::caption(S("未还数量:"), Edit12), 1, 5);
    memberGrid->addWidget(Edit12, 1, 6);
    memberGrid->addWidget(ui::caption(S("已收押金:"), Edit13), 1, 7);
    memberGrid->addWidget(Edit13, 1, 8);

    // Goods
    auto *goodsBox = new QGroupBox(S("商品信息"), this);
    Edit6 = ui::lineEdit(goodsBox, "Edit6");
    SpeedButton2 = ui::button(goodsBox, "SpeedButton2", S("添加"));
    SpeedButton2->setAccessibleName(S("按商品编号添加"));
    Edit7 = ui::lineEdit(goodsBox, "Edit7");
    SpeedButton3 = ui::button(goodsBox, "SpeedButton3", S("添加"));
    SpeedButton3->setAccessibleName(S("按商品拼音添加"));
    Edit8 = ui::lineEdit(goodsBox, "Edit8");
    Edit9 = ui::lineEdit(goodsBox, "Edit9");
    SpeedButton4 = ui::button(goodsBox, "SpeedButton4", S("添加"));
    SpeedButton4->setAccessibleName(S("添加连续剧"));
    RadioButton1 = new QRadioButton(S("押金自动为商品价格"), goodsBox);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(S("输入押金"), goodsBox);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(S("押金自动为0"), goodsBox);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Edit10 = ui::lineEdit(goodsBox, "Edit10");
    Edit10->setAccessibleName(S("押金"));
    auto *goodsGrid = new QGridLayout(goodsBox);
    goodsGrid->addWidget(ui::caption(S("商品编号:【F3】"), Edit6), 0, 0);
    goodsGrid->addWidget(Edit6, 0, 1);
    goodsGrid->addWidget(SpeedButton2, 0, 2);
    goodsGrid->addWidget(ui::caption(S("商品拼音:【F4】"), Edit7), 0, 3);
    goodsGrid->addWidget(Edit7, 0, 4);
    goodsGrid->addWidget(SpeedButton3, 0, 5);
    goodsGrid->addWidget(ui::caption(S("连续剧从"), Edit8), 0, 6);
    goodsGrid->addWidget(Edit8, 0, 7);
    goodsGrid->addWidget(ui::caption(S("到"), Edit9), 0, 8);
    goodsGrid->addWidget(Edit9, 0, 9);
    goodsGrid->addWidget(SpeedButton4, 0, 10);
    auto *depositRow = new QHBoxLayout;
    depositRow->addWidget(RadioButton1);
    depositRow->addWidget(RadioButton2);
    depositRow->addWidget(Edit10);
    depositRow->addWidget(RadioButton3);
    depositRow->addStretch();
    goodsGrid->addLayout(depositRow, 1, 0, 1, 11);

    // Lists
    ListView1 = new counter::CounterList("ListView1",
                                         {{S("商品编号"), 100}, {S("商品名称"), 180}, {S("每天租金"), 70}, {S("期限"), 50},
                                          {S("应还日期"), 90}, {S("押金"), 70}, {S("租金"), 70}, {S("超期租金"), 70},
                                          {S("ID"), 40, true}, {S("商品价格"), 70}},
                                         false, this);
    ListView1->setAccessibleName(S("租赁商品"));
    ListView2 = new counter::CounterList("ListView2", {{S("商品编号"), 100}, {S("商品名称"), 180}, {S("租出日期"), 90}},
                                         false, this);
    ListView2->setAccessibleName(S("未归还商品"));

    // Totals and commands
    Edit14 = ui::displayEdit(this, "Edit14");
    Edit15 = ui::displayEdit(this, "Edit15");
    BitBtn1 = ui::button(this, "BitBtn1", S("租 出【F5】"));
    BitBtn2 = ui::button(this, "BitBtn2", S("取消记录【F6】"));
    BitBtn3 = ui::button(this, "BitBtn3", S("清空文本【F7】"));
    BitBtn4 = ui::button(this, "BitBtn4", S("修改信息【F8】"));
    BitBtn5 = ui::button(this, "BitBtn5", S("关闭ESC"));
    auto *totals = new QHBoxLayout;
    totals->addWidget(ui::caption(S("押金金额:￥"), Edit14));
    totals->addWidget(Edit14);
    totals->addWidget(ui::caption(S("合计数量:"), Edit15));
    totals->addWidget(Edit15);
    totals->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading(S("【会员租赁】")));
    layout->addWidget(memberBox);
    layout->addWidget(goodsBox);
    layout->addWidget(ListView1, 3);
    layout->addWidget(ui::caption(S("未归还的商品:"), ListView2));
    layout->addWidget(ListView2, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    m_memberBox.connectTo(this, &TfrmCusBorrow::lookupMember, &TfrmCusBorrow::cardEdited, &TfrmCusBorrow::readCard);
    connect(Edit6, &QLineEdit::returnPressed, this, &TfrmCusBorrow::addByNumber);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmCusBorrow::addByNumber);
    connect(Edit7, &QLineEdit::returnPressed, this, &TfrmCusBorrow::addByNameCode);
    connect(SpeedButton3, &QPushButton::clicked, this, &TfrmCusBorrow::addByNameCode);
    connect(SpeedButton4, &QPushButton::clicked, this, &TfrmCusBorrow::addRange);
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                depositChoiceChanged();
        });
    connect(ListView1, &counter::CounterList::lineActivated, this, &TfrmCusBorrow::changeLine);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmCusBorrow::rentOut);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmCusBorrow::removeLine);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmCusBorrow::resetWindow);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmCusBorrow::changeLine);
    connect(BitBtn5, &QPushButton::clicked, this, &CounterWindow::closeCounter);

    bindKey(Qt::Key_F2, [this] { Edit1->setFocus(); });
    bindKey(Qt::Key_F3, [this] { Edit6->setFocus(); });
    bindKey(Qt::Key_F4, [this] { Edit7->setFocus(); });
    bindKey(Qt::Key_F5, BitBtn1);
    bindKey(Qt::Key_F6, BitBtn2);
    bindKey(Qt::Key_F7, BitBtn3);
    bindKey(Qt::Key_F8, BitBtn4);
    bindKey(Qt::Key_Escape, BitBtn5);

    resetWindow();
}

counter::MemberRental TfrmCusBorrow::logic()
{
    return counter::MemberRental(m_ctx.db(), m_once);
}

bool TfrmCusBorrow::ask(const QString &question)
{
    TfrmPanduan panduan(this);
    return panduan.ask(question);
}

void TfrmCusBorrow::showEvent(QShowEvent *event)
{
    CounterWindow::showEvent(event);
    if (event->spontaneous())
        return;
    m_once = RentRules::memberRentOncePerPeriod(m_ctx.initIni());
    Edit1->setFocus();
}

void TfrmCusBorrow::afterRefusal(counter::Refusal::Then then)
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
        if (m_lastEntry) {
            m_lastEntry->selectAll();
            m_lastEntry->setFocus();
        }
        break;
    case counter::Refusal::Then::Reset:
        resetWindow();
        break;
    default:
        CounterWindow::afterRefusal(then);
        break;
    }
}

void TfrmCusBorrow::clearMember()
{
    m_member.reset();
    for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5, Edit12})
        e->clear();
    Edit13->setText(S("0"));
    ListView2->showLines({});
}

void TfrmCusBorrow::cardEdited(const QString &text)
{
    // The member stays checked only while the card field names it.
    if (m_member && members::normalizedCard(text) != m_member->member.card)
        clearMember();
}

void TfrmCusBorrow::resetWindow()
{
    m_memberBox.clearCard();
    clearMember();
    for (QLineEdit *e : {Edit6, Edit7, Edit8, Edit9})
        e->clear();
    m_basket.clear();
    m_linesCard.clear();
    showLines();
    Edit14->setText(S("0.0"));
    RadioButton3->setChecked(true);
    depositChoiceChanged();
    Edit1->setFocus();
}

void TfrmCusBorrow::showLines()
{
    QList<QStringList> cells;
    for (const counter::RentalLine &line : m_basket)
        cells << line.cells();
    ListView1->showLines(cells);
    Edit14->setText(plain(m_basket.depositTotal()));
    Edit15->setText(QString::number(m_basket.size()));
}

counter::DepositChoice TfrmCusBorrow::depositChoice() const
{
    if (RadioButton1->isChecked())
        return counter::DepositChoice::Price;
    if (RadioButton2->isChecked())
        return counter::DepositChoice::Typed;
    return counter::DepositChoice::Zero;
}

void TfrmCusBorrow::depositChoiceChanged()
{
    switch (depositChoice()) {
    case counter::DepositChoice::Price:
        Edit10->clear();
        Edit10->setEnabled(false);
        break;
    case counter::DepositChoice::Typed:
        Edit10->setEnabled(true);
        Edit10->setFocus();
        break;
    case counter::DepositChoice::Zero:
        Edit10->setText(S("0"));
        Edit10->setEnabled(false);
        break;
    }
}

void TfrmCusBorrow::readCard()
{
    devices::readCardInto(m_ctx.cardReader, Edit1, this);
}

void TfrmCusBorrow::lookupMember()
{
    guarded([this] {
        counter::MemberRental rental = logic();
        const members::Member m = rental.findMember(Edit1->text());
        if (rental.passwordRequired() && !counter::askMemberPassword(this, m))
            return;
        // Lines taken under another member's terms do not carry over.
        if (m.card != m_linesCard) {
            m_basket.clear();
            showLines();
        }
        clearMember();
        m_memberBox.show(m);
        Edit5->setText(QString::number(m.loanLimit));
        if (counter::MemberCheck::isExpired(m, Clock::today()) && !ask(S("此卡已经过了有效期！是否继续使用？"))) {
            resetWindow();
            return;
        }
        if (counter::MemberCheck::belowMinimum(m)) {
            ui::Prompts::warning(this, S("会员卡内金额低于最低限额，请充值！"));
            closeCounter();
            return;
        }
        counter::RentalMember checked = rental.withLoans(m);
        if (checked.openLoans > 0)
            ask(S("该会员还有商品没有归还，将显示在第二个表格中！"));
        QList<QStringList> loans;
        for (const counter::OpenLoan &l : checked.loans)
            loans << QStringList{l.goodsNumber, l.goodsName, l.rentDate.toString(QStringLiteral("yyyy-MM-dd"))};
        ListView2->showLines(loans);
        Edit12->setText(QString::number(checked.openLoans));
        Edit13->setText(plain(checked.openDeposits));
        m_member = std::move(checked);
        m_linesCard = m.card;
        Edit6->setFocus();
    });
}

bool TfrmCusBorrow::admitOneMore(AddWay way)
{
    if (!counter::MemberRental::limitReached(*m_member, m_basket))
        return true;
    if (way == AddWay::ByNumber)
        return ask(counter::MemberRental::limitQuestion(*m_member));
    ui::Prompts::warning(this, counter::MemberRental::limitWarning(*m_member));
    return false;
}

void TfrmCusBorrow::addCopy(AddWay way, QLineEdit *entry)
{
    m_lastEntry = entry;
    guarded([&] {
        if (!m_member)
            throw counter::Refusal(S("请先输入会员卡号！"), ui::PromptKind::Warning, counter::Refusal::Then::FocusCard);
        if (!admitOneMore(way))
            return;
        counter::MemberRental rental = logic();
        const QString type = m_member->member.type;
        const QList<int> ids = rental.findCopies(way, entry->text(), type);
        if (ids.isEmpty())
            throw counter::Refusal(counter::MemberRental::notFoundMessage(way), ui::PromptKind::Error, counter::Refusal::Then::SelectGoods);
        int id = ids.first();
        if (ids.size() > 1) {
            TfrmSelBorrow choice(m_ctx, this);
            QString sql;
            QVariantList params;
            rental.choiceQuery(way, entry->text(), type, &sql, &params);
            choice.setQuery(sql, params);
            ui::ModalRunner::exec(choice);
            if (!choice.selected)
                return;
            id = choice.current().value(QStringLiteral("id")).toInt();
        }
        m_basket.insert(rental.lineFor(id, type, way, depositChoice(), Edit10->text(), m_basket, Clock::today()));
        showLines();
        entry->selectAll();
        entry->setFocus();
    });
}

void TfrmCusBorrow::addByNumber()
{
    addCopy(AddWay::ByNumber, Edit6);
}

void TfrmCusBorrow::addByNameCode()
{
    addCopy(AddWay::ByNameCode, Edit7);
}

void TfrmCusBorrow::addRange()
{
    m_lastEntry = Edit6;
    guarded([this] {
        if (!m_member)
            throw counter::Refusal(S("请先输入会员卡号！"), ui::PromptKind::Warning, counter::Refusal::Then::FocusCard);
        if (Edit8->text().trimmed().isEmpty() || Edit9->text().trimmed().isEmpty())
            throw counter::Refusal(S("请输入集数或套数！"));
        const int first = counter::Amounts::whole(Edit8->text());
        const int last = counter::Amounts::whole(Edit9->text());
        counter::MemberRental rental = logic();
        const QString number = Edit6->text().trimmed();
        const QString type = m_member->member.type;
        for (int e = first; e <= last; ++e) {
            if (!admitOneMore(AddWay::ByRange))
                return;
            const QString episode = number + QLatin1Char('-') + QString::number(e);
            const QList<int> ids = rental.findCopies(AddWay::ByRange, episode, type, 1);
            if (ids.isEmpty())
                throw counter::Refusal(counter::MemberRental::notFoundMessage(AddWay::ByRange), ui::PromptKind::Error,
                              counter::Refusal::Then::SelectGoods);
            m_basket.insert(rental.lineFor(ids.first(), type, AddWay::ByRange, depositChoice(), Edit10->text(), m_basket,
                                           Clock::today()));
            showLines();
        }
        for (QLineEdit *f : {Edit8, Edit9, Edit6})
            f->clear();
        Edit6->setFocus();
    });
}

void TfrmCusBorrow::removeLine()
{
    const int line = ListView1->currentLine();
    if (!m_basket.isIndex(line))
        return;
    m_basket.removeAt(line);
    showLines();
}

void TfrmCusBorrow::changeLine()
{
    if (!m_ctx.session.允许免单) {
        ui::Prompts::warning(this, S("您没有更改每日租金和应还日期的权限！"));
        return;
    }
    if (m_basket.isEmpty())
        return;
    const int line = ListView1->currentLine();
    TfrmChangeZuDate change(this);
    ui::ModalRunner::exec(change);
    if (!change.accepted || !m_basket.isIndex(line))
        return;
    guarded([&] {
        logic().changeLine(m_basket[line], change.dailyRent, change.due);
        showLines();
        ListView1->setCurrentLine(line);
    });
}

void TfrmCusBorrow::rentOut()
{
    guarded([this] {
        if (Edit1->text().trimmed().isEmpty() || !m_member)
            throw counter::Refusal(S("请先输入会员卡号！"), ui::PromptKind::Error, counter::Refusal::Then::FocusCard);
        if (m_basket.isEmpty())
            throw counter::Refusal(S("请输入要租赁的商品编号！"));
        if (counter::MemberRental::depositsShort(*m_member, m_basket)
            && !ask(S("本次押金+已收押金+卡内金额<已借商品价格+本次借商品价格,是否继续出租？")))
            return;
        TfrmCusBorrowConfirm confirm(this);
        confirm.setTotal(plain(m_basket.rentTotal()));
        ui::ModalRunner::exec(confirm);
        if (!confirm.confirmed())
            return;
        const members::Member member = m_member->member;
        const counter::RentalBasket basket = m_basket;
        const devices::Receipt receipt = counter::MemberRental::receipt(
            devices::ReceiptFrame::forSession(m_ctx.session), member, basket, confirm.Edit2->text(),
            confirm.Edit3->text(), m_ctx.operatorName());
        counter::MemberRental rental = logic();
        if (devicesThenBook(m_order, receipt, [&] { rental.book(member, basket, m_ctx.operatorName()); }))
            resetWindow();
    });
}
