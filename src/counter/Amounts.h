#pragma once
// Numbers as the counter windows show and read them.

#include "core/Money.h"

#include <QString>

namespace lanxi::counter::Amounts {

// The amount in a field. Blank or not a number: Refusal::notANumber. A negative amount is
// refused the same way unless allowed.
Money parse(const QString &text, bool allowNegative = false);

// A whole number in a field (episode numbers, counts); Refusal::notANumber otherwise.
int whole(const QString &text);

// A goods entry with a quantity typed in front of the code ("3*B001"): the quantity's text and
// the code. Without such a prefix the quantity is empty and the code is the whole entry.
struct QuantityPrefix {
    QString quantity;
    QString code;
};
QuantityPrefix splitQuantity(const QString &entry);

// Two decimals: 1.50.
inline QString fixed2(Money m) { return m.toString(2); }

} // namespace lanxi::counter::Amounts
