#pragma once
// Runs a BackgroundJob behind a window-modal progress dialog: the job's caption, what it is
// doing, a percentage where known and "取消" where the job can be cancelled. The event loop runs
// meanwhile, so the other windows repaint. Returns on the window's thread with the result.

#include "core/BackgroundJob.h"

#include <QString>

class QWidget;

namespace lanxi::ui {

struct JobLabels {
    QString caption;          // the dialog's title
    QString text;             // what it shows until the job reports
    bool cancellable = false; // offers "取消"
};

// Runs `work` on a thread of its own and waits for it with the dialog over `parent`. True when
// it finished, false when it was cancelled; what the work threw is thrown again here.
bool runJob(QWidget *parent, const JobLabels &labels, BackgroundJob::Work work);

} // namespace lanxi::ui
