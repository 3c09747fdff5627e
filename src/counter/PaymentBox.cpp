/*
 * Builds a window's way-to-pay row and runs the payment sequence of settle(). The sequence goes
 * from the chosen way, through the questions and the confirmation window, to the booking. The
 * setup is copied and fixes, for the object's life, whether the ways are a drop-down, radio
 * buttons, or one fixed way. choice() reads the way back from whichever of these is shown. Every
 * configured question goes either to a plain box or to the Yes/No window. The drawer, the receipt
 * and the booking run through the CounterOrder made from the setup's operation.
 */
#include "counter/PaymentBox.h"
#include "core/Refusal.h"
#include "counter/Amounts.h"
#include "counter/CounterConfirm.h"
#include "devices/CustomerDisplay.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/TfrmPanduan.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace lanxi::counter {

PaymentBox::PaymentBox(const AppContext &ctx, const PaymentSetup &setup, QWidget *window)
    : m_setup(setup), m_window(window), m_order(devices::CounterOrder::forOperation(ctx, setup.operation))
{
    m_order.setPrintErrorReport(setup.printErrors);
    m_order.setInitialiseOnce(setup.initialisePrinterOnce);
    QWidget *first = nullptr;
    // With a drop-down every option becomes an item, even one without an object name. Without one,
    // only options that have an object name get a radio button.
    if (setup.dropDown) {
        m_dropDown = new QComboBox(window);
        m_dropDown->setObjectName(QString::fromLatin1(setup.dropDown));
        for (const PaymentOption &o : setup.options)
            m_dropDown->addItem(captionOf(o));
        first = m_dropDown;
    } else {
        for (const PaymentOption &o : setup.options) {
            if (!o.objectName)
                continue;
            auto *b = new QRadioButton(captionOf(o), window);
            b->setObjectName(QString::fromLatin1(o.objectName));
            m_buttons << b;
            if (!first)
                first = b;
        }
    }
    // The row exists only when at least one item or button was made. An options list of buttonless
    // entries therefore leaves row() null.
    if (first) {
        m_row = new QHBoxLayout;
        if (!setup.label.isEmpty()) {
            auto *label = new QLabel(setup.label, window);
            label->setBuddy(first);
            m_row->addWidget(label);
        }
        if (m_dropDown)
            m_row->addWidget(m_dropDown);
        for (QRadioButton *b : std::as_const(m_buttons))
            m_row->addWidget(b);
        m_row->addStretch();
        ui::choiceKeys(window, {m_buttons.cbegin(), m_buttons.cend()});
    }
    // Selects the first option, so a new box never starts with nothing checked.
    reset();
}

QString PaymentBox::captionOf(const PaymentOption &option) const
{
    return option.caption.isEmpty() ? payWord(option.pay) : option.caption;
}

// When two options share a way, the first one listed wins for every lookup by way.
const PaymentOption *PaymentBox::optionFor(PayChoice pay) const
{
    for (const PaymentOption &o : m_setup.options)
        if (o.pay == pay)
            return &o;
    return nullptr;
}

// Buttons are matched through the option's object name, not by their position in m_buttons.
QRadioButton *PaymentBox::button(PayChoice pay) const
{
    for (QRadioButton *b : m_buttons)
        if (const PaymentOption *o = optionFor(pay); o && o->objectName && b->objectName() == QLatin1String(o->objectName))
            return b;
    return nullptr;
}

std::optional<PayChoice> PaymentBox::choice() const
{
    // The item is matched by caption against the trimmed current text. Text that matches no
    // caption gives nullopt, and settle refuses that.
    if (m_dropDown) {
        for (const PaymentOption &o : m_setup.options)
            if (captionOf(o) == m_dropDown->currentText().trimmed())
                return o.pay;
        return std::nullopt;
    }
    for (const PaymentOption &o : m_setup.options)
        if (QRadioButton *b = button(o.pay); b && b->isChecked())
            return o.pay;
    // No button checked, which includes a window with no buttons at all, falls back to the first
    // option. That first option is the window's fixed way to pay.
    if (m_setup.options.isEmpty())
        return std::nullopt;
    return m_setup.options.first().pay;
}

void PaymentBox::choose(PayChoice pay)
{
    // A way with no option, or with no button, leaves the current choice as it is.
    if (m_dropDown) {
        if (const PaymentOption *o = optionFor(pay))
            m_dropDown->setCurrentText(captionOf(*o));
    } else if (QRadioButton *b = button(pay)) {
        b->setChecked(true);
    }
}

void PaymentBox::reset()
{
    if (!m_setup.options.isEmpty())
        choose(m_setup.options.first().pay);
}

bool PaymentBox::ask(const QString &question) const
{
    if (!m_setup.yesNoWindow)
        return ui::Prompts::question(m_window, question);
    ui::TfrmPanduan window(m_window);
    return window.ask(question);
}

bool PaymentBox::settle(const Due &due, const std::function<devices::Receipt(const Paid &)> &receipt,
                        const std::function<void(const Paid &)> &book)
{
    const std::optional<PayChoice> chosen = choice();
    if (!chosen)
        throw Refusal(m_setup.noChoiceMessage, Refusal::Box::Warning,
                      m_dropDown ? m_dropDown->objectName() : QString());
    Paid paid;
    paid.pay = *chosen;
    // The total's plain text fills every "%1" and goes to the confirmation window and the display.
    const QString total = due.total.plainText();
    if (due.total.isZero() && m_setup.zeroBooksAtOnce) {
        m_order.book([&] { book(paid); });
        return true;
    }
    if (!m_setup.choiceQuestion.isEmpty() && m_setup.options.size() >= 2)
        paid.pay = m_setup.options.at(due.total > Money() && ask(m_setup.choiceQuestion.arg(total)) ? 0 : 1).pay;
    const PaymentOption *option = optionFor(paid.pay);
    // The question comes from the option chosen after choiceQuestion, not from the one selected on
    // screen.
    if (option && !option->question.isEmpty() && !ask(option->question.arg(total)))
        return false;
    if (paid.pay == PayChoice::Card && due.balance < due.total && !m_setup.shortQuestion.isEmpty()
        && !ask(m_setup.shortQuestion))
        return false;
    if ((paid.pay == PayChoice::Card || paid.pay == PayChoice::Cash) && !m_setup.settleQuestion.isEmpty()
        && !due.debt.trimmed().isEmpty()) {
        const Money debt = Amounts::parse(due.debt, true);
        if (debt > Money() && ask(m_setup.settleQuestion))
            paid.debtSettled = debt;
    }
    if (m_setup.confirmWindow) {
        const std::unique_ptr<CounterConfirm> confirm = m_setup.confirmWindow(m_window);
        confirm->setTotal(total);
        confirm->setMethod(option ? captionOf(*option) : payWord(paid.pay));
        confirm->setAmountsEnabled(paid.pay == PayChoice::Cash);
        ui::ModalRunner::exec(*confirm);
        if (!confirm->confirmed())
            return false;
        // The typed amount and change replace the defaults of "0". Only cash enables them in the
        // window.
        paid.amount = confirm->Edit2->text();
        paid.change = confirm->Edit3->text();
        // The window refuses a short payment; a window closed some other way must not book one.
        if (paid.pay == PayChoice::Cash)
            checkCashPaid(paid.amount, due.total, {});
    }
    bool booked = false;
    if (m_setup.order == PaymentSetup::Order::BookThenDevices) {
        devices::Receipt made;
        // The receipt is made inside the booking step, so it can show what the booking wrote. It
        // is passed back through `made`, which the lambda captures by reference.
        booked = m_order.bookThenDevices(m_window, made, [&] {
            book(paid);
            made = receipt(paid);
        }).booked;
    } else {
        // Here the receipt is made before any device runs, from the payment alone.
        booked = m_order.devicesThenBook(m_window, receipt(paid), [&] { book(paid); }).booked;
    }
    if (booked) {
        // Paid and change on the customer display; a payment without the cash window pays the total.
        const bool cashTyped = m_setup.confirmWindow && paid.pay == PayChoice::Cash;
        // Only cash typed in the confirmation window shows its own amount and change. Every other
        // booked payment shows the total paid with change "0".
        devices::CustomerDisplay::shared().paid(cashTyped ? paid.amount : total,
                                                cashTyped ? paid.change : QStringLiteral("0"));
    }
    return booked;
}

} // namespace lanxi::counter
