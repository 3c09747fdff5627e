#include "ui/CellText.h"
#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace lanxi::ui {

namespace {

bool isNumberType(int id)
{
    switch (id) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

bool asciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "12.5000" -> "12.5", "3.000" -> "3"; other texts unchanged (also those with more than four
// decimals once the trailing zeros go). Called for every numeric cell of grids and exports.
QString trimDecimal(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const qsizetype wholeStart = i;
    while (i < n && asciiDigit(text[i]))
        ++i;
    const qsizetype dot = i;
    if (dot == wholeStart || dot + 1 >= n || text[dot] != u'.')
        return text;
    for (i = dot + 1; i < n; ++i)
        if (!asciiDigit(text[i]))
            return text;
    qsizetype end = n;
    while (end > dot + 1 && text[end - 1] == u'0')
        --end;
    if (end - dot - 1 > 4)
        return text;
    // A plain whole part within any amount's range: the text without its trailing zeros is
    // already the amount's plain text.
    const qsizetype wholeDigits = dot - wholeStart;
    if (wholeDigits <= 11 && (wholeDigits == 1 || text[wholeStart] != u'0')) {
        QString out = text.left(end == dot + 1 ? dot : end);
        return out == QLatin1String("-0") ? QStringLiteral("0") : out;
    }
    const auto amount = Money::parse(text.left(end));
    return amount ? amount->plainText() : text;
}

// Two-digit fields joined by `separator`, such as yyyy-MM-dd or hh:mm:ss, written directly:
// the library's date formatting goes through a printf per call.
QString joinedFields(std::initializer_list<std::pair<int, int>> fields, char16_t separator)
{
    QString out;
    out.reserve(10);
    bool first = true;
    for (const auto &[value, width] : fields) {
        if (!first)
            out.append(QChar(separator));
        first = false;
        int divisor = 1;
        for (int i = 1; i < width; ++i)
            divisor *= 10;
        for (int v = value; divisor > 0; divisor /= 10) {
            out.append(QChar(u'0' + v / divisor));
            v %= divisor;
        }
    }
    return out;
}

QString isoDate(const QDate &d)
{
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return d.toString(Qt::ISODate);
    return joinedFields({{d.year(), 4}, {d.month(), 2}, {d.day(), 2}}, u'-');
}

QString isoTime(const QTime &t)
{
    if (!t.isValid())
        return t.toString(Qt::ISODate);
    return joinedFields({{t.hour(), 2}, {t.minute(), 2}, {t.second(), 2}}, u':');
}

} // namespace

QString cellText(const QVariant &value, QMetaType fieldType, int decimals)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int id = value.metaType().id();
    switch (id) {
    case QMetaType::QDate: // yyyy-MM-dd
        return isoDate(value.toDate());
    case QMetaType::QTime: // hh:mm:ss
        return isoTime(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        return isoDate(dt.date()) + QLatin1Char(' ') + isoTime(dt.time());
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    const bool numeric = isNumberType(id) || isNumberType(fieldType.id());
    if (numeric && decimals >= 0) {
        // The value's own text read as an amount is the amount it holds, whatever its type.
        if (const auto amount = Money::parse(value.toString()))
            return amount->toString(decimals);
    }
    if (id == QMetaType::Double || id == QMetaType::Float) {
        QString text = QString::number(value.toDouble(), 'f', 4);
        return trimDecimal(text);
    }
    QString text = value.toString();
    if (numeric)
        return trimDecimal(text);
    return text;
}

} // namespace lanxi::ui
