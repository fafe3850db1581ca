// SPDX-License-Identifier: MIT
#pragma once
// Runs one command's slow core call off the window's thread behind a modal progress dialog
// (a label, the device bar, the batch bar for a command of several steps, Cancel), so the
// window keeps painting while one command runs at a time.
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

namespace vorlisk::winapp {

struct BusyOptions {
    bool show_progress = false;  // the device bar, fed by ReportProgress
    bool cancellable = false;    // a Cancel button that sets Cancelled()
    bool show_steps = false;     // the batch bar and a label per step, fed by ReportStep
};

// What the worker sees; safe to use from the worker thread.
class BusyControl {
  public:
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    void ReportProgress(long long done, long long total);
    // Step `number` (from 1) of `count` begins, named `label`.
    void ReportStep(int number, int count, const std::wstring& label);

    // For the dialog, on the window's thread.
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    int Permille() const { return permille_.load(std::memory_order_relaxed); }
    int OverallPermille() const;
    std::wstring Label() const;
    void Attach(HWND dialog) { dialog_.store(dialog); }
    void Refreshed() { woken_.store(false); }

  private:
    void Wake();

    std::atomic<bool> cancelled_{false};
    std::atomic<int> permille_{0};
    std::atomic<int> step_number_{0};
    std::atomic<int> step_count_{0};
    std::atomic<HWND> dialog_{nullptr};
    std::atomic<bool> woken_{false};
    mutable std::mutex label_mutex_;
    std::wstring label_;
};

// Runs `work` on a worker thread and returns when it has finished.
void RunBusyWork(HWND owner, const std::wstring& label, const BusyOptions& options,
                 BusyControl& control, const std::function<void()>& work);

// `fn(BusyControl&)` runs on a worker thread; its result is returned on the window's thread.
template <typename Fn>
auto RunBusy(HWND owner, const std::wstring& label, Fn&& fn, BusyOptions options = {}) {
    using Result = std::invoke_result_t<Fn&, BusyControl&>;
    BusyControl control;
    if constexpr (std::is_void_v<Result>) {
        RunBusyWork(owner, label, options, control, [&] { fn(control); });
    } else {
        std::optional<Result> result;
        RunBusyWork(owner, label, options, control, [&] { result.emplace(fn(control)); });
        return std::move(*result);
    }
}

}  // namespace vorlisk::winapp
