// SPDX-License-Identifier: MIT
#include "ui/refresh_schedule.h"

namespace vorlisk::ui {

// Due counts from the start recorded here, not from the end; SearchEnded must follow, or Due stays
// false.
void RefreshSchedule::SearchStarted(Clock::time_point now) {
    last_start_ = now;
    started_ = true;
    searching_ = true;
}

bool RefreshSchedule::Due(Clock::time_point now, bool command_running, bool waiting) const {
    if ((!on_ && !waiting) || command_running || searching_)
        return false;
    return !started_ || now - last_start_ >= kInterval;
}

}  // namespace vorlisk::ui
