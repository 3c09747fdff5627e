#pragma once
// The date pickers of the report windows: "yyyy-MM-dd", a calendar to drop down, today at first.

class QDateEdit;
class QString;
class QWidget;

namespace lanxi::reports {

// A date picker with its object name and, when the caption is not its buddy, an accessible name.
QDateEdit *dateField(QWidget *parent, const char *objectName, const QString &accessibleName);

} // namespace lanxi::reports
