// SPDX-License-Identifier: MIT
#include "cli/device_search.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "cli/reply_collector.h"
#include "core/discovery/reply_receiver.h"
#include "core/discovery/search.h"
#include "core/platform/local_addresses.h"

namespace vorlisk::cli {
namespace {

using Clock = std::chrono::steady_clock;
// While requests go out, the loop looks whether sending has ended at least this often.
constexpr std::chrono::milliseconds kSendingSlice{20};
// After the deadline, replies already queued are listed for at most this long.
constexpr std::chrono::milliseconds kFinalTakeBudget{100};

// Wakes the collecting thread whenever the receiver queued something.
class ReplySignal {
  public:
    // Cheap while a wake-up is already pending, so the receiver is not slowed in a burst.
    void Notify() {
        if (pending_.exchange(true))
            return;
        std::lock_guard lock(mutex_);
        cv_.notify_one();
    }
    void WaitUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        cv_.wait_until(lock, deadline, [&] { return pending_.load(); });
        pending_ = false;
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::atomic<bool> pending_{false};
};

}  // namespace

SearchOutcome RunDeviceSearch(const SearchRequest& request) {
    InterfaceSocketSet sockets(&LocalIpv4Addresses, request.receive_buffer);
    ReplyQueue queue;
    ReplySignal signal;
    ReplyReceiver receiver(sockets, queue, [&](const DeviceReply*) { signal.Notify(); });
    ReplyCollector collector(queue, request.encoding);
    receiver.Start();

    SearchOutcome outcome;
    outcome.search_start = RealtimeNow();
    {
        // The search pauses between interfaces; list what arrives meanwhile.
        std::atomic<bool> sent{false};
        std::jthread sender([&] {
            SearchDevices(sockets);
            sent.store(true);
            signal.Notify();
        });
        while (!sent.load())
            if (collector.TakeUntil(Clock::now() + kSendingSlice))
                signal.WaitUntil(Clock::now() + kSendingSlice);
    }
    // Without a socket nothing can answer: end now rather than after the wait.
    outcome.searched = sockets.LiveCount() > 0;
    const auto sent_at = Clock::now();
    const auto wait = outcome.searched ? request.wait : std::chrono::milliseconds(0);
    for (;;) {
        const auto end = CollectingEnd(sent_at, wait, request.until_idle, collector.LastAdded());
        if (Clock::now() >= end)
            break;
        if (collector.TakeUntil(end))
            signal.WaitUntil(end);
    }
    receiver.Stop();
    collector.TakeUntil(Clock::now() + kFinalTakeBudget);
    sockets.CloseInterfaceSockets();

    outcome.lost_replies = collector.LostReplies();
    outcome.last_listed = collector.LastListed();
    outcome.table = collector.TakeTable();
    return outcome;
}

}  // namespace vorlisk::cli
