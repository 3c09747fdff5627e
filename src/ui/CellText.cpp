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

} // namespace

QString cellText(const QVariant &value, QMetaType fieldType, int decimals)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int id = value.metaType().id();
    switch (id) {
    case QMetaType::QDate: // ISO: yyyy-MM-dd, without parsing a format for every cell
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: // ISO: hh:mm:ss
        return value.toTime().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    const bool numeric = isNumberType(id) || isNumberType(fieldType.id());
    if (numeric && decimals >= 0) {
        if (const auto amount = Money::parse(value.toString()))
            return (id == QMetaType::QString ? *amount : Money::fromVariant(value)).toString(decimals);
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
