// SPDX-License-Identifier: MIT
#pragma once
// Runs one command's slow core call off the GUI thread while the window keeps painting. A modal
// progress dialog (optionally with a bar and a Cancel button) appears when the call takes longer
// than a moment; until then input waits in the queue, so one command runs at a time.
#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

struct TaskOptions {
    bool show_progress = false;  // a bar fed by TaskControl::ReportProgress
    bool cancellable = false;    // a Cancel button that sets TaskControl::Cancelled
    // A command of several steps: the label names the step and an overall bar is shown, both
    // fed by TaskControl::ReportStep. Its dialog shows at once.
    bool show_steps = false;
};

// What the worker sees; safe to use from the worker thread.
class TaskControl {
  public:
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // `done` of `total` units; the dialog shows the latest report.
    void ReportProgress(long long done, long long total);
    // Step `number` (from 1) of `count` begins; `label` names it in the dialog at once.
    void ReportStep(int number, int count, const QString& label);

    // Used by the dialog on the GUI thread.
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    int Permille() const { return permille_.load(std::memory_order_relaxed); }
    // The whole command's progress: the steps before this one and this one's share of a step.
    int OverallPermille() const;
    // Called on the worker with each ReportStep's label; set before the worker starts.
    void OnStep(std::function<void(const QString& label)> notify) { on_step_ = std::move(notify); }

  private:
    std::atomic<bool> cancelled_{false};
    std::atomic<int> permille_{0};
    std::atomic<int> step_number_{0};
    std::atomic<int> step_count_{0};
    std::function<void(const QString&)> on_step_;
};

namespace detail {
// Runs `work` on a worker thread and returns when it has finished.
void RunTask(QWidget* parent, const QString& label, const TaskOptions& options,
             TaskControl& control, const std::function<void()>& work);
}  // namespace detail

// True while a task runs (the window defers closing until it is done).
bool BackgroundTaskRunning();

// `fn(TaskControl&)` runs on a worker thread; its result is returned on the GUI thread.
template <typename Fn>
auto RunInBackground(QWidget* parent, const QString& label, Fn&& fn, TaskOptions options = {}) {
    using Result = std::invoke_result_t<Fn&, TaskControl&>;
    TaskControl control;
    if constexpr (std::is_void_v<Result>) {
        detail::RunTask(parent, label, options, control, [&] { fn(control); });
    } else {
        std::optional<Result> result;
        detail::RunTask(parent, label, options, control, [&] { result.emplace(fn(control)); });
        return std::move(*result);
    }
}
