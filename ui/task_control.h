// SPDX-License-Identifier: MIT
#pragma once
// What busy work reports through while it runs on a worker: progress, steps and the operator's
// cancel. Safe to use from the worker thread; the front end's progress dialog reads it.
#include <atomic>
#include <functional>
#include <string>

namespace vorlisk::ui {

class TaskControl {
  public:
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // `done` of `total` units; the dialog shows the latest report.
    void ReportProgress(long long done, long long total);
    // Step `number` (from 1) of `count` begins; `label` names it in the dialog at once.
    void ReportStep(int number, int count, const std::wstring& label);

    // Used by the front end on its GUI thread.
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    int Permille() const { return permille_.load(std::memory_order_relaxed); }
    // The whole command's progress: the steps before this one and this one's share of a step.
    int OverallPermille() const;
    // Called on the worker with each ReportStep's label; set before the worker starts.
    void OnStep(std::function<void(const std::wstring& label)> notify) {
        on_step_ = std::move(notify);
    }

  private:
    std::atomic<bool> cancelled_{false};
    std::atomic<int> permille_{0};
    std::atomic<int> step_number_{0};
    std::atomic<int> step_count_{0};
    std::function<void(const std::wstring&)> on_step_;
};

}  // namespace vorlisk::ui
