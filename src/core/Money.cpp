#include "core/Money.h"

#include <QByteArray>
#include <QLocale>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

__extension__ typedef __int128 Wide;

constexpr Wide kMin = std::numeric_limits<std::int64_t>::min();
constexpr Wide kMax = std::numeric_limits<std::int64_t>::max();

constexpr std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

int clampDecimals(int decimals)
{
    return decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals);
}

// num / den rounded half away from zero; den != 0.
Wide divRound(Wide num, Wide den)
{
    Wide q = num / den;
    Wide r = num % den;
    if (r != 0) {
        Wide absR = r < 0 ? -r : r;
        Wide absD = den < 0 ? -den : den;
        if (2 * absR >= absD)
            q += ((num < 0) != (den < 0)) ? -1 : 1;
    }
    return q;
}

Money checked(Wide units, const char *what)
{
    if (units < kMin || units > kMax)
        throw std::overflow_error(what);
    return Money::fromUnits(static_cast<std::int64_t>(units));
}

} // namespace

std::optional<Money> Money::parse(const QString &text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }

    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };

    // Magnitude in units; 2^63 fits INT64_MIN, so anything above it is out of range either way.
    const Wide limit = -kMin;
    Wide magnitude = 0;
    int digits = 0;
    for (; i < n && isDigit(s[i]); ++i, ++digits) {
        magnitude = magnitude * 10 + (s[i].unicode() - u'0');
        if (magnitude * scale > limit)
            return std::nullopt;
    }
    magnitude *= scale;

    if (i < n && s[i] == u'.') {
        ++i;
        int decimals = 0;
        for (; i < n && isDigit(s[i]); ++i, ++digits, ++decimals) {
            const int d = s[i].unicode() - u'0';
            if (decimals < 4)
                magnitude += d * pow10(3 - decimals);
            else if (decimals == 4 && d >= 5)
                magnitude += 1; // the fifth decimal decides; half goes away from zero
        }
    }

    if (i != n || digits == 0)
        return std::nullopt;
    const Wide units = negative ? -magnitude : magnitude;
    if (units < kMin || units > kMax)
        return std::nullopt;
    return fromUnits(static_cast<std::int64_t>(units));
}

Money Money::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};

    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return {};
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return {};
        // The shortest text that reads back as the same double is the value as it was written
        // (12.345, not 12.3449999...); rounding that text exactly avoids double rounding.
        return parse(QString::number(d, 'f', QLocale::FloatingPointShortest)).value_or(Money());
    }
    case QMetaType::QString:
        return parse(value.toString()).value_or(Money());
    case QMetaType::QByteArray:
        return parse(QString::fromLatin1(value.toByteArray())).value_or(Money());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt: {
        const qulonglong yuan = value.toULongLong();
        if (yuan > static_cast<qulonglong>(kMax / scale))
            return {};
        return fromYuan(static_cast<std::int64_t>(yuan));
    }
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        const qlonglong yuan = value.toLongLong();
        if (yuan > kMax / scale || yuan < kMin / scale)
            return {};
        return fromYuan(yuan);
    }
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    return {};
}

Money Money::rounded(int decimals) const
{
    const std::int64_t step = pow10(4 - clampDecimals(decimals));
    return checked(divRound(m_units, step) * step, "Money::rounded out of range");
}

QString Money::plainText() const
{
    QString text = toString(4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString Money::toString(int decimals) const
{
    decimals = clampDecimals(decimals);
    Wide magnitude = m_units;
    if (magnitude < 0)
        magnitude = -magnitude;
    magnitude = divRound(magnitude, pow10(4 - decimals)); // in units of 10^-decimals

    const std::int64_t fracScale = pow10(decimals);
    const auto whole = static_cast<qulonglong>(magnitude / fracScale);
    const auto frac = static_cast<qulonglong>(magnitude % fracScale);

    QString out;
    if (m_units < 0 && magnitude != 0)
        out += u'-';
    out += QString::number(whole);
    if (decimals > 0) {
        out += u'.';
        out += QString::number(frac).rightJustified(decimals, u'0');
    }
    return out;
}

Money Money::times(const Money &factor) const
{
    return checked(divRound(Wide(m_units) * factor.m_units, scale), "Money::times out of range");
}

Money Money::dividedBy(std::int64_t divisor) const
{
    if (divisor == 0)
        throw std::domain_error("Money::dividedBy zero");
    return checked(divRound(m_units, divisor), "Money::dividedBy out of range");
}
