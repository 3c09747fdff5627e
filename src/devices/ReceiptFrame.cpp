/*
 * Lays out the standard counter receipt. forSession() copies the session's title and closing
 * lines, and the caller fills in the operation, header, column heading, rows and summary.
 * receipt() then turns the frame into Receipt lines in a fixed order.
 */
#include "devices/ReceiptFrame.h"
#include "core/OperatorSession.h"
#include "core/Clock.h"

namespace lanxi::devices {

ReceiptFrame ReceiptFrame::forSession(const OperatorSession &session)
{
    ReceiptFrame f;
    f.title = session.PrintTitle;
    f.end1 = session.PrintEnd1;
    f.end2 = session.PrintEnd2;
    return f;
}

QString ReceiptFrame::thanksLine()
{
    return QStringLiteral("    \u3000 谢谢惠顾  欢迎再来       ");
}

QString ReceiptFrame::stamp()
{
    return Clock::current().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

Receipt ReceiptFrame::receipt() const
{
    Receipt r;
    // The title is indented by five blanks and followed by a line holding one line feed.
    r.text(QStringLiteral("     ") + title).feed().text(operation);
    for (const QString &line : header)
        r.text(line);
    r.rule('=');
    r.text(heading);
    // Every row shares one widths list. The heading is printed as given and lines up only if it is
    // written to those widths.
    for (const QStringList &row : rows)
        r.columns(row, widths);
    r.rule('-');
    for (const QString &line : summary)
        r.text(line);
    // A feedLines of 0 or less adds no line, since feed() loops that many times.
    r.feed().text(end1).text(end2).rule('-').text(thanksLine()).feed(feedLines);
    return r;
}

} // namespace lanxi::devices
