/*
 * The rental tab of the package screen. The base tab does the member lookup and then calls
 * packageFound, which shows the member's open loans in ListView2 and keeps or drops the basket
 * depending on whose card it was built for (m_linesCard). Copies go into the basket one at a time
 * by goods number, with a chooser when several copies match, or as a range of series episodes. F5
 * settles through the payment box with nothing to pay, booking the rental first. The add and rent
 * steps run inside guarded, where a thrown Refusal ends the step.
 */
#include "rental/TfrmBaoyueRent.h"
#include "core/AppContext.h"
#include "counter/CounterList.h"
#include "devices/ReceiptFrame.h"
#include "goods/TfrmSelBorrow.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lanxi::rental {

namespace {

counter::PaymentSetup paymentSetup()
{
    counter::PaymentSetup p;
    // The only option is OnReturn, so nothing is charged when a copy goes out; any rent is charged
    // on the return tab.
    p.options = {{counter::PayChoice::OnReturn, nullptr, {}, {}}};
    // The booking is made before the devices run, so the receipt is built only for a rental that
    // was actually booked.
    p.order = counter::PaymentSetup::Order::BookThenDevices;
    p.operation = ReceiptOperation::包月租赁;
    return p;
}

} // namespace

// The value true marks this as the rental side. The base then uses the rental password, passes
// true to the package lookup and never asks the expired-package question.
TfrmBaoyueRent::TfrmBaoyueRent(AppContext &ctx, QWidget *parent)
    : TfrmBaoyueTab(ctx, "frmBaoyueRent", QStringLiteral("包月租赁"), true, paymentSetup(), parent)
{
    auto *goodsBox = new QGroupBox(QStringLiteral("商品信息"), this);
    Edit6 = ui::lineEdit(goodsBox, "Edit6");
    SpeedButton2 = ui::button(goodsBox, "SpeedButton2", QStringLiteral("添加"));
    SpeedButton2->setAccessibleName(QStringLiteral("按商品编号添加"));
    Edit11 = ui::lineEdit(goodsBox, "Edit11");
    Edit12 = ui::lineEdit(goodsBox, "Edit12");
    Button2 = ui::button(goodsBox, "Button2", QStringLiteral("确定"));
    Button2->setAccessibleName(QStringLiteral("添加连续剧"));
    auto *goodsGrid = new QGridLayout(goodsBox);
    goodsGrid->addWidget(ui::caption(QStringLiteral("商品编号："), Edit6), 0, 0);
    goodsGrid->addWidget(Edit6, 0, 1);
    goodsGrid->addWidget(SpeedButton2, 0, 2);
    goodsGrid->addWidget(ui::caption(QStringLiteral("连续剧从"), Edit11), 0, 3);
    goodsGrid->addWidget(Edit11, 0, 4);
    goodsGrid->addWidget(ui::caption(QStringLiteral("到"), Edit12), 0, 5);
    goodsGrid->addWidget(Edit12, 0, 6);
    goodsGrid->addWidget(Button2, 0, 7);

    // The value false gives a plain list without the tick boxes that the return tab's list has.
    ListView1 = new counter::CounterList("ListView1",
                                         {{QStringLiteral("商品编号"), 110}, {QStringLiteral("商品名称"), 180}, {QStringLiteral("商品类型"), 80}, {QStringLiteral("id"), 40, true},
                                          {QStringLiteral("商品价格"), 70}, {QStringLiteral("租借期限"), 70}, {QStringLiteral("每日超期租金"), 90}},
                                         false, this);
    ListView1->setAccessibleName(QStringLiteral("租赁商品"));
    ListView2 = new counter::CounterList("ListView2", {{QStringLiteral("商品编号"), 110}, {QStringLiteral("商品名称"), 180}, {QStringLiteral("租出日期"), 90}},
                                         false, this);
    ListView2->setAccessibleName(QStringLiteral("未归还商品"));

    addPart(goodsBox);
    addPart(ListView1, 3);
    addPart(ui::caption(QStringLiteral("未归还的商品:"), ListView2));
    addPart(ListView2, 1);
    setLines(ListView1, &m_basket);

    BitBtn1 = addCommand("BitBtn1", QStringLiteral("清空文本"), 0, [this] { resetWindow(); });
    BitBtn2 = addCommand("BitBtn2", QStringLiteral("租 出【F5】"), Qt::Key_F5, [this] { rentOut(); });
    BitBtn3 = addCommand("BitBtn3", QStringLiteral("取消记录"), 0, [this] { removeLine(); });
    BitBtn4 = addCommand("BitBtn4", QStringLiteral("关闭ESC"), Qt::Key_Escape, [this] { closeScreen(); });

    connect(Edit6, &QLineEdit::returnPressed, this, &TfrmBaoyueRent::addByNumber);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmBaoyueRent::addByNumber);
    connect(Button2, &QPushButton::clicked, this, &TfrmBaoyueRent::addRange);
    // Activating a line does the same as "取消记录": it removes that line from the basket.
    connect(ListView1, &counter::CounterList::lineActivated, this, [this] { removeLine(); });

    // This runs in the derived constructor, after the widgets exist, so the overrides of this
    // class (clearWindow, showLines) take part in the first reset.
    resetWindow();
}

// Also forgets m_linesCard. The next member found then starts from an empty basket, even if it is
// the same card.
void TfrmBaoyueRent::clearWindow()
{
    for (QLineEdit *e : {Edit6, Edit11, Edit12})
        e->clear();
    m_basket.clear();
    m_linesCard.clear();
    showLines();
}

void TfrmBaoyueRent::showLines()
{
    QList<QStringList> cells;
    for (const rental::PackageLine &line : m_basket)
        cells << line.cells();
    ListView1->showLines(cells);
}

void TfrmBaoyueRent::packageForgotten()
{
    ListView2->showLines({});
}

// If the same card is looked up again, the lines already taken stay. For example, entering card A,
// adding two copies and entering A again keeps both copies. Entering card B drops them.
void TfrmBaoyueRent::packageFound(const rental::PackageMember &m)
{
    // Lines taken under another member's terms do not carry over.
    if (m.member.card != m_linesCard) {
        m_basket.clear();
        showLines();
    }
    m_linesCard = m.member.card;
    QList<QStringList> loans;
    for (const rental::OpenLoan &l : logic().openLoans(m.member.card))
        loans << QStringList{l.goodsNumber, l.goodsName, l.rentDate.toString(QStringLiteral("yyyy-MM-dd"))};
    ListView2->showLines(loans);
    // The warning appears only when at least one loan is still out; renting is not blocked by it.
    if (!loans.isEmpty())
        ui::Prompts::warning(this, QStringLiteral("该会员还有商品没有归还，已经显示在第二个表格中！"));
    Edit6->setFocus();
}

void TfrmBaoyueRent::addByNumber()
{
    guarded([this] {
        const rental::PackageMember &m = requirePackage();
        // The quota is checked against the number of lines already in the basket before any copy
        // is searched for, so a full basket refuses at once.
        if (rental::MonthlyPackage::quotaReached(m.package, m_basket.size()))
            throw Refusal(rental::MonthlyPackage::quotaMessage(m.package), Refusal::Box::Warning,
                          rental::MonthlyPackage::goodsField());
        rental::MonthlyPackage package = logic();
        const QString type = m.member.type;
        // Copies are searched by the typed number together with the member's type. If none match,
        // the step is refused and the number stays in Edit6.
        const QList<int> ids = package.findCopies(Edit6->text(), type);
        if (ids.isEmpty())
            throw Refusal(rental::MonthlyPackage::copyNotFoundMessage(), Refusal::Box::Error,
                          rental::MonthlyPackage::goodsField());
        int id = ids.first();
        // When several copies match, the operator picks one. Closing the chooser without a choice
        // ends the step with the basket unchanged.
        if (ids.size() > 1) {
            goods::TfrmSelBorrow choice(m_ctx, this);
            QString sql;
            QVariantList params;
            package.choiceQuery(Edit6->text(), type, &sql, &params);
            choice.setQuery(sql, params);
            ui::ModalRunner::exec(choice);
            if (!choice.selected)
                return;
            // The chosen row's id column names the copy, replacing the first match taken above.
            id = choice.current().value(QStringLiteral("id")).toInt();
        }
        // The line is built with the current basket and the member's card, so MonthlyPackage can
        // compare the new line against the lines already taken.
        m_basket.insert(package.lineFor(id, type, false, m_basket, m.member.card));
        showLines();
        // Edit6 is cleared only after a line was added; on a refusal the number is left in place
        // to be corrected.
        Edit6->clear();
        Edit6->setFocus();
    });
}

void TfrmBaoyueRent::addRange()
{
    guarded([this] {
        const rental::PackageMember &m = requirePackage();
        // The range fields are cleared only when addRange returns without throwing. A refused
        // range keeps its bounds for another try.
        changeLines([&] {
            logic().addRange(m.package, m.member.type, m_basket, Edit6->text(), Edit11->text(), Edit12->text());
        });
        for (QLineEdit *f : {Edit11, Edit12, Edit6})
            f->clear();
        Edit6->setFocus();
    });
}

void TfrmBaoyueRent::rentOut()
{
    guarded([this] {
        // A copy rather than a reference, because resetWindow at the end resets the package the
        // base holds, while the callbacks below still use the member.
        const rental::PackageMember m = requirePackage(Refusal::Box::Error);
        if (m_basket.isEmpty())
            throw Refusal(QStringLiteral("请输入要租赁的商品编号！"), Refusal::Box::Error, rental::MonthlyPackage::goodsField());
        if (!ui::Prompts::question(this, QStringLiteral("是否确定借出当前所有商品？")))
            return;
        // A snapshot that both the receipt and the booking use, so the two describe the same
        // lines.
        const rental::PackageBasket basket = m_basket;
        const devices::ReceiptFrame frame = devices::ReceiptFrame::forSession(m_ctx.session);
        rental::MonthlyPackage package = logic();
        // The amount due is zero and the member's balance is passed along. The first callback
        // builds the receipt and the second books the rental. A false result means nothing was
        // booked, so the window is left as it is.
        const bool booked = payment().settle(
            {Money(), m.member.balance, {}},
            [&](const counter::Paid &) {
                return rental::MonthlyPackage::rentalReceipt(frame, m.member, basket, m_ctx.operatorName());
            },
            [&](const counter::Paid &) { package.bookRental(m, basket, m_ctx.operatorName()); });
        if (!booked)
            return;
        ui::Prompts::information(this, QStringLiteral("租赁成功！"));
        resetWindow();
    });
}

} // namespace lanxi::rental
