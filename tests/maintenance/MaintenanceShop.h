#pragma once
// A shop for the maintenance tests: the tables, a first operator logged in as "admin", and the
// operation-log rows of an operation.

#include "TestShop.h"
#include "core/BackgroundJob.h"
#include "Namespaces.h"

#include <functional>

// On a server the shop has a database of its own: its copies are pg_dump runs over the whole
// database, which must not meet the schemas other test programs make and drop meanwhile.
struct MaintenanceShop : testdb::TestShop {
    explicit MaintenanceShop(const QString &engine) : TestShop(engine, testdb::Isolation::Database)
    {
        create();
        session.operatorName = QStringLiteral("admin");
    }
    int logRows(const QString &operation, const QString &result = QStringLiteral("成功"))
    {
        return db().scalar(R"(select count(*) from "考勤日志" where "操作内容" = ? and "结果" = ?)", {operation, result}).toInt();
    }
};

// While it lives, `onProgress` sees every progress report of every job started, on the job's
// own thread, before the report goes on to the window (to cancel at a chosen point, or to hold
// the job there).
struct JobWatch {
    using OnProgress = std::function<void(BackgroundJob &, int percent, const QString &text)>;
    explicit JobWatch(OnProgress onProgress)
    {
        BackgroundJob::setStartHook([onProgress](BackgroundJob &job) {
            QObject::connect(
                &job, &BackgroundJob::progressed, &job,
                [&job, onProgress](int percent, const QString &text) { onProgress(job, percent, text); },
                Qt::DirectConnection);
        });
    }
    ~JobWatch() { BackgroundJob::setStartHook({}); }
    JobWatch(const JobWatch &) = delete;
    JobWatch &operator=(const JobWatch &) = delete;
};
