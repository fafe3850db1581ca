// SPDX-License-Identifier: MIT
#include "cli/device_search.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "cli/reply_collector.h"
#include "cli/search_end.h"
#include "cli/settings.h"
#include "core/discovery/reply_receiver.h"
#include "core/discovery/search.h"
#include "core/discovery/waiting_replies.h"
#include "core/listing/safe_text.h"
#include "core/platform/local_addresses.h"

namespace vorlisk::cli {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
// While requests go out, the loop looks whether sending has ended at least this often.
constexpr milliseconds kSendingSlice{20};
// After the deadline, replies already queued are listed for at most this long, and what still
// waits in the sockets is counted for at most this long.
constexpr milliseconds kFinalTakeBudget{100};
constexpr milliseconds kUnreadCountBudget{50};
constexpr long long kLongestWaitMs = 3600000;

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

std::string MacList(const ListedDevice& device) {
    std::string list = TerminalSafe(device.row.texts[kColumnMac]);
    for (const auto& mac : device.other_macs) list += ", " + TerminalSafe(mac);
    if (device.other_mac_count > device.other_macs.size())
        list += ", ...";
    return list;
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
    if (std::string error = DeviceEncodingError(options); !error.empty()) {
        UsageError(command, error);
        return std::nullopt;
    }
    settings.encoding = DeviceEncoding(options);
    return settings;
}

SearchOutcome SearchForDevices(const SearchSettings& settings) {
    InterfaceSocketSet sockets(&LocalIpv4Addresses, settings.receive_buffer);
    ReplyQueue queue;
    ReplySignal signal;
    ReplyReceiver receiver(sockets, queue, [&](const DeviceReply*) { signal.Notify(); });
    ReplyCollector collector(queue, settings.encoding);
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
    // Without a socket nothing can answer: the caller says so now rather than after the wait.
    outcome.searched = sockets.LiveCount() > 0;
    SearchEnd end(outcome.searched ? settings.wait : milliseconds(0), settings.until_idle,
                  Clock::now());
    if (collector.Table().Size() > 0)
        end.NewDevicesAt(Clock::now());
    while (Clock::now() < end.At()) {
        const size_t listed = collector.Table().Size();
        const bool drained = collector.TakeUntil(end.At());
        if (collector.Table().Size() > listed)
            end.NewDevicesAt(Clock::now());
        if (drained)
            signal.WaitUntil(end.At());
    }
    receiver.Stop();
    collector.TakeUntil(Clock::now() + kFinalTakeBudget);
    const WaitingReplies unread = DiscardWaitingReplies(sockets, Clock::now() + kUnreadCountBudget);
    sockets.CloseInterfaceSockets();

    outcome.lost_replies = collector.LostReplies() + unread.count;
    outcome.lost_all_counted = unread.all_counted;
    outcome.last_listed = collector.LastListed();
    outcome.table = collector.TakeTable();
    return outcome;
}

void ReportSearchProblems(const std::string& command, const SearchOutcome& outcome) {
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
    for (const ListedDevice& device : table.Devices())
        if (device.other_mac_count > 0)
            std::fprintf(
                stderr, "vorlisk-cli %s: warning: IP conflict: %zu devices answer at %s (%s)\n",
                name, device.other_mac_count + 1, TerminalSafe(device.row.texts[kColumnIp]).c_str(),
                MacList(device).c_str());
}

}  // namespace vorlisk::cli
