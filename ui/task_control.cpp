// SPDX-License-Identifier: MIT
#include "ui/task_control.h"

#include <algorithm>

namespace vorlisk::ui {

void TaskControl::ReportProgress(long long done, long long total) {
    if (total <= 0)
        return;
    permille_.store(static_cast<int>(done * 1000 / total), std::memory_order_relaxed);
}

void TaskControl::ReportStep(int number, int count, const std::wstring& label) {
    permille_.store(0, std::memory_order_relaxed);
    step_count_.store(count, std::memory_order_relaxed);
    step_number_.store(number, std::memory_order_relaxed);
    if (on_step_)
        on_step_(label);
}

void TaskControl::RelabelStep(const std::wstring& label) {
    if (on_step_)
        on_step_(label);
}

void TaskControl::SetLaneTotal(size_t total) {
    std::lock_guard lock(lanes_mutex_);
    lane_total_ = total;
}

void TaskControl::BeginLane(size_t step, const std::wstring& label) {
    std::lock_guard lock(lanes_mutex_);
    running_lanes_[step] = {label, 0};
}

void TaskControl::ReportLaneProgress(size_t step, long long done, long long total) {
    if (total <= 0)
        return;
    std::lock_guard lock(lanes_mutex_);
    const auto lane = running_lanes_.find(step);
    if (lane != running_lanes_.end())
        lane->second.permille = static_cast<int>(done * 1000 / total);
}

void TaskControl::RelabelLane(size_t step, const std::wstring& label) {
    std::lock_guard lock(lanes_mutex_);
    const auto lane = running_lanes_.find(step);
    if (lane != running_lanes_.end())
        lane->second.label = label;
}

void TaskControl::EndLane(size_t step) {
    std::lock_guard lock(lanes_mutex_);
    if (running_lanes_.erase(step) > 0)
        ++lanes_ended_;
}

std::vector<TaskLane> TaskControl::RunningLanes() const {
    std::lock_guard lock(lanes_mutex_);
    std::vector<TaskLane> lanes;
    for (const auto& [step, lane] : running_lanes_) lanes.push_back(lane);
    return lanes;
}

int TaskControl::OverallPermille() const {
    {
        std::lock_guard lock(lanes_mutex_);
        if (lane_total_ > 0) {
            long long done = static_cast<long long>(lanes_ended_) * 1000;
            for (const auto& [step, lane] : running_lanes_) done += lane.permille;
            return static_cast<int>(done / static_cast<long long>(lane_total_));
        }
    }
    const int count = step_count_.load(std::memory_order_relaxed);
    if (count <= 0)
        return 0;
    const int before = std::max(step_number_.load(std::memory_order_relaxed) - 1, 0);
    return (before * 1000 + Permille()) / count;
}

}  // namespace vorlisk::ui
