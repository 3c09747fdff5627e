/*
 * Sends receipts to the PrintPost port through one PortOutput that is opened for each receipt.
 * begin opens it, line and lineBytes append lines ending in CR LF, end finishes it, and write runs
 * these three in that order. Any step that fails copies the output's error into m_error, which
 * errorString returns.
 */
#include "devices/ReceiptWriter.h"

namespace lanxi::devices {

ReceiptWriter::ReceiptWriter(const QString &printPost, const PortSettings &ports)
    : m_printPost(printPost), m_ports(ports)
{
}

bool ReceiptWriter::isReady() const
{
    // The probe uses its own local PortOutput, so checking readiness never touches m_out, even in
    // the middle of a receipt.
    PortOutput probe;
    return probe.open(m_printPost, m_ports, PortOutput::Open::Probe);
}

bool ReceiptWriter::begin()
{
    if (!m_out.open(m_printPost.trimmed(), m_ports, PortOutput::Open::CreateOrTruncate)) {
        m_error = m_out.errorString();
        return false;
    }
    return true;
}

bool ReceiptWriter::line(const QString &text)
{
    Receipt one;
    one.text(text);
    return lineBytes(one.lines().constFirst());
}

bool ReceiptWriter::lineBytes(const QByteArray &bytes)
{
    if (!m_out.write(bytes + "\r\n")) {
        m_error = m_out.errorString();
        return false;
    }
    return true;
}

bool ReceiptWriter::end()
{
    if (m_out.finish())
        return true;
    m_error = m_out.errorString();
    return false;
}

bool ReceiptWriter::write(const Receipt &receipt)
{
    if (!begin())
        return false;
    for (const QByteArray &l : receipt.lines()) {
        if (!lineBytes(l)) {
            // The port is still finished so nothing stays open; false is returned whatever end
            // reports, and a failing end replaces m_error with its own error.
            end();
            return false;
        }
    }
    return end();
}

} // namespace lanxi::devices
