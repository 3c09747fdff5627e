#pragma once
// Reads the first worksheet of a spreadsheet file: .xlsx through minizip and QXmlStreamReader,
// .xls through freexl (the kind is told by the file's first bytes, not its name). A cell comes
// as a QString (text, and dates of an .xls as "yyyy-MM-dd"), a double (numbers, an .xlsx date
// being its serial day number) or a bool; an empty cell is an invalid QVariant.

#include "core/Refusal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace stock {

struct Sheet {
    // Rows 1 to the last used row, each as wide as the last used column; row 1 is the head row.
    QVector<QVector<QVariant>> rows;

    int lastRow() const { return int(rows.size()); }
    int lastColumn() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
    // The cells of row 1 as text, trimmed, in column order.
    QStringList heads() const;
};

class SpreadsheetReader {
public:
    // Throws a Refusal (damagedMessage or emptyMessage) when the file cannot be read or its first
    // worksheet holds no cell.
    static Sheet read(const QString &path);

    static QString damagedMessage() { return QStringLiteral("无法读取这个EXCEL文件，文件可能已经损坏或者不是EXCEL文件！"); }
    static QString emptyMessage() { return QStringLiteral("EXCEL文件的第一个工作表是空的，没有可以导入的数据！"); }
};

// The text a cell shows: numbers without a trailing ".0", true/false as 1/0.
QString cellText(const QVariant &cell);

} // namespace stock
