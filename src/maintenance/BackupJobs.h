#pragma once
// Backups and destructive changes off the window's thread, behind a progress dialog.

#include "core/BackgroundJob.h"

#include <QString>
#include <functional>

class QWidget;
namespace lanxi { inline namespace core { struct AppContext; } }
namespace lanxi { inline namespace core { class TDataModule1; } }

namespace lanxi::maintenance {

namespace BackupJobs {

// A copy of the open database in path, made by a job with the dialog `caption` and "取消".
// True when made, false when cancelled (no file left, an earlier one kept). Throws DbError.
bool backup(QWidget *parent, Db &db, const QString &path, const QString &caption);

// "备份退出": the SQLite database into the backup folder under exitBackupName(), with the
// dialog; a server database has nothing to copy here. A failure is shown; the caller leaves
// all the same. True when a copy was made or none was needed.
bool backupOnExit(QWidget *parent, TDataModule1 &dm);

// A change that removes data, made by a job behind a dialog (`caption`, "取消"). When
// `backupFirst`, the shop is copied into the backup folder first (beforeChangePath with `what`)
// and a copy that fails throws DbError(`failedBackup` + the reason) before anything is changed.
// `change` runs on the job's thread with a connection of its own. The result: whether it ran
// to the end (false: cancelled, nothing changed) and the copy made.
struct Outcome {
    bool done = false;
    QString backupPath;
};
Outcome changeAfterBackup(QWidget *parent, AppContext &ctx, const QString &caption, bool backupFirst, const QString &what,
                          const QString &failedBackup, const std::function<void(Db &, JobControl &)> &change);

// "恢复数据库" from the copy at path, by a job behind the dialog. The copy is checked, then
// `checked` runs on the window's thread and the shop, when not in the middle of a booking, is
// copied into the backup folder (beforeRestorePath); until then "取消" stops it with nothing
// of the shop changed and no copy left (false). Then the data is replaced, no longer to be
// cancelled (the dialog drops "取消"), while the data module has no connection, and the
// module gets a fresh one.
// Throws DbError; the data module has no connection when the database could not be reached
// again.
bool restore(QWidget *parent, TDataModule1 &dm, const QString &path, const std::function<void()> &checked);

// The progress texts while the copy is made, and the steps of a restore.
inline QString backingUpText() { return QStringLiteral("正在备份数据库……"); }
inline QString checkingCopyText() { return QStringLiteral("正在检查备份……"); }
inline QString backingUpShopText() { return QStringLiteral("正在备份现在的数据库……"); }
inline QString restoringText() { return QStringLiteral("正在恢复数据库……"); }

} // namespace BackupJobs

} // namespace lanxi::maintenance
