// SPDX-License-Identifier: MIT
#include "cli/reply_collector.h"

#include "core/platform/wall_clock.h"

namespace vorlisk::cli {
namespace {

// Replies listed between two looks at the clock: a few microseconds of work each.
constexpr int kRepliesPerClockCheck = 64;

}  // namespace

double RealtimeNow() {
    return WallClockSeconds();
}

bool ReplyCollector::TakeUntil(Clock::time_point until) {
    for (int taken = 0;; ++taken) {
        if (taken % kRepliesPerClockCheck == 0 && taken > 0 && Clock::now() >= until)
            return false;
        auto reply = queue_.Pop();
        if (!reply)
            return true;
        if (table_.Add(*reply).outcome == AddOutcome::kAdded) {
            last_listed_ = RealtimeNow();
            last_new_at_ = Clock::now();
        }
    }
}

}  // namespace vorlisk::cli
