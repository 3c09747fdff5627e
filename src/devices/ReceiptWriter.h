#pragma once
// Receipt output to the port named by PrintPost. Each receipt opens the port, writes its
// lines one by one and closes it again; nothing stays open between receipts.

#include "devices/PortOutput.h"
#include "devices/PortSettings.h"
#include "devices/Receipt.h"

#include <QString>

namespace lanxi::devices {

class ReceiptWriter {
public:
    ReceiptWriter(const QString &printPost, const PortSettings &ports);

    // Opens PrintPost as stored (not trimmed) for writing and closes it again. Only an
    // existing device or file counts: a missing file is not created.
    bool isReady() const;
    // Opens the trimmed PrintPost, creating a missing file and replacing a file's content.
    bool begin();
    // One line of text in GBK (as Receipt::text), then CR LF, written at once.
    bool line(const QString &text);
    // One line of bytes (a printer command or an encoded receipt line), then CR LF.
    bool lineBytes(const QByteArray &bytes);
    // Closes the output; false when a printer queue did not take the receipt.
    bool end();

    // begin, every line of the receipt, end. Stops at the first write that fails.
    bool write(const Receipt &receipt);

    QString errorString() const { return m_error; }

private:
    QString m_printPost;
    PortSettings m_ports;
    PortOutput m_out;
    QString m_error;
};

} // namespace lanxi::devices
