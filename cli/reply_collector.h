// SPDX-License-Identifier: MIT
#pragma once
// The search command's consumer: lists queued replies into the device table in slices that end
// at a given time, so a flood can never hold the command past its deadline.
#include <chrono>
#include <optional>
#include <string>

#include "core/discovery/device_table.h"
#include "core/discovery/reply_queue.h"

namespace vorlisk::cli {

// Seconds since the epoch.
double RealtimeNow();

class ReplyCollector {
  public:
    using Clock = std::chrono::steady_clock;

    ReplyCollector(ReplyQueue& queue, std::string encoding)
        : queue_(queue), table_(std::move(encoding)) {}

    // Lists replies until the queue is empty (true) or `until` has passed (false).
    bool TakeUntil(Clock::time_point until);
    const DeviceTable& Table() const { return table_; }
    DeviceTable TakeTable() { return std::move(table_); }
    // Seconds since the epoch when the last new row was listed; 0 when none was.
    double LastListed() const { return last_listed_; }
    // When the last new row was listed; nullopt while none was.
    std::optional<Clock::time_point> LastAdded() const { return last_added_; }
    // Replies the queue dropped when full, and those still waiting when collecting ended.
    size_t LostReplies() const { return queue_.Dropped() + queue_.Size(); }

  private:
    ReplyQueue& queue_;
    DeviceTable table_;
    double last_listed_ = 0;
    std::optional<Clock::time_point> last_added_;
};

// When collecting ends: `wait` after the requests went out (`sent`), or with `until_idle`,
// that long after the later of `sent` and the last new row, but never later; with no row at
// all, at the wait.
ReplyCollector::Clock::time_point CollectingEnd(
    ReplyCollector::Clock::time_point sent, std::chrono::milliseconds wait,
    std::optional<std::chrono::milliseconds> until_idle,
    std::optional<ReplyCollector::Clock::time_point> last_added);

}  // namespace vorlisk::cli
