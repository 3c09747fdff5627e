// The progress dialog of a background job: Escape and the window's close button cancel a job
// that can be cancelled, as "取消" does, and the dialog stays until the job has stopped; a job
// that cannot be cancelled (the copy before an upgrade) goes on to its end with the dialog up.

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
        QTest::addColumn<QString>("action");
        for (const bool cancellable : {true, false})
            for (const char *action : {"escape", "close", "button"}) {
                if (!cancellable && QByteArray(action) == "button")
                    continue; // there is none
                QTest::addRow("%s %s", cancellable ? "cancellable" : "not cancellable", action)
                    << cancellable << QString::fromLatin1(action);
            }
    }
    void escapeAndClose()
    {
        QFETCH(bool, cancellable);
        QFETCH(QString, action);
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
            job.progress(10);
            acted.tryAcquire(1, 30000); // a guard against a hang, not a timing
            askedToStop = job.cancelled();
            job.throwIfCancelled();
            ranToEnd = true;
        });

        QCOMPARE(buttonText, cancellable ? QString("取消") : QString());
        QVERIFY(shownAfter); // up until the job has stopped
        QCOMPARE(askedToStop.load(), cancellable);
        QCOMPARE(finished, !cancellable);
        QCOMPARE(ranToEnd.load(), !cancellable);
        QVERIFY(!window.findChild<QProgressDialog *>("JobProgress"));
    }
};

QTEST_MAIN(TestJobProgress)
#include "tst_jobprogress.moc"
