#pragma once
// The lines of one receipt as the printer receives them: GBK bytes, each line followed by
// CR LF when written. Widths count bytes, a Chinese character being two.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace devices {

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
    // A goods line: every cell but the last is fitted to its width (fitColumn), the last is
    // written in full. widths holds one width per cell but the last.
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

    // The ESC/POS initialise command ESC @.
    static QByteArray initialiseCommand() { return QByteArrayLiteral("\x1B\x40"); }

private:
    QList<QByteArray> m_lines;
};

} // namespace devices
