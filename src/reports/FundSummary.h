#pragma once
// The fund summary: every movement of money the counters record over a period, for one operator
// or all, split into cash, card deductions and the whole, with a few counts and the gross
// profit on goods sold. Reads only.

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::reports {

namespace FundSummary {

// The operator box's entry for all operators.
inline const QString allOperators = QStringLiteral("全部");

// One money row: cash, deducted from member cards, and the whole.
struct Amounts {
    Money cash;
    Money card;
    Money whole;

    bool operator==(const Amounts &other) const = default;
};

// The income and expense rows, in screen order.
enum Income { Retail, MemberSale, Wholesale, WalkInRent, MemberRent, Package, Deposit, TopUp, CardOpening, OtherIncome };
enum Expense { DepositRefund, CustomerReturn, CardRefund, OtherExpense };
constexpr int incomeRows = 10;
constexpr int expenseRows = 4;

// Row captions as the window and the statement show them.
const QStringList &incomeCaptions();
const QStringList &expenseCaptions();

struct Result {
    std::array<Amounts, incomeRows> income;
    std::array<Amounts, expenseRows> expense;
    // Subtotals and net, added up from the rows rounded to cents as they are shown.
    Amounts incomeTotal;
    Amounts expenseTotal;
    Amounts net;

    qint64 quantitySold = 0; // member, walk-in and wholesale pieces
    Money profit;            // over the lines whose goods are still in the catalogue
    Money cost;              // takings of the three sales less the profit
    qint64 documents = 0;    // open walk-in deposits held against an identity document
    qint64 rentedOut = 0;    // open member and walk-in loans
    qint64 cardsOpened = 0;
};

// The summary of the days from..to (both included). `operatorName` is the operator box's text:
// allOperators for every operator, else only that operator's rows (an empty name finds none).
// Throws DbError.
Result compute(Db &db, const QDate &from, const QDate &to, const QString &operatorName);

// The figure as shown: cents, "0.00".
QString shown(const Money &amount);

} // namespace FundSummary

} // namespace lanxi::reports
