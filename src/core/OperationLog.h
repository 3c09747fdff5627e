#pragma once
// The operation log (考勤日志): one row per successful booking.

#include <QString>

class Db;

// Appends today, now, the operator, the operation's name and "成功". Call it inside the
// booking's transaction so that the row is written with the booking or not at all.
void kaoqinNote(Db &db, const QString &operatorName, const QString &operation);
