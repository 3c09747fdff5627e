#pragma once
// Plain descriptions of a query and of the columns that show its result: what logic classes
// hand to grids, exports and reports.

#include <QString>
#include <QVariantList>

namespace lanxi { inline namespace core {

// A query for a grid.
struct GridQuery {
    QString sql;          // a complete select without "order by"; `?` placeholders only
    QVariantList params;  // values for the placeholders, in order
    QString orderBy;      // the default order (SQL text after "order by"); may be empty
    QString tieBreak;     // appended to every order so that pages never overlap (a key, e.g. "id")

    // The order actually used: `order` (or orderBy) followed by the tie-break.
    QString orderClause(const QString &order = {}) const;
    // sql with its order: what an export or a report reads, row by row.
    QString orderedSql(const QString &order = {}) const;
};

enum class FooterKind {
    None,
    Text,  // a fixed text, such as "合计"
    Count, // the number of rows of the whole query
    Sum,   // the sum of the column over the whole query
};

// How the grid shows one field of the result.
struct GridColumn {
    GridColumn() = default;
    GridColumn(QString field_, QString title_ = {}, FooterKind footer_ = FooterKind::None, QString footerText_ = {},
               int decimals_ = -1)
        : field(std::move(field_)), title(std::move(title_)), footer(footer_), footerText(std::move(footerText_)),
          decimals(decimals_)
    {
    }

    QString field;                      // result column name
    QString title;                      // header text; the field name when empty
    FooterKind footer = FooterKind::None;
    QString footerText;                 // for FooterKind::Text
    int decimals = -1;                  // numbers: fixed decimals, or -1 as stored
    QString timeFormat;                 // times: display format such as "hh:mm:ss"
};

} } // namespace lanxi::core
