/*
 * Builds the walk-in retail counter from the shared goods entry box, a line list and two totals,
 * and connects the box's signals to basket changes. Each entry path (number, name code, quantity,
 * discount) runs inside guarded with a SaleLineMaker built at that moment, and ends in lineAdded,
 * which redraws the list. m_discountTyped decides whether the discount field keeps what the
 * operator typed or takes the article's sale discount. F5 copies the basket and hands it to the
 * payment box, which builds the receipt and books the sale; the window resets only when booking
 * succeeded.
 */
#include "sales/TfrmLingSell.h"
#include "core/AppContext.h"
#include "core/Refusal.h"
#include "counter/CounterList.h"
#include "devices/ReceiptFrame.h"
#include "sales/RetailSale.h"
#include "sales/SaleGoodsBox.h"
#include "sales/TfrmLingSellConfirm.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::sales {

using sales::GoodsWay;

namespace {

counter::PaymentSetup paymentSetup()
{
    counter::PaymentSetup s;
    // Cash is the only payment choice offered.
    s.options = {{counter::PayChoice::Cash, nullptr, {}, {}}};
    s.confirmWindow = [](QWidget *parent) { return std::make_unique<TfrmLingSellConfirm>(parent); };
    s.operation = ReceiptOperation::顾客零售;
    s.printErrors = devices::PrintErrorReport::CheckPrinter;
    s.initialisePrinterOnce = true;
    return s;
}

sales::SaleGoodsBoxSetup goodsSetup()
{
    sales::SaleGoodsBoxSetup s;
    s.number = QStringLiteral("商品编号【F3】");
    s.code = QStringLiteral("拼音【F4】");
    s.discount = QStringLiteral("折扣");
    s.quantity = QStringLiteral("数量");
    return s;
}

} // namespace

TfrmLingSell::TfrmLingSell(AppContext &ctx, QWidget *parent)
    : counter::CounterWindow(parent), m_ctx(ctx), m_payment(ctx, paymentSetup(), this)
{
    setObjectName(QStringLiteral("frmLingSell"));
    setWindowTitle(QStringLiteral("商品零售"));
    m_goods = new sales::SaleGoodsBox(ctx, this, goodsSetup());
    // These members are the entry box's own fields, reached here under their window names.
    Edit5 = m_goods->number;
    Edit7 = m_goods->code;
    Edit8 = m_goods->discount;
    Edit6 = m_goods->quantity;
    CheckBox1 = m_goods->round;

    ListView1 = new counter::CounterList("ListView1",
                                         {{QStringLiteral("商品编号"), 100}, {QStringLiteral("商品名称"), 180}, {QStringLiteral("库存量"), 60}, {QStringLiteral("定价"), 70},
                                          {QStringLiteral("折扣"), 60}, {QStringLiteral("售价"), 70}, {QStringLiteral("数量"), 50}, {QStringLiteral("合计"), 80},
                                          {QStringLiteral("ID"), 40, true}},
                                         false, this);
    ListView1->setAccessibleName(QStringLiteral("销售商品"));
    Edit9 = addTotal("Edit9", QStringLiteral("合计金额:￥"));
    showsDue(Edit9);
    Edit10 = addTotal("Edit10", QStringLiteral("合计数量:"));

    BitBtn1 = addCommand("BitBtn1", QStringLiteral("销 售【F5】"), Qt::Key_F5, [this] { sell(); });
    BitBtn2 = addCommand("BitBtn2", QStringLiteral("取消记录【F6】"), Qt::Key_F6, [this] { removeLine(); });
    BitBtn3 = addCommand("BitBtn3", QStringLiteral("清空文本【F7】"), Qt::Key_F7, [this] { resetWindow(); });
    BitBtn4 = addCommand("BitBtn4", QStringLiteral("修改售价【F8】"), Qt::Key_F8, [this] { changeLine(); });
    BitBtn5 = addCommand("BitBtn5", QStringLiteral("关闭ESC"), Qt::Key_Escape, [this] { closeCounter(); });
    bindFocus(Qt::Key_F3, Edit5);
    bindFocus(Qt::Key_F4, Edit7);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading(QStringLiteral("【商品零售】")));
    layout->addWidget(m_goods->group);
    layout->addWidget(ListView1, 1);
    layout->addLayout(totalsRow());
    layout->addLayout(commandRow());

    connect(m_goods, &sales::SaleGoodsBox::numberEntered, this, [this] { lookupGoods(GoodsWay::ByNumber); });
    connect(m_goods, &sales::SaleGoodsBox::codeEntered, this, [this] { lookupGoods(GoodsWay::ByNameCode); });
    connect(m_goods, &sales::SaleGoodsBox::quantityEntered, this, &TfrmLingSell::quantityEntered);
    connect(m_goods, &sales::SaleGoodsBox::discountEntered, this, &TfrmLingSell::discountEntered);
    // textEdited fires only for typing, not for setText, so the discount proposed in lineMaker
    // never sets the flag.
    connect(Edit8, &QLineEdit::textEdited, this, [this] { m_discountTyped = true; });
    connect(ListView1, &counter::CounterList::lineActivated, this, &TfrmLingSell::changeLine);

    // The constructor ends in the same state as F7.
    resetWindow();
}

void TfrmLingSell::showEvent(QShowEvent *event)
{
    // Only a show requested by the program, not one from the window system such as a restore,
    // rereads the entry box settings.
    if (!event->spontaneous())
        m_goods->readSettings();
    counter::CounterWindow::showEvent(event);
}

void TfrmLingSell::focusFirstField()
{
    Edit5->setFocus(Qt::OtherFocusReason);
}

void TfrmLingSell::resetWindow()
{
    m_goods->clear();
    m_discountTyped = false;
    m_basket.clear();
    showLines();
    Edit5->setFocus();
}

void TfrmLingSell::showLines()
{
    sales::showBasket(m_basket, &sales::SaleLine::retailCells, ListView1, Edit9, Edit10);
}

SaleLineMaker TfrmLingSell::lineMaker()
{
    // A new maker is built for each entry, so make reads the discount text and the rounding box as
    // they are at that moment.
    sales::SaleLineMaker maker;
    maker.propose = [this](const sales::Article &article) {
        // A discount typed before the entry is kept; otherwise the article's is proposed.
        if (!m_discountTyped)
            Edit8->setText(article.saleDiscount.plainText());
    };
    maker.make = [this](const sales::Article &article, int q) {
        // The discount text is parsed here, and a refusal names Edit8's object name.
        const Money rate = sales::SaleGoods::rate(Edit8->text(), Edit8->objectName());
        return sales::SaleGoods::retailLine(article, rate, q, m_goods->rounding());
    };
    return maker;
}

void TfrmLingSell::lineAdded(int at)
{
    // A negative index means no line was added; nothing is redrawn and the typed discount stays
    // flagged.
    if (at < 0)
        return;
    // The flag is cleared so the next article gets its own discount proposed.
    m_discountTyped = false;
    showLines();
    ListView1->setCurrentLine(at);
}

void TfrmLingSell::lookupGoods(GoodsWay way)
{
    guarded([&] { lineAdded(m_goods->enterGoods(way, m_basket, lineMaker())); });
}

void TfrmLingSell::quantityEntered()
{
    guarded([this] { lineAdded(m_goods->enterQuantity(m_basket, lineMaker())); });
}

// Enter in the discount: the line just added takes it, and the quantity is next.
void TfrmLingSell::discountEntered()
{
    guarded([this] {
        lineAdded(m_goods->repriceLast(m_basket, lineMaker()));
        // The last line's quantity is placed in the quantity field and selected, so typing
        // replaces it.
        if (const int q = m_goods->lastQuantity(m_basket); q > 0)
            Edit6->setText(QString::number(q));
        Edit6->setFocus(Qt::OtherFocusReason);
        Edit6->selectAll();
    });
}

void TfrmLingSell::removeLine()
{
    const int line = ListView1->currentLine();
    // With no current line, nothing is removed.
    if (!m_basket.isIndex(line))
        return;
    m_basket.removeAt(line);
    showLines();
}

void TfrmLingSell::changeLine()
{
    // The permission is checked before the current line is even looked at.
    if (!m_ctx.session.允许免单) {
        ui::Prompts::warning(this, QStringLiteral("您没有更改售价的权限！"));
        return;
    }
    const int line = ListView1->currentLine();
    if (!m_basket.isIndex(line))
        return;
    guarded([&] {
        // The list is redrawn and the same line reselected only when changeLine reports a change.
        if (m_goods->changeLine(m_basket[line], false)) {
            showLines();
            ListView1->setCurrentLine(line);
        }
    });
}

void TfrmLingSell::sell()
{
    guarded([this] {
        // The refusal is an error box that points at the number field.
        if (m_basket.isEmpty())
            throw Refusal(QStringLiteral("请输入要销售的商品编号！"), Refusal::Box::Error, Edit5->objectName());
        // The basket and discount text are copied at F5, so the receipt and the booking both use
        // exactly what was shown then.
        const sales::SaleBasket basket = m_basket;
        const QString discount = Edit8->text();
        const devices::ReceiptFrame frame = devices::ReceiptFrame::forSession(m_ctx.session);
        // The first callback builds the receipt from the amount paid and the change; the second
        // books the copied basket under the operator's name.
        const bool booked = m_payment.settle(
            {basket.total(), {}, {}},
            [&](const counter::Paid &paid) {
                return sales::RetailSale::receipt(frame, basket, discount, paid.amount, paid.change, m_ctx.operatorName());
            },
            [&](const counter::Paid &) { sales::RetailSale::book(m_ctx.db(), basket, m_ctx.operatorName()); });
        if (booked)
            resetWindow();
    });
}

} // namespace lanxi::sales
