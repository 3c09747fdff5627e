/*
 * Builds a query condition from rows the operator adds one at a time. Each add checks the field
 * against the lists kept by setFields and the operator against a fixed list. It then stores three
 * things for the row: an SQL piece with one placeholder, the value to bind to it, and a readable
 * piece. compose joins the rows in order with and/or, collecting the values in placeholder order,
 * and appends the chosen sort; gridQuery wraps the result in a select on a table.
 */
#include "core/Condition.h"
#include "core/Db.h"
#include "core/Money.h"

#include <QSet>

namespace lanxi { inline namespace core {

namespace query {

namespace {

// Whole or decimal digits only: what the number input accepts, minus the malformed.
bool isPlainNumber(const QString &text)
{
    // Any character other than a digit or a dot refuses, so signs, spaces and exponents fail. For
    // example, "2.5" passes with 1 dot and 2 digits, "." fails with no digit, and "1.2.3" fails
    // with 2 dots; Money::parse must accept the text as well.
    int dots = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++dots;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else
            return false;
    }
    return digits > 0 && dots <= 1 && Money::parse(text).has_value();
}

Refusal refused(const QString &message, const char *control)
{
    return Refusal(message, Refusal::Box::Warning, QString::fromLatin1(control), Refusal::Then::Stay, QStringLiteral("提示"));
}

} // namespace

const QStringList &ConditionBuilder::textOperators()
{
    static const QStringList list{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("模糊匹配")};
    return list;
}

const QStringList &ConditionBuilder::compareOperators()
{
    static const QStringList list{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<=")};
    return list;
}

const QStringList &ConditionBuilder::connectors()
{
    static const QStringList list{QStringLiteral("并且"), QStringLiteral("或者")};
    return list;
}

GridQuery Condition::gridQuery(const QString &table, const QString &defaultOrder, const QString &tieBreak) const
{
    GridQuery q;
    q.sql = QStringLiteral("select * from %1").arg(Dialect::quote(table));
    // The parentheses keep the condition's own and/or together as one term of the statement.
    if (!where.isEmpty())
        q.sql += QStringLiteral(" where (%1)").arg(where);
    q.params = params;
    // A chosen sort replaces the default order rather than extending it.
    q.orderBy = orderBy.isEmpty() ? defaultOrder : orderBy;
    q.tieBreak = tieBreak;
    return q;
}

void ConditionBuilder::setFields(Db &db, const QString &table, const QStringList &textFields,
                                 const QStringList &numberFields, const QStringList &dateFields,
                                 const QStringList &sortFields)
{
    QSet<QString> columns;
    // The table's column names come from the dialect's listing query, one per row in its first
    // value. keep drops caller names that are not columns and keeps a repeated name once, in
    // first-seen order.
    for (const QVariantMap &row : db.rows(db.dialect().listColumnsSql(), {table}))
        columns.insert(row.first().toString());
    const auto keep = [&](const QStringList &names) {
        QStringList kept;
        for (const QString &n : names)
            if (columns.contains(n) && !kept.contains(n))
                kept << n;
        return kept;
    };
    // addText reads the like operator through m_db, so setFields must run before any add.
    m_db = &db;
    m_table = table;
    m_text = keep(textFields);
    m_number = keep(numberFields);
    m_date = keep(dateFields);
    m_sort = keep(sortFields);
    m_rows.clear();
    clearSort();
}

std::optional<Refusal> ConditionBuilder::checkCommon(const QStringList &list, const QString &field,
                                                              const QString &op, const QStringList &operators) const
{
    // A name from another kind's list is refused here as well. The field is checked before the
    // operator, so only the first failure is reported.
    if (field.trimmed().isEmpty() || !list.contains(field))
        return refused(QStringLiteral("查询字段不能为空！"), "field");
    if (op.trimmed().isEmpty() || !operators.contains(op))
        return refused(QStringLiteral("查询方法不能为空！"), "operator");
    return std::nullopt;
}

void ConditionBuilder::append(ConditionRow row, const QString &connector)
{
    // Any connector other than "或者", including an empty one, is stored as "并且".
    row.connector = connector == QStringLiteral("或者") ? QStringLiteral("或者") : QStringLiteral("并且");
    m_rows.append(row);
}

std::optional<Refusal> ConditionBuilder::addText(const QString &field, const QString &op,
                                                          const QString &value, const QString &connector)
{
    if (auto r = checkCommon(m_text, field, op, textOperators()))
        return r;
    if (value.trimmed().isEmpty())
        return refused(QStringLiteral("查询内容不能为空！"), "value");
    ConditionRow row;
    row.field = field;
    row.kind = FieldKind::Text;
    row.op = op;
    row.value = value;
    if (op == likeChoice()) {
        row.sql = QStringLiteral("%1 %2 ?").arg(Dialect::quote(field), m_db->dialect().likeOperator());
        // The value is wrapped for a contains-match, e.g. "茶" binds "%茶%". The value reaches the
        // readable piece only, never the SQL.
        row.bound = QStringLiteral("%") + value + QStringLiteral("%");
        row.piece = QStringLiteral("%1 like '%%2%'").arg(field, value);
    } else {
        row.sql = QStringLiteral("%1 %2 ?").arg(Dialect::quote(field), op);
        row.bound = value;
        row.piece = QStringLiteral("%1%2'%3'").arg(field, op, value);
    }
    append(row, connector);
    return std::nullopt;
}

std::optional<Refusal> ConditionBuilder::addNumber(const QString &field, const QString &op,
                                                            const QString &value, const QString &connector)
{
    if (auto r = checkCommon(m_number, field, op, compareOperators()))
        return r;
    const QString number = value.trimmed();
    if (number.isEmpty())
        return refused(QStringLiteral("查询内容不能为空！"), "value");
    if (!isPlainNumber(number))
        return refused(QStringLiteral("查询内容必须是数字！"), "value");
    ConditionRow row;
    row.field = field;
    row.kind = FieldKind::Number;
    row.op = op;
    // The trimmed text is shown and bound, so " 12 " becomes "12".
    row.value = number;
    // Compared as an exact decimal, so that 2.5 against a whole-number column works on both engines.
    row.sql = QStringLiteral("%1 %2 cast(? as numeric)").arg(Dialect::quote(field), op);
    row.bound = number;
    row.piece = field + op + number;
    append(row, connector);
    return std::nullopt;
}

std::optional<Refusal> ConditionBuilder::addDate(const QString &field, const QString &op, const QDate &value,
                                                          const QString &connector)
{
    if (auto r = checkCommon(m_date, field, op, compareOperators()))
        return r;
    if (!value.isValid())
        return refused(QStringLiteral("查询内容不能为空！"), "value");
    ConditionRow row;
    row.field = field;
    row.kind = FieldKind::Date;
    row.op = op;
    row.value = value.toString(QStringLiteral("yyyy-MM-dd"));
    row.sql = QStringLiteral("%1 %2 ?").arg(Dialect::quote(field), op);
    // Db::bindable turns the QDate into "yyyy-MM-dd" text when it is bound.
    row.bound = value;
    row.piece = QStringLiteral("%1%2'%3'").arg(field, op, row.value);
    append(row, connector);
    return std::nullopt;
}

void ConditionBuilder::removeAt(int row)
{
    // An index outside the list is ignored.
    if (row >= 0 && row < m_rows.size())
        m_rows.removeAt(row);
}

std::optional<Refusal> ConditionBuilder::addSort(const QString &field, bool descending)
{
    if (field.trimmed().isEmpty() || !m_sort.contains(field))
        return refused(QStringLiteral("请选择要排序的字段！"), "field");
    QString piece = descending ? field + QStringLiteral(" desc") : field;
    // After the first piece, each readable piece carries its own leading comma, so joining with
    // nothing gives "商品编号,库存总量 desc". The quoted SQL pieces are joined with ", " in compose.
    if (!m_sortPieces.isEmpty())
        piece.prepend(QLatin1Char(','));
    m_sortPieces << piece;
    m_sortSql << Dialect::quote(field) + (descending ? QStringLiteral(" desc") : QString());
    return std::nullopt;
}

std::optional<Condition> ConditionBuilder::compose() const
{
    // A sort chosen without any condition row still composes nothing.
    if (m_rows.isEmpty())
        return std::nullopt;
    Condition c;
    for (int i = 0; i < m_rows.size(); ++i) {
        const ConditionRow &row = m_rows[i];
        c.where += row.sql;
        c.text += row.piece;
        c.params << row.bound;
        // The last row's connector is not used; no parentheses: AND binds tighter than OR.
        if (i + 1 < m_rows.size()) {
            // Row i's connector joins it to row i+1. For example, rows A (并且), B (或者), C give "A
            // and B or C", which reads as (A and B) or C.
            const bool andThen = row.connector == QStringLiteral("并且");
            c.where += andThen ? QStringLiteral(" and ") : QStringLiteral(" or ");
            c.text += andThen ? QStringLiteral(" and ") : QStringLiteral(" or ");
        }
    }
    if (!m_sortSql.isEmpty()) {
        c.orderBy = m_sortSql.join(QStringLiteral(", "));
        // The readable pieces already hold their commas, so they are joined with nothing.
        c.text += QStringLiteral(" order by ") + m_sortPieces.join(QString());
    }
    return c;
}

} // namespace query

} } // namespace lanxi::core
