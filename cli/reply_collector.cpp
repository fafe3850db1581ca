// SPDX-License-Identifier: MIT
#include "cli/reply_collector.h"

#include <algorithm>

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
            last_added_ = Clock::now();
        }
    }
}

ReplyCollector::Clock::time_point CollectingEnd(
    ReplyCollector::Clock::time_point sent, std::chrono::milliseconds wait,
    std::optional<std::chrono::milliseconds> until_idle,
    std::optional<ReplyCollector::Clock::time_point> last_added) {
    const auto waited = sent + wait;
    if (!until_idle || !last_added)
        return waited;
    return std::min(waited, std::max(sent, *last_added) + *until_idle);
}

}  // namespace vorlisk::cli
