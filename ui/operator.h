// SPDX-License-Identifier: MIT
#pragma once
// What the window's commands need from the person at the window: a message, a question, the
// status line, and busy work that runs off the window's thread behind a progress dialog. Each
// front end implements it once (message boxes and a progress dialog); tests script it.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "ui/task_control.h"

namespace vorlisk::ui {

enum class Icon { kInformation, kWarning, kQuestion };

struct BusyOptions {
    bool show_progress = false;  // a bar fed by TaskControl::ReportProgress
    bool cancellable = false;    // a Cancel button that sets TaskControl::Cancelled
    // A command of several steps: the label names the step and an overall bar is shown, both
    // fed by TaskControl::ReportStep. Its dialog shows at once.
    bool show_steps = false;
    // Steps that run several at once: a bar for each of up to this many (TaskControl's lanes).
    size_t lanes = 0;
};

class Operator {
  public:
    virtual ~Operator() = default;
    // A message with an OK button.
    virtual void Tell(const std::wstring& text, Icon icon) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool Confirm(const std::wstring& text, Icon icon) = 0;
    // The bottom band's line: what the last command did.
    virtual void SetStatus(const std::wstring& text) = 0;
    // Runs `work` on a worker thread and returns when it has finished; one command at a time.
    virtual void RunBusy(const std::wstring& label, const BusyOptions& options,
                         TaskControl& control, const std::function<void()>& work) = 0;
    // Runs `call` on the window's thread after what already waits there (paint, input): how
    // busy work shows results while it runs. Called from any thread.
    virtual void Post(std::function<void()> call) = 0;
};

// `fn(TaskControl&)` runs behind the operator's progress dialog; its result is returned.
template <typename Fn>
auto RunBusy(Operator& person, const std::wstring& label, Fn&& fn, BusyOptions options = {}) {
    using Result = std::invoke_result_t<Fn&, TaskControl&>;
    TaskControl control;
    if constexpr (std::is_void_v<Result>) {
        person.RunBusy(label, options, control, [&] { fn(control); });
    } else {
        std::optional<Result> result;
        person.RunBusy(label, options, control, [&] { result.emplace(fn(control)); });
        return std::move(*result);
    }
}

}  // namespace vorlisk::ui
