#include "core/Schema.h"
#include "core/Db.h"

#include <QSet>

namespace {

QString q(const char *name)
{
    return Dialect::quote(QString::fromUtf8(name));
}

QString createTable(const Dialect &d, const TableDef &t)
{
    QStringList cols;
    for (const ColumnDef &c : t.columns) {
        if (c.kind == ColumnKind::AutoNumber) {
            cols << d.autoNumberColumn(q(c.name));
            continue;
        }
        QString def = q(c.name) + QLatin1Char(' ') + d.columnType(c.kind);
        if (c.zeroNotNull)
            def += QStringLiteral(" not null default 0");
        else if (c.kind == ColumnKind::YesNo)
            def += QStringLiteral(" default ") + d.boolLiteral(false);
        cols << def;
    }
    return QStringLiteral("create table %1 (\n  %2\n)").arg(q(t.name), cols.join(QStringLiteral(",\n  ")));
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

} // namespace

namespace Schema {

QStringList ddl(const Db &db)
{
    const Dialect &d = db.dialect();
    QStringList out;
    for (const TableDef &t : schemaTables()) {
        out << createTable(d, t);
        for (const auto &key : t.uniqueKeys)
            out << QStringLiteral("create unique index %1 on %2 (%3)")
                       .arg(indexName("ux_", t, key), q(t.name), columnList(key));
        for (const char *c : t.indexed)
            out << QStringLiteral("create index %1 on %2 (%3)")
                       .arg(indexName("ix_", t, {c}), q(t.name), q(c));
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

} // namespace Schema
