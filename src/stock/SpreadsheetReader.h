#pragma once
// Reads the first worksheet of a spreadsheet file: .xlsx through minizip and QXmlStreamReader,
// .xls through freexl (the kind is told by the file's first bytes, not its name). A cell comes
// as a QString (text, and dates of an .xls as "yyyy-MM-dd"), a double (numbers, an .xlsx date
// being its serial day number) or a bool; an empty cell is an invalid QVariant.
//
// The file's own sizes are not trusted: what a worksheet may ask for is bounded (SheetLimits),
// only the cells present are kept, and the parts of an .xlsx are unpacked in
// chunks, so that a damaged or hostile file is refused before it can exhaust the memory.

#include "core/Refusal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace lanxi::stock {

// What one worksheet may hold; a file that asks for more is refused (tooLargeMessage).
struct SheetLimits {
    int rows = 1048576;               // the last row a cell may name (that of an .xlsx worksheet)
    int columns = 16384;              // the last column, XFD
    qint64 cells = 2000000;           // cells that hold a value
    int cellText = 32767;             // characters of one cell
    qint64 partBytes = qint64(64) << 20; // unpacked bytes of one part of an .xlsx (the sheet's XML, say)
};

class Sheet {
public:
    // The number of the last row and of the last column that hold a cell (from 1); row 1 is the
    // head row.
    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastColumn; }
    // The cells of a row (from 0), as wide as that row's last cell: empty when the row holds none.
    QVector<QVariant> row(int index) const;
    // The cells of row 1 as text, trimmed, in column order up to the last column.
    QStringList heads() const;

private:
    friend class SheetBuilder;
    struct Cell {
        int row;
        int column;
        QVariant value;
    };
    QVector<Cell> m_cells; // by row, then column
    int m_lastRow = 0;
    int m_lastColumn = 0;
};

class SpreadsheetReader {
public:
    // Throws a Refusal (damagedMessage, emptyMessage or tooLargeMessage) when the file cannot be
    // read, its first worksheet holds no cell, or it asks for more than `limits`.
    static Sheet read(const QString &path, const SheetLimits &limits = {});

    static QString damagedMessage() { return QStringLiteral("无法读取这个EXCEL文件，文件可能已经损坏或者不是EXCEL文件！"); }
    static QString emptyMessage() { return QStringLiteral("EXCEL文件的第一个工作表是空的，没有可以导入的数据！"); }
    static QString tooLargeMessage()
    {
        return QStringLiteral("EXCEL文件太大或者已经损坏，无法导入！一个工作表最多可以导入1048576行、16384列、"
                              "2000000个单元格，每个单元格最多32767个字符。");
    }
};

// The text a cell shows: numbers without a trailing ".0", true/false as 1/0.
QString cellText(const QVariant &cell);

} // namespace lanxi::stock
