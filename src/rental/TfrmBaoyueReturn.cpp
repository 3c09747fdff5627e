/*
 * The return tab of the package screen. When a member is found, packageFound replaces the basket
 * with that member's loans as of today, shown in a list with tick boxes. Each tick change
 * recomputes the overdue total in Edit13. F6 checks the card, the basket and the ticks, asks card
 * or cash only when money is due, then books the return through m_order, building the receipt
 * inside the booking step. Any holds reported by the booking are shown before the success message.
 */
#include "rental/TfrmBaoyueReturn.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "counter/Amounts.h"
#include "counter/CounterList.h"
#include "devices/ReceiptFrame.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lanxi::rental {

using counter::PayChoice;

namespace {

counter::PaymentSetup paymentSetup()
{
    counter::PaymentSetup p;
    // The way is chosen by the tab's own question (returnLoans).
    p.options = {{counter::PayChoice::Card, nullptr, {}, {}}, {counter::PayChoice::Cash, nullptr, {}, {}}};
    p.order = counter::PaymentSetup::Order::BookThenDevices;
    p.operation = ReceiptOperation::包月归还;
    return p;
}

} // namespace

// The value false marks the return side: the return password is used, and an expired package
// prompts a question instead of being refused.
TfrmBaoyueReturn::TfrmBaoyueReturn(AppContext &ctx, QWidget *parent)
    : TfrmBaoyueTab(ctx, "frmBaoyueReturn", QStringLiteral("包月归还"), false, paymentSetup(), parent),
      m_order(devices::CounterOrder::forOperation(ctx, ReceiptOperation::包月归还))
{
    ListView1 = new counter::CounterList("ListView1",
                                         {{QStringLiteral("商品编号"), 110}, {QStringLiteral("商品名称"), 180}, {QStringLiteral("商品类型"), 80}, {QStringLiteral("租出日期"), 90},
                                          {QStringLiteral("id"), 40, true}, {QStringLiteral("应还日期"), 90}, {QStringLiteral("超期租金"), 80}},
                                         true, this);
    ListView1->setAccessibleName(QStringLiteral("归还商品"));
    Edit13 = addTotal("Edit13", QStringLiteral("超期租金："));
    showsDue(Edit13);

    addPart(ListView1, 1);
    addPart(totalsRow());
    setLines(ListView1, &m_basket);

    BitBtn1 = addCommand("BitBtn1", QStringLiteral("清空文本"), 0, [this] { resetWindow(); });
    BitBtn2 = addCommand("BitBtn2", QStringLiteral("归 还【F6】"), Qt::Key_F6, [this] { returnLoans(); });
    BitBtn3 = addCommand("BitBtn3", QStringLiteral("取消记录"), 0, [this] { removeLine(); });
    BitBtn4 = addCommand("BitBtn4", QStringLiteral("关闭ESC"), Qt::Key_Escape, [this] { closeScreen(); });

    // Line indexes outside the basket are ignored. Only the total is refreshed; the list is not
    // rebuilt, so the tick the operator just set is not redrawn.
    connect(ListView1, &counter::CounterList::tickChanged, this, [this](int line, bool ticked) {
        if (m_basket.isIndex(line)) {
            m_basket[line].ticked = ticked;
            showTotal();
        }
    });
    connect(ListView1, &counter::CounterList::lineActivated, this, [this] { removeLine(); });

    resetWindow();
}

void TfrmBaoyueReturn::clearWindow()
{
    m_basket.clear();
    showLines();
}

void TfrmBaoyueReturn::packageForgotten()
{
    // The lines are the loans of the member shown.
    m_basket.clear();
    showLines();
}

void TfrmBaoyueReturn::showLines()
{
    QList<QStringList> cells;
    QList<bool> ticked;
    for (const rental::PackageReturnLine &line : m_basket) {
        cells << line.cells();
        ticked << line.ticked;
    }
    ListView1->showLines(cells, ticked);
    showTotal();
}

void TfrmBaoyueReturn::showTotal()
{
    Edit13->setText(counter::Amounts::fixed2(m_basket.overdueTotal()));
}

void TfrmBaoyueReturn::packageFound(const rental::PackageMember &m)
{
    // The loans are priced as of today's date when the lookup happens. Each lookup replaces the
    // basket, even for the same card, unlike the rental tab.
    m_basket = logic().loansOf(m.member, Clock::today());
    showLines();
}

void TfrmBaoyueReturn::returnLoans()
{
    guarded([this] {
        // No card yet: asked for as the rest of the screen asks, before anything else.
        if (Edit1->text().trimmed().isEmpty())
            throw Refusal(QStringLiteral("请先输入会员卡号！"), Refusal::Box::Error, counter::MemberCheck::cardField());
        if (m_basket.isEmpty())
            throw Refusal(QStringLiteral("请输入会员卡号！"), Refusal::Box::Error, counter::MemberCheck::cardField());
        // At least one line must be ticked; only ticked lines count toward the overdue total.
        if (m_basket.tickedCount() == 0)
            throw Refusal(QStringLiteral("请在要归还的商品编号前选勾！"));
        const rental::PackageMember m = requirePackage(Refusal::Box::Error);
        const rental::PackageReturnBasket basket = m_basket;
        const Money total = basket.overdueTotal();
        // The total as the tab shows it ("1.50").
        const bool fromCard = total > Money()
                              && ui::Prompts::question(this, QStringLiteral("超期租金为：") + counter::Amounts::fixed2(total)
                                                                 + QStringLiteral("元，是否确定从[卡内扣除]？[卡内扣除]选择YES，收取现金选择NO"));
        const counter::PayChoice pay = fromCard ? counter::PayChoice::Card : counter::PayChoice::Cash;
        const devices::ReceiptFrame frame = devices::ReceiptFrame::forSession(m_ctx.session);
        rental::MonthlyPackage package = logic();
        devices::Receipt receipt;
        QList<rental::Hold> holds;
        // Inside the booking step, the holds returned by bookReturn are fed into the receipt, so
        // the receipt is built only after the return is booked.
        const bool booked = m_order.bookThenDevices(this, receipt, [&] {
            holds = package.bookReturn(m, basket, pay, m_ctx.operatorName());
            receipt = rental::MonthlyPackage::returnReceipt(frame, m.member, basket, m_ctx.operatorName(), holds);
        }).booked;
        if (!booked)
            return;
        // The hold messages are shown one by one, only after the booking succeeded, then the
        // success message.
        for (const rental::Hold &h : std::as_const(holds))
            ui::Prompts::information(this, h.message());
        ui::Prompts::information(this, QStringLiteral("归还成功！"));
        resetWindow();
    });
}

} // namespace lanxi::rental
