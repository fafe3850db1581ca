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

int TaskControl::OverallPermille() const {
    const int count = step_count_.load(std::memory_order_relaxed);
    if (count <= 0)
        return 0;
    const int before = std::max(step_number_.load(std::memory_order_relaxed) - 1, 0);
    return (before * 1000 + Permille()) / count;
}

}  // namespace vorlisk::ui
