#include "maintenance/BackupJobs.h"
#include "core/AppContext.h"
#include "core/ShopFolder.h"
#include "core/TDataModule1.h"
#include "maintenance/DatabaseBackup.h"
#include "ui/JobProgress.h"
#include "ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <exception>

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

namespace {

// Runs `step` on the thread of `context` (the window's) and waits for it there; what it
// threw is thrown again on the calling thread.
void onThreadOf(QObject *context, const std::function<void()> &step)
{
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        context,
        [&] {
            try {
                step();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

} // namespace

bool restore(QWidget *parent, TDataModule1 &dm, const QString &path, const std::function<void()> &checked)
{
    const QString caption = QStringLiteral("恢复数据库");
    Db *db = dm.db();
    if (!db)
        throw DbError(QStringLiteral("数据库没有连接！"));
    const DbSource source = DbSource::of(*db);
    QString before;
    std::unique_ptr<DatabaseBackup::CheckedCopy> copy;
    bool disconnected = false;
    QObject windowThread; // the job hands the steps of the window's thread to it
    std::exception_ptr failed;
    bool restored = false;
    try {
        restored = ui::runJob(parent, {caption, checkingCopyText(), true}, [&](JobControl &job) {
            job.progress(0, checkingCopyText());
            copy = DatabaseBackup::check(source, path, &job);
            job.throwIfCancelled();
            onThreadOf(&windowThread, [&] {
                checked();
                DatabaseBackup::checkIdle(dm);
                before = DatabaseBackup::beforeRestorePath(*dm.db(), dm.folder());
            });
            // The shop as it is now, in case the restore was a mistake.
            job.progress(0, backingUpShopText());
            DatabaseBackup::backup(source, before, &job);
            // From here on the restore runs to its end: the replacement is one transaction
            // anyway, and a half-done restore is nothing to offer.
            if (job.forbidCancel()) {
                QFile::remove(before);
                throw JobCancelled{};
            }
            // Nothing may read or write through the module while the data is replaced (and on
            // the server the restore drops tables its connection may hold open).
            onThreadOf(&windowThread, [&] {
                dm.setDb(nullptr);
                disconnected = true;
            });
            job.progress(-1, restoringText());
            DatabaseBackup::replace(source, *copy, &job);
        });
    } catch (...) {
        failed = std::current_exception();
    }
    if (disconnected)
        DatabaseBackup::reconnect(dm, source, failed);
    else if (failed)
        std::rethrow_exception(failed);
    return restored;
}

} // namespace BackupJobs

} // namespace lanxi::maintenance
