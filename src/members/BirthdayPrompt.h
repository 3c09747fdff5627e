#pragma once
// The birthday reminder command's questions and answers.

#include <QWidget>
#include <functional>

namespace lanxi::members {

namespace BirthdayReminder {

// Asks how many days ahead (cancelling counts as the default "1", an empty answer does
// nothing, a non-number is refused), lists the members through `list`, which returns their
// count, and says how many there are.
void ask(QWidget *parent, const std::function<int(int days)> &list);

} // namespace BirthdayReminder

} // namespace lanxi::members
