/*
 * Reads counter entries as amounts or whole numbers, throwing Refusal::notANumber on bad input,
 * and splits a quantity prefix from a goods code.
 */
#include "counter/Amounts.h"
#include "core/Refusal.h"

#include <QRegularExpression>

namespace lanxi::counter::Amounts {

Money parse(const QString &text, bool allowNegative)
{
    const std::optional<Money> m = Money::parse(text);
    if (!m || (!allowNegative && m->isNegative()))
        throw Refusal::notANumber(text);
    return *m;
}

int whole(const QString &text)
{
    bool ok = false;
    // Unlike parse(), whole() accepts negative numbers.
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw Refusal::notANumber(text);
    return n;
}

QuantityPrefix splitQuantity(const QString &entry)
{
    // The pattern takes one to four digits, then *, then a code. " 3 * B001" gives "3" and "B001",
    // while "12345*B001" stays whole.
    static const QRegularExpression prefix(QStringLiteral(R"(^\s*(\d{1,4})\s*\*\s*(\S.*)$)"));
    const QRegularExpressionMatch m = prefix.match(entry);
    if (!m.hasMatch())
        return {QString(), entry};
    return {m.captured(1), m.captured(2)};
}

} // namespace lanxi::counter::Amounts
