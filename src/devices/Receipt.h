#pragma once
// The lines of one receipt as the printer receives them: GBK bytes, each line followed by
// CR LF when written. Widths count bytes, a Chinese character being two.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lanxi::devices {

class Receipt {
public:
    static constexpr int width = 32; // bytes per printed line

    // A line of text. Control characters in it are printed as blanks, so that no text from
    // the database can end a line early or send a command to the printer.
    Receipt &text(const QString &line);
    // Lines holding one line feed each (the printer receives 0A 0D 0A per line).
    Receipt &feed(int count = 1);
    // 32 times the character ('=' or '-').
    Receipt &rule(char c);
    // A goods line: every cell but the last takes its width (cell()), the last is written in
    // full. widths holds one width per cell but the last.
    Receipt &columns(const QStringList &cells, const QList<int> &widths);
    // A line of printer command bytes (ESC/POS), written as they are.
    Receipt &command(const QByteArray &bytes);
    // Appends the lines of another receipt.
    Receipt &append(const Receipt &other);

    const QList<QByteArray> &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // The byte stream of the whole receipt, each line followed by CR LF.
    QByteArray bytes() const;

    // Text in the receipt's code page.
    static QByteArray encode(const QString &text);
    // The text padded on the right with blanks and cut to exactly `bytes` bytes. A Chinese
    // character that would be cut in half is left out and a blank takes its place.
    static QByteArray fitColumn(const QString &text, int bytes);
    // A column of a goods line that the cell `next` follows: the text fitted to `bytes`, except
    // that a number is never cut. A number that fills its column, or is longer, gets one blank
    // after it (47.405 then 1 must not read 47.4051); so does a text that fills its column when
    // the next cell would run on from it (both ASCII, or both Chinese). Values that fit, and
    // values followed by an empty cell, come out as fitColumn gives them.
    static QByteArray cell(const QString &text, int bytes, const QString &next);
    // A plain number: digits with an optional sign and decimal part.
    static bool isNumber(const QString &text);

    // The ESC/POS initialise command ESC @.
    static QByteArray initialiseCommand() { return QByteArrayLiteral("\x1B\x40"); }

private:
    QList<QByteArray> m_lines;
};

} // namespace lanxi::devices
