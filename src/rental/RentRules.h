#pragma once
// The rules that turn the rental terms into money and dates: the rate rule, the rest-day count,
// the rent mode and the member type upgrade.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { class InitSettings; } }

namespace lanxi::rental {

namespace RentRules {

// A daily rate from one triple of the rental terms: the fixed amount when `fixed` is true,
// else the percentage rounded half up to a whole per cent (two decimals of the factor) times
// the copy's price.
Money rate(Money fixedAmount, Money percentage, bool fixed, Money price);

// The rest days (公休日) counted over closed intervals: either a given list, or the table,
// each count one indexed count over the range.
class RestDays {
public:
    RestDays() = default;
    explicit RestDays(QList<QDate> days);
    // The rows of 公休日, counted in the database as they are asked for.
    static RestDays read(Db &db);

    // The rest days from `from` to `to`, both included; 0 when `to` is before `from`. A date
    // listed twice counts twice, as the table's rows do.
    int count(const QDate &from, const QDate &to) const;

private:
    QList<QDate> m_days; // ascending
    Db *m_db = nullptr;  // counts in the table when set
};

// The rest days from `from` to `to`, both included, read afresh from the table.
int restDays(Db &db, const QDate &from, const QDate &to);

// Member rent within the loan period: one day's rent in all (true) or every day (false, when
// [RadioButton4] Checked is set; the settings window TfrmSetMoney writes all four keys).
bool memberRentOncePerPeriod(const InitSettings &init);
// The same for walk-in rentals ([RadioButton2]).
bool walkInRentOncePerPeriod(const InitSettings &init);

// The member type a member moves to after a sale, or nullopt. Rules are taken in a fixed order
// (amount, then new type); the first rule for the current type decides, and it applies when the
// member's sale total is above zero and strictly above its amount.
std::optional<QString> upgradeTarget(Db &db, const QString &currentType, Money saleTotal);

} // namespace RentRules

} // namespace lanxi::rental
