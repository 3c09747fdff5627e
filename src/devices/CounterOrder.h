#pragma once
// The order in which a counter operation uses the cash drawer, prints its receipt and books.
// Every counter window keeps one CounterOrder for its operation and calls it when the operator
// confirms; no window repeats these steps itself.
//
//   CounterOrder order = CounterOrder::forOperation(ctx, ReceiptOperation::会员租赁);
//   order.setPrintErrorReport(devices::PrintErrorReport::CheckPrinter);
//   ...
//   if (order.devicesThenBook(this, receipt, [&] { rental.book(...); }).booked)
//       clearWindow();

#include "core/ReceiptOptions.h"
#include "devices/PortSettings.h"
#include "devices/Receipt.h"
#include "devices/ReceiptEnd.h"

#include <QString>
#include <functional>

class QWidget;
namespace lanxi { inline namespace core { class TDataModule1; } }
namespace lanxi { inline namespace core { struct AppContext; } }
namespace lanxi { inline namespace core { struct OperatorSession; } }

namespace lanxi::devices {

// What the operator is told when a receipt fails in the middle of writing.
enum class PrintErrorReport {
    Silent,       // nothing
    CheckPrinter, // "请检查POS机设置！" (warning)
};

enum class PrintResult {
    NotAsked, // the operation's "打印小票" switch is off
    Printed,
    NotReady, // the port could not be opened: "小票打印设置未准备好！" was shown
    Failed,   // a write failed in the middle of the receipt
};

struct CounterOutcome {
    bool booked = false;       // the booking ran to its end
    bool drawerFailed = false; // the drawer could not be opened (the error was shown)
    PrintResult receipt = PrintResult::NotAsked;
};

class CounterOrder {
public:
    CounterOrder(const QString &printPost, const PortSettings &ports, ReceiptFlags flags);
    // The session's PrintPost, the [ports] of the main profile and the receipt end of
    // print_ini.ini, taken again each time the order runs, so that settings saved while the
    // window is open count; the operation's switches as they are when the window is made.
    static CounterOrder forOperation(const AppContext &ctx, ReceiptOperation op);

    // Windows that initialise the printer set this when they are created: the first receipt
    // actually written starts with ESC @, later ones do not.
    void setInitialiseOnce(bool on) { m_initialiseOnce = on; }
    bool initialiseOnce() const { return m_initialiseOnce; }
    void setPrintErrorReport(PrintErrorReport report) { m_report = report; }
    void setReceiptEnd(const ReceiptEnd &end) { m_end = end; }
    const ReceiptFlags &flags() const { return m_flags; }

    // The booking alone: on the connection of the context it was made for, a booking that
    // loses a conflict with another counter (a deadlock, ...) runs again (retryConflicts).
    // Both orders below book through it, so the drawer and the receipt never repeat.
    void book(const std::function<void()> &booking);

    // Rental, return and sale counters: the drawer, the receipt, then the booking.
    // A drawer that cannot be opened shows its error and abandons the operation: nothing is
    // printed or booked. Receipt failures are reported and the booking goes on. Exceptions of
    // the booking (a refusal, a database error) reach the caller.
    CounterOutcome devicesThenBook(QWidget *parent, const Receipt &receipt, const std::function<void()> &booking);

    // Operations that write their rows first (member account, monthly package): the booking,
    // then the drawer and the receipt. Once the booking returned the operation is done: a
    // device failure is reported, and the caller finishes as after success (log, message,
    // window cleared), so that pressing the button again cannot book twice. A drawer failure
    // skips the receipt.
    CounterOutcome bookThenDevices(QWidget *parent, const Receipt &receipt, const std::function<void()> &booking);

    // The receipt alone, whatever the switch says: "小票打印设置未准备好！" when the port is not
    // ready, the chosen report when a write fails.
    PrintResult printReceipt(QWidget *parent, const Receipt &receipt);

    static QString notReadyMessage();     // "小票打印设置未准备好！"
    static QString checkPrinterMessage(); // "请检查POS机设置！"

private:
    bool drawer(QWidget *parent);
    // The port and the receipt end as they are now, for an order made for a context.
    void refresh();

    QString m_printPost;
    PortSettings m_ports;
    ReceiptFlags m_flags;
    bool m_initialiseOnce = false;
    PrintErrorReport m_report = PrintErrorReport::Silent;
    ReceiptEnd m_end;
    TDataModule1 *m_dm = nullptr; // whose connection books; none: the booking runs once
    const OperatorSession *m_session = nullptr;
};

} // namespace lanxi::devices
