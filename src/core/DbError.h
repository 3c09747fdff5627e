#pragma once
// A statement the database refused, with the database's own message, and whether it lost a
// conflict with another connection (a deadlock, a serialization failure, a busy SQLite file):
// such a transaction may go through when it is run again.

#include <QString>
#include <stdexcept>

namespace lanxi { inline namespace core {

class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &sql = {}, bool conflict = false)
        : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_conflict(conflict) {}
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    bool isConflict() const { return m_conflict; }

private:
    QString m_message;
    QString m_sql;
    bool m_conflict = false;
};

} } // namespace lanxi::core
