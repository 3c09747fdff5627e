#pragma once
// The payment of a counter window, configured once per window: the ways the customer may pay
// (radio buttons, a drop-down, or one fixed way), the questions asked before the money is
// taken, the confirmation window, and the order of drawer, receipt and booking.
//
// settle() runs the whole sequence when the operator confirms:
//   1. nothing to pay and zeroBooksAtOnce: booked at once (no question, window or device);
//   2. choiceQuestion, when set and something is to pay: Yes takes the first way, No the
//      second (the second also when nothing is to pay);
//   3. the chosen way's question ("%1" is the total); No stops;
//   4. by card with the balance below the total: shortQuestion; No stops;
//   5. by card or cash with a debt above 0: settleQuestion; Yes settles the debt as well;
//   6. the confirmation window with the total and the way (the amounts are typed only for
//      cash); only cancelling stops;
//   7. the drawer, the receipt and the booking in the setup's order (devices::CounterOrder).
// A refusal or database error of the booking reaches the caller, which shows it.

#include "counter/Payment.h"
#include "core/Money.h"
#include "devices/CounterOrder.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QRadioButton;
class QWidget;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::counter {

class CounterConfirm;

struct PaymentOption {
    PayChoice pay = PayChoice::Cash;
    const char *objectName = nullptr; // its radio button; none when the window has no buttons
    QString caption;                  // the button's text; payWord(pay) when empty
    QString question;                 // asked when this way is confirmed; empty: none
};

struct PaymentSetup {
    enum class Order {
        DevicesThenBook, // rental, return and sale counters: nothing is kept when the drawer fails
        BookThenDevices, // accounts and packages: the booking stands whatever the devices do
    };

    QList<PaymentOption> options;     // in the order shown; the first is chosen after a reset
    QString label;                    // caption in front of the buttons ("付款方式:"); empty: none
    const char *dropDown = nullptr;   // object name of a drop-down of the ways instead of buttons
    QString noChoiceMessage;          // the drop-down names no way (warning)
    QString choiceQuestion;           // the way chosen by a question, see above
    QString shortQuestion;            // card payment above the balance
    QString settleQuestion;           // settle the debt with a card or cash payment
    bool zeroBooksAtOnce = false;
    bool yesNoWindow = false;         // questions in the Yes/No window "提示" instead of a box
    std::function<std::unique_ptr<CounterConfirm>(QWidget *parent)> confirmWindow; // none: no window
    Order order = Order::DevicesThenBook;
    ReceiptOperation operation = ReceiptOperation::会员销售; // the receipt and drawer switches
    devices::PrintErrorReport printErrors = devices::PrintErrorReport::Silent;
    bool initialisePrinterOnce = false;
};

// What the customer owes.
struct Due {
    Money total;
    Money balance;  // the member's balance, for card payments
    QString debt;   // the debt field, which may be settled with the payment; empty: no debt
};

// How the customer paid.
struct Paid {
    PayChoice pay = PayChoice::Cash;
    std::optional<Money> debtSettled;
    QString amount = QStringLiteral("0"); // "顾客支付：" of the confirmation window
    QString change = QStringLiteral("0"); // "找赎金额：" of the confirmation window
};

class PaymentBox {
public:
    PaymentBox(const AppContext &ctx, const PaymentSetup &setup, QWidget *window);

    // The caption and the buttons (or the drop-down) in a row, for the window's layout; null
    // when the window has one fixed way to pay.
    QHBoxLayout *row() const { return m_row; }
    QRadioButton *button(PayChoice pay) const;
    QComboBox *dropDown() const { return m_dropDown; }

    // The way chosen now; nullopt when the drop-down names none.
    std::optional<PayChoice> choice() const;
    void choose(PayChoice pay);
    // Back to the first way.
    void reset();

    // The sequence above. True when booked. The receipt is made from the payment before the
    // devices run (DevicesThenBook) or after the booking (BookThenDevices).
    bool settle(const Due &due, const std::function<devices::Receipt(const Paid &)> &receipt,
                const std::function<void(const Paid &)> &book);

private:
    const PaymentOption *optionFor(PayChoice pay) const;
    QString captionOf(const PaymentOption &option) const;
    bool ask(const QString &question) const;

    PaymentSetup m_setup;
    QWidget *m_window;
    devices::CounterOrder m_order;
    QHBoxLayout *m_row = nullptr;
    QList<QRadioButton *> m_buttons; // one per option with an object name
    QComboBox *m_dropDown = nullptr;
};

} // namespace lanxi::counter
