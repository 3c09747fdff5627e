#pragma once
// The rules that turn the rental terms into money and dates: the rate rule, the rest-day count,
// the rent mode and the member type upgrade.

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <optional>

class Db;
class InitSettings;

namespace RentRules {

// A daily rate from one triple of the rental terms: the fixed amount when `fixed` is true,
// else the percentage rounded half up to a whole per cent (two decimals of the factor) times
// the copy's price.
Money rate(Money fixedAmount, Money percentage, bool fixed, Money price);

// The rest days (公休日) from `from` to `to`, both included. Zero when `to` is before `from`.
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
