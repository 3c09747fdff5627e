#pragma once
// The combined sales query: every goods line sold over a period, retail, member and wholesale
// lines in that order, through the profit work table 利润分析. Cost and profit stay in the
// work table; the rows listed hold only what the query shows.

#include "core/WorkTable.h"

#include <QDate>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::reports {

// Fills 利润分析 with the lines of the days from..to (both included) in one exclusive run and
// lists the rows written, by id. Throws DbError.
RowSet combinedSales(Db &db, const QDate &from, const QDate &to);

} // namespace lanxi::reports
