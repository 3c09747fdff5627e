#pragma once
// The query of booked wholesale lines: each condition that is filled in narrows the lines,
// joined with their goods for name; every typed value is bound.

#include "core/GridQuery.h"

#include <QDate>
#include <QString>

namespace lanxi { inline namespace core { class Dialect; } }

namespace lanxi::wholesale {

struct SaleConditions {
    QString goodsNumber;  // contains
    QString goodsName;    // contains
    QString quantity;     // equals; a text that is no whole number is refused
    QString operatorName; // contains
    QString dealer;       // contains
    QString paid;         // contains ("是", "否")
    bool dated = false;
    QDate from;
    QDate to;
};

GridQuery salesQuery(const Dialect &dialect, const SaleConditions &conditions);

} // namespace lanxi::wholesale
