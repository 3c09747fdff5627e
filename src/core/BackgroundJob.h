#pragma once
// Long work off the window's thread: a job runs its work on a thread of its own, reports what it
// is doing and how far it got, and can be asked to stop. The window's thread gets the progress
// and the end as queued signals and keeps its event loop running meanwhile.
// Database work in a job opens its own connection (DbSource::open) in the job's thread: a Qt SQL
// connection belongs to the thread that made it.

#include "core/Db.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class QThread;

namespace lanxi { inline namespace core {

// Thrown by a job's work when it stopped because it was asked to.
struct JobCancelled {};

// What a job needs to open a connection of its own to the shop database.
struct DbSource {
    bool embedded = true;
    QString sqlitePath;
    PostgresParams server;

    static DbSource of(const Db &db);
    // A new connection, for the calling thread only. Throws DbError.
    std::unique_ptr<Db> open() const;
};

class BackgroundJob;

// The work's side of a job; safe to use from the job's thread.
class JobControl {
public:
    explicit JobControl(BackgroundJob &job) : m_job(job) {}
    // Reports progress: `percent` 0..100, or -1 when it is not known; `text` what is being done
    // (an empty text keeps the last one).
    void progress(int percent, const QString &text = {});
    bool cancelled() const;
    // Throws JobCancelled when the job was asked to stop.
    void throwIfCancelled() const;
    // From here on the work runs to its end: a later request to stop is ignored, and the
    // window stops offering one. True when the job was asked to stop before (the work stops
    // then, as it would at throwIfCancelled).
    bool forbidCancel();

private:
    BackgroundJob &m_job;
};

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(JobControl &)>;
    explicit BackgroundJob(Work work, QObject *parent = nullptr);
    // Asks a running job to stop and waits for it.
    ~BackgroundJob() override;

    void start();
    // Asks the work to stop; it stops at its next check (unless it forbade it).
    void cancel() { m_cancel.store(true); }
    bool cancelRequested() const { return m_cancel.load(); }
    bool isRunning() const;
    bool isFinished() const { return m_finished; }
    // After the end: whether the work stopped on request, and what it threw (else null).
    bool wasCancelled() const { return m_cancelled; }
    std::exception_ptr error() const { return m_error; }
    // Rethrows what the work threw, if anything.
    void rethrow() const;

    // Called with every job as it starts, on the window's thread (tests watch jobs through it).
    using StartHook = std::function<void(BackgroundJob &)>;
    static void setStartHook(StartHook hook);

signals:
    // From the job's thread; queued to receivers on other threads.
    void progressed(int percent, const QString &text);
    // From the job's thread when the work forbade cancelling (JobControl::forbidCancel).
    void cancelForbidden();
    // On the job object's thread, once the work returned or threw.
    void finished();

private:
    friend class JobControl;
    Work m_work;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_cancelForbidden{false};
    bool m_finished = false;
    bool m_cancelled = false;
    std::exception_ptr m_error;
    int m_lastPercent = -2;
    QString m_lastText;
};

} } // namespace lanxi::core
