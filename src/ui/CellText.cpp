#include "ui/CellText.h"
#include "core/Money.h"

#include <QDate>
#include <QRegularExpression>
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

// "12.5000" -> "12.5", "3.000" -> "3"; other texts unchanged.
QString trimDecimal(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.[0-9]{1,4}(0*)$"));
    const QRegularExpressionMatch match = decimal.match(text);
    if (!match.hasMatch())
        return text;
    const auto amount = Money::parse(text.left(text.size() - match.capturedLength(1)));
    return amount ? amount->plainText() : text;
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

} // namespace lanxi::ui
