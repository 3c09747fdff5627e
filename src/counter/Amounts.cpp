#include "counter/Amounts.h"
#include "core/Refusal.h"

namespace counter::Amounts {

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
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw Refusal::notANumber(text);
    return n;
}

} // namespace counter::Amounts
