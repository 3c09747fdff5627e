#pragma once
// The income and expense book (收支管理) and its items (收支类型): money that does not come from
// the counters, such as the rent of the premises or sundry income.

#include "core/GridQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi::maintenance {

namespace IncomeBook {

// The two directions, "收入" and "支出".
QStringList directions();

// The item names of a direction, by name.
QStringList items(Db &db, const QString &direction);

// "显示全部": every entry by direction, then item.
GridQuery allQuery();
// The entries of one direction (a root of the tree).
GridQuery directionQuery(const QString &direction);
// The entries of one item name, whichever direction (an item of the tree).
GridQuery itemQuery(const QString &item);
// "收支查询": the entries of a direction dated from..to, both days included.
GridQuery searchQuery(const QString &direction, const QDate &from, const QDate &to);

// An entry as typed in the add dialog.
struct Entry {
    QString direction;
    QString item;
    QString amount; // as typed
    QDate date;
    QString remark;
};

// Object names of the add dialog's fields, for the focus after a refusal.
inline constexpr const char *directionField = "ComboBox1";
inline constexpr const char *itemField = "ComboBox2";
inline constexpr const char *amountField = "Edit1";

// Stores the entry with the operator's name. A missing direction, item or amount and an amount
// that is not a number are refused (Refusal, its field the control to focus); nothing is stored.
void add(Db &db, const QString &operatorName, const Entry &entry);

// Deletes the entry as it was read (every column), exactly one row of identical ones.
void remove(Db &db, const QVariantMap &row);

} // namespace IncomeBook

} // namespace lanxi::maintenance
