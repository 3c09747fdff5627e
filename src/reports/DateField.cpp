/*
 * Builds the report windows' date pickers, each starting at the clock's today.
 */
#include "reports/DateField.h"
#include "core/Clock.h"

#include <QDateEdit>

namespace lanxi::reports {

QDateEdit *dateField(QWidget *parent, const char *objectName, const QString &accessibleName)
{
    auto *edit = new QDateEdit(Clock::today(), parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    // An empty name sets nothing, for pickers whose caption label is their buddy.
    if (!accessibleName.isEmpty())
        edit->setAccessibleName(accessibleName);
    return edit;
}

} // namespace lanxi::reports
