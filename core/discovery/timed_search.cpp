// SPDX-License-Identifier: MIT
#include "core/discovery/timed_search.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/discovery/reply_collector.h"
#include "core/discovery/reply_receiver.h"
#include "core/discovery/search_end.h"
#include "core/discovery/waiting_replies.h"
#include "core/platform/local_addresses.h"

namespace vorlisk {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
// While requests go out, the loop looks whether sending has ended at least this often.
constexpr milliseconds kSendingSlice{20};
// How often an interruptible search looks whether it was interrupted.
constexpr milliseconds kInterruptSlice{100};
// While replies keep coming, the collector rests this long after emptying the queue instead of
// being woken for the next few: a wake-up costs more than listing a reply, and the last device
// is listed at most this much later.
constexpr milliseconds kCollectRest{2};
// After the end, replies already queued are listed for at most this long, and what still waits
// in the sockets is counted for at most this long.
constexpr milliseconds kFinalTakeBudget{100};
constexpr milliseconds kUnreadCountBudget{50};

// Wakes the collecting thread whenever the receiver queued something.
class ReplySignal {
  public:
    // Cheap unless the collector sleeps: the receiver announces every reply, and a collector
    // woken for each would spend more on waking than on listing.
    void Notify() {
        if (pending_.exchange(true) || !waiting_.load())
            return;
        // The lock orders this with the waiter's look at pending_; the wake-up goes out after
        // it is released, so the woken thread does not block on it at once.
        { std::lock_guard lock(mutex_); }
        cv_.notify_one();
    }
    void WaitUntil(Clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        // Set before pending_ is looked at: a Notify that misses it has set pending_ already.
        waiting_ = true;
        cv_.wait_until(lock, deadline, [&] { return pending_.load(); });
        waiting_ = false;
        pending_ = false;
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::atomic<bool> pending_{false};
    std::atomic<bool> waiting_{false};
};

bool Interrupted(const std::function<bool()>& stopped) {
    return stopped && stopped();
}

// Seconds since the epoch of a steady-clock moment in the past.
double WallTimeOf(Clock::time_point moment) {
    return RealtimeNow() - std::chrono::duration<double>(Clock::now() - moment).count();
}

// Lists replies until `end(now)`, which the collector's and the rounds' progress may move.
template <typename End>
void CollectUntil(ReplyCollector& collector, ReplySignal& signal, End&& end,
                  const std::function<bool()>& stopped) {
    for (;;) {
        const Clock::time_point now = Clock::now();
        Clock::time_point until = end(now);
        if (now >= until || Interrupted(stopped))
            return;
        if (stopped)
            until = std::min(until, now + kInterruptSlice);
        const size_t taken = collector.Taken();
        if (!collector.TakeUntil(until))
            continue;
        if (collector.Taken() > taken)
            std::this_thread::sleep_until(std::min(until, Clock::now() + kCollectRest));
        else
            signal.WaitUntil(until);
    }
}

}  // namespace

SearchOutcome SearchForDevices(const SearchSettings& settings,
                               const std::function<bool()>& stopped) {
    InterfaceSocketSet sockets(settings.addresses ? settings.addresses : &LocalIpv4Addresses,
                               settings.receive_buffer);
    ReplyQueue queue;
    ReplySignal signal;
    ReplyReceiver receiver(sockets, queue, [&](const DeviceReply*) { signal.Notify(); });
    ReplyCollector collector(queue, settings.encoding);
    SearchRounds rounds(sockets, settings.targets, settings.rounds);
    receiver.Start();

    SearchOutcome outcome;
    outcome.search_start = RealtimeNow();
    {
        // The first round pauses between interfaces; list what arrives meanwhile.
        std::atomic<bool> sent{false};
        std::jthread sender([&] {
            rounds.Start(settings.wait);
            sent.store(true);
            signal.Notify();
        });
        CollectUntil(collector, signal,
                     [&](Clock::time_point now) { return sent.load() ? now : now + kSendingSlice; },
                     {});
    }
    // Without a socket nothing can answer: no wait.
    outcome.searched = sockets.LiveCount() > 0;
    SearchEnd end(outcome.searched ? settings.wait : milliseconds(0), settings.until_idle,
                  rounds.FirstRoundEnd().value_or(Clock::now()));
    CollectUntil(
        collector, signal,
        [&](Clock::time_point) {
            if (auto sent = rounds.LastRequestSent())
                end.RequestsSentAt(*sent);
            if (auto listed = collector.LastNewAt())
                end.NewDevicesAt(*listed);
            return end.At();
        },
        stopped);
    rounds.Stop();
    receiver.Stop();
    collector.TakeUntil(Clock::now() + kFinalTakeBudget);
    const WaitingReplies unread = DiscardWaitingReplies(sockets, Clock::now() + kUnreadCountBudget);
    sockets.CloseInterfaceSockets();

    outcome.lost_replies = collector.LostReplies() + unread.count;
    outcome.lost_all_counted = unread.all_counted;
    outcome.last_listed = collector.LastListed();
    outcome.rounds_sent = rounds.RoundsSent();
    if (auto repeat = rounds.LastRepeatStart())
        outcome.repeat_start = WallTimeOf(*repeat);
    outcome.table = collector.TakeTable();
    return outcome;
}

}  // namespace vorlisk
