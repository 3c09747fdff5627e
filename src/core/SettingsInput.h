#pragma once
// Checks shared by the settings windows' logic: typed numbers and a settings file written.

#include "core/Money.h"

#include <QString>
#include <optional>

class InitSettings;

namespace SettingsInput {

// Refuses ("无法写入配置文件：" + path) when a write to the settings file failed.
void written(bool ok, const InitSettings &init);
// A typed amount: a number not below zero.
std::optional<Money> amountOf(const QString &text);
// A typed whole number not below zero.
std::optional<int> wholeOf(const QString &text);
bool blank(const QString &text);

} // namespace SettingsInput
