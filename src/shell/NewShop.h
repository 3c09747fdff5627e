#pragma once
// A new shop: the tables and the first operator, who gets every right.

#include <QString>

namespace lanxi { inline namespace core { class Db; } }
class QTextStream;
class QWidget;
namespace lanxi { inline namespace core { class ShopFolder; } }

namespace lanxi::shell {

namespace NewShop {

// Creates the tables when the database has none, and adds the operator with all rights,
// in one transaction. Throws Refusal (name taken, empty name or password) or DbError;
// nothing is changed then.
void create(Db &db, const QString &name, const QString &password);

// At start-up: when the database has no tables, asks for the first operator's user name and
// password and creates the shop. False when the operator cancelled (nothing was created).
bool prepareOnFirstStart(Db &db, QWidget *parent);

// `lanxi --home DIR --init-shop NAME`: the password is the first line of `in`. An older
// shop is copied into the backup folder and upgraded first (or, when the copy fails, left as
// it was and nothing added). Returns the process exit code.
int initShopCommand(const ShopFolder &folder, const QString &name, QTextStream &in, QTextStream &out,
                    QTextStream &err);

} // namespace NewShop

} // namespace lanxi::shell
