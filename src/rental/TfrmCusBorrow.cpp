/*
 * The member rental counter: it builds the goods entry, deposit choice, rental list and open-loan
 * list on top of MemberCounterWindow, which runs the card lookup and calls back into findMember,
 * memberFound, memberForgotten, clearWindow and showLines. Copies reach m_basket through addCopy
 * (by goods number or name code) or addRange, each using a fresh MemberRental from logic(), and
 * every change is redrawn from m_basket by showLines. m_loans holds the checked member's open
 * loans, and the add paths call requireMember before they dereference it. rentOut copies the
 * basket and hands it to payment().settle together with a receipt builder and a booking step.
 */
#include "rental/TfrmCusBorrow.h"
#include "rental/TfrmReserve.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "counter/Amounts.h"
#include "counter/CounterList.h"
#include "devices/ReceiptFrame.h"
#include "goods/TfrmSelBorrow.h"
#include "rental/RentRules.h"
#include "rental/TfrmChangeZuDate.h"
#include "rental/TfrmCusBorrowConfirm.h"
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

using rental::AddWay;

namespace {

// Settings for the base window: the rental password, card checks on, a single payment option (pay
// on return), TfrmCusBorrowConfirm as the confirm window and printer checking for print errors.
counter::MemberCounterSetup setup()
{
    counter::MemberCounterSetup s;
    s.objectName = "frmCusBorrow";
    s.caption = QStringLiteral("会员租赁");
    s.password = counter::PasswordFunction::Rental;
    s.cardChecks = true;
    s.payment.options = {{counter::PayChoice::OnReturn, nullptr, {}, {}}};
    s.payment.confirmWindow = [](QWidget *parent) { return std::make_unique<TfrmCusBorrowConfirm>(parent); };
    s.payment.operation = ReceiptOperation::会员租赁;
    s.payment.printErrors = devices::PrintErrorReport::CheckPrinter;
    return s;
}

} // namespace

TfrmCusBorrow::TfrmCusBorrow(AppContext &ctx, QWidget *parent)
    : counter::MemberCounterWindow(ctx, setup(), parent)
{
    // These three read-only fields show the looked-up member's loan limit, open loan count and
    // deposits already held; memberFound fills them and memberForgotten empties them.
    Edit5 = ui::displayEdit(this, "Edit5");
    Edit12 = ui::displayEdit(this, "Edit12");
    Edit13 = ui::displayEdit(this, "Edit13");
    memberBox().addField(QStringLiteral("可借数量:"), Edit5);
    memberBox().addField(QStringLiteral("未还数量:"), Edit12);
    memberBox().addField(QStringLiteral("已收押金:"), Edit13);

    // Goods
    auto *goodsBox = new QGroupBox(QStringLiteral("商品信息"), this);
    Edit6 = ui::lineEdit(goodsBox, "Edit6");
    SpeedButton2 = ui::button(goodsBox, "SpeedButton2", QStringLiteral("添加"));
    SpeedButton2->setAccessibleName(QStringLiteral("按商品编号添加"));
    Edit7 = ui::lineEdit(goodsBox, "Edit7");
    SpeedButton3 = ui::button(goodsBox, "SpeedButton3", QStringLiteral("添加"));
    SpeedButton3->setAccessibleName(QStringLiteral("按商品拼音添加"));
    Edit8 = ui::lineEdit(goodsBox, "Edit8");
    Edit9 = ui::lineEdit(goodsBox, "Edit9");
    SpeedButton4 = ui::button(goodsBox, "SpeedButton4", QStringLiteral("添加"));
    SpeedButton4->setAccessibleName(QStringLiteral("添加连续剧"));
    // Which of the three radio buttons is checked decides the deposit that lineFor computes for
    // each new line; Edit10 only matters when RadioButton2 is checked.
    RadioButton1 = new QRadioButton(QStringLiteral("押金自动为商品价格"), goodsBox);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("输入押金"), goodsBox);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("押金自动为0"), goodsBox);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Edit10 = ui::lineEdit(goodsBox, "Edit10");
    Edit10->setAccessibleName(QStringLiteral("押金"));
    auto *goodsGrid = new QGridLayout(goodsBox);
    goodsGrid->addWidget(ui::caption(QStringLiteral("商品编号:【F3】"), Edit6), 0, 0);
    goodsGrid->addWidget(Edit6, 0, 1);
    goodsGrid->addWidget(SpeedButton2, 0, 2);
    goodsGrid->addWidget(ui::caption(QStringLiteral("商品拼音:【F4】"), Edit7), 0, 3);
    goodsGrid->addWidget(Edit7, 0, 4);
    goodsGrid->addWidget(SpeedButton3, 0, 5);
    goodsGrid->addWidget(ui::caption(QStringLiteral("连续剧从"), Edit8), 0, 6);
    goodsGrid->addWidget(Edit8, 0, 7);
    goodsGrid->addWidget(ui::caption(QStringLiteral("到"), Edit9), 0, 8);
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
                                         {{QStringLiteral("商品编号"), 100}, {QStringLiteral("商品名称"), 180}, {QStringLiteral("每天租金"), 70}, {QStringLiteral("期限"), 50},
                                          {QStringLiteral("应还日期"), 90}, {QStringLiteral("押金"), 70}, {QStringLiteral("租金"), 70}, {QStringLiteral("超期租金"), 70},
                                          {QStringLiteral("ID"), 40, true}, {QStringLiteral("商品价格"), 70}},
                                         false, this);
    ListView1->setAccessibleName(QStringLiteral("租赁商品"));
    ListView2 = new counter::CounterList("ListView2", {{QStringLiteral("商品编号"), 100}, {QStringLiteral("商品名称"), 180}, {QStringLiteral("租出日期"), 90}},
                                         false, this);
    ListView2->setAccessibleName(QStringLiteral("未归还商品"));

    // Edit16 and Edit14 are the two totals passed to showsDue; Edit15 is only a count of lines.
    Edit16 = addTotal("Edit16", QStringLiteral("租金总额:￥"));
    Edit14 = addTotal("Edit14", QStringLiteral("押金金额:￥"));
    Edit15 = addTotal("Edit15", QStringLiteral("合计数量:"));
    showsDue(Edit16);
    showsDue(Edit14);

    addPart(goodsBox);
    addPart(ListView1, 3);
    addPart(ui::caption(QStringLiteral("未归还的商品:"), ListView2));
    addPart(ListView2, 1);
    addPart(totalsRow());
    // Gives the base window both the list widget and the basket it shows, so its shared commands
    // such as removeLine and currentLine work on m_basket.
    setLines(ListView1, &m_basket);

    // Each command gets a button and a function key; the lambdas route them to this window's own
    // slots or to the base's removeLine, resetWindow and closeCounter.
    BitBtn1 = addCommand("BitBtn1", QStringLiteral("租 出【F5】"), Qt::Key_F5, [this] { rentOut(); });
    BitBtn2 = addCommand("BitBtn2", QStringLiteral("取消记录【F6】"), Qt::Key_F6, [this] { removeLine(); });
    BitBtn3 = addCommand("BitBtn3", QStringLiteral("清空文本【F7】"), Qt::Key_F7, [this] { resetWindow(); });
    BitBtn4 = addCommand("BitBtn4", QStringLiteral("修改信息【F8】"), Qt::Key_F8, [this] { changeLine(); });
    BitBtn6 = addCommand("BitBtn6", QStringLiteral("会员预约【F9】"), Qt::Key_F9, [this] { openReservations(); });
    BitBtn5 = addCommand("BitBtn5", QStringLiteral("关闭ESC"), Qt::Key_Escape, [this] { closeCounter(); });
    bindFocus(Qt::Key_F3, Edit6);
    bindFocus(Qt::Key_F4, Edit7);

    connect(Edit6, &QLineEdit::returnPressed, this, &TfrmCusBorrow::addByNumber);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmCusBorrow::addByNumber);
    connect(Edit7, &QLineEdit::returnPressed, this, &TfrmCusBorrow::addByNameCode);
    connect(SpeedButton3, &QPushButton::clicked, this, &TfrmCusBorrow::addByNameCode);
    connect(SpeedButton4, &QPushButton::clicked, this, &TfrmCusBorrow::addRange);
    // toggled fires for the button being turned off as well as the one turned on, so filtering on
    // `on` runs depositChoiceChanged once per switch.
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                depositChoiceChanged();
        });
    ui::choiceKeys(this, {RadioButton1, RadioButton2, RadioButton3});
    // Activating a line in the rental list opens the same dialog as F8.
    connect(ListView1, &counter::CounterList::lineActivated, this, &TfrmCusBorrow::changeLine);

    // Called last so every widget the reset touches already exists.
    resetWindow();
}

// Needs the "会员预约" menu right; when a member's loans are loaded, the reservation window opens
// preset to that member's card.
void TfrmCusBorrow::openReservations()
{
    if (!m_ctx.session.menuItemAllowed(QStringLiteral("会员预约"))) {
        ui::Prompts::warning(this, QStringLiteral("您没有操作此项功能的权限！"));
        return;
    }
    TfrmReserve w(m_ctx, this);
    if (m_loans)
        w.setCard(m_loans->member.card);
    ui::ModalRunner::exec(w);
}

// Builds a new MemberRental on every call, so each add or booking uses the current m_once setting
// and the hold days read from the ini at that moment.
rental::MemberRental TfrmCusBorrow::logic()
{
    rental::MemberRental rental(m_ctx.db(), m_once);
    rental.setHoldDays(rental::Reservations::holdDays(m_ctx.initIni()));
    return rental;
}

void TfrmCusBorrow::readSettings()
{
    // m_once starts as true and only changes here, so logic() uses the setting from the last time
    // the base asked for settings.
    m_once = RentRules::memberRentOncePerPeriod(m_ctx.initIni());
}

// Only member-derived state is dropped; m_basket and m_linesCard stay, and memberFound decides
// whether the lines survive. Edit13 goes to "0" rather than empty.
void TfrmCusBorrow::memberForgotten()
{
    m_loans.reset();
    Edit5->clear();
    Edit12->clear();
    Edit13->setText(QStringLiteral("0"));
    ListView2->showLines({});
}

void TfrmCusBorrow::clearWindow()
{
    // The range fields and both goods entries are emptied, along with the basket and the card that
    // its lines belong to.
    for (QLineEdit *e : {Edit6, Edit7, Edit8, Edit9})
        e->clear();
    m_basket.clear();
    m_linesCard.clear();
    showLines();
    // These literals overwrite the totals that showLines just wrote for the empty basket.
    Edit14->setText(QStringLiteral("0.0"));
    Edit16->setText(QStringLiteral("0.00"));
    // If RadioButton3 is already checked, setChecked does not emit toggled, so the explicit call
    // still resets Edit10 to "0" and disables it.
    RadioButton3->setChecked(true);
    depositChoiceChanged();
}

void TfrmCusBorrow::showLines()
{
    // The whole list is rebuilt from m_basket each time; the deposit total uses plainText while
    // the rent total is fixed to two decimals.
    QList<QStringList> cells;
    for (const rental::RentalLine &line : m_basket)
        cells << line.cells();
    ListView1->showLines(cells);
    Edit14->setText(m_basket.depositTotal().plainText());
    Edit15->setText(QString::number(m_basket.size()));
    Edit16->setText(counter::Amounts::fixed2(m_basket.rentTotal()));
}

rental::DepositChoice TfrmCusBorrow::depositChoice() const
{
    if (RadioButton1->isChecked())
        return rental::DepositChoice::Price;
    if (RadioButton2->isChecked())
        return rental::DepositChoice::Typed;
    // Reached when RadioButton3 is checked and also when no button is checked.
    return rental::DepositChoice::Zero;
}

void TfrmCusBorrow::depositChoiceChanged()
{
    switch (depositChoice()) {
    // Price and Zero disable Edit10 (Price empties it, Zero writes "0"); Typed enables it and
    // moves the focus there so the deposit can be typed at once.
    case rental::DepositChoice::Price:
        Edit10->clear();
        Edit10->setEnabled(false);
        break;
    case rental::DepositChoice::Typed:
        Edit10->setEnabled(true);
        Edit10->setFocus();
        break;
    case rental::DepositChoice::Zero:
        Edit10->setText(QStringLiteral("0"));
        Edit10->setEnabled(false);
        break;
    }
}

members::Member TfrmCusBorrow::findMember(const QString &card)
{
    // Uses a fresh MemberRental, so it applies the current settings.
    return logic().findMember(card);
}

void TfrmCusBorrow::memberFound(const members::Member &m)
{
    // Lines taken under another member's terms do not carry over.
    if (m.card != m_linesCard) {
        m_basket.clear();
        showLines();
    }
    Edit5->setText(QString::number(m.loanLimit));
    rental::RentalMember checked = logic().withLoans(m);
    // Only a notice; the answer to ask is not used.
    if (checked.openLoans > 0)
        ask(QStringLiteral("该会员还有商品没有归还，将显示在第二个表格中！"));
    QList<QStringList> loans;
    for (const rental::OpenLoan &l : checked.loans)
        loans << QStringList{l.goodsNumber, l.goodsName, l.rentDate.toString(QStringLiteral("yyyy-MM-dd"))};
    ListView2->showLines(loans);
    Edit12->setText(QString::number(checked.openLoans));
    Edit13->setText(checked.openDeposits.plainText());
    // m_loans is set before m_linesCard, and both refer to this member from here on.
    m_loans = std::move(checked);
    m_linesCard = m.card;
    // Copies kept for the member's reservations.
    rental::Reservations reservations(m_ctx.db(), rental::Reservations::holdDays(m_ctx.initIni()));
    // Expired holds are cleared before readyFor, so the message only lists holds that are still
    // valid; an empty message shows nothing.
    reservations.expire();
    const QString ready = rental::Reservations::readyMessage(reservations.readyFor(m.card));
    if (!ready.isEmpty())
        ui::Prompts::information(this, ready);
    Edit6->setFocus();
}

// Below the loan limit a copy is always admitted. At the limit, an add by goods number asks and
// follows the answer, while every other way only warns and refuses.
bool TfrmCusBorrow::admitOneMore(AddWay way)
{
    if (!rental::MemberRental::limitReached(*m_loans, m_basket))
        return true;
    if (way == AddWay::ByNumber)
        return ask(rental::MemberRental::limitQuestion(*m_loans));
    ui::Prompts::warning(this, rental::MemberRental::limitWarning(*m_loans));
    return false;
}

void TfrmCusBorrow::addCopy(AddWay way, QLineEdit *entry)
{
    // A Refusal thrown anywhere inside ends the add and is handled by guarded; the basket is only
    // changed at the insert step.
    guarded([&] {
        const QString type = requireMember().type;
        if (!admitOneMore(way))
            return;
        rental::MemberRental rental = logic();
        // The member type is passed so that findCopies, choiceQuery and lineFor all apply the same
        // member terms.
        const QList<int> ids = rental.findCopies(way, entry->text(), type);
        if (ids.isEmpty())
            throw Refusal(rental::MemberRental::notFoundMessage(way), Refusal::Box::Error,
                          rental::MemberRental::entryField(way));
        int id = ids.first();
        // With more than one match, TfrmSelBorrow shows the rows of the query built by choiceQuery
        // for the same entry and type; cancelling leaves the basket untouched.
        if (ids.size() > 1) {
            goods::TfrmSelBorrow choice(m_ctx, this);
            QString sql;
            QVariantList params;
            rental.choiceQuery(way, entry->text(), type, &sql, &params);
            choice.setQuery(sql, params);
            ui::ModalRunner::exec(choice);
            if (!choice.selected)
                return;
            id = choice.current().value(QStringLiteral("id")).toInt();
        }
        // lineFor also receives the current basket, today's date and the member's card, so the new
        // line's rent, due date and deposit can depend on the lines already taken.
        m_basket.insert(rental.lineFor(id, type, way, depositChoice(), Edit10->text(), m_basket, Clock::today(),
                                       requireMember().card));
        showLines();
        // Selecting the entry lets the next number be typed straight over the last one.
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
    // The range uses Edit6 as the goods number and Edit8 to Edit9 as the episode bounds; the three
    // fields are cleared only when addRange throws nothing.
    guarded([this] {
        requireMember();
        changeLines([this] {
            logic().addRange(*m_loans, m_basket, Edit6->text(), Edit8->text(), Edit9->text(), depositChoice(),
                             Edit10->text(), Clock::today());
        });
        for (QLineEdit *f : {Edit8, Edit9, Edit6})
            f->clear();
        Edit6->setFocus();
    });
}

void TfrmCusBorrow::changeLine()
{
    // The check happens before the dialog, so without the right nothing opens.
    if (!mayChange(QStringLiteral("您没有更改每日租金和应还日期的权限！")))
        return;
    // The index is read before the dialog and only checked afterwards; with no valid current line
    // the dialog still opens, but nothing is changed.
    const int line = currentLine();
    TfrmChangeZuDate change(this);
    ui::ModalRunner::exec(change);
    if (!change.accepted || !m_basket.isIndex(line))
        return;
    guarded([&] {
        // dailyRent and due are nullopt for boxes left unticked, so changeLine can change one,
        // both or neither; the same line is selected again after the redraw.
        logic().changeLine(m_basket[line], change.dailyRent, change.due);
        showLines();
        ListView1->setCurrentLine(line);
    });
}

void TfrmCusBorrow::rentOut()
{
    guarded([this] {
        // Unlike the add paths, a missing member is refused with an error box here.
        const members::Member member = requireMember(Refusal::Box::Error);
        if (m_basket.isEmpty())
            throw Refusal(QStringLiteral("请输入要租赁的商品编号！"));
        // The shortfall only produces a question; answering yes lets the rental go ahead.
        if (rental::MemberRental::depositsShort(*m_loans, m_basket)
            && !ask(QStringLiteral("本次押金+已收押金+卡内金额<已借商品价格+本次借商品价格,是否继续出租？")))
            return;
        // The basket, receipt frame and MemberRental are fixed before settle, so the receipt and
        // the booking are built from the same lines even though both run inside settle.
        const rental::RentalBasket basket = m_basket;
        const devices::ReceiptFrame frame = devices::ReceiptFrame::forSession(m_ctx.session);
        rental::MemberRental rental = logic();
        // settle gets the rent total and the member's balance; the window is reset only when
        // settle reports the rental as booked.
        const bool booked = payment().settle(
            {basket.rentTotal(), member.balance, {}},
            [&](const counter::Paid &paid) {
                return rental::MemberRental::receipt(frame, member, basket, paid.amount, paid.change, m_ctx.operatorName());
            },
            [&](const counter::Paid &) { rental.book(member, basket, m_ctx.operatorName()); });
        if (booked)
            resetWindow();
    });
}

} // namespace lanxi::rental
