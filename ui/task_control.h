// SPDX-License-Identifier: MIT
#pragma once
// What busy work reports through while it runs on a worker: progress, steps and the operator's
// cancel. Safe to use from the worker thread; the front end's progress dialog reads it.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vorlisk::ui {

// One of several steps that run at once (a device of a parallel upgrade).
struct TaskLane {
    std::wstring label;
    int permille = 0;
};

class TaskControl {
  public:
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // `done` of `total` units; the dialog shows the latest report.
    void ReportProgress(long long done, long long total);
    // Step `number` (from 1) of `count` begins; `label` names it in the dialog at once.
    void ReportStep(int number, int count, const std::wstring& label);
    // Names the current step anew, keeping its progress.
    void RelabelStep(const std::wstring& label);

    // Steps that run several at once: `total` of them in all; each begins, reports its share
    // and ends on its own, from its own thread.
    void SetLaneTotal(size_t total);
    void BeginLane(size_t step, const std::wstring& label);
    void ReportLaneProgress(size_t step, long long done, long long total);
    void RelabelLane(size_t step, const std::wstring& label);
    void EndLane(size_t step);
    // The running steps in step order.
    std::vector<TaskLane> RunningLanes() const;

    // Used by the front end on its GUI thread.
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    int Permille() const { return permille_.load(std::memory_order_relaxed); }
    // The whole command's progress: the steps before this one and this one's share of a step.
    int OverallPermille() const;
    // Called on the worker with each ReportStep's and RelabelStep's label; set before the
    // worker starts.
    void OnStep(std::function<void(const std::wstring& label)> notify) {
        on_step_ = std::move(notify);
    }

  private:
    std::atomic<bool> cancelled_{false};
    std::atomic<int> permille_{0};
    std::atomic<int> step_number_{0};
    std::atomic<int> step_count_{0};
    std::function<void(const std::wstring&)> on_step_;
    mutable std::mutex lanes_mutex_;
    std::map<size_t, TaskLane> running_lanes_;
    size_t lane_total_ = 0;
    size_t lanes_ended_ = 0;
};

}  // namespace vorlisk::ui
