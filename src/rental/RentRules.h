#pragma once
// The rules that turn the rental terms into money and dates: the rate rule, the rest-day count,
// the rent mode and the member type upgrade.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Db;
class InitSettings;

namespace RentRules {

// A daily rate from one triple of the rental terms: the fixed amount when `fixed` is true,
// else the percentage rounded half up to a whole per cent (two decimals of the factor) times
// the copy's price.
Money rate(Money fixedAmount, Money percentage, bool fixed, Money price);

// The rest days (公休日), read once, counted over closed intervals: a return that prices
// several loans reads the table once.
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

// The rest days from `from` to `to`, both included, read afresh from the table.
int restDays(Db &db, const QDate &from, const QDate &to);

// Member rent within the loan period: one day's rent in all (true) or every day (false).
bool memberRentOncePerPeriod(const InitSettings &init);
// The same for walk-in rentals.
bool walkInRentOncePerPeriod(const InitSettings &init);

// The member type a member moves to after a sale, or nullopt. Rules are taken in a fixed order
// (amount, then new type); the first rule for the current type decides, and it applies when the
// member's sale total is above zero and strictly above its amount.
std::optional<QString> upgradeTarget(Db &db, const QString &currentType, Money saleTotal);

} // namespace RentRules
