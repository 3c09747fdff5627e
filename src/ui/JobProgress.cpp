#include "ui/JobProgress.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressDialog>

#include <algorithm>

namespace lanxi::ui {

namespace {

// Escape and the window's close button ask for a cancel, as "取消" does, and the dialog stays
// until the job has stopped; a job that cannot be cancelled ignores them.
class Dialog : public QProgressDialog {
public:
    Dialog(const JobLabels &labels, QWidget *parent)
        : QProgressDialog(labels.text, labels.cancellable ? QStringLiteral("取消") : QString(), 0, 100, parent),
          m_cancellable(labels.cancellable)
    {
    }
    void finish()
    {
        m_finished = true;
        close();
    }
    // The job runs to its end from here: no "取消", and Escape and close do nothing.
    void forbidCancel()
    {
        if (!m_cancellable)
            return;
        m_cancellable = false;
        setCancelButton(nullptr);
    }

protected:
    void reject() override
    {
        if (m_finished)
            QProgressDialog::reject();
        else if (m_cancellable)
            emit canceled();
    }
    void closeEvent(QCloseEvent *event) override
    {
        if (m_finished) {
            QDialog::closeEvent(event);
            return;
        }
        event->ignore();
        if (m_cancellable)
            emit canceled();
    }

private:
    bool m_cancellable;
    bool m_finished = false;
};

} // namespace

bool runJob(QWidget *parent, const JobLabels &labels, BackgroundJob::Work work)
{
    BackgroundJob job(std::move(work));
    Dialog dialog(labels, parent);
    dialog.setObjectName(QStringLiteral("JobProgress"));
    dialog.setWindowTitle(labels.caption);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(300);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setValue(0);
    QObject::connect(&job, &BackgroundJob::progressed, &dialog, [&dialog](int percent, const QString &text) {
        if (percent < 0) {
            dialog.setRange(0, 0); // busy, no percentage
        } else {
            if (dialog.maximum() == 0)
                dialog.setRange(0, 100);
            dialog.setValue(std::min(percent, 100));
        }
        if (!text.isEmpty() && !dialog.wasCanceled())
            dialog.setLabelText(text);
    });
    QObject::connect(&job, &BackgroundJob::cancelForbidden, &dialog, [&dialog] { dialog.forbidCancel(); });
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&job, &dialog] {
        job.cancel();
        dialog.setLabelText(QStringLiteral("正在取消……"));
        dialog.show(); // stays up until the job has stopped
    });
    QEventLoop loop;
    QObject::connect(&job, &BackgroundJob::finished, &loop, &QEventLoop::quit);
    job.start();
    if (!job.isFinished())
        loop.exec();
    dialog.finish();
    job.rethrow();
    return !job.wasCancelled();
}

} // namespace lanxi::ui
