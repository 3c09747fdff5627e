// The progress dialog of a background job: Escape and the window's close button cancel a job
// that can be cancelled, as "取消" does, and the dialog stays until the job has stopped; a job
// that cannot be cancelled (the copy before an upgrade), or no longer (a restore replacing the
// data), goes on to its end with the dialog up and no "取消".

#include "core/BackgroundJob.h"
#include "ui/JobProgress.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <atomic>
#include "Namespaces.h"

class TestJobProgress : public QObject {
    Q_OBJECT
private slots:
    void escapeAndClose_data()
    {
        QTest::addColumn<bool>("cancellable");
        QTest::addColumn<bool>("forbidden"); // the work forbids cancelling before the dialog shows
        QTest::addColumn<QString>("action");
        const struct {
            const char *name;
            bool cancellable, forbidden;
        } kinds[] = {{"cancellable", true, false}, {"not cancellable", false, false}, {"no longer cancellable", true, true}};
        for (const auto &kind : kinds)
            for (const char *action : {"escape", "close", "button"}) {
                if ((!kind.cancellable || kind.forbidden) && QByteArray(action) == "button")
                    continue; // there is none
                QTest::addRow("%s %s", kind.name, action) << kind.cancellable << kind.forbidden << QString::fromLatin1(action);
            }
    }
    void escapeAndClose()
    {
        QFETCH(bool, cancellable);
        QFETCH(bool, forbidden);
        QFETCH(QString, action);
        const bool stops = cancellable && !forbidden;
        QWidget window;
        window.show();

        // The work is held until the dialog was acted on, then says whether it was asked to stop.
        QSemaphore acted;
        std::atomic<bool> askedToStop{false};
        std::atomic<bool> ranToEnd{false};
        bool shownAfter = false;
        QString buttonText;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = window.findChild<QProgressDialog *>("JobProgress");
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            auto *button = dialog->findChild<QPushButton *>();
            buttonText = button && button->isVisible() ? button->text() : QString();
            if (action == "escape")
                QTest::keyClick(dialog, Qt::Key_Escape);
            else if (action == "close")
                dialog->close();
            else
                button->click();
            QCoreApplication::processEvents();
            shownAfter = dialog->isVisible();
            acted.release();
        });
        poll.start(20);
        const bool finished = ui::runJob(&window, {"备份数据库", "正在备份数据库……", cancellable}, [&](JobControl &job) {
            if (forbidden && job.forbidCancel())
                return;
            job.progress(10);
            acted.tryAcquire(1, 30000); // a guard against a hang, not a timing
            askedToStop = job.cancelled();
            job.throwIfCancelled();
            ranToEnd = true;
        });

        QCOMPARE(buttonText, stops ? QString("取消") : QString());
        QVERIFY(shownAfter); // up until the job has stopped
        QCOMPARE(askedToStop.load(), stops);
        QCOMPARE(finished, !stops);
        QCOMPARE(ranToEnd.load(), !stops);
        QVERIFY(!window.findChild<QProgressDialog *>("JobProgress"));
    }
};

QTEST_MAIN(TestJobProgress)
#include "tst_jobprogress.moc"
