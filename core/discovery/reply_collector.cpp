// SPDX-License-Identifier: MIT
#include "core/discovery/reply_collector.h"

#include <algorithm>

#include "core/platform/wall_clock.h"

namespace vorlisk {
namespace {

// Replies listed between two looks at the clock: a few microseconds of work each.
constexpr size_t kRepliesPerClockCheck = 64;

}  // namespace

double RealtimeNow() {
    return WallClockSeconds();
}

bool ReplyCollector::TakeUntil(Clock::time_point until) {
    for (;;) {
        // PopBatch appends, so taken_ has to be empty here; Recycle clears it at the end of each
        // pass. With 150 replies waiting, the passes take 64, 64 and 22.
        queue_.PopBatch(taken_, kRepliesPerClockCheck);
        if (taken_.empty())
            return true;
        taken_count_ += taken_.size();
        batch_.clear();
        // These pointers are borrowed from taken_ and are used only until Recycle hands the blocks
        // back.
        for (const auto& reply : taken_) batch_.push_back(reply.get());
        results_.resize(batch_.size());
        table_.AddBatch(batch_, results_);
        // Only a new row moves the two times; a batch of duplicates leaves them alone.
        if (std::any_of(results_.begin(), results_.end(),
                        [](const AddResult& r) { return r.outcome == AddOutcome::kAdded; })) {
            last_listed_ = RealtimeNow();
            last_new_at_ = Clock::now();
        }
        queue_.Recycle(taken_);
        // The clock is read after the batch, so even a call whose deadline has passed lists one
        // batch.
        if (Clock::now() >= until)
            return false;
    }
}

}  // namespace vorlisk
