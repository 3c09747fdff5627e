/*
 * Does the arithmetic behind Money in 128-bit integers, so that products and scaled parsing cannot
 * overflow before checked compares them with ±maxUnits. Text goes through parseUnits, which
 * fromText and parse share but handle differently on malformed input (zero versus nullopt).
 * divRound is the one rounding rule, half away from zero, used by rounded, toString, times and
 * dividedBy.
 */
#include "core/Money.h"

#include <QByteArray>
#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace lanxi { inline namespace core {

namespace {

__extension__ typedef __int128 Wide;

constexpr Wide kMax = Money::maxUnits;

constexpr std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
static_assert(Money::maxUnits == pow10(Money::digits) - 1);
static_assert(Money::scale == pow10(Money::decimals));

// Keeps a decimals argument within 0..4, so 7 acts as 4 and -1 as 0.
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
        // Example: divRound(-15, 10) gives q -1 and r -5; since 2·5 ≥ 10 and the signs differ, q
        // becomes -2.
        if (2 * absR >= absD)
            q += ((num < 0) != (den < 0)) ? -1 : 1;
    }
    return q;
}

Money checked(Wide units, const char *what)
{
    // The comparison is done in 128 bits, so a product far out of range throws instead of wrapping
    // in the cast.
    if (units < -kMax || units > kMax)
        throw MoneyRangeError(what);
    return Money::fromUnits(static_cast<std::int64_t>(units));
}

enum class Parsed { Ok, Malformed, OutOfRange };

// Decimal text to units; the magnitude stops growing once it is out of range.
Parsed parseUnits(const QString &text, std::int64_t &out)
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

    Wide magnitude = 0;
    bool tooLarge = false;
    int digits = 0;
    // Once the whole part alone passes maxUnits (the 12 digits 100000000000 give 10^15 units),
    // later digits are still consumed but no longer added. This keeps magnitude bounded for text
    // of any length.
    for (; i < n && isDigit(s[i]); ++i, ++digits) {
        if (!tooLarge) {
            magnitude = magnitude * 10 + (s[i].unicode() - u'0');
            tooLarge = magnitude * Money::scale > kMax;
        }
    }
    magnitude *= Money::scale;

    if (i < n && s[i] == u'.') {
        ++i;
        int decimals = 0;
        for (; i < n && isDigit(s[i]); ++i, ++digits, ++decimals) {
            const int d = s[i].unicode() - u'0';
            // Example: "0.1234" adds 1000, 200, 30 and 4, giving 1234 units; digits after the
            // fifth decimal are read and ignored.
            if (decimals < 4)
                magnitude += d * pow10(3 - decimals);
            else if (decimals == 4 && d >= 5)
                magnitude += 1; // the fifth decimal decides; half goes away from zero
        }
    }

    // Trailing characters, or no digit at all ("-", "."), make the text malformed; "5." and ".5"
    // pass.
    if (i != n || digits == 0)
        return Parsed::Malformed;
    if (tooLarge || magnitude > kMax)
        return Parsed::OutOfRange;
    out = static_cast<std::int64_t>(negative ? -magnitude : magnitude);
    return Parsed::Ok;
}

// Database text: malformed reads as 0, out of range throws.
Money fromText(const QString &text)
{
    std::int64_t units = 0;
    switch (parseUnits(text, units)) {
    case Parsed::Ok: return Money::fromUnits(units);
    case Parsed::Malformed: return {};
    case Parsed::OutOfRange: break;
    }
    throw MoneyRangeError("Money::fromVariant");
}

} // namespace

MoneyRangeError::MoneyRangeError(const char *operation)
    : DbError(text(), QString::fromLatin1(operation))
{
}

QString MoneyRangeError::text()
{
    return QStringLiteral("金额超出范围（最大 %1）").arg(Money::largest().toString(4));
}

void Money::outOfRange(const char *operation)
{
    throw MoneyRangeError(operation);
}

std::optional<Money> Money::parse(const QString &text)
{
    std::int64_t units = 0;
    if (parseUnits(text, units) != Parsed::Ok)
        return std::nullopt;
    return fromUnits(units);
}

Money Money::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};

    switch (value.metaType().id()) {
    // A bool is not read as an amount: true gives 0, not 1 yuan.
    case QMetaType::Bool:
        return {};
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isnan(d))
            return {};
        if (std::isinf(d))
            throw MoneyRangeError("Money::fromVariant");
        // The shortest text that reads back as the same double is the value as it was written
        // (12.345, not 12.3449999...); rounding that text exactly avoids double rounding.
        return fromText(QString::number(d, 'f', QLocale::FloatingPointShortest));
    }
    case QMetaType::QString:
        return fromText(value.toString());
    case QMetaType::QByteArray:
        return fromText(QString::fromLatin1(value.toByteArray()));
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt: {
        // The unsigned value is compared before the signed conversion, against maxUnits / scale,
        // which is 99999999999 yuan.
        const qulonglong yuan = value.toULongLong();
        if (yuan > static_cast<qulonglong>(maxUnits / scale))
            throw MoneyRangeError("Money::fromVariant");
        return fromYuan(static_cast<std::int64_t>(yuan));
    }
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return fromYuan(value.toLongLong());
    default:
        break;
    }
    // A Money held in the QVariant is taken as it is; any other type reads as 0.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    return {};
}

Money Money::rounded(int decimals) const
{
    // Example: rounded(2) on 12.3450 (123450 units) uses step 100; divRound gives 1234.5 → 1235,
    // so 123500 units, which is 12.35.
    const std::int64_t step = pow10(4 - clampDecimals(decimals));
    return checked(divRound(m_units, step) * step, "Money::rounded out of range");
}

QString Money::plainText() const
{
    QString text = toString(4);
    // Strips the zeros of the four-decimal text and then a bare point: "1.5000" gives "1.5" and
    // "2.0000" gives "2".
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
    // Rounding the magnitude instead of the signed value makes both signs round alike.
    magnitude = divRound(magnitude, pow10(4 - decimals)); // in units of 10^-decimals

    const std::int64_t fracScale = pow10(decimals);
    const auto whole = static_cast<qulonglong>(magnitude / fracScale);
    const auto frac = static_cast<qulonglong>(magnitude % fracScale);

    QString out;
    // The sign is printed only when something nonzero survives rounding: -40 units at two decimals
    // rounds to 0 and prints "0.00".
    if (m_units < 0 && magnitude != 0)
        out += u'-';
    out += QString::number(whole);
    if (decimals > 0) {
        out += u'.';
        // Pads the fraction to its full width, so 12.05 at two decimals prints "05" rather than
        // "5".
        out += QString::number(frac).rightJustified(decimals, u'0');
    }
    return out;
}

Money Money::times(const Money &factor) const
{
    // Example: 12.5000 × 0.3333 is 125000 × 3333 = 416625000; divided by 10000 that is 41662.5,
    // rounded to 41663 units, which is 4.1663.
    return checked(divRound(Wide(m_units) * factor.m_units, scale), "Money::times out of range");
}

Money Money::times(std::int64_t count) const
{
    return checked(Wide(m_units) * count, "Money::times out of range");
}

Money Money::dividedBy(std::int64_t divisor) const
{
    if (divisor == 0)
        throw std::domain_error("Money::dividedBy zero");
    // Example: 10.0000 divided by 3 is 100000 / 3 = 33333.33, giving 33333 units, which is 3.3333.
    return checked(divRound(m_units, divisor), "Money::dividedBy out of range");
}

} } // namespace lanxi::core
