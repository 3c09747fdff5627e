#pragma once
// A statement the database refused, with the database's own message.

#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &sql = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql) {}
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }

private:
    QString m_message;
    QString m_sql;
};
