/*
 * Keeps the daily backup plan in the settings, names each copy by its day, decides when the next
 * copy is due and prunes the oldest copies. run goes prepare, copy, finish in that order; a caller
 * copying on a job calls prepare first and finish only once the copy is in place. Only names that
 * dayOf accepts are ever listed for removal.
 */
#include "maintenance/ScheduledBackup.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/InitSettings.h"
#include "core/OperationLog.h"
#include "core/PrivateFile.h"
#include "core/ShopFolder.h"
#include "maintenance/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace lanxi::maintenance {

namespace ScheduledBackup {

namespace {

const QString prefix = QStringLiteral("scheduled-");
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

// The copies among names, newest first.
QList<std::pair<QDate, QString>> copiesOf(const QStringList &names, const QString &suffix)
{
    QList<std::pair<QDate, QString>> copies;
    for (const QString &name : names)
        if (const auto day = dayOf(name, suffix))
            copies.append({*day, name});
    std::sort(copies.begin(), copies.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    return copies;
}

QStringList backupFiles(const ShopFolder &folder, const QString &suffix)
{
    // The pattern is only a first filter: "scheduled-old.db" matches it, but dayOf rejects it, so
    // it is never pruned.
    return QDir(folder.backupDir()).entryList({prefix + QLatin1Char('*') + suffix}, QDir::Files);
}

} // namespace

Plan readPlan(const InitSettings &settings)
{
    Plan plan;
    plan.on = settings.flag(SettingKeys::backupOn);
    const QTime time = QTime::fromString(settings.text(SettingKeys::backupTime).trimmed(), QStringLiteral("hh:mm"));
    // An empty or malformed time leaves the default 22:00; keep is clamped, so 0 becomes 1 and
    // anything above maxKeep becomes maxKeep.
    if (time.isValid())
        plan.time = time;
    plan.keep = std::clamp(settings.integer(SettingKeys::backupKeep), 1, maxKeep);
    return plan;
}

bool writePlan(InitSettings &settings, const Plan &plan)
{
    // The writes short-circuit: once one fails, the later keys are not written, while the earlier
    // ones stay written.
    return settings.set(SettingKeys::backupOn, plan.on)
           && settings.set(SettingKeys::backupTime, plan.time.toString(QStringLiteral("hh:mm")))
           && settings.set(SettingKeys::backupKeep, std::clamp(plan.keep, 1, maxKeep));
}

QString fileName(const QDate &day, const QString &suffix)
{
    return prefix + day.toString(dayFormat) + suffix;
}

std::optional<QDate> dayOf(const QString &name, const QString &suffix)
{
    if (!name.startsWith(prefix) || !name.endsWith(suffix))
        return std::nullopt;
    // With "scheduled-" (10 characters) and ".db", a 23-character name leaves a 10-character
    // middle, the length of yyyy-MM-dd; any other length is rejected before parsing.
    const QString middle = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (middle.size() != dayFormat.size())
        return std::nullopt;
    const QDate day = QDate::fromString(middle, dayFormat);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QDateTime nextDue(const Plan &plan, const QDateTime &now, bool doneToday)
{
    if (!plan.on || !plan.time.isValid())
        return {};
    // Example: with a plan time of 22:00, not done and now 23:30, this gives 22:00 today, already
    // past; when done it gives 22:00 tomorrow.
    return QDateTime(now.date().addDays(doneToday ? 1 : 0), plan.time);
}

QStringList toRemove(const QStringList &names, const QString &suffix, int keep)
{
    const auto copies = copiesOf(names, suffix);
    QStringList out;
    // Walks from the oldest copy down to index keep: with 9 copies and keep 7 it yields indices 8
    // and 7, oldest first; a keep below 1 acts as 1, so index 0, the newest, always stays.
    for (qsizetype i = copies.size() - 1; i >= std::max(keep, 1); --i)
        out << copies[i].second;
    return out;
}

QString prepare(const Db &db, const ShopFolder &folder)
{
    if (!PrivateFile::makeFolder(folder.backupDir()))
        throw DbError(QStringLiteral("无法创建备份文件夹 %1").arg(folder.backupDir()));
    return folder.backupDir() + QLatin1Char('/') + fileName(Clock::today(), DatabaseBackup::fileSuffix(db));
}

Result run(Db &db, const ShopFolder &folder, const Plan &plan, const QString &operatorName)
{
    const QString path = prepare(db, folder);
    DatabaseBackup::backup(db, path); // an earlier copy of the day stays when this one fails
    return finish(db, folder, plan, operatorName, path);
}

Result finish(Db &db, const ShopFolder &folder, const Plan &plan, const QString &operatorName, const QString &path)
{
    const QString suffix = DatabaseBackup::fileSuffix(db);
    Result result;
    result.path = path;
    // The folder is listed after the copy, so today's copy counts among the kept ones; a file that
    // cannot be removed goes to notRemoved instead of stopping the loop.
    for (const QString &name : toRemove(backupFiles(folder, suffix), suffix, plan.keep)) {
        if (QFile::remove(folder.backupDir() + QLatin1Char('/') + name))
            result.removed << name;
        else
            result.notRemoved << name;
    }
    kaoqinNote(db, operatorName, QStringLiteral("定时备份"));
    return result;
}

bool noteFailure(Db &db, const QString &operatorName) noexcept
{
    try {
        // catch (...) keeps the noexcept promise, so callers may use this inside their own catch
        // handlers.
        db.exec(QStringLiteral(R"(insert into "考勤日志" ("日期", "时间", "操作员", "操作内容", "结果") values (?, ?, ?, ?, ?))"),
                {Clock::today(), Clock::now(), operatorName, QStringLiteral("定时备份"), QStringLiteral("失败")});
        return true;
    } catch (...) {
        return false;
    }
}

bool copyMadeOn(const Db &db, const ShopFolder &folder, const QDate &day)
{
    return QFileInfo::exists(folder.backupDir() + QLatin1Char('/') + fileName(day, DatabaseBackup::fileSuffix(db)));
}

} // namespace ScheduledBackup

} // namespace lanxi::maintenance
