#pragma once
// Operator accounts (管理员): names, adding, and checking a login.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

class Db;
struct OperatorSession;

// A refusal with the text shown to the operator.
class OperatorError : public std::runtime_error {
public:
    explicit OperatorError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

namespace Operators {

// The 97 right columns of 管理员, in table order.
QStringList rightColumns();

// User names in a stable order.
QStringList names(Db &db);

bool exists(Db &db, const QString &name);

// Adds an operator whose password is stored as a hash of the trimmed text. Refuses an empty
// name and a name that exists already ("该用户名已存在！").
void add(Db &db, const QString &name, const QString &password, bool allRights = true);

// The operator's row when the trimmed password matches, else nullopt.
std::optional<QVariantMap> authenticate(Db &db, const QString &name, const QString &typedPassword);

// Checks the password and, when it matches, fills the session (name, rights, loginOk) and
// writes "登录软件" to the operation log. False for a wrong password; nothing is written then.
bool logIn(Db &db, OperatorSession &session, const QString &name, const QString &typedPassword);

} // namespace Operators
