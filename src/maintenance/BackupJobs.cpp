#include "maintenance/BackupJobs.h"
#include "core/AppContext.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"
#include "maintenance/DatabaseBackup.h"
#include "ui/JobProgress.h"
#include "ui/Prompts.h"

#include <QDir>
#include <QFileInfo>

namespace lanxi::maintenance {

namespace BackupJobs {

bool backup(QWidget *parent, Db &db, const QString &path, const QString &caption)
{
    const DbSource source = DbSource::of(db);
    return ui::runJob(parent, {caption, backingUpText(), true}, [source, path](JobControl &job) {
        job.progress(0, backingUpText());
        DatabaseBackup::backup(source, path, &job);
    });
}

bool backupOnExit(QWidget *parent, TDataModule1 &dm)
{
    Db *db = dm.db();
    if (!db || !db->isEmbedded())
        return true;
    try {
        return backup(parent, *db, dm.folder().backupDir() + QLatin1Char('/') + DatabaseBackup::exitBackupName(),
                      QStringLiteral("备份退出"));
    } catch (const DbError &e) {
        ui::Prompts::error(parent, QStringLiteral("数据库备份失败：") + e.message());
        return false;
    }
}

Outcome changeAfterBackup(QWidget *parent, AppContext &ctx, const QString &caption, bool backupFirst, const QString &what,
                          const QString &failedBackup, const std::function<void(Db &, JobControl &)> &change)
{
    Db &db = ctx.db();
    const DbSource source = DbSource::of(db);
    Outcome outcome;
    const QString path = backupFirst ? DatabaseBackup::beforeChangePath(db, ctx.folder(), what) : QString();
    outcome.done = ui::runJob(parent, {caption, backupFirst ? backingUpText() : caption, true}, [&](JobControl &job) {
        if (backupFirst) {
            job.progress(0, backingUpText());
            try {
                DatabaseBackup::backup(source, path, &job);
            } catch (const DbError &e) {
                throw DbError(failedBackup + e.message());
            }
        }
        job.throwIfCancelled();
        const std::unique_ptr<Db> own = source.open();
        change(*own, job);
    });
    if (backupFirst && QFileInfo::exists(path))
        outcome.backupPath = QDir::toNativeSeparators(path);
    return outcome;
}

} // namespace BackupJobs

} // namespace lanxi::maintenance
