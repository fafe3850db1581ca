// SPDX-License-Identifier: MIT
#include "app/background_task.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <thread>

#include "app/progress_dialog.h"

namespace {

// A command that ends sooner shows no dialog at all.
constexpr int kDialogDelayMs = 300;
constexpr int kProgressPollMs = 50;

int tasks_running = 0;

}  // namespace

bool BackgroundTaskRunning() {
    return tasks_running > 0;
}

void detail::RunTask(QWidget* parent, const QString& label, const TaskOptions& options,
                     TaskControl& control, const std::function<void()>& work) {
    ++tasks_running;
    QEventLoop loop;
    std::atomic<bool> done{false};
    QObject relay;  // lives on the GUI thread; the worker posts its end through it
    std::optional<CTaskDialog> dialog;
    auto show_progress = [&] {
        if (!dialog)
            return;
        dialog->SetStepPermille(control.Permille());
        dialog->SetOverallPermille(control.OverallPermille());
        if (options.lanes > 0)
            dialog->SetLanes(control.RunningLanes());
    };
    // Every step is named in turn as it begins, however quickly the next one follows.
    if (options.show_steps)
        control.OnStep([&](const std::wstring& wide_step) {
            const QString step = QString::fromStdWString(wide_step);
            QMetaObject::invokeMethod(
                &relay,
                [&, step] {
                    if (dialog)
                        dialog->SetLabel(step);
                    show_progress();
                },
                Qt::QueuedConnection);
        });
    std::thread worker([&] {
        work();
        done.store(true);
        QMetaObject::invokeMethod(
            &relay, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });

    // First a short wait in which only painting and posted work run; clicks stay queued. A
    // command of several steps is long: its dialog shows at once.
    if (!options.show_steps) {
        QTimer::singleShot(kDialogDelayMs, &loop, [&loop] { loop.quit(); });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (!done.load() || options.show_steps) {
        dialog.emplace(label,
                       TaskDialogParts{.step_bar = options.show_progress,
                                       .overall_bar = options.show_steps,
                                       .cancellable = options.cancellable,
                                       .lanes = options.lanes},
                       parent);
        dialog->setWindowModality(Qt::ApplicationModal);
        // A cancel hides the dialog; until the worker has stopped, input stays queued.
        QObject::connect(&*dialog, &CTaskDialog::Canceled, &loop, [&control, &loop] {
            control.Cancel();
            loop.quit();
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, show_progress);
        poll.start(kProgressPollMs);
        dialog->show();
        while (!done.load())
            loop.exec(dialog->isVisible() ? QEventLoop::AllEvents
                                          : QEventLoop::ExcludeUserInputEvents);
    }
    worker.join();
    // The worker's last calls may still be queued; deliver them while `loop` and `relay` exist.
    QCoreApplication::sendPostedEvents(&relay);
    dialog.reset();
    --tasks_running;
}
