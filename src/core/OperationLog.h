#pragma once
// The operation log (考勤日志): one row per successful booking, listed and cleared by its window.

#include "core/GridQuery.h"

#include <QString>
#include <QVariant>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi { inline namespace core {

// Appends today, now, the operator, the operation's name and "成功". Call it inside the
// booking's transaction so that the row is written with the booking or not at all.
void kaoqinNote(Db &db, const QString &operatorName, const QString &operation);

namespace OperationLog {

// Every row, newest first; the key 编号 comes first in the result.
GridQuery listQuery();
// Deletes the row with this 编号.
void remove(Db &db, const QVariant &number);
// Deletes every row.
void clear(Db &db);

} // namespace OperationLog

} } // namespace lanxi::core
