#pragma once
// The state changes of rental copies that the rental and return bookings share, taken in
// ascending copy id as every booking takes copies.

#include <QVariant>
#include <functional>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::rental {

// Inside a booking: the copies go out ("待租" to "租出", their rental count up by one). Gives the
// index of the first line whose copy was not free, or -1 when all went out.
int lendCopies(Db &db, int count, const std::function<qint64(int)> &copyId);

// A loan a return takes back: its row in `table` (会员租赁 by card, 顾客零租 by ticket) must
// still be there for `owner` in `ownerColumn`.
struct LoanBack {
    qint64 copyId = 0;
    const char *table = nullptr;
    const char *ownerColumn = nullptr;
    QVariant owner;
};

// Inside a booking: each loan's row goes and its copy is "待租" again; lines without a loan
// (not ticked) are passed over. Gives the index of the first line whose loan was gone, or -1.
int takeBackLoans(Db &db, int count, const std::function<std::optional<LoanBack>(int)> &loanOf);

} // namespace lanxi::rental
