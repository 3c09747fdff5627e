#include "maintenance/MaintenanceCommands.h"
#include "core/OperationLog.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/Tfrmkaoqin.h"
#include "ui/CommandRegistry.h"
#include "ui/Prompts.h"

namespace MaintenanceCommands {

namespace {

void backupDatabase(ui::CommandRegistry &commands)
{
    AppContext &ctx = commands.context();
    Db &db = ctx.db();
    const QString path = ui::Prompts::saveFile(commands.parent(), QStringLiteral("备份数据库"),
                                               DatabaseBackup::suggestedPath(db, ctx.folder()),
                                               DatabaseBackup::fileFilter(db));
    if (path.isEmpty())
        return;
    try {
        DatabaseBackup::backup(db, path);
        kaoqinNote(db, ctx.operatorName(), QStringLiteral("备份数据库"));
    } catch (const DbError &e) {
        ui::Prompts::error(commands.parent(), QStringLiteral("数据库备份失败：") + e.message());
        return;
    }
    ui::Prompts::information(commands.parent(), QStringLiteral("数据库备份成功！"));
}

void restoreDatabase(ui::CommandRegistry &commands)
{
    AppContext &ctx = commands.context();
    QWidget *parent = commands.parent();
    const QString path = ui::Prompts::openFile(parent, QStringLiteral("恢复数据库"), ctx.folder().backupDir(),
                                               DatabaseBackup::fileFilter(ctx.db()));
    if (path.isEmpty())
        return;
    if (!ui::Prompts::question(parent, QStringLiteral("恢复数据库将用所选的备份替换现在的全部数据，是否继续？")))
        return;
    commands.closeCounters(); // they hold rows of the data being replaced
    try {
        DatabaseBackup::restore(ctx.dm, path);
    } catch (const DbError &e) {
        ui::Prompts::error(parent, QStringLiteral("数据库恢复失败：") + e.message());
        if (!ctx.dm.db())
            ui::Prompts::error(parent, QStringLiteral("数据库连接错误！"));
        return;
    }
    kaoqinNote(ctx.db(), ctx.operatorName(), QStringLiteral("恢复数据库"));
    ui::Prompts::information(parent, QStringLiteral("数据库恢复成功！"));
}

} // namespace

void addTo(ui::CommandRegistry &commands)
{
    commands.addWindow<Tfrmkaoqin>(QStringLiteral("查看历史操作日志"));
    commands.add(QStringLiteral("备份数据库"), [&commands] { backupDatabase(commands); });
    commands.add(QStringLiteral("恢复数据库"), [&commands] { restoreDatabase(commands); });
}

} // namespace MaintenanceCommands
