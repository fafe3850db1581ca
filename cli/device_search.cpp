// SPDX-License-Identifier: MIT
#include "cli/device_search.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "cli/reply_collector.h"
#include "cli/settings.h"
#include "core/discovery/reply_receiver.h"
#include "core/discovery/search_end.h"
#include "core/listing/safe_text.h"
#include "core/platform/local_addresses.h"

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kSearchOptions[] = {
    {"wait-ms", true}, {"until-idle", true}, {"rounds", true}, {"receive-buffer", true}};
constexpr long long kMaxWaitMs = 3600000;
constexpr long long kMaxRounds = 10;

using Clock = std::chrono::steady_clock;
// While requests go out, the loop looks whether sending has ended at least this often.
constexpr std::chrono::milliseconds kSendingSlice{20};
// How often an interruptible search looks whether it was interrupted.
constexpr std::chrono::milliseconds kInterruptSlice{100};
// After the end, replies already queued are listed for at most this long.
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
    void WaitUntil(Clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        cv_.wait_until(lock, deadline, [&] { return pending_.load(); });
        pending_ = false;
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::atomic<bool> pending_{false};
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
        if (collector.TakeUntil(until))
            signal.WaitUntil(until);
    }
}

}  // namespace

std::vector<OptionSpec> WithSearchOptions(std::span<const OptionSpec> own) {
    std::vector<OptionSpec> specs(own.begin(), own.end());
    specs.insert(specs.end(), std::begin(kSearchOptions), std::end(kSearchOptions));
    return specs;
}

std::string SearchOptionsHelp(const SearchSettings& defaults) {
    const std::string idle =
        defaults.until_idle ? std::to_string(defaults.until_idle->count()) : "off";
    return "  --wait-ms N            how long to collect replies after sending (default " +
           std::to_string(defaults.wait.count()) +
           ")\n"
           "  --until-idle MS        end MS milliseconds after the later of the last new\n"
           "                         device and the last request sent, never after the wait;\n"
           "                         with no answer at all the wait runs out (default " +
           idle +
           ")\n"
           "  --rounds N             send the requests N times, each round 500 ms after the\n"
           "                         one before while the wait allows it (default " +
           std::to_string(defaults.rounds) +
           "; 1: once)\n"
           "  --receive-buffer B     wanted receive buffer per socket in bytes (default " +
           std::to_string(defaults.receive_buffer) +
           ",\n"
           "                         granted up to the system's limit; 0: system default)\n";
}

std::optional<SearchSettings> ReadSearchSettings(const ParsedOptions& options,
                                                 SearchSettings defaults, std::string& error) {
    SearchSettings settings = std::move(defaults);
    auto number = [&](const char* name, long long min, long long max, const char* needs,
                      auto apply) {
        const auto text = options.Value(name);
        if (!text)
            return true;
        const auto value = ParseNumber(*text, min, max);
        if (!value)
            error = std::string("--") + name + " needs " + needs;
        else
            apply(*value);
        return value.has_value();
    };
    const bool read =
        number("wait-ms", 0, kMaxWaitMs, "a number of milliseconds",
               [&](long long v) { settings.wait = std::chrono::milliseconds(v); }) &&
        number("until-idle", 0, kMaxWaitMs, "a number of milliseconds",
               [&](long long v) { settings.until_idle = std::chrono::milliseconds(v); }) &&
        number("rounds", 1, kMaxRounds, "a number of rounds from 1 to 10",
               [&](long long v) { settings.rounds = static_cast<int>(v); }) &&
        number("receive-buffer", 0, 1 << 30, "a number of bytes",
               [&](long long v) { settings.receive_buffer = static_cast<int>(v); });
    if (!read)
        return std::nullopt;
    if (error = DeviceEncodingError(options); !error.empty())
        return std::nullopt;
    settings.encoding = DeviceEncoding(options);
    return settings;
}

SearchResult SearchNetwork(const SearchSettings& settings, const std::atomic<int>* interrupted) {
    InterfaceSocketSet sockets(&LocalIpv4Addresses, settings.receive_buffer);
    ReplyQueue queue;
    ReplySignal signal;
    ReplyReceiver receiver(sockets, queue, [&](const DeviceReply*) { signal.Notify(); });
    ReplyCollector collector(queue, settings.encoding);
    SearchRounds rounds(sockets, {}, settings.rounds);
    receiver.Start();

    SearchResult result;
    result.started = RealtimeNow();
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
    result.searched = sockets.LiveCount() > 0;
    const Clock::time_point deadline =
        result.searched ? rounds.FirstRoundEnd().value_or(Clock::now()) + settings.wait
                        : Clock::now();
    CollectUntil(
        collector, signal,
        [&](Clock::time_point) {
            return SearchEnd({deadline, collector.LastNewAt(), rounds.LastRequestSent()},
                             settings.until_idle);
        },
        interrupted);
    rounds.Stop();
    receiver.Stop();
    collector.TakeUntil(Clock::now() + kFinalTakeBudget);
    sockets.CloseInterfaceSockets();

    result.lost_replies = collector.LostReplies();
    result.rounds_sent = rounds.RoundsSent();
    result.last_listed = collector.LastListed();
    if (auto repeat = rounds.LastRepeatStart())
        result.repeat_started = WallTimeOf(*repeat);
    result.table = collector.TakeTable();
    return result;
}

void ReportSearchLosses(const char* command, const SearchResult& result) {
    if (!result.searched)
        std::fprintf(stderr, "vorlisk-cli %s: no usable IPv4 interface to search from\n", command);
    const DeviceTable& table = result.table;
    if (table.LeftOut() > 0)
        std::fprintf(stderr, "vorlisk-cli %s: %s%zu devices left out: the list holds at most %zu\n",
                     command, table.LeftOutSaturated() ? "more than " : "", table.LeftOut(),
                     kMaxListedDevices);
    if (result.lost_replies > 0)
        std::fprintf(stderr,
                     "vorlisk-cli %s: %zu replies not read: they came faster than they could "
                     "be listed\n",
                     command, result.lost_replies);
}

void ReportConflicts(const char* command, const DeviceTable& table) {
    for (const ListedDevice& device : table.Devices())
        if (device.other_mac_count > 0)
            std::fprintf(
                stderr, "vorlisk-cli %s: warning: IP conflict: %zu devices answer at %s (%s)\n",
                command, device.other_mac_count + 1,
                TerminalSafe(device.row.texts[kColumnIp]).c_str(), MacList(device).c_str());
}

}  // namespace vorlisk::cli
