#pragma once
// The text of a database value as grids, exports and reports show it, the same on both engines:
// dates yyyy-MM-dd, times hh:mm:ss, yes/no as 1 or 0, decimals without trailing zeros.

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace lanxi::ui {

// `fieldType` is the column's type as the driver reports it (QSqlField::metaType); decimals >= 0
// writes numbers with that many decimals (rounded half away from zero), -1 as they are.
QString cellText(const QVariant &value, QMetaType fieldType = {}, int decimals = -1);

} // namespace lanxi::ui
