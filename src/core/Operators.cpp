/*
 * Manages the 管理员 table through Db: it lists names, adds and updates operators with their right
 * columns, deletes operators, changes passwords and checks logins. The right columns are taken
 * from the schema's 管理员 definition, so every insert and update writes each YesNo column. Passwords
 * go through PasswordHash both when stored and when checked. add, update and remove open a
 * Transaction before their checks and commit after the write, so a thrown Refusal leaves before
 * commit. logIn joins authentication to OperatorSession::applyRights and the operation log.
 */
#include "core/Operators.h"
#include "core/OperationLog.h"
#include "core/OperatorSession.h"
#include "core/PasswordHash.h"
#include "core/Db.h"
#include "core/Schema.h"

namespace lanxi { inline namespace core {

namespace Operators {

QStringList rightColumns()
{
    // Computed on the first call only: the YesNo columns of the schema's 管理员 table, in schema
    // order. The list is empty if no table has that name.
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
    // Every right column gets the same value, so false stores an explicit false in each one rather
    // than leaving it out.
    Rights rights;
    for (const QString &right : rightColumns())
        rights.insert(right, allRights);
    add(db, name, password, rights);
}

void add(Db &db, const QString &name, const QString &password, const Rights &rights)
{
    // Only the name is trimmed for storing. The password is tested in its normalized form, so a
    // password of blanks counts as empty.
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty())
        throw Refusal(QStringLiteral("用户名不能为空！"));
    if (PasswordHash::normalized(password).isEmpty())
        throw Refusal(QStringLiteral("密码不能为空！"));
    // The duplicate check sits after the Transaction opens, so it runs inside the same transaction
    // as the insert.
    Transaction tx(db);
    if (exists(db, trimmedName))
        throw Refusal(QStringLiteral("该用户名已存在！"));
    // Columns and values are built side by side: 用户名, then 密码 holding the hash, then each right
    // column with its value from the map, or false when the map lacks it.
    QStringList columns{QStringLiteral("用户名"), QStringLiteral("密码")};
    QVariantList values{trimmedName, PasswordHash::hash(password)};
    for (const QString &right : rightColumns()) {
        columns << right;
        values << rights.value(right, false);
    }
    QStringList quoted;
    for (const QString &c : columns)
        quoted << Dialect::quote(c);
    // There is one '?' per column; e.g. with three right columns there are five columns and five
    // marks.
    QStringList marks(columns.size(), QStringLiteral("?"));
    db.exec(QStringLiteral(R"(insert into "管理员" (%1) values (%2))").arg(quoted.join(QLatin1Char(',')),
                                                                      marks.join(QLatin1Char(','))),
            values);
    tx.commit();
}

Rights rightsOf(Db &db, const QString &name)
{
    Rights rights;
    // For an unknown name the row is empty, and every right then reads false.
    const auto row = db.row(QStringLiteral(R"(select * from "管理员" where "用户名" = ?)"), {name});
    for (const QString &right : rightColumns())
        rights.insert(right, row && row->value(right).toBool());
    return rights;
}

namespace {

const QString systemRight = QStringLiteral("系统设置");

Refusal lastSystemHolder()
{
    return Refusal(QStringLiteral("至少要保留一个拥有系统设置权限的管理员！"));
}

// True when `name` holds 系统设置 and no other operator does.
bool lastHolderOfSystemRight(Db &db, const QString &name)
{
    // A missing operator, or one without 系统设置, cannot be the last holder.
    const auto row = db.row(QStringLiteral(R"(select "系统设置" from "管理员" where "用户名" = ?)"), {name});
    if (!row || !row->value(systemRight).toBool())
        return false;
    // Counts the other operators holding 系统设置; zero means name is the only one.
    return db.scalar(QStringLiteral(R"(select count(*) from "管理员" where "系统设置" = ? and "用户名" <> ?)"),
                     {true, name})
               .toInt()
           == 0;
}

} // namespace

void update(Db &db, OperatorSession &session, const QString &oldName, const QString &newName, const Rights &rights)
{
    // The database change runs first, so if it throws, the session keeps its old name. The session
    // then takes the trimmed name, the same text that was stored.
    update(db, oldName, newName, rights);
    if (session.operatorName == oldName)
        session.operatorName = newName.trimmed();
}

void update(Db &db, const QString &oldName, const QString &newName, const Rights &rights)
{
    const QString trimmedName = newName.trimmed();
    if (trimmedName.isEmpty())
        throw Refusal(QStringLiteral("用户名不能为空！"));
    Transaction tx(db);
    // Keeping one's own name is not a clash, so the duplicate check runs only for a different
    // name.
    if (trimmedName != oldName && exists(db, trimmedName))
        throw Refusal(QStringLiteral("该用户名已存在！"));
    // Refused only when this update withholds 系统设置 from its sole holder. Granting it, or
    // withholding it while another operator holds it, passes.
    if (!rights.value(systemRight, false) && lastHolderOfSystemRight(db, oldName))
        throw lastSystemHolder();
    QStringList sets{QStringLiteral(R"("用户名" = ?)")};
    QVariantList values{trimmedName};
    for (const QString &right : rightColumns()) {
        sets << Dialect::quote(right) + QStringLiteral(" = ?");
        values << rights.value(right, false);
    }
    // oldName is bound last, for the where clause, after 用户名 and every right value.
    values << oldName;
    // A count other than one means no row had oldName, and the Refusal leaves before commit.
    if (db.execCount(QStringLiteral(R"(update "管理员" set %1 where "用户名" = ?)").arg(sets.join(QLatin1Char(','))),
                     values) != 1)
        throw Refusal(QStringLiteral("该管理员已不存在！"));
    tx.commit();
}

void checkRemovable(Db &db, const QString &name, const QString &loggedInOperator)
{
    // Checks run in order (logged-in operator, existence, last 系统设置 holder), and the first one
    // that fails gives the message.
    if (name == loggedInOperator)
        throw Refusal(QStringLiteral("不能删除当前登录的管理员！"));
    if (!exists(db, name))
        throw Refusal(QStringLiteral("该管理员已不存在！"));
    if (lastHolderOfSystemRight(db, name))
        throw lastSystemHolder();
}

void remove(Db &db, const QString &name, const QString &loggedInOperator)
{
    Transaction tx(db);
    // The checks are repeated inside the transaction, so they and the delete run together even
    // when checkRemovable was already asked before the confirmation.
    checkRemovable(db, name, loggedInOperator);
    db.exec(QStringLiteral(R"(delete from "管理员" where "用户名" = ?)"), {name});
    tx.commit();
}

void changePassword(Db &db, const QString &name, const QString &oldPassword, const QString &newPassword,
                    const QString &confirmation)
{
    // Authentication comes first, so an unknown name or a wrong old password gives 旧密码错误 before
    // any rule on the new password is checked.
    if (!authenticate(db, name, oldPassword))
        throw Refusal(QStringLiteral("旧密码错误！"));
    if (PasswordHash::normalized(newPassword).isEmpty())
        throw Refusal(QStringLiteral("新密码不能为空！"));
    // Both are compared after normalizing, so 'abc ' confirms 'abc'.
    if (PasswordHash::normalized(newPassword) != PasswordHash::normalized(confirmation))
        throw Refusal(QStringLiteral("确认密码不符！"));
    db.exec(QStringLiteral(R"(update "管理员" set "密码" = ? where "用户名" = ?)"),
            {PasswordHash::hash(newPassword), name});
}

// Returns the whole row, including 密码 and every right column; logIn hands it to applyRights.
std::optional<QVariantMap> authenticate(Db &db, const QString &name, const QString &typedPassword)
{
    const auto row = db.row(QStringLiteral(R"(select * from "管理员" where "用户名" = ?)"), {name});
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
        session.loginOk = false;
        return false;
    }
    // The log row is written before the session is touched, so if kaoqinNote throws, the session
    // keeps its earlier state.
    kaoqinNote(db, name, QStringLiteral("登录软件"));
    session.operatorName = name;
    // resetRights is not called here, so limits left by an earlier login stay unless the session
    // was reset beforehand.
    session.applyRights(*row);
    session.loginOk = true;
    return true;
}

} // namespace Operators

} } // namespace lanxi::core
