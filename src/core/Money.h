#pragma once
// Exact money: a 64-bit count of ten-thousandths of a yuan. No double arithmetic.
// Every amount stays within what the shop database stores (Money::digits significant digits,
// four of them decimals); an operation whose result would not is refused with MoneyRangeError.

#include "core/DbError.h"
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace lanxi { inline namespace core {

// An amount beyond what the shop database stores. A DbError, so that every window that reports a
// failed booking reports this one too, and nothing out of range is written or read.
class MoneyRangeError : public DbError {
public:
    explicit MoneyRangeError(const char *operation);
    // "金额超出范围（最大 99999999999.9999）"
    static QString text();
};

class Money {
public:
    static constexpr std::int64_t scale = 10000; // units per yuan
    // numeric(digits, decimals) on PostgreSQL. With 15 significant digits a SQLite double holds
    // every such amount exactly too (see Schema).
    static constexpr int digits = 15;
    static constexpr int decimals = 4;
    static constexpr std::int64_t maxUnits = 999'999'999'999'999; // 10^digits - 1: 99999999999.9999

    constexpr Money() = default;
    // Both throw MoneyRangeError beyond ±maxUnits.
    static constexpr Money fromUnits(std::int64_t units)
    {
        if (units > maxUnits || units < -maxUnits)
            outOfRange("Money::fromUnits");
        Money m;
        m.m_units = units;
        return m;
    }
    static constexpr Money fromYuan(std::int64_t yuan)
    {
        if (yuan > maxUnits / scale || yuan < -maxUnits / scale)
            outOfRange("Money::fromYuan");
        return fromUnits(yuan * scale);
    }
    static constexpr Money largest() { return fromUnits(maxUnits); }

    // Parses decimal text such as "12", "-3.5", "0.1234", " 8.00 " (blanks around are allowed).
    // More than four decimals are rounded half away from zero. Anything else, and an amount
    // beyond largest(), gives nullopt.
    static std::optional<Money> parse(const QString &text);

    // Reads a database value: a number, a decimal text (PostgreSQL numeric), or null (= 0).
    // Doubles from SQLite are rounded to the nearest ten-thousandth. A value that is no number
    // reads as 0; a number beyond largest() throws MoneyRangeError.
    static Money fromVariant(const QVariant &value);

    constexpr std::int64_t units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }

    // Rounds half away from zero to the given number of decimals (0..4).
    Money rounded(int decimals) const;

    // "12.50" with the given number of decimals (rounded half away from zero); "-0.50" for negatives.
    QString toString(int decimals = 2) const;

    // Plain decimal text without trailing zeros, as settings and fields show amounts: "0", "1.5",
    // "17.4912", "-2".
    QString plainText() const;

    // Decimal text with four decimals, for binding to an exact numeric column.
    QString toDecimalText() const { return toString(4); }

    // The product of two fixed-point values (an amount times a factor), rounded half away from
    // zero to four decimals.
    Money times(const Money &factor) const;
    Money times(std::int64_t count) const;

    // The quotient by a whole number, rounded half away from zero to four decimals.
    Money dividedBy(std::int64_t divisor) const;

    // Sums of two amounts in range fit 64 bits; fromUnits checks the result.
    constexpr Money operator-() const { return fromUnits(-m_units); }
    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    constexpr Money &operator+=(Money o) { return *this = *this + o; }
    constexpr Money &operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money &) const = default;

    // A QVariant carrying this Money, which Db binds as an exact decimal on either engine.
    QVariant toVariant() const { return QVariant::fromValue(*this); }

private:
    [[noreturn]] static void outOfRange(const char *operation);
    std::int64_t m_units = 0;
};

} } // namespace lanxi::core
Q_DECLARE_METATYPE(lanxi::core::Money)
