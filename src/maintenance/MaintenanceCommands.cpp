#include "maintenance/MaintenanceCommands.h"
#include "core/OperationLog.h"
#include "core/Clock.h"
#include "maintenance/BackupJobs.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/ScheduledBackup.h"
#include "maintenance/TfrmAutoBackup.h"
#include "maintenance/TfrmDataClear.h"
#include "maintenance/TfrmInitTable.h"
#include "maintenance/Tfrmkaoqin.h"
#include "maintenance/Tfrmsz.h"
#include "maintenance/TfrmSztype.h"
#include "ui/CommandRegistry.h"
#include "ui/Prompts.h"

#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>

namespace lanxi::maintenance {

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
        if (!BackupJobs::backup(commands.parent(), db, path, QStringLiteral("备份数据库"))) {
            ui::Prompts::information(commands.parent(), QStringLiteral("已取消数据库备份，没有留下备份文件。"));
            return;
        }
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
    // The copy is checked in full first; a refused one leaves the shop and its counters alone.
    try {
        const bool restored = BackupJobs::restore(parent, ctx.dm, path, [&commands] {
            commands.closeCounters(); // they hold rows of the data being replaced
        });
        if (!restored) {
            ui::Prompts::information(parent, QStringLiteral("已取消数据库恢复，现有数据未作任何改动。"));
            return;
        }
    } catch (const DbError &e) {
        ui::Prompts::error(parent, QStringLiteral("数据库恢复失败：") + e.message());
        if (!ctx.dm.db())
            ui::Prompts::error(parent, QStringLiteral("数据库连接错误！"));
        return;
    }
    kaoqinNote(ctx.db(), ctx.operatorName(), QStringLiteral("恢复数据库"));
    ui::Prompts::information(parent, QStringLiteral("数据库恢复成功！"));
}

// The daily backup runs on a timer of the main window. The timer is armed for the next copy
// due (at most ten minutes ahead, then it looks again, so a changed clock or setting is seen);
// a day whose copy failed is not tried again until the next day.
const char *const timerName = "scheduledBackupTimer";
const char *const triedDay = "triedDay";
constexpr int lookAgain = 10 * 60 * 1000;

void armBackup(ui::CommandRegistry &commands);
void startBackupJob(ui::CommandRegistry &commands, Db &db, const ScheduledBackup::Plan &plan);

// When the next copy is due: tomorrow once today's copy is in the folder or was tried.
QDateTime nextBackup(AppContext &ctx, Db &db, const ScheduledBackup::Plan &plan, const QTimer *timer)
{
    const QDate today = Clock::today();
    const bool done = timer->property(triedDay).toDate() == today || ScheduledBackup::copyMadeOn(db, ctx.folder(), today);
    return ScheduledBackup::nextDue(plan, Clock::current(), done);
}

const char *const jobName = "scheduledBackupJob";
const char *const barName = "scheduledBackupProgress";

QWidget *mainWindowOf(ui::CommandRegistry &commands)
{
    return commands.parent();
}

BackgroundJob *runningJob(ui::CommandRegistry &commands)
{
    return mainWindowOf(commands)->findChild<BackgroundJob *>(QLatin1String(jobName), Qt::FindDirectChildrenOnly);
}

// Once the copy is in place (or failed): the pruning and the log row, or the failure shown and
// logged; then the timer waits for the next copy.
void backupJobEnded(ui::CommandRegistry &commands, BackgroundJob *job, const ScheduledBackup::Plan &plan, const QString &path)
{
    AppContext &ctx = commands.context();
    QWidget *window = mainWindowOf(commands);
    if (auto *bar = window->findChild<QProgressBar *>(QLatin1String(barName)))
        bar->deleteLater();
    job->setObjectName(QString()); // over: a new copy may start
    job->deleteLater();
    Db *db = ctx.dm.db();
    if (!db) {
        armBackup(commands);
        return;
    }
    try {
        job->rethrow();
        if (!job->wasCancelled()) {
            const ScheduledBackup::Result result = ScheduledBackup::finish(*db, ctx.folder(), plan, ctx.operatorName(), path);
            if (!result.notRemoved.isEmpty())
                ui::Prompts::warning(window, QStringLiteral("定时备份已完成，但以下旧备份无法删除：\n")
                                                 + result.notRemoved.join(QLatin1Char('\n')));
        }
    } catch (const DbError &e) {
        qWarning("scheduled backup failed: %s", qPrintable(e.message()));
        const bool logged = ScheduledBackup::noteFailure(*db, ctx.operatorName());
        ui::Prompts::error(window, QStringLiteral("定时备份失败：") + e.message()
                                       + (logged ? QString() : QStringLiteral("\n（操作日志也无法写入）")));
    }
    armBackup(commands);
}

// The copy is made by a job: the counters stay usable meanwhile. Its progress shows in the
// main window's status bar, which takes no keys.
void startBackupJob(ui::CommandRegistry &commands, Db &db, const ScheduledBackup::Plan &plan)
{
    AppContext &ctx = commands.context();
    QWidget *window = mainWindowOf(commands);
    QString path;
    try {
        path = ScheduledBackup::prepare(db, ctx.folder());
    } catch (const DbError &e) {
        const bool logged = ScheduledBackup::noteFailure(db, ctx.operatorName());
        ui::Prompts::error(window, QStringLiteral("定时备份失败：") + e.message()
                                       + (logged ? QString() : QStringLiteral("\n（操作日志也无法写入）")));
        armBackup(commands);
        return;
    }
    const DbSource source = DbSource::of(db);
    auto *job = new BackgroundJob([source, path](JobControl &control) { DatabaseBackup::backup(source, path, &control); },
                                  window);
    job->setObjectName(QLatin1String(jobName));
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        auto *bar = new QProgressBar(main->statusBar());
        bar->setObjectName(QLatin1String(barName));
        bar->setRange(0, 100);
        bar->setMaximumWidth(160);
        bar->setFormat(QStringLiteral("定时备份 %p%"));
        bar->setFocusPolicy(Qt::NoFocus);
        main->statusBar()->addPermanentWidget(bar);
        QObject::connect(job, &BackgroundJob::progressed, bar, [bar](int percent, const QString &) {
            if (percent < 0)
                bar->setRange(0, 0);
            else
                bar->setValue(percent);
        });
    }
    QObject::connect(job, &BackgroundJob::finished, window,
                     [&commands, job, plan, path] { backupJobEnded(commands, job, plan, path); });
    job->start();
}

void backupIfDue(ui::CommandRegistry &commands, QTimer *timer)
{
    if (runningJob(commands))
        return; // the copy under way arms the timer when it ends

    AppContext &ctx = commands.context();
    Db *db = ctx.dm.db();
    if (!db) {
        timer->start(lookAgain); // the connection may come back (after a restore, say)
        return;
    }
    const ScheduledBackup::Plan plan = ScheduledBackup::readPlan(ctx.initIni());
    const QDateTime due = nextBackup(ctx, *db, plan, timer);
    if (!due.isValid())
        return;
    if (due > Clock::current()) {
        armBackup(commands);
        return;
    }
    if (db->inTransaction()) {
        // A booking waits for an answer inside its transaction: the copy (and its log row)
        // must not join it. Look again in a minute.
        timer->start(60 * 1000);
        return;
    }
    timer->setProperty(triedDay, Clock::today());
    startBackupJob(commands, *db, plan);
}

QTimer *backupTimer(ui::CommandRegistry &commands)
{
    QWidget *owner = commands.parent();
    auto *timer = owner->findChild<QTimer *>(QLatin1String(timerName), Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(owner);
        timer->setObjectName(QLatin1String(timerName));
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, owner, [&commands, timer] { backupIfDue(commands, timer); });
    }
    return timer;
}

void armBackup(ui::CommandRegistry &commands)
{
    QTimer *timer = backupTimer(commands);
    timer->stop();
    if (runningJob(commands))
        return; // armed again when the copy ends
    AppContext &ctx = commands.context();
    Db *db = ctx.dm.db();
    if (!db) {
        timer->start(lookAgain);
        return;
    }
    const QDateTime due = nextBackup(ctx, *db, ScheduledBackup::readPlan(ctx.initIni()), timer);
    if (!due.isValid())
        return;
    timer->start(int(std::clamp<qint64>(Clock::current().msecsTo(due), 0, lookAgain)));
}

} // namespace

void addTo(ui::CommandRegistry &commands)
{
    commands.addWindow<Tfrmkaoqin>(QStringLiteral("查看历史操作日志"));
    commands.add(QStringLiteral("备份数据库"), [&commands] { backupDatabase(commands); });
    commands.add(QStringLiteral("恢复数据库"), [&commands] { restoreDatabase(commands); });
    commands.add(QStringLiteral("定时备份设置"), [&commands] {
        TfrmAutoBackup w(commands.context().initIni(), commands.parent());
        if (ui::ModalRunner::exec(w) == QDialog::Accepted)
            armBackup(commands);
    });
    commands.addAfterLogin([&commands] { armBackup(commands); });
    commands.addWindow<TfrmSztype>(QStringLiteral("收支类型设置"));
    commands.addWindow<Tfrmsz>(QStringLiteral("收支金额管理"));
    commands.addWindow<TfrmDataClear>(QStringLiteral("旧数据清理"));
    commands.add(QStringLiteral("数据初始化"), [&commands] {
        TfrmInitTable w(commands.context(), commands.parent());
        if (ui::ModalRunner::exec(w) == QDialog::Accepted)
            commands.closeCounters(); // their goods and members are gone
    });
}

} // namespace MaintenanceCommands

} // namespace lanxi::maintenance
