#pragma once
// Every row of some tables as text, sorted: what a test compares before and after a step that
// must leave them as they were (a refused or rolled-back booking).

#include "core/Db.h"

#include <QStringList>
#include <algorithm>
#include "Namespaces.h"

namespace testdb {

// One "table:" line per table, followed by its rows as "column=value|..." in sorted order.
inline QStringList snapshot(Db &db, const QStringList &tables)
{
    QStringList out;
    for (const QString &table : tables) {
        QStringList rows;
        for (const QVariantMap &row : db.rows(QStringLiteral("select * from %1").arg(Dialect::quote(table)))) {
            QStringList cells;
            for (auto it = row.begin(); it != row.end(); ++it)
                cells << it.key() + QLatin1Char('=') + it.value().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        std::sort(rows.begin(), rows.end());
        out << table + QLatin1Char(':') << rows;
    }
    return out;
}

} // namespace testdb
