#pragma once
// The condition builder's logic: simple conditions on the fields a caller offers, joined by
// "并且" / "或者" (AND binds tighter than OR, as in SQL), with an optional sort. The result is
// structured: SQL with `?` placeholders, the values in order, and the text the operator reads.
// Field names come only from the caller's lists and must be columns of the caller's table;
// operators come from a fixed set; values are always bound, never pasted.

#include "core/GridQuery.h"
#include "core/Refusal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }

namespace lanxi { inline namespace core {

namespace query {

enum class FieldKind { Text, Number, Date };

// A composed condition.
struct Condition {
    QString where;        // SQL with `?` placeholders; empty when there is no condition
    QVariantList params;  // values of the placeholders, in order
    QString orderBy;      // SQL after "order by"; empty when no sort was chosen
    QString text;         // the condition as the operator reads it

    bool isEmpty() const { return where.isEmpty(); }
    // select * from the table where (condition), ordered by the chosen sort or else by
    // `defaultOrder`; `tieBreak` keeps the pages of a large result apart.
    GridQuery gridQuery(const QString &table, const QString &defaultOrder = {},
                            const QString &tieBreak = {}) const;
};

// One row of the condition list.
struct ConditionRow {
    QString field;
    FieldKind kind = FieldKind::Text;
    QString op;          // as chosen: "=", "<>", "模糊匹配", ">", ...
    QString value;       // as shown ("yyyy-MM-dd" for dates)
    QString connector;   // "并且" or "或者"
    QString sql;         // the SQL piece with its placeholder
    QVariant bound;      // the value bound to it
    QString piece;       // the piece as the operator reads it
};

// A condition or sort that is not added is refused with a warning captioned "提示" whose field
// names the control that gets the focus: "field", "operator" or "value".
class ConditionBuilder {
public:
    static const QStringList &textOperators();    // "=", "<>", "模糊匹配"
    static const QStringList &compareOperators(); // "=", "<>", ">", ">=", "<", "<="
    static const QStringList &connectors();       // "并且", "或者"
    static QString likeChoice() { return QStringLiteral("模糊匹配"); }

    // The caller's lists; a name that is not a column of the table is dropped. Throws DbError
    // when the columns cannot be read. Empties the conditions and the sort.
    void setFields(Db &db, const QString &table, const QStringList &textFields, const QStringList &numberFields,
                   const QStringList &dateFields, const QStringList &sortFields);
    QString table() const { return m_table; }
    QStringList textFields() const { return m_text; }
    QStringList numberFields() const { return m_number; }
    QStringList dateFields() const { return m_date; }
    QStringList sortFields() const { return m_sort; }

    std::optional<Refusal> addText(const QString &field, const QString &op, const QString &value,
                                            const QString &connector);
    std::optional<Refusal> addNumber(const QString &field, const QString &op, const QString &value,
                                              const QString &connector);
    std::optional<Refusal> addDate(const QString &field, const QString &op, const QDate &value,
                                            const QString &connector);
    void removeAt(int row);
    void clearConditions() { m_rows.clear(); }
    const QList<ConditionRow> &rows() const { return m_rows; }

    std::optional<Refusal> addSort(const QString &field, bool descending);
    void clearSort() { m_sortPieces.clear(); m_sortSql.clear(); }
    // The sort pieces as shown: "商品编号", ",库存总量 desc".
    const QStringList &sortPieces() const { return m_sortPieces; }

    // The condition of the rows so far, nullopt without rows ("查询条件不能为空！").
    std::optional<Condition> compose() const;
    static QString emptyMessage() { return QStringLiteral("查询条件不能为空！"); }

private:
    std::optional<Refusal> checkCommon(const QStringList &list, const QString &field, const QString &op,
                                                const QStringList &operators) const;
    void append(ConditionRow row, const QString &connector);
    Db *m_db = nullptr;
    QString m_table;
    QStringList m_text, m_number, m_date, m_sort;
    QList<ConditionRow> m_rows;
    QStringList m_sortPieces;
    QStringList m_sortSql;
};

} // namespace query

} } // namespace lanxi::core
