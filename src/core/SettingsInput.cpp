#include "core/SettingsInput.h"
#include "core/InitSettings.h"
#include "core/Refusal.h"
#include "core/Utf8.h"

#include <QDir>

namespace SettingsInput {

void written(bool ok, const InitSettings &init)
{
    if (!ok)
        throw Refusal(init.profile().writeFailure(S("无法写入配置文件：")));
}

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
