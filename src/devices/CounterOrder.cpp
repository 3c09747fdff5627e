/*
 * Runs a counter operation's drawer, receipt and booking in one of two orders. An order made by
 * forOperation keeps pointers into the context, so refresh can read the port, the port settings
 * and the receipt end again before each run. An order made with the plain constructor keeps what
 * it was given and books only once. The ReceiptFlags switches decide whether the drawer and the
 * receipt are used; printReceipt ignores them.
 */
#include "devices/CounterOrder.h"
#include "core/AppContext.h"
#include "core/OperatorSession.h"
#include "devices/CashDrawer.h"
#include "devices/ReceiptWriter.h"
#include "ui/Prompts.h"

namespace lanxi::devices {

CounterOrder::CounterOrder(const QString &printPost, const PortSettings &ports, ReceiptFlags flags)
    : m_printPost(printPost), m_ports(ports), m_flags(flags)
{
}

CounterOrder CounterOrder::forOperation(const AppContext &ctx, ReceiptOperation op)
{
    CounterOrder order(ctx.session.PrintPost, PortSettings(ctx.initIni().profile()), ctx.dm.receiptOptions[op]);
    // These are addresses of members of ctx, so the order must not outlive the context it was made
    // for.
    order.m_dm = &ctx.dm;
    order.m_session = &ctx.session;
    order.m_end = ReceiptEnd::read(ctx.dm.printIni());
    return order;
}

void CounterOrder::refresh()
{
    if (!m_dm || !m_session)
        return;
    m_printPost = m_session->PrintPost;
    m_ports = PortSettings(m_dm->initIni().profile());
    m_end = ReceiptEnd::read(m_dm->printIni());
}

void CounterOrder::book(const std::function<void()> &booking)
{
    // Without a data module or a connection, the booking runs once without any retry.
    if (Db *db = m_dm ? m_dm->db() : nullptr)
        retryConflicts(*db, booking);
    else
        booking();
}

QString CounterOrder::notReadyMessage()
{
    return QStringLiteral("小票打印设置未准备好！");
}

QString CounterOrder::checkPrinterMessage()
{
    return QStringLiteral("请检查POS机设置！");
}

bool CounterOrder::drawer(QWidget *parent)
{
    if (openCashDrawer(m_printPost, m_ports.profile()))
        return true;
    ui::Prompts::error(parent, drawerFailedMessage());
    return false;
}

PrintResult CounterOrder::printReceipt(QWidget *parent, const Receipt &receipt)
{
    refresh();
    ReceiptWriter writer(m_printPost, m_ports);
    if (!writer.isReady()) {
        ui::Prompts::warning(parent, notReadyMessage());
        return PrintResult::NotReady;
    }
    Receipt out;
    // ESC @ is added only while the flag is set. The flag is cleared after begin() succeeds, so a
    // receipt that was not ready or failed to begin keeps it for the next one.
    if (m_initialiseOnce)
        out.command(Receipt::initialiseCommand());
    out.append(m_end.around(receipt));
    if (!writer.begin()) {
        if (m_report == PrintErrorReport::CheckPrinter)
            ui::Prompts::warning(parent, checkPrinterMessage());
        return PrintResult::Failed;
    }
    m_initialiseOnce = false;
    bool ok = true;
    for (const QByteArray &line : out.lines()) {
        // Writing stops at the first failed line, but end() still runs so the port is closed.
        if (!writer.lineBytes(line)) {
            ok = false;
            break;
        }
    }
    if (!writer.end())
        ok = false;
    if (!ok) {
        if (m_report == PrintErrorReport::CheckPrinter)
            ui::Prompts::warning(parent, checkPrinterMessage());
        return PrintResult::Failed;
    }
    return PrintResult::Printed;
}

CounterOutcome CounterOrder::devicesThenBook(QWidget *parent, const Receipt &receipt,
                                             const std::function<void()> &booking)
{
    refresh();
    CounterOutcome outcome;
    // A drawer failure returns before printing and booking, so booked stays false and the caller
    // abandons the operation.
    if (m_flags.openDrawer && !drawer(parent)) {
        outcome.drawerFailed = true;
        return outcome;
    }
    // Whatever the receipt's result, the booking goes on.
    if (m_flags.printReceipt)
        outcome.receipt = printReceipt(parent, receipt);
    book(booking);
    outcome.booked = true;
    return outcome;
}

CounterOutcome CounterOrder::bookThenDevices(QWidget *parent, const Receipt &receipt,
                                             const std::function<void()> &booking)
{
    CounterOutcome outcome;
    // An exception thrown by the booking leaves this function before any device is touched.
    book(booking);
    outcome.booked = true;
    // The settings are read only after the booking, so changes saved while it ran are used for the
    // devices.
    refresh();
    if (m_flags.openDrawer && !drawer(parent)) {
        outcome.drawerFailed = true;
        return outcome;
    }
    if (m_flags.printReceipt)
        outcome.receipt = printReceipt(parent, receipt);
    return outcome;
}

} // namespace lanxi::devices
