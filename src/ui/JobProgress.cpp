#include "ui/JobProgress.h"

#include <QEventLoop>
#include <QProgressDialog>

#include <algorithm>

namespace lanxi::ui {

bool runJob(QWidget *parent, const JobLabels &labels, BackgroundJob::Work work)
{
    BackgroundJob job(std::move(work));
    QProgressDialog dialog(labels.text, labels.cancellable ? QStringLiteral("取消") : QString(), 0, 100, parent);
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
    dialog.close();
    job.rethrow();
    return !job.wasCancelled();
}

} // namespace lanxi::ui
