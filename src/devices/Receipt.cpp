/*
 * Builds a receipt as a list of lines that are already GBK-encoded. text(), columns(), rule(),
 * feed() and command() each append lines and return the receipt for chaining, and bytes() joins
 * the lines with CR LF. Column fitting counts encoded bytes, not characters, so a Chinese
 * character takes two bytes of a column.
 */
#include "devices/Receipt.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace lanxi::devices {

namespace {

QString withoutControls(const QString &text)
{
    // Each control character becomes exactly one blank, so tabs and newlines keep the text's
    // length.
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return out;
}

} // namespace

QByteArray Receipt::encode(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QByteArray Receipt::fitColumn(const QString &text, int bytes)
{
    QByteArray out;
    if (bytes <= 0)
        return out;
    const QString clean = withoutControls(text);
    for (qsizetype i = 0; i < clean.size();) {
        // A surrogate pair is encoded as one unit, so a character outside the BMP is never split
        // into halves.
        const qsizetype n = clean[i].isHighSurrogate() && i + 1 < clean.size() ? 2 : 1;
        const QByteArray one = encode(clean.mid(i, n));
        // For example, "ab中文" in 5 bytes: "ab中" takes 4 bytes, 文 would make 6, so the loop stops
        // and one blank pads to 5.
        if (out.size() + one.size() > bytes)
            break;
        out += one;
        i += n;
    }
    out.append(bytes - out.size(), ' ');
    return out;
}

Receipt &Receipt::text(const QString &line)
{
    m_lines << encode(withoutControls(line));
    return *this;
}

Receipt &Receipt::feed(int count)
{
    for (int i = 0; i < count; ++i)
        m_lines << QByteArray("\n");
    return *this;
}

Receipt &Receipt::rule(char c)
{
    m_lines << QByteArray(width, c);
    return *this;
}

bool Receipt::isNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"(^[-+]?[0-9]+(\.[0-9]+)?$)"));
    return number.match(text).hasMatch();
}

namespace {

// Characters of one byte (ASCII) and of two look alike only among themselves: a Chinese name
// ends visibly before a price, a price does not end visibly before a quantity.
bool sameKind(QChar a, QChar b)
{
    return (a.unicode() < 0x80) == (b.unicode() < 0x80);
}

} // namespace

QByteArray Receipt::cell(const QString &text, int bytes, const QString &next)
{
    const QByteArray whole = encode(withoutControls(text));
    const bool number = isNumber(text);
    // Only an over-long number escapes the cut: "47.405" in a 4-byte column stays 6 bytes and
    // pushes the rest of the line right.
    QByteArray out = number && whole.size() > bytes ? whole : fitColumn(text, bytes);
    // Output ending in a blank already has a separator, so only a filled column can run on into
    // the next.
    if (out.isEmpty() || out.endsWith(' '))
        return out;
    const QString following = withoutControls(next);
    if (following.isEmpty() || following.front() == QLatin1Char(' '))
        return out;
    // The last shown character is found by decoding the output, because the cut may have dropped
    // the text's final characters.
    const QString shown = QStringDecoder("GBK").decode(out);
    if (number || sameKind(shown.back(), following.front()))
        out += ' ';
    return out;
}

Receipt &Receipt::columns(const QStringList &cells, const QList<int> &widths)
{
    QByteArray line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // The last cell, or any cell beyond the widths list, is written whole with no padding.
        if (i + 1 < cells.size() && i < widths.size())
            line += cell(cells[i], widths[i], cells[i + 1]);
        else
            line += encode(withoutControls(cells[i]));
    }
    m_lines << line;
    return *this;
}

Receipt &Receipt::command(const QByteArray &bytes)
{
    m_lines << bytes;
    return *this;
}

Receipt &Receipt::append(const Receipt &other)
{
    m_lines += other.m_lines;
    return *this;
}

QByteArray Receipt::bytes() const
{
    QByteArray out;
    for (const QByteArray &line : m_lines)
        out += line + "\r\n";
    return out;
}

} // namespace lanxi::devices
