// SPDX-License-Identifier: MIT
#pragma once
// A blocking search's consumer: lists queued replies into the device table in slices that end
// at a given time, so a flood can never hold the command past its deadline.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/discovery/device_table.h"
#include "core/discovery/reply_queue.h"

namespace vorlisk {

// Seconds since the epoch.
double RealtimeNow();

class ReplyCollector {
  public:
    using Clock = std::chrono::steady_clock;

    ReplyCollector(ReplyQueue& queue, std::string encoding)
        : queue_(queue), table_(std::move(encoding), kMaxListedDevices) {}

    // Lists replies until the queue is empty (true) or `until` has passed (false).
    bool TakeUntil(Clock::time_point until);
    const DeviceTable& Table() const { return table_; }
    // Hands the table over once collecting has ended.
    DeviceTable TakeTable() { return std::move(table_); }
    // Seconds since the epoch when the last new row was listed; 0 when none was.
    double LastListed() const { return last_listed_; }
    // The same on the steady clock; nullopt when no row was listed.
    std::optional<Clock::time_point> LastNewAt() const { return last_new_at_; }
    // Replies taken from the queue so far.
    size_t Taken() const { return taken_count_; }
    // Replies the queue dropped when full, and those still waiting when collecting ended.
    size_t LostReplies() const { return queue_.Dropped() + queue_.Size(); }

  private:
    ReplyQueue& queue_;
    DeviceTable table_;
    std::vector<std::unique_ptr<DeviceReply>> taken_;  // one batch, handed back for reuse
    std::vector<const DeviceReply*> batch_;            // the same, as the table takes them
    std::vector<AddResult> results_;
    size_t taken_count_ = 0;
    double last_listed_ = 0;
    std::optional<Clock::time_point> last_new_at_;
};

}  // namespace vorlisk
