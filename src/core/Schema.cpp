#include "core/Schema.h"
#include "core/Db.h"
#include "core/Money.h"

#include <QSet>

#include <functional>

// Exact amounts on both engines. PostgreSQL keeps money as numeric(15,4) and factors and
// percentages as numeric(12,4): exact decimals that refuse a value beyond their digits. SQLite
// has no decimal type and keeps such a column as an integer or a double. A double holds every
// decimal of at most 15 significant digits exactly in the sense that matters here: the nearest
// double reads back as the same decimal, and two different amounts never share a double. So
// Money stays within 15 digits (99999999999.9999), and on SQLite triggers round every written
// double to four decimals (the double nearest the decimal, the same one Db binds) and refuse a
// value beyond the column's digits, as numeric(15,4) does. A relative update such as
// "卡内金额" = "卡内金额" + ? then stores exactly what PostgreSQL stores, so `"卡内金额" = 0` finds
// the same rows; Db adds sum() and total() that add four-decimal doubles exactly. Integer
// storage in ten-thousandths would have been exact too, but every statement that reads,
// compares or computes with a money column would have had to convert.

namespace lanxi { inline namespace core {

namespace {

QString q(const char *name)
{
    return Dialect::quote(QString::fromUtf8(name));
}

QString columnDefinition(const Dialect &d, const ColumnDef &c)
{
    if (c.kind == ColumnKind::AutoNumber)
        return d.autoNumberColumn(q(c.name));
    QString def = q(c.name) + QLatin1Char(' ') + d.columnType(c.kind);
    if (c.zeroNotNull)
        def += QStringLiteral(" not null default 0");
    else if (c.kind == ColumnKind::YesNo)
        def += QStringLiteral(" default ") + d.boolLiteral(false);
    return def;
}

QString createTable(const Dialect &d, const TableDef &t)
{
    QStringList cols;
    for (const ColumnDef &c : t.columns)
        cols << columnDefinition(d, c);
    return QStringLiteral("%1 %2 (\n  %3\n)").arg(d.createTableStart(t), q(t.name), cols.join(QStringLiteral(",\n  ")));
}

QString indexName(const char *prefix, const TableDef &t, const std::vector<const char *> &columns)
{
    QString name = QString::fromLatin1(prefix) + QString::fromUtf8(t.name);
    for (const char *c : columns)
        name += QLatin1Char('_') + QString::fromUtf8(c);
    return Dialect::quote(name);
}

QString columnList(const std::vector<const char *> &columns)
{
    QStringList list;
    for (const char *c : columns)
        list << q(c);
    return list.join(QLatin1Char(','));
}

// The unique, plain and sort indexes of a table.
// `keep` decides which unique keys get their index (all when it is empty).
QStringList indexes(const Dialect &d, const TableDef &t, bool ifNotExists,
                    const std::function<bool(const std::vector<const char *> &)> &keep = {})
{
    const QString create = ifNotExists ? QStringLiteral("create %1index if not exists %2 on %3 (%4)")
                                       : QStringLiteral("create %1index %2 on %3 (%4)");
    QStringList out;
    for (const auto &key : t.uniqueKeys)
        if (!keep || keep(key))
            out << create.arg(QStringLiteral("unique "), indexName("ux_", t, key), q(t.name), columnList(key));
    for (const char *c : t.indexed)
        out << create.arg(QString(), indexName("ix_", t, {c}), q(t.name), q(c));
    for (const char *c : t.sorted)
        out << create.arg(QString(), indexName("sx_", t, {c}), q(t.name), d.sortIndexKey(q(c)));
    for (const auto &columns : t.compound)
        out << create.arg(QString(), indexName("ix_", t, columns), q(t.name), columnList(columns));
    for (const auto &columns : t.ordered) {
        QStringList quoted;
        for (const char *c : columns)
            quoted << q(c);
        out << create.arg(QString(), indexName("ox_", t, columns), q(t.name), d.orderIndexKey(quoted));
    }
    return out;
}

QStringList namesOf(Db &db, const QString &sql, const QVariantList &params = {})
{
    QStringList names;
    for (const QVariantMap &row : db.rows(sql, params))
        names << row.first().toString();
    return names;
}

} // namespace

int decimalDigits(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Money: return Money::digits;
    case ColumnKind::Factor:
    case ColumnKind::Percent: return 12;
    default: return 0;
    }
}

// Adds what the description declares and the database lacks: tables, columns, indexes, and
// search indexes over a changed set of columns.
void Schema::addDeclared(Db &db)
{
    const Dialect &d = db.dialect();
    const QStringList tables = namesOf(db, d.listTablesSql());
    for (const TableDef &t : schemaTables()) {
        if (!tables.contains(QString::fromUtf8(t.name))) {
            db.exec(createTable(d, t));
            for (const QString &statement : indexes(d, t, false) + d.decimalGuards(t) + d.searchIndex(t))
                db.exec(statement);
            continue;
        }
        const QStringList columns = namesOf(db, d.listColumnsSql(), {QString::fromUtf8(t.name)});
        bool decimalAdded = false;
        for (const ColumnDef &c : t.columns) {
            if (columns.contains(QString::fromUtf8(c.name)))
                continue;
            db.exec(QStringLiteral("alter table %1 add column %2").arg(q(t.name), columnDefinition(d, c)));
            decimalAdded = decimalAdded || decimalDigits(c.kind) > 0;
        }
        if (decimalAdded && !d.decimalGuards(t).isEmpty()) {
            for (const char *suffix : {"_insert", "_update"})
                db.exec(QStringLiteral("drop trigger if exists %1")
                            .arg(Dialect::quote(QStringLiteral("exact_") + QString::fromUtf8(t.name) + QLatin1String(suffix))));
            for (const QString &statement : d.decimalGuards(t))
                db.exec(statement);
        }
        // A unique key whose rows already repeat in an older shop is left without its index,
        // so that the shop still opens; the bookings check it themselves.
        const auto unrepeated = [&](const std::vector<const char *> &key) {
            return db.rows(QStringLiteral("select 1 from %1 group by %2 having count(*) > 1 limit 1")
                               .arg(q(t.name), columnList(key)))
                .isEmpty();
        };
        for (const QString &statement : indexes(d, t, true, unrepeated))
            db.exec(statement);
        if (t.searched.empty())
            continue;
        // PostgreSQL: one index per column, created when missing. SQLite: one search table over
        // the searched columns, made anew (and refilled) only when they changed.
        const QString fts = d.searchTable(t);
        QStringList want;
        for (const char *c : t.searched)
            want << QString::fromUtf8(c);
        if (fts.isEmpty() || namesOf(db, d.listColumnsSql(), {fts}) != want)
            for (const QString &statement : d.dropSearchIndex(t) + d.searchIndex(t))
                db.exec(statement);
    }
}

namespace Schema {

QStringList ddl(const Db &db)
{
    const Dialect &d = db.dialect();
    QStringList out;
    for (const TableDef &t : schemaTables()) {
        out << createTable(d, t);
        out << indexes(d, t, false);
        out << d.decimalGuards(t);
        out << d.searchIndex(t);
    }
    return out;
}

bool isEmpty(Db &db)
{
    const QVector<QVariantMap> tables = db.rows(db.dialect().listTablesSql());
    QSet<QString> names;
    for (const QVariantMap &row : tables)
        names.insert(row.first().toString());
    for (const TableDef &t : schemaTables())
        if (names.contains(QString::fromUtf8(t.name)))
            return false;
    return true;
}

int version(Db &db)
{
    return db.dialect().versionFromValue(db.scalar(db.dialect().readVersionSql()));
}

void create(Db &db)
{
    Transaction tx(db);
    for (const QString &statement : ddl(db))
        db.exec(statement);
    // The one-row tables every shop starts with.
    db.exec(QStringLiteral(R"(insert into "系统信息" ("宽度", "值") values (?, ?))"), {6, 1});
    db.exec(QStringLiteral(R"(insert into "零租号" ("ln") values (?))"), {1});
    db.exec(QStringLiteral(R"(insert into "会员密码功能" ("会员销售", "会员租赁", "会员归还") values (?, ?, ?))"),
            {false, false, false});
    db.exec(db.dialect().writeVersionSql(currentVersion));
    tx.commit();
}

void migrate(Db &db)
{
    const Dialect &d = db.dialect();
    Transaction tx(db);
    const int from = version(db);
    if (from >= currentVersion || isEmpty(db))
        return;
    if (from < 2) {
        // Money columns narrower on PostgreSQL; on SQLite the stored doubles rounded, then guarded.
        for (const TableDef &t : schemaTables())
            for (const QString &statement : d.decimalUpgrade(t))
                db.exec(statement);
        for (const TableDef &t : schemaTables())
            for (const QString &statement : d.decimalGuards(t))
                db.exec(statement);
    }
    if (from < 3)
        for (const TableDef &t : schemaTables())
            for (const QString &statement : d.searchIndex(t))
                db.exec(statement);
    if (from < 9)
        addDeclared(db); // also what versions 5 to 7 and 9 declare
    if (from < 8)
        for (const TableDef &t : schemaTables())
            for (const QString &statement : d.transientUpgrade(t))
                db.exec(statement);
    if (from < 9)
        db.exec(QStringLiteral(R"(update "管理员" set "会员预约" = "会员租赁")"));
    db.exec(d.writeVersionSql(currentVersion));
    tx.commit();
    db.clearStatements();
}

} // namespace Schema

} } // namespace lanxi::core
