/*
 * Moves rental copies between 待租 and 租出 inside the caller's transaction. Lines are visited in
 * ascending copy id through takeInIdOrder, and the walk stops at the first line that fails.
 */
#include "rental/CopyStates.h"
#include "core/Db.h"
#include "core/Dialect.h"

namespace lanxi::rental {

int lendCopies(Db &db, int count, const std::function<qint64(int)> &copyId)
{
    return takeInIdOrder(count, copyId, [&](int i) {
        // The update matches only a copy still 待租, so a copy lent meanwhile by another booking
        // gives a count of 0 and that line counts as not free.
        return db.execCount(QStringLiteral(R"(update "租赁商品" set "状态" = '租出', "租出次数" = "租出次数" + 1
                                              where "id" = ? and "状态" = '待租')"),
                            {copyId(i)})
               == 1;
    });
}

int takeBackLoans(Db &db, int count, const std::function<std::optional<LoanBack>(int)> &loanOf)
{
    return takeInIdOrder(
        count,
        [&](int i) {
            const std::optional<LoanBack> loan = loanOf(i);
            // Lines without a loan sort with id 0.
            return loan ? loan->copyId : 0;
        },
        [&](int i) {
            const std::optional<LoanBack> loan = loanOf(i);
            if (!loan)
                return true;
            // Table and column are the callers' constants, never typed text.
            if (db.execCount(QStringLiteral(R"(delete from %1 where "mainid" = ? and %2 = ?)")
                                 .arg(Dialect::quote(QString::fromUtf8(loan->table)),
                                      Dialect::quote(QString::fromUtf8(loan->ownerColumn))),
                             {loan->copyId, loan->owner})
                != 1)
                return false;
            // The copy is freed only after its loan row is gone.
            db.exec(QStringLiteral(R"(update "租赁商品" set "状态" = '待租' where "id" = ?)"), {loan->copyId});
            return true;
        });
}

} // namespace lanxi::rental
