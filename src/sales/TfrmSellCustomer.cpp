/*
 * Runs the member sale counter on top of MemberCounterWindow, configured for card checks, member
 * fields and card or cash payment. Goods come in through SaleGoodsBox by number, initial letters
 * or quantity. Each entry needs a member and gets a line maker that fetches the member discount
 * for the article type and prices the line by rule, discount and rounding. Lines live in m_basket
 * and are shown in ListView1 with totals in Edit9 and Edit10. sell copies the basket, lets payment
 * settle build the receipt and book the sale, then resets the window. m_linesCard ties the lines
 * to one card, so another member empties them.
 */
#include "sales/TfrmSellCustomer.h"
#include "core/AppContext.h"
#include "counter/CounterList.h"
#include "counter/MemberCheck.h"
#include "devices/ReceiptFrame.h"
#include "sales/SaleGoodsBox.h"
#include "sales/TfrmSellCusConfirm.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lanxi::sales {

using sales::GoodsWay;

namespace {

// Card is listed before cash. shortQuestion is the yes/no text used when the card balance does not
// cover the total.
counter::MemberCounterSetup setup()
{
    counter::MemberCounterSetup s;
    s.objectName = "frmSellCustomer";
    s.caption = QStringLiteral("会员销售");
    s.password = counter::PasswordFunction::Sale;
    s.cardChecks = true;
    s.memberBox.name = QStringLiteral("姓名");
    s.memberBox.type = QStringLiteral("类型");
    s.memberBox.balance = QStringLiteral("卡内余额");
    s.payment.options = {{counter::PayChoice::Card, "RadioButton1", {}, {}},
                         {counter::PayChoice::Cash, "RadioButton2", {}, {}}};
    s.payment.shortQuestion = QStringLiteral("该会员卡内金额不足！继续操作将使卡内为负值按【是】,返回选择现金支付按【否】");
    s.payment.yesNoWindow = true;
    s.payment.confirmWindow = [](QWidget *parent) { return std::make_unique<TfrmSellCusConfirm>(parent); };
    s.payment.operation = ReceiptOperation::会员销售;
    s.payment.printErrors = devices::PrintErrorReport::CheckPrinter;
    return s;
}

sales::SaleGoodsBoxSetup goodsSetup()
{
    sales::SaleGoodsBoxSetup s;
    s.number = QStringLiteral("商品编号:【F3】");
    s.code = QStringLiteral("拼音:【F4】");
    s.quantity = QStringLiteral("数量:【F9】");
    return s;
}

} // namespace

TfrmSellCustomer::TfrmSellCustomer(AppContext &ctx, QWidget *parent) : counter::MemberCounterWindow(ctx, setup(), parent)
{
    Edit11 = ui::displayEdit(this, "Edit11");
    memberBox().addField(QStringLiteral("折扣"), Edit11);

    // The goods box creates the entry widgets; Edit5, Edit6, Edit7 and CheckBox1 are aliases for
    // them.
    m_goods = new sales::SaleGoodsBox(ctx, this, goodsSetup());
    Edit5 = m_goods->number;
    Edit6 = m_goods->quantity;
    Edit7 = m_goods->code;
    CheckBox1 = m_goods->round;

    ListView1 = new counter::CounterList("ListView1",
                                         {{QStringLiteral("商品编号"), 100}, {QStringLiteral("商品名称"), 180}, {QStringLiteral("库存量"), 60}, {QStringLiteral("定价"), 70},
                                          {QStringLiteral("会员折扣"), 70}, {QStringLiteral("销售折扣"), 70}, {QStringLiteral("会员售价"), 70}, {QStringLiteral("数量"), 50},
                                          {QStringLiteral("合计"), 80}, {QStringLiteral("ID"), 40, true}},
                                         false, this);
    ListView1->setAccessibleName(QStringLiteral("销售商品"));
    RadioButton1 = payment().button(counter::PayChoice::Card);
    RadioButton2 = payment().button(counter::PayChoice::Cash);
    Edit9 = addTotal("Edit9", QStringLiteral("合计金额:￥"));
    showsDue(Edit9);
    Edit10 = addTotal("Edit10", QStringLiteral("合计数量:"));

    addPart(m_goods->group);
    addPart(ListView1, 1);
    totalsRow()->insertLayout(0, payment().row());
    addPart(totalsRow());
    // Hands the list and the basket to the base window, which uses them for the current line and
    // line removal.
    setLines(ListView1, &m_basket);

    BitBtn1 = addCommand("BitBtn1", QStringLiteral(" 销售【F5】"), Qt::Key_F5, [this] { sell(); });
    BitBtn2 = addCommand("BitBtn2", QStringLiteral("取消记录【F6】"), Qt::Key_F6, [this] { removeLine(); });
    BitBtn3 = addCommand("BitBtn3", QStringLiteral("清空文本【F7】"), Qt::Key_F7, [this] { resetWindow(); });
    BitBtn4 = addCommand("BitBtn4", QStringLiteral("修改售价【F8】"), Qt::Key_F8, [this] { changeLine(); });
    BitBtn5 = addCommand("BitBtn5", QStringLiteral("关闭ESC"), Qt::Key_Escape, [this] { closeCounter(); });
    bindFocus(Qt::Key_F3, Edit5);
    bindFocus(Qt::Key_F4, Edit7);
    bindFocus(Qt::Key_F9, Edit6);

    connect(m_goods, &sales::SaleGoodsBox::numberEntered, this, [this] { lookupGoods(GoodsWay::ByNumber); });
    connect(m_goods, &sales::SaleGoodsBox::codeEntered, this, [this] { lookupGoods(GoodsWay::ByNameCode); });
    connect(m_goods, &sales::SaleGoodsBox::quantityEntered, this, &TfrmSellCustomer::quantityEntered);
    connect(ListView1, &counter::CounterList::lineActivated, this, &TfrmSellCustomer::changeLine);

    // resetWindow runs last, so the start state is set only after every part exists.
    resetWindow();
}

// The pricing rule is read from the init file on each readSettings call, so it is fixed for the
// lines priced afterwards.
void TfrmSellCustomer::readSettings()
{
    m_rule = SalePriceRule::salePriceRule(m_ctx.initIni());
    m_goods->readSettings();
}

members::Member TfrmSellCustomer::findMember(const QString &card)
{
    return sales::MemberSale(m_ctx.db()).findMember(card);
}

// Finding the same card again keeps the lines already entered.
void TfrmSellCustomer::memberFound(const members::Member &m)
{
    // Lines priced for another member do not carry over.
    if (m.card != m_linesCard) {
        m_basket.clear();
        showLines();
    }
    m_linesCard = m.card;
    // The points divisor depends on the member type and is used by sell for the points earned.
    m_pointsUnit = counter::MemberCheck::pointsDivisor(m_ctx.db(), m.type);
    Edit5->setFocus();
}

void TfrmSellCustomer::memberForgotten()
{
    Edit11->clear();
    // The discount and points unit go back to their initial values until the next member is found.
    m_discount = Money::fromYuan(1);
    m_pointsUnit = 0;
}

// Clearing also forgets m_linesCard and sets the payment back to cash.
void TfrmSellCustomer::clearWindow()
{
    m_goods->clear();
    m_basket.clear();
    m_linesCard.clear();
    showLines();
    payment().choose(counter::PayChoice::Cash);
}

void TfrmSellCustomer::showLines()
{
    sales::showBasket(m_basket, &sales::SaleLine::memberCells, ListView1, Edit9, Edit10);
}

// propose stores the member discount for the article's type in m_discount and shows it in Edit11.
// make prices the line with the m_discount that propose last stored, the rule read in readSettings
// and the rounding box.
SaleLineMaker TfrmSellCustomer::lineMaker()
{
    sales::SaleLineMaker maker;
    maker.propose = [this](const sales::Article &article) {
        m_discount = sales::MemberSale(m_ctx.db()).memberDiscount(requireMember().type, article.type);
        Edit11->setText(m_discount.plainText());
    };
    maker.make = [this](const sales::Article &article, int q) {
        return sales::SaleGoods::memberLine(article, m_rule, m_discount, q, m_goods->rounding());
    };
    return maker;
}

// A negative position means no line was added, so the list is not redrawn.
void TfrmSellCustomer::lineAdded(int at)
{
    if (at < 0)
        return;
    showLines();
    ListView1->setCurrentLine(at);
}

// requireMember runs first, so no goods are entered without a member.
void TfrmSellCustomer::lookupGoods(GoodsWay way)
{
    guarded([&] {
        requireMember();
        lineAdded(m_goods->enterGoods(way, m_basket, lineMaker()));
    });
}

void TfrmSellCustomer::quantityEntered()
{
    guarded([this] {
        requireMember();
        lineAdded(m_goods->enterQuantity(m_basket, lineMaker()));
    });
}

// Needs the change-price permission and a valid current line. The list is redrawn only when
// changeLine on the box reports a change.
void TfrmSellCustomer::changeLine()
{
    if (!mayChange(QStringLiteral("您没有更改售价的权限！")))
        return;
    const int line = currentLine();
    if (!m_basket.isIndex(line))
        return;
    guarded([&] {
        if (m_goods->changeLine(m_basket[line], true)) {
            showLines();
            ListView1->setCurrentLine(line);
        }
    });
}

// The basket and points unit are copied before settling, so the receipt and the booking use the
// same figures. The points on the receipt are the member's points plus pointsFor(total, unit). The
// window resets only when settle reports the sale booked, and an upgrade message follows the
// reset.
void TfrmSellCustomer::sell()
{
    guarded([this] {
        const members::Member member = requireMember(Refusal::Box::Error);
        if (m_basket.isEmpty())
            throw Refusal(QStringLiteral("请输入要销售的商品编号！"), Refusal::Box::Error, Edit5->objectName());
        const sales::SaleBasket basket = m_basket;
        const int unit = m_pointsUnit;
        const devices::ReceiptFrame frame = devices::ReceiptFrame::forSession(m_ctx.session);
        sales::MemberSale sale(m_ctx.db());
        sales::MemberSaleResult result;
        const bool booked = payment().settle(
            {basket.total(), member.balance, {}},
            [&](const counter::Paid &paid) {
                sales::MemberSaleFigures figures;
                figures.memberDiscount = Edit11->text();
                figures.paid = paid.amount;
                figures.change = paid.change;
                figures.pointsAfter = member.points + sales::MemberSale::pointsFor(basket.total(), unit);
                figures.balanceBefore = member.balance;
                return sales::MemberSale::receipt(frame, member, basket, paid.pay, figures, m_ctx.operatorName());
            },
            [&](const counter::Paid &paid) { result = sale.book(member, basket, paid.pay, unit, m_ctx.operatorName()); });
        if (!booked)
            return;
        resetWindow();
        if (result.upgradedTo)
            ui::Prompts::information(this, QStringLiteral("会员升级到【") + *result.upgradedTo + QStringLiteral("】成功！"));
    });
}

} // namespace lanxi::sales
