#pragma once
// Operator accounts (管理员): names, adding, and checking a login.

#include "core/Refusal.h"

#include <QString>
#include <QMap>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { struct OperatorSession; } }

namespace lanxi { inline namespace core {

namespace Operators {

// The right columns of 管理员, in table order.
QStringList rightColumns();

// User names in a stable order.
QStringList names(Db &db);

bool exists(Db &db, const QString &name);

// Right column -> granted.
using Rights = QMap<QString, bool>;

// Adds an operator whose password is stored as a hash of the trimmed text. Refuses an empty
// name and a name that exists already ("该用户名已存在！").
void add(Db &db, const QString &name, const QString &password, bool allRights = true);
// The same with the rights given (a right not in the map is not granted).
void add(Db &db, const QString &name, const QString &password, const Rights &rights);

// The rights of an operator (all false for an unknown name).
Rights rightsOf(Db &db, const QString &name);

// Stores a changed user name and rights; the password is never touched. Refuses an empty
// name, a new name that another operator has, and taking 系统设置 from its last holder.
void update(Db &db, const QString &oldName, const QString &newName, const Rights &rights);
// The same; renaming the logged-in operator renames the session's operator too.
void update(Db &db, OperatorSession &session, const QString &oldName, const QString &newName, const Rights &rights);

// Refuses deleting the logged-in operator and the last operator holding 系统设置 (asked before
// the delete question, and again inside the delete).
void checkRemovable(Db &db, const QString &name, const QString &loggedInOperator);
// Deletes an operator. The logged-in operator and the last operator holding 系统设置 stay.
void remove(Db &db, const QString &name, const QString &loggedInOperator);

// Changes an operator's password after checking the old one.
void changePassword(Db &db, const QString &name, const QString &oldPassword, const QString &newPassword,
                    const QString &confirmation);

// The operator's row when the trimmed password matches, else nullopt.
std::optional<QVariantMap> authenticate(Db &db, const QString &name, const QString &typedPassword);

// Checks the password and, when it matches, fills the session (name, rights, loginOk) and
// writes "登录软件" to the operation log. False for a wrong password; nothing is written then.
bool logIn(Db &db, OperatorSession &session, const QString &name, const QString &typedPassword);

} // namespace Operators

} } // namespace lanxi::core
