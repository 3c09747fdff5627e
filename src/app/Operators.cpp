/*
 * Keeps the operator accounts in 管理员: listing and checking names, adding an account with a hashed
 * password and every yes/no right column set to one value, and checking a login. The right columns
 * are read once from the schema definition and shape the insert that add builds, and logIn goes
 * through authenticate before it logs the login and fills the session.
 */
#include "app/Operators.h"
#include "app/OperationLog.h"
#include "app/OperatorSession.h"
#include "app/PasswordHash.h"
#include "data/Db.h"
#include "data/Schema.h"

namespace Operators {

QStringList rightColumns()
{
    // Built on the first call and reused for the rest of the run; the columns keep the schema's
    // table order.
    static const QStringList columns = [] {
        QStringList list;
        for (const TableDef &t : schemaTables()) {
            if (QString::fromUtf8(t.name) != QStringLiteral("管理员"))
                continue;
            for (const ColumnDef &c : t.columns)
                if (c.kind == ColumnKind::YesNo)
                    list << QString::fromUtf8(c.name);
        }
        return list;
    }();
    return columns;
}

QStringList names(Db &db)
{
    QStringList list;
    for (const QVariantMap &row : db.rows(QStringLiteral(R"(select "用户名" from "管理员" order by "用户名")")))
        list << row.value(QStringLiteral("用户名")).toString();
    return list;
}

bool exists(Db &db, const QString &name)
{
    return db.scalar(QStringLiteral(R"(select count(*) from "管理员" where "用户名" = ?)"), {name}).toInt() > 0;
}

void add(Db &db, const QString &name, const QString &password, bool allRights)
{
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty())
        throw OperatorError(QStringLiteral("用户名不能为空！"));
    // The existence check runs inside the transaction, so the check and the insert commit
    // together.
    Transaction tx(db);
    if (exists(db, trimmedName))
        throw OperatorError(QStringLiteral("该用户名已存在！"));
    QStringList columns{QStringLiteral("用户名"), QStringLiteral("密码")};
    // Only the hash goes into 密码, never the typed text.
    QVariantList values{trimmedName, PasswordHash::hash(password)};
    for (const QString &right : rightColumns()) {
        columns << right;
        values << allRights;
    }
    QStringList quoted;
    for (const QString &c : columns)
        quoted << Dialect::quote(c);
    // One placeholder per column: two for name and password plus one for each right column.
    QStringList marks(columns.size(), QStringLiteral("?"));
    db.exec(QStringLiteral(R"(insert into "管理员" (%1) values (%2))").arg(quoted.join(QLatin1Char(',')),
                                                                      marks.join(QLatin1Char(','))),
            values);
    tx.commit();
}

std::optional<QVariantMap> authenticate(Db &db, const QString &name, const QString &typedPassword)
{
    const auto row = db.row(QStringLiteral(R"(select * from "管理员" where "用户名" = ?)"), {name});
    // An unknown name and a wrong password both give nullopt, so the caller cannot tell them
    // apart.
    if (!row)
        return std::nullopt;
    if (!PasswordHash::verify(row->value(QStringLiteral("密码")).toString(), typedPassword))
        return std::nullopt;
    return row;
}

bool logIn(Db &db, OperatorSession &session, const QString &name, const QString &typedPassword)
{
    const auto row = authenticate(db, name, typedPassword);
    if (!row) {
        // A failed login writes nothing to the log and leaves the rest of the session as it was.
        session.loginOk = false;
        return false;
    }
    // The log entry is written before the session is filled.
    kaoqinNote(db, name, QStringLiteral("登录软件"));
    session.operatorName = name;
    session.applyRights(*row);
    session.loginOk = true;
    return true;
}

} // namespace Operators
