/*
 * Reads typed settings numbers after trimming the blanks around them; a negative or unreadable
 * entry gives nullopt, and the caller shows its own refusal.
 */
#include "core/SettingsInput.h"

namespace lanxi { inline namespace core {

namespace SettingsInput {

std::optional<Money> amountOf(const QString &text)
{
    const auto m = Money::parse(text.trimmed());
    if (!m || m->isNegative())
        return std::nullopt;
    return m;
}

std::optional<int> wholeOf(const QString &text)
{
    bool ok = false;
    // toInt fails beyond the int range, so "99999999999" gives nullopt just as letters do.
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace SettingsInput

} } // namespace lanxi::core
