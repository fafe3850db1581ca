// SPDX-License-Identifier: MIT
#pragma once
// Runs one command's slow core call off the GUI thread while the window keeps painting. A modal
// progress dialog (optionally with a bar and a Cancel button) appears when the call takes longer
// than a moment; until then input waits in the queue, so one command runs at a time.
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "ui/operator.h"

using TaskOptions = vorlisk::ui::BusyOptions;
using TaskControl = vorlisk::ui::TaskControl;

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
