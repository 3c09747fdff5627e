#include "ui/CellText.h"
#include "data/Money.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ui {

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

// "12.5000" -> "12.5", "3.000" -> "3"; other texts unchanged.
QString trimDecimal(const QString &text)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return text;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!(c.isDigit() || c == QLatin1Char('.') || (i == 0 && c == QLatin1Char('-'))))
            return text;
    }
    int end = int(text.size());
    while (end > dot + 1 && text.at(end - 1) == QLatin1Char('0'))
        --end;
    if (end == dot + 1)
        end = dot;
    return text.left(end);
}

} // namespace

QString cellText(const QVariant &value, QMetaType fieldType, int decimals)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int id = value.metaType().id();
    switch (id) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    const bool numeric = isNumberType(id) || isNumberType(fieldType.id());
    if (numeric && decimals >= 0) {
        if (Money::parse(value.toString()))
            return Money::fromVariant(value).toString(decimals);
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

} // namespace ui
