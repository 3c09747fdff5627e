#pragma once
// Checks shared by the logic of the windows that keep their settings in the database: typed
// numbers. (Profile settings are checked by ui::SettingsBinder against core/SettingKeys.h.)

#include "core/Money.h"

#include <QString>
#include <optional>

namespace lanxi { inline namespace core {

namespace SettingsInput {

// A typed amount: a number not below zero.
std::optional<Money> amountOf(const QString &text);
// A typed whole number not below zero.
std::optional<int> wholeOf(const QString &text);
bool blank(const QString &text);

} // namespace SettingsInput

} } // namespace lanxi::core
