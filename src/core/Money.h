#pragma once
// Exact money: a 64-bit count of ten-thousandths of a yuan. No double arithmetic.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

class Money {
public:
    static constexpr std::int64_t scale = 10000; // units per yuan

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { Money m; m.m_units = units; return m; }
    static constexpr Money fromYuan(std::int64_t yuan) { return fromUnits(yuan * scale); }

    // Parses decimal text such as "12", "-3.5", "0.1234", " 8.00 " (blanks around are allowed).
    // More than four decimals are rounded half away from zero. Anything else gives nullopt.
    static std::optional<Money> parse(const QString &text);

    // Reads a database value: a number, a decimal text (PostgreSQL numeric), or null (= 0).
    // Doubles from SQLite are rounded to the nearest ten-thousandth.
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
    Money times(std::int64_t count) const { return fromUnits(m_units * count); }

    // The quotient by a whole number, rounded half away from zero to four decimals.
    Money dividedBy(std::int64_t divisor) const;

    constexpr Money operator-() const { return fromUnits(-m_units); }
    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    Money &operator+=(Money o) { m_units += o.m_units; return *this; }
    Money &operator-=(Money o) { m_units -= o.m_units; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

    // A QVariant carrying this Money, which Db binds as an exact decimal on either engine.
    QVariant toVariant() const { return QVariant::fromValue(*this); }

private:
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Money)
