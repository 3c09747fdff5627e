/*
 * Creates a shop's first administrator, either interactively on first start or from the command
 * line. create is the shared step: it refuses an empty name or password, then adds the schema when
 * missing and the operator in one transaction. prepareOnFirstStart prompts for a name and the
 * password twice, and only when the database has no schema. initShopCommand reads the password
 * from its input stream, prepares the shop folder and the configured database, passes it through
 * DatabaseBackup::upgradeWithCopy, calls create and reports to out or err. On failure it removes
 * the folder or database file it made.
 */
#include "shell/NewShop.h"
#include "core/InitSettings.h"
#include "core/Operators.h"
#include "core/PasswordHash.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"
#include "core/Db.h"
#include "core/Schema.h"
#include "maintenance/DatabaseBackup.h"
#include "ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace lanxi::shell {

namespace NewShop {

void create(Db &db, const QString &name, const QString &password)
{
    // Both refusals are thrown before the transaction opens, so refused input writes nothing. A
    // password that PasswordHash::normalized turns empty counts as empty.
    if (name.trimmed().isEmpty())
        throw Refusal(QStringLiteral("用户名不能为空！"));
    if (PasswordHash::normalized(password).isEmpty())
        throw Refusal(QStringLiteral("密码不能为空！"));
    // The schema, when the database has none, and the first operator are written inside one
    // transaction that commits only after both calls return.
    Transaction tx(db);
    if (Schema::isEmpty(db))
        Schema::create(db);
    Operators::add(db, name, password, true);
    tx.commit();
}

bool prepareOnFirstStart(Db &db, QWidget *parent)
{
    if (!Schema::isEmpty(db))
        return true;
    const QString caption = QStringLiteral("新建商店");
    // Loops until a shop is created or a prompt is cancelled. A password mismatch or a Refusal
    // from create starts again at the name prompt, while a database error ends with false.
    for (;;) {
        const auto name = ui::Prompts::textInput(
            parent, caption, QStringLiteral("这是一个新的商店数据库。请输入第一个管理员的用户名："));
        if (!name)
            return false;
        const auto password = ui::Prompts::textInput(parent, caption, QStringLiteral("请输入该管理员的密码："),
                                                     {}, true);
        if (!password)
            return false;
        const auto again = ui::Prompts::textInput(parent, caption, QStringLiteral("请再次输入密码："), {}, true);
        if (!again)
            return false;
        if (PasswordHash::normalized(*password) != PasswordHash::normalized(*again)) {
            ui::Prompts::warning(parent, QStringLiteral("两次输入的密码不一致！"));
            continue;
        }
        try {
            create(db, *name, *password);
            return true;
        } catch (const Refusal &e) {
            ui::Prompts::warning(parent, e.message());
        } catch (const DbError &e) {
            ui::Prompts::error(parent, e.message());
            return false;
        }
    }
}

namespace {

// Removes what a failed --init-shop made: the shop folder when it did not exist before, else a
// database file that it created.
void undoNewFolder(const ShopFolder &folder, bool folderExisted, const QString &databaseFile, bool databaseExisted)
{
    if (!folderExisted) {
        QDir(folder.root()).removeRecursively();
        return;
    }
    // An existing folder is kept, and only a database file this run created is removed, together
    // with the side files SQLite may leave next to it.
    if (!databaseFile.isEmpty() && !databaseExisted)
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(databaseFile + QString::fromLatin1(suffix));
}

} // namespace

int initShopCommand(const ShopFolder &folder, const QString &name, QTextStream &in, QTextStream &out,
                    QTextStream &err)
{
    // Refused input creates nothing.
    const QString password = in.readLine();
    if (name.trimmed().isEmpty()) {
        err << "用户名不能为空！" << Qt::endl;
        return 1;
    }
    if (PasswordHash::normalized(password).isEmpty()) {
        err << "密码不能为空！" << Qt::endl;
        return 1;
    }
    // Recorded before ensure() so the undo knows whether the folder itself was new.
    const bool folderExisted = QFileInfo::exists(folder.root());
    if (!folder.ensure()) {
        err << "无法创建商店文件夹：" << folder.root() << Qt::endl;
        return 1;
    }
    const InitSettings init(folder.initIni());
    const DatabaseChoice choice = DatabaseChoice::fromSettings(init, folder);
    if (choice.kind == DatabaseChoice::Kind::None) {
        err << "init_ini.ini 的 [setnet] net 既不是 0 也不是 1，没有可用的数据库。" << Qt::endl;
        undoNewFolder(folder, folderExisted, {}, true);
        return 1;
    }
    const bool embedded = choice.kind == DatabaseChoice::Kind::Embedded;
    // Only an embedded file that did not exist yet may be removed on failure; for a server
    // database the undo gets no file name at all.
    const bool databaseExisted = embedded && QFileInfo::exists(choice.sqlitePath);
    try {
        std::unique_ptr<Db> db = choice.open();
        // Taken before the upgrade and create, so the report can say whether the database was new.
        const bool fresh = Schema::isEmpty(*db);
        const QString copy = maintenance::DatabaseBackup::upgradeWithCopy(*db, folder);
        if (!copy.isEmpty())
            out << "数据库已升级到本程序的版本，升级前的数据已备份到：" << copy << Qt::endl;
        create(*db, name, password);
        if (choice.kind == DatabaseChoice::Kind::Embedded)
            out << (fresh ? "已创建商店数据库：" : "商店数据库已存在：") << choice.sqlitePath << Qt::endl;
        else
            out << (fresh ? "已在服务器上创建商店数据库：" : "服务器上的商店数据库已存在：")
                << choice.server.database << Qt::endl;
        out << "已添加管理员 " << name.trimmed() << "（全部权限）。" << Qt::endl;
        return 0;
    } catch (const Refusal &e) {
        err << e.message() << Qt::endl;
    } catch (const maintenance::DatabaseBackup::UpgradeRefused &e) {
        err << e.message() << Qt::endl;
    } catch (const DbError &e) {
        err << "数据库连接错误！" << e.message() << Qt::endl;
    }
    // Reached after any of the three catches; 0 is returned only on success, and 1 on every
    // refusal or error.
    undoNewFolder(folder, folderExisted, embedded ? choice.sqlitePath : QString(), databaseExisted);
    return 1;
}

} // namespace NewShop

} // namespace lanxi::shell
