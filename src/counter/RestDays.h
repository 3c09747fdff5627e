#pragma once
// The rest days (公休日) read once for one lookup, counted over closed intervals.

#include <QDate>
#include <QList>

class Db;

namespace counter {

class RestDays {
public:
    RestDays() = default;
    explicit RestDays(QList<QDate> days);
    // Every row of 公休日, as the table holds it now.
    static RestDays read(Db &db);

    // The rest days from `from` to `to`, both included; 0 when `to` is before `from`. A date
    // listed twice counts twice, as the table's rows do.
    int count(const QDate &from, const QDate &to) const;

private:
    QList<QDate> m_days; // ascending
};

} // namespace counter
