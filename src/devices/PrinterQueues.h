#pragma once
// The system's printer queues (CUPS), through its command-line client: "lpstat -e" lists
// them, "lp -d <queue> -o raw" takes a job from its standard input and hands the bytes to
// the printer unchanged. The client is found on PATH; without it there are no queues.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lanxi::devices {

namespace PrinterQueues {

// The queues by name; empty with *error set when the client is missing or fails.
QStringList names(QString *error = nullptr);
// Sends the bytes as one raw job; false with *error (the client's own words) when not taken.
bool send(const QString &queue, const QByteArray &job, QString *error = nullptr);

} // namespace PrinterQueues

} // namespace lanxi::devices
