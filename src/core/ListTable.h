#pragma once
// Writes single rows of a small list table (goods types, suppliers, ...). Such tables have no
// key column: a row is found by the values it had when it was read, so a row that another
// counter changed or deleted meanwhile is not touched. Of several identical rows exactly one
// is changed or deleted. Every write is one transaction.

#include "core/Refusal.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi { inline namespace core {

// A failed check of a typed row is a Refusal whose field is the column whose box gets the focus.

class ListTable {
public:
    // Reads the table's columns from the database; throws DbError when it cannot.
    ListTable(Db &db, const QString &table);

    const QString &table() const { return m_table; }
    const QStringList &columns() const { return m_columns; }

    // Values by column name; names that are not columns of the table are refused
    // (std::invalid_argument), columns not given stay null.
    void insert(const QVariantMap &values);
    // `original`: the row as read (every column). Throws Refusal when the row is no
    // longer there, DbError when the database refuses.
    void update(const QVariantMap &original, const QVariantMap &values);
    void remove(const QVariantMap &original);

    // Text of the refusal when the row read is no longer in the table.
    static QString rowGoneMessage();

private:
    QString matchClause(const QVariantMap &original, QVariantList &params) const;
    int countMatches(const QVariantMap &original);
    void checkNames(const QVariantMap &values) const;
    Db &m_db;
    QString m_table;
    QStringList m_columns;
};

} } // namespace lanxi::core
