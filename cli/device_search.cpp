// SPDX-License-Identifier: MIT
#include "cli/device_search.h"

#include <algorithm>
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
// How often an interrupted search looks at its flag.
constexpr std::chrono::milliseconds kInterruptSlice{100};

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

// When collecting ends: the wait after sending, or with an idle time, that long after the
// later of the sending and the last new row, but never later; with no row, at the wait.
Clock::time_point CollectingEnd(Clock::time_point sent, std::chrono::milliseconds wait,
                                std::optional<std::chrono::milliseconds> until_idle,
                                std::optional<Clock::time_point> last_new) {
    const auto waited = sent + wait;
    if (!until_idle || !last_new)
        return waited;
    return std::min(waited, std::max(sent, *last_new) + *until_idle);
}

}  // namespace

SearchResult SearchNetwork(const SearchSettings& settings, const std::atomic<int>* interrupted) {
    InterfaceSocketSet sockets(&LocalIpv4Addresses, settings.receive_buffer);
    ReplyQueue queue;
    ReplySignal signal;
    ReplyReceiver receiver(sockets, queue, [&](const DeviceReply*) { signal.Notify(); });
    ReplyCollector collector(queue, settings.encoding);
    receiver.Start();

    SearchResult result;
    result.started = RealtimeNow();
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
    result.searched = sockets.LiveCount() > 0;
    const auto sent_at = Clock::now();
    const auto wait = result.searched ? settings.wait : std::chrono::milliseconds(0);
    for (;;) {
        const auto end = CollectingEnd(sent_at, wait, settings.until_idle, collector.LastNewAt());
        if (Clock::now() >= end || (interrupted && interrupted->load() != 0))
            break;
        if (collector.TakeUntil(end))
            signal.WaitUntil(interrupted ? std::min(end, Clock::now() + kInterruptSlice) : end);
    }
    receiver.Stop();
    collector.TakeUntil(Clock::now() + kFinalTakeBudget);
    sockets.CloseInterfaceSockets();

    result.lost_replies = collector.LostReplies();
    result.last_listed = collector.LastListed();
    result.table = collector.TakeTable();
    return result;
}

}  // namespace vorlisk::cli
