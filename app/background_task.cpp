#include "app/background_task.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <thread>

namespace {

// A command that ends sooner shows no dialog at all.
constexpr int kDialogDelayMs = 300;
constexpr int kProgressPollMs = 50;

bool task_running = false;

}  // namespace

void TaskControl::ReportProgress(long long done, long long total) {
    if (total <= 0)
        return;
    permille_.store(static_cast<int>(done * 1000 / total), std::memory_order_relaxed);
}

bool BackgroundTaskRunning() {
    return task_running;
}

void detail::RunTask(QWidget* parent, const QString& label, const TaskOptions& options,
                     TaskControl& control, const std::function<void()>& work) {
    task_running = true;
    QEventLoop loop;
    std::atomic<bool> done{false};
    QObject relay;  // lives on the GUI thread; the worker posts its end through it
    std::thread worker([&] {
        work();
        done.store(true);
        QMetaObject::invokeMethod(
            &relay, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });

    // First a short wait in which only painting and posted work run; clicks stay queued.
    QTimer::singleShot(kDialogDelayMs, &loop, [&loop] { loop.quit(); });
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!done.load()) {
        QProgressDialog dialog(label, options.cancellable ? QObject::tr("Cancel") : QString(), 0,
                               options.show_progress ? 1000 : 0, parent);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setMinimumDuration(0);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        if (!options.cancellable)
            dialog.setCancelButton(nullptr);
        QObject::connect(&dialog, &QProgressDialog::canceled, [&control] { control.Cancel(); });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (options.show_progress)
                dialog.setValue(control.Permille());
        });
        poll.start(kProgressPollMs);
        dialog.show();
        while (!done.load()) loop.exec();
    }
    worker.join();
    // The worker's quit may still be queued; deliver it while `loop` and `relay` exist.
    QCoreApplication::sendPostedEvents(&relay);
    task_running = false;
}
