/*
 * Runs a piece of work on a thread of its own and hands it a JobControl for reporting progress and
 * checking for cancellation. DbSource records how a Db was opened so the work can open a
 * connection of its own. A JobCancelled thrown by the work marks the job cancelled, and any other
 * exception is kept for rethrow. The destructor cancels and waits for a thread that was started.
 */
#include "core/BackgroundJob.h"

#include <QThread>

namespace lanxi { inline namespace core {

namespace {
BackgroundJob::StartHook &startHook()
{
    // One hook, shared by every job and called at each start.
    static BackgroundJob::StartHook hook;
    return hook;
}
} // namespace

DbSource DbSource::of(const Db &db)
{
    DbSource s;
    s.embedded = db.isEmbedded();
    s.sqlitePath = db.sqlitePath();
    s.server = db.postgresParams();
    return s;
}

std::unique_ptr<Db> DbSource::open() const
{
    return embedded ? Db::openSqlite(sqlitePath) : Db::openPostgres(server);
}

void JobControl::progress(int percent, const QString &text)
{
    // Only changes go out, so that a fine-grained work does not flood the window's queue.
    if (percent == m_job.m_lastPercent && (text.isEmpty() || text == m_job.m_lastText))
        return;
    m_job.m_lastPercent = percent;
    if (!text.isEmpty())
        m_job.m_lastText = text;
    emit m_job.progressed(percent, m_job.m_lastText);
}

bool JobControl::cancelled() const
{
    // Once cancelling is forbidden, this stays false even if cancel was asked.
    return m_job.m_cancel.load() && !m_job.m_cancelForbidden.load();
}

bool JobControl::forbidCancel()
{
    // Reports whether a cancel had already been asked before it was forbidden.
    const bool asked = cancelled();
    m_job.m_cancelForbidden.store(true);
    emit m_job.cancelForbidden();
    return asked;
}

void JobControl::throwIfCancelled() const
{
    if (cancelled())
        throw JobCancelled{};
}

BackgroundJob::BackgroundJob(Work work, QObject *parent) : QObject(parent), m_work(std::move(work)) {}

BackgroundJob::~BackgroundJob()
{
    // A job that was never started has no thread to wait for.
    if (m_thread) {
        cancel();
        m_thread->wait();
        delete m_thread;
    }
}

void BackgroundJob::setStartHook(StartHook hook)
{
    startHook() = std::move(hook);
}

bool BackgroundJob::isRunning() const
{
    return m_thread && !m_finished;
}

void BackgroundJob::start()
{
    // Each job may be started only once.
    Q_ASSERT(!m_thread);
    if (startHook())
        startHook()(*this);
    m_thread = QThread::create([this] {
        JobControl control(*this);
        try {
            m_work(control);
        } catch (const JobCancelled &) {
            m_cancelled = true;
        } catch (...) {
            m_error = std::current_exception();
        }
    });
    connect(m_thread, &QThread::finished, this, [this] {
        // m_finished is set before the signal, so isRunning is already false in its handlers.
        m_finished = true;
        emit finished();
    });
    m_thread->start();
}

void BackgroundJob::rethrow() const
{
    if (m_error)
        std::rethrow_exception(m_error);
}

} } // namespace lanxi::core
