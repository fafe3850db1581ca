// SPDX-License-Identifier: MIT
#include "cli/device_search.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "cli/reply_collector.h"
#include "cli/search_end.h"
#include "cli/settings.h"
#include "core/discovery/reply_receiver.h"
#include "core/discovery/waiting_replies.h"
#include "core/listing/safe_text.h"
#include "core/platform/local_addresses.h"

namespace vorlisk::cli {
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
constexpr long long kLongestWaitMs = 3600000;
constexpr long long kMostRounds = 10;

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

bool Interrupted(const std::atomic<int>* interrupted) {
    return interrupted && interrupted->load() != 0;
}

// Seconds since the epoch of a steady-clock moment in the past.
double WallTimeOf(Clock::time_point moment) {
    return RealtimeNow() - std::chrono::duration<double>(Clock::now() - moment).count();
}

std::string MacList(const ListedDevice& device) {
    std::string list = TerminalSafe(device.row.texts[kColumnMac]);
    for (const auto& mac : device.other_macs) list += ", " + TerminalSafe(mac);
    if (device.other_mac_count > device.other_macs.size())
        list += ", ...";
    return list;
}

// Lists replies until `end(now)`, which the collector's and the rounds' progress may move.
template <typename End>
void CollectUntil(ReplyCollector& collector, ReplySignal& signal, End&& end,
                  const std::atomic<int>* interrupted) {
    for (;;) {
        const Clock::time_point now = Clock::now();
        Clock::time_point until = end(now);
        if (now >= until || Interrupted(interrupted))
            return;
        if (interrupted)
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

std::optional<SearchSettings> ParseSearchSettings(const std::string& command,
                                                  const ParsedOptions& options,
                                                  std::optional<long long> idle_default_ms) {
    SearchSettings settings;
    auto wait_ms = ParseNumber(options.Value("wait-ms").value_or("2000"), 0, kLongestWaitMs);
    if (!wait_ms) {
        UsageError(command, "--wait-ms needs a number of milliseconds");
        return std::nullopt;
    }
    settings.wait = milliseconds(*wait_ms);
    if (auto idle = options.Value("until-idle")) {
        auto idle_ms = ParseNumber(*idle, 1, kLongestWaitMs);
        if (!idle_ms) {
            UsageError(command, "--until-idle needs a number of milliseconds (1 or more)");
            return std::nullopt;
        }
        settings.until_idle = milliseconds(*idle_ms);
    } else if (idle_default_ms) {
        settings.until_idle = milliseconds(*idle_default_ms);
    }
    if (auto rounds = options.Value("rounds")) {
        auto count = ParseNumber(*rounds, 1, kMostRounds);
        if (!count) {
            UsageError(command, "--rounds needs a number of rounds from 1 to 10");
            return std::nullopt;
        }
        settings.rounds = static_cast<int>(*count);
    }
    if (std::string error = DeviceEncodingError(options); !error.empty()) {
        UsageError(command, error);
        return std::nullopt;
    }
    settings.encoding = DeviceEncoding(options);
    return settings;
}

SearchOutcome SearchForDevices(const SearchSettings& settings,
                               const std::atomic<int>* interrupted) {
    InterfaceSocketSet sockets(&LocalIpv4Addresses, settings.receive_buffer);
    ReplyQueue queue;
    ReplySignal signal;
    ReplyReceiver receiver(sockets, queue, [&](const DeviceReply*) { signal.Notify(); });
    ReplyCollector collector(queue, settings.encoding);
    SearchRounds rounds(sockets, {}, settings.rounds);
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
        CollectUntil(
            collector, signal,
            [&](Clock::time_point now) { return sent.load() ? now : now + kSendingSlice; },
            nullptr);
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
        interrupted);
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

void ReportSearchLosses(const std::string& command, const SearchOutcome& outcome) {
    const DeviceTable& table = outcome.table;
    const char* name = command.c_str();
    if (table.LeftOut() > 0)
        std::fprintf(stderr, "vorlisk-cli %s: %s%zu devices left out: the list holds at most %zu\n",
                     name, table.LeftOutSaturated() ? "more than " : "", table.LeftOut(),
                     kMaxListedDevices);
    if (outcome.lost_replies > 0)
        std::fprintf(stderr,
                     "vorlisk-cli %s: %s%zu replies not read: they came faster than they could "
                     "be listed\n",
                     name, outcome.lost_all_counted ? "" : "more than ", outcome.lost_replies);
    if (table.WithoutAddress() > 0)
        std::fprintf(stderr, "vorlisk-cli %s: %zu replies dropped: they hold no IP address\n", name,
                     table.WithoutAddress());
}

void ReportSearchProblems(const std::string& command, const SearchOutcome& outcome) {
    ReportSearchLosses(command, outcome);
    for (const ListedDevice& device : outcome.table.Devices())
        if (device.other_mac_count > 0)
            std::fprintf(
                stderr, "vorlisk-cli %s: warning: IP conflict: %zu devices answer at %s (%s)\n",
                command.c_str(), device.other_mac_count + 1,
                TerminalSafe(device.row.texts[kColumnIp]).c_str(), MacList(device).c_str());
}

}  // namespace vorlisk::cli
