#pragma once
// Members whose birthday falls a given number of days after today.

#include <QString>
#include <QVariantList>
#include <optional>

namespace lanxi { inline namespace core { class Dialect; } }

namespace lanxi::members {

namespace BirthdayReminder {

// The typed number of days ahead; nullopt when it is not a whole number.
std::optional<int> parseDays(const QString &typed);

// The condition on 会员管理 (SQL after "where") for the members whose birthday, moved back
// `days` days, has today's month and day (so 0 lists today's birthdays, 1 tomorrow's). Values
// in order in *params.
QString condition(const Dialect &dialect, int days, QVariantList *params);
// select * from 会员管理 where that condition, by card number.
QString query(const Dialect &dialect, int days, QVariantList *params);

} // namespace BirthdayReminder

} // namespace lanxi::members
