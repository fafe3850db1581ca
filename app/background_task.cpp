#include "app/background_task.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <thread>

namespace {

// A command that ends sooner shows no dialog at all.
constexpr int kDialogDelayMs = 300;
constexpr int kProgressPollMs = 50;

int tasks_running = 0;

// Only the task's end closes it, or its Cancel button when the task can be cancelled: Escape
// or the window manager must not hide it and let a second command start meanwhile.
class TaskDialog : public QProgressDialog {
  public:
    TaskDialog(const QString& label, bool cancellable, int maximum, QWidget* parent)
        : QProgressDialog(label, cancellable ? QObject::tr("Cancel") : QString(), 0, maximum,
                          parent),
          cancellable_(cancellable) {
        if (!cancellable)
            setCancelButton(nullptr);
    }

  protected:
    // Escape reaches here when the dialog is not yet the active window (its own Escape
    // shortcut is not live then); it must do what the Cancel button does, not only hide.
    void reject() override {
        if (cancellable_)
            emit canceled();
    }
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        reject();
    }

  private:
    bool cancellable_;
};

}  // namespace

void TaskControl::ReportProgress(long long done, long long total) {
    if (total <= 0)
        return;
    permille_.store(static_cast<int>(done * 1000 / total), std::memory_order_relaxed);
}

bool BackgroundTaskRunning() {
    return tasks_running > 0;
}

void detail::RunTask(QWidget* parent, const QString& label, const TaskOptions& options,
                     TaskControl& control, const std::function<void()>& work) {
    ++tasks_running;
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
        TaskDialog dialog(label, options.cancellable, options.show_progress ? 1000 : 0, parent);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setMinimumDuration(0);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        // A cancel hides the dialog; until the worker has stopped, input stays queued.
        QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&control, &loop] {
            control.Cancel();
            loop.quit();
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (options.show_progress)
                dialog.setValue(control.Permille());
        });
        poll.start(kProgressPollMs);
        dialog.show();
        while (!done.load())
            loop.exec(dialog.isVisible() ? QEventLoop::AllEvents
                                         : QEventLoop::ExcludeUserInputEvents);
    }
    worker.join();
    // The worker's quit may still be queued; deliver it while `loop` and `relay` exist.
    QCoreApplication::sendPostedEvents(&relay);
    --tasks_running;
}
