#pragma once
// The frame every goods receipt of the counter windows follows: header, goods lines, the
// operation's summary lines and the footer. A counter window fills in its own parts.
//
//        <PrintTitle>                      (five blanks before it)
//   0A                                     (a line holding one line feed)
//   操作类型: ...
//   <header lines>                         (some operations name their customer here)
//   ================================
//   <column heading>
//   <one line per goods row>
//   --------------------------------
//   <summary lines>
//   0A
//   <PrintEnd1>
//   <PrintEnd2>
//   --------------------------------
//       　 谢谢惠顾  欢迎再来              (32 bytes)
//   0A ...                                 (feedLines times)

#include "devices/Receipt.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lanxi { inline namespace core { struct OperatorSession; } }

namespace lanxi::devices {

struct ReceiptFrame {
    QString title;         // PrintTitle
    QString operation;     // the operation line, for example "操作类型: 会员租赁"
    QStringList header;    // lines after the operation line, before the "=" rule
    QString heading;       // the column heading line, as printed
    QList<int> widths;     // byte widths of every column but the last
    QList<QStringList> rows;
    QStringList summary;   // the lines after the "-" rule
    QString end1;          // PrintEnd1
    QString end2;          // PrintEnd2
    int feedLines = 2;     // line feed lines after the thanks line

    // A frame with the session's title and closing lines.
    static ReceiptFrame forSession(const OperatorSession &session);

    Receipt receipt() const;

    static QString thanksLine();
    // "yyyy-mm-dd hh:mm:ss" of the clock's current moment, for the date lines.
    static QString stamp();
};

} // namespace lanxi::devices
