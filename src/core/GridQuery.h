#pragma once
// Plain descriptions of a query and of the columns that show its result: what logic classes
// hand to grids, exports and reports.

#include "core/Dialect.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>

namespace lanxi { inline namespace core {

// A query for a grid.
struct GridQuery {
    QString sql;          // a complete select without "order by"; `?` placeholders only
    QVariantList params;  // values for the placeholders, in order
    QString orderBy;      // the default order (SQL text after "order by"); may be empty
    QString tieBreak;     // appended to every order so that pages never overlap (a key, e.g. "id")
    QString totalsSql;    // the same rows for the count and the footers' sums, when another form of
                          // the select reads them faster (same params); empty: sql
    int keyFields = 0;    // the last fields of the result only make the tie-break a key (a row
                          // address): grids and exports read them but never show them

    // The order actually used: `order` (or orderBy) followed by the tie-break.
    QString orderClause(const QString &order = {}) const;
    // sql with its order: what an export or a report reads, row by row.
    QString orderedSql(const QString &order = {}) const;
};

// Appends every row the query has left to read, all its fields in result order.
void readRows(QSqlQuery &query, QVector<QVector<QVariant>> &rows);

// An order clause as terms over the fields of a result, for reading it page after page by key:
// each page starts after the last row read, so that any page costs what the first does.
class KeyOrder {
public:
    KeyOrder() = default;
    // `order` must end in `tieBreak` (a key of the rows) and name plain fields of the result;
    // otherwise the order is invalid and pages go by offset.
    KeyOrder(const QString &order, const QString &tieBreak, const QStringList &fields, const Dialect &dialect);
    bool isValid() const { return !m_terms.isEmpty(); }

    // The order as SQL over the columns of `alias` (none when empty), every direction and
    // NULLs placement spelled out as the engine takes it.
    QString sql(const QString &alias = {}) const;
    // The conditions (over the columns of `alias`) whose rows, each read in this order and
    // one after the other, are the rows after `last` (a row of the result). Runs of terms in one
    // direction become a row comparison that an index in the same order serves; a NULL in
    // `last`, or a term whose NULLs come after its values, adds a condition.
    QVector<SqlCondition> after(const QVector<QVariant> &last, const QString &alias) const;

    // Reads up to `limit` rows of `query` (a select without order) in this order: from the
    // first when `last` is null, else after it; `record` gets the result's fields when given.
    QVector<QVector<QVariant>> read(Db &db, const GridQuery &query, const QVector<QVariant> *last, qint64 limit,
                                    QSqlRecord *record = nullptr) const;
    // The same rows handed to `row` as the query stands on each, without holding them; returns
    // how many were read. `end`, when given, sees each statement once more after its rows, standing
    // on its last row where the result can go back (else after it).
    qint64 visit(Db &db, const GridQuery &query, const QVector<QVariant> *last, qint64 limit,
                 const std::function<void(QSqlQuery &)> &row,
                 const std::function<void(QSqlQuery &)> &end = {}) const;
    // The fields the order reads from a row: all of `last` that `after` needs.
    QVector<int> keyFields() const;

    // The clause with every term turned round (ascending NULLs first becomes descending NULLs
    // last): the tie-break of a descending sort, so that one index read backwards serves it.
    static QString reversed(const QString &clause, const Dialect &dialect);

private:
    struct Term {
        int field = -1;
        QString name;
        bool descending = false;
        bool nullsLast = false;
    };
    void segments(int from, const QStringList &prefix, const QVariantList &prefixParams, const QVector<QVariant> &last,
                  const QString &alias, QVector<SqlCondition> &out) const;
    QVector<Term> m_terms;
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
