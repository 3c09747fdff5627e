/*
 * Reads a grid's rows one page at a time without offsets (keyset paging). KeyOrder takes an order
 * clause that ends in the tie-break key and turns each term into a result field, a direction and a
 * definite NULL placement, using the Dialect default where the clause says none. after() turns the
 * last row read into a list of conditions that do not overlap, each covering rows that come later
 * in that order, listed in row order. visit() runs them one after another through Db::select until
 * the limit is reached. reversed() gives the opposite order for reading backwards.
 */
#include "core/GridQuery.h"
#include "core/Db.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace lanxi { inline namespace core {

QString GridQuery::orderClause(const QString &order) const
{
    // An empty order falls back to orderBy. tieBreak is appended unless the clause is just
    // tieBreak (compared trimmed), so rows equal on every other term still come in one fixed
    // order.
    QString clause = order.isEmpty() ? orderBy : order;
    if (!tieBreak.isEmpty() && clause.trimmed() != tieBreak.trimmed())
        clause = clause.isEmpty() ? tieBreak : clause + QStringLiteral(", ") + tieBreak;
    return clause;
}

QString GridQuery::orderedSql(const QString &order) const
{
    const QString clause = orderClause(order);
    // With no order and no tieBreak, the SQL gets no order by at all.
    return clause.isEmpty() ? sql : sql + QStringLiteral(" order by ") + clause;
}

namespace {

// One term of an order clause: an expression, its direction and where NULLs go (-1 when the
// clause leaves that to the engine).
struct OrderTerm {
    QString expression;
    bool descending = false;
    int nullsLast = -1;
};

// Splits an order clause at its top-level commas; false when a term is not understood.
bool parseOrder(const QString &clause, QVector<OrderTerm> &terms)
{
    QStringList parts;
    QString part;
    QChar quote;
    int depth = 0;
    // A comma inside quotes or parentheses (a quoted name, a string, a function's arguments) does
    // not split. A doubled quote closes the quote and opens it again, so it needs no case of its
    // own.
    for (const QChar c : clause) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << part;
            part.clear();
            continue;
        }
        part += c;
    }
    parts << part;
    // The lazy expression leaves a trailing direction and NULL placement to the optional groups.
    // For example, lower("name") DESC NULLS LAST gives expression lower("name"), descending,
    // nullsLast 1. An empty part fails to match, so the whole clause is refused.
    static const QRegularExpression termRe(
        QStringLiteral(R"(^\s*(.+?)(?:\s+(asc|desc))?(?:\s+nulls\s+(first|last))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const QString &p : std::as_const(parts)) {
        const QRegularExpressionMatch m = termRe.match(p);
        if (!m.hasMatch())
            return false;
        OrderTerm t;
        t.expression = m.captured(1);
        t.descending = m.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        if (m.capturedLength(3) > 0)
            t.nullsLast = m.captured(3).compare(QLatin1String("last"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        terms << t;
    }
    return !terms.isEmpty();
}

// The field a plain (quoted or bare) column name stands for; empty for any other expression.
QString plainName(const QString &expression)
{
    // "a""b" gives a"b, and a bare word is kept as it is, so "id" and id name the same field.
    static const QRegularExpression quoted(QStringLiteral(R"re(^"((?:[^"]|"")+)"$)re"));
    static const QRegularExpression bare(QStringLiteral(R"(^\w+$)"), QRegularExpression::UseUnicodePropertiesOption);
    if (const QRegularExpressionMatch m = quoted.match(expression); m.hasMatch())
        return m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (bare.match(expression).hasMatch())
        return expression;
    return {};
}

QString termSql(const QString &expression, bool descending, bool nullsLast)
{
    // Both direction and NULL placement are always written out, so the order never rests on an
    // engine default.
    return expression + (descending ? QStringLiteral(" desc") : QStringLiteral(" asc"))
           + (nullsLast ? QStringLiteral(" nulls last") : QStringLiteral(" nulls first"));
}

} // namespace

KeyOrder::KeyOrder(const QString &order, const QString &tieBreak, const QStringList &fields, const Dialect &dialect)
{
    // m_terms stays empty when any check fails, so a clause that cannot be paged gets no key
    // terms.
    if (tieBreak.trimmed().isEmpty())
        return;
    QVector<OrderTerm> terms;
    QVector<OrderTerm> tie;
    // order must end with the tieBreak terms, for example "name" desc, "id" over tieBreak "id".
    // The loop below compares them by plain name.
    if (!parseOrder(order, terms) || !parseOrder(tieBreak, tie) || terms.size() < tie.size())
        return;
    for (int i = 0; i < tie.size(); ++i) {
        const QString name = plainName(terms[terms.size() - tie.size() + i].expression);
        if (name.isEmpty() || name != plainName(tie[i].expression))
            return;
    }
    QVector<Term> keys;
    for (const OrderTerm &t : std::as_const(terms)) {
        const QString name = plainName(t.expression);
        // Each term must be a plain column found exactly once in fields, because the page
        // conditions read the last row's value at that field index.
        if (name.isEmpty() || fields.count(name) != 1)
            return;
        Term k;
        k.field = int(fields.indexOf(name));
        k.name = name;
        k.descending = t.descending;
        // A term with no NULL placement gets the engine's default (Dialect::nullsLast), so the
        // conditions match how the database actually orders it.
        k.nullsLast = t.nullsLast >= 0 ? t.nullsLast == 1 : dialect.nullsLast(t.descending);
        keys << k;
    }
    m_terms = keys;
}

QString KeyOrder::sql(const QString &alias) const
{
    // With no alias the names stay unqualified, as in the first page's select. With an alias they
    // are qualified by the wrapped subquery's name.
    QStringList order;
    for (const Term &t : m_terms)
        order << termSql(alias.isEmpty() ? Dialect::quote(t.name) : alias + QLatin1Char('.') + Dialect::quote(t.name),
                         t.descending, t.nullsLast);
    return order.join(QStringLiteral(", "));
}

QVector<SqlCondition> KeyOrder::after(const QVector<QVariant> &last, const QString &alias) const
{
    QVector<SqlCondition> out;
    // Without key terms there are no conditions.
    if (isValid())
        segments(0, {}, {}, last, alias, out);
    return out;
}

// The rows whose terms before `from` equal `last` (the prefix) and whose terms from `from` on
// follow last's, as conditions in the order of their rows. The last term is the key: never NULL.
void KeyOrder::segments(int from, const QStringList &prefix, const QVariantList &prefixParams,
                        const QVector<QVariant> &last, const QString &alias, QVector<SqlCondition> &out) const
{
    const int n = int(m_terms.size());
    if (from >= n)
        return;
    const auto column = [&](int i) { return alias + QLatin1Char('.') + Dialect::quote(m_terms[i].name); };
    const auto add = [&](const QString &condition, const QVariantList &params) {
        out << SqlCondition{QStringList(prefix + QStringList{condition}).join(QStringLiteral(" and ")), prefixParams + params};
    };
    const Term &t = m_terms[from];
    const QVariant &v = last[t.field];
    const QString after = t.descending ? QStringLiteral(" < ") : QStringLiteral(" > ");
    // A NULL last value: first the rows still NULL here, ordered by the later terms. Then, only
    // when NULLs come first, every non-NULL row, since all of those follow.
    if (v.isNull()) {
        segments(from + 1, prefix + QStringList{column(from) + QStringLiteral(" is null")}, prefixParams, last, alias, out);
        if (!t.nullsLast)
            add(column(from) + QStringLiteral(" is not null"), {});
        return;
    }
    // The last term is left out here: it is the key, never NULL, so it has no NULL group to come
    // after its values.
    if (t.nullsLast && from < n - 1) {
        // The NULLs of this term follow its values: equal, then after, then NULL.
        segments(from + 1, prefix + QStringList{column(from) + QStringLiteral(" = ?")}, prefixParams + QVariantList{v}, last,
                 alias, out);
        add(column(from) + after + QStringLiteral("?"), {v});
        add(column(from) + QStringLiteral(" is null"), {});
        return;
    }
    // A run of values in one direction whose NULLs come first: one row comparison, which
    // leaves out exactly the rows with a NULL where the run is still equal (they came before).
    int to = from;
    // Example: name asc nulls first, id asc, with last ("b", 7), gives the single condition (name,
    // id) > (?, ?). The run stops at a NULL last value, a change of direction, or a NULLs-last
    // term before the key.
    while (to + 1 < n) {
        const Term &u = m_terms[to + 1];
        if (last[u.field].isNull() || u.descending != t.descending || (u.nullsLast && to + 1 < n - 1))
            break;
        ++to;
    }
    QStringList columns, marks, equal = prefix;
    QVariantList values, equalParams = prefixParams;
    for (int i = from; i <= to; ++i) {
        columns << column(i);
        marks << QStringLiteral("?");
        values << last[m_terms[i].field];
        equal << column(i) + QStringLiteral(" = ?");
        equalParams << last[m_terms[i].field];
    }
    // The rows equal on the whole run come before the rows after it, so their conditions are added
    // first, keeping out in row order.
    segments(to + 1, equal, equalParams, last, alias, out);
    if (from == to)
        add(column(from) + after + QStringLiteral("?"), values);
    else
        add(QStringLiteral("(%1)%2(%3)").arg(columns.join(QStringLiteral(", ")), after, marks.join(QStringLiteral(", "))), values);
}

// The column count comes from the record once. Each remaining row is copied into a vector of that
// length.
void readRows(QSqlQuery &query, QVector<QVector<QVariant>> &rows)
{
    const int columns = query.record().count();
    while (query.next()) {
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = query.value(c);
        rows.append(std::move(row));
    }
}

QVector<QVector<QVariant>> KeyOrder::read(Db &db, const GridQuery &query, const QVector<QVariant> *last, qint64 limit,
                                         QSqlRecord *record) const
{
    QVector<QVector<QVariant>> rows;
    int columns = -1;
    visit(db, query, last, limit, [&](QSqlQuery &q) {
        if (columns < 0) {
            // The record is taken from the first row only. With no rows, *record is left
            // untouched.
            columns = q.record().count();
            if (record)
                *record = q.record();
        }
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = q.value(c);
        rows.append(std::move(row));
    });
    return rows;
}

qint64 KeyOrder::visit(Db &db, const GridQuery &query, const QVector<QVariant> *last, qint64 limit,
                       const std::function<void(QSqlQuery &)> &row, const std::function<void(QSqlQuery &)> &end) const
{
    qint64 read = 0;
    const auto select = [&](const QString &sql, const QVariantList &params, qint64 rowsWanted) {
        // The query's own parameters come first because query.sql comes first in the text. Then
        // the condition's values, then the limit.
        QVariantList all = query.params;
        all += params;
        all << QVariant(rowsWanted);
        db.select(sql, all, [&](QSqlQuery &q) {
            while (q.next()) {
                row(q);
                ++read;
            }
            if (end) {
                // After the loop the query stands past its last row. A scrollable one steps back
                // onto that row before end sees it. A forward-only one cannot.
                if (!q.isForwardOnly())
                    q.previous();
                end(q);
            }
        });
    };
    if (!last) {
        // The first page needs no condition: the first `limit` rows in key order.
        select(query.sql + QStringLiteral(" order by ") + sql() + QStringLiteral(" limit ?"), {}, limit);
        return read;
    }
    const QString alias = QStringLiteral("lanxi_grid");
    const QString order = sql(alias);
    // Each condition is a separate limited select asking only for the rows still missing. Because
    // the conditions are in row order and do not overlap, their rows follow one another. Example:
    // name asc nulls last with last ("b", 7) runs name = b and id > 7, then name > b, then name is
    // null.
    for (const SqlCondition &c : after(*last, alias)) {
        if (read >= limit)
            break;
        select(QStringLiteral("select * from (%1) as %2 where %3 order by %4 limit ?").arg(query.sql, alias, c.sql, order),
               c.params, limit - read);
    }
    return read;
}

QVector<int> KeyOrder::keyFields() const
{
    QVector<int> fields;
    for (const Term &t : m_terms)
        fields << t.field;
    return fields;
}

QString KeyOrder::reversed(const QString &clause, const Dialect &dialect)
{
    QVector<OrderTerm> terms;
    // An empty clause, or one that cannot be parsed, comes back unchanged.
    if (clause.trimmed().isEmpty() || !parseOrder(clause, terms))
        return clause;
    QStringList out;
    for (const OrderTerm &t : std::as_const(terms)) {
        // The default NULL placement is resolved before flipping, so the reversal is exact. On
        // SQLite, "name" becomes "name" desc nulls last.
        const bool nullsLast = t.nullsLast >= 0 ? t.nullsLast == 1 : dialect.nullsLast(t.descending);
        out << termSql(t.expression, !t.descending, !nullsLast);
    }
    return out.join(QStringLiteral(", "));
}

} } // namespace lanxi::core
