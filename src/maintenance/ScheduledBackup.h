#pragma once
// The daily backup: when it is due, where the copy goes and which older copies go. The copies
// are named "scheduled-yyyy-MM-dd" with the engine's suffix in the shop's Backup folder; only
// files of that form are ever removed, never a copy made by hand or on leaving.
// The setting lives in setini/init_ini.ini, section [AutoBackup]: On (0/1), Time (hh:mm) and
// Keep (how many copies stay, at least 1); the keys are SettingKeys::backupOn, ...

#include "core/SettingKeys.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { class InitSettings; } }
namespace lanxi { inline namespace core { class ShopFolder; } }

namespace lanxi::maintenance {

namespace ScheduledBackup {

struct Plan {
    bool on = false;
    QTime time{22, 0};
    int keep = 7;

    bool operator==(const Plan &other) const = default;
};

// The plan in the profile; defaults where a key is missing or unreadable.
Plan readPlan(const InitSettings &settings);
// Writes it; false when the profile cannot be written.
bool writePlan(InitSettings &settings, const Plan &plan);

// Most copies a plan may keep.
inline constexpr int maxKeep = SettingKeys::maxBackupKeep;

// The copy of a day, for the engine's file suffix (".db", ".dump").
QString fileName(const QDate &day, const QString &suffix);
// The day of a copy's file name; nullopt for any other file.
std::optional<QDate> dayOf(const QString &fileName, const QString &suffix);

// When the next copy is due: the plan's time today, or tomorrow when today's copy was made
// (or tried) already; a copy missed earlier today is thus due at once. Invalid when the plan
// is off.
QDateTime nextDue(const Plan &plan, const QDateTime &now, bool doneToday);

// The copies among `names` beyond the newest `keep`, oldest first.
QStringList toRemove(const QStringList &names, const QString &suffix, int keep);

struct Result {
    QString path;          // the copy made
    QStringList removed;   // older copies removed
    QStringList notRemoved; // older copies that could not be removed
};

// Makes today's copy in the backup folder (of either engine), removes the copies beyond the
// plan's count and writes "定时备份" to the operation log. Throws DbError when the copy fails;
// nothing is removed then.
Result run(Db &db, const ShopFolder &folder, const Plan &plan, const QString &operatorName);
// run() in its two halves, for a copy made by a job: where today's copy goes (the backup folder
// made when missing; throws DbError when it cannot be), and, once the copy is in place, the
// pruning and the log row.
QString prepare(const Db &db, const ShopFolder &folder);
Result finish(Db &db, const ShopFolder &folder, const Plan &plan, const QString &operatorName, const QString &path);

// Writes a failed backup to the operation log ("定时备份", result "失败"); false when even
// that could not be written.
bool noteFailure(Db &db, const QString &operatorName) noexcept;

// True when the backup folder holds the copy of that day.
bool copyMadeOn(const Db &db, const ShopFolder &folder, const QDate &day);

} // namespace ScheduledBackup

} // namespace lanxi::maintenance
