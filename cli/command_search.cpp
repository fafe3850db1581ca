// SPDX-License-Identifier: MIT
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/reply_collector.h"
#include "cli/settings.h"
#include "core/discovery/device_table.h"
#include "core/discovery/reply_receiver.h"
#include "core/discovery/search.h"
#include "core/discovery/waiting_replies.h"
#include "core/listing/device_listing.h"
#include "core/listing/safe_text.h"
#include "core/platform/local_addresses.h"

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kOptions[] = {{"wait-ms", true},
                                   {"format", true},
                                   {"device-encoding", true},
                                   {"receive-buffer", true},
                                   {"timing", false}};

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli search [--wait-ms N] [--format table|json|csv]\n"
        "Sends one search from every local IPv4 address and lists the devices that answer.\n\n"
        "  --wait-ms N            how long to collect replies after sending (default 2000)\n"
        "  --format F             table (default), json or csv\n"
        "%s"
        "  --receive-buffer B     wanted receive buffer per socket in bytes (default 4194304,\n"
        "                         granted up to the system's limit; 0: system default)\n"
        "  --timing               print on stderr when the search started and when the last\n"
        "                         device was listed (seconds since the epoch)\n\n"
        "The search ends at its deadline whatever arrives and lists at most %zu devices.\n"
        "Stderr names the devices left out, replies that came too fast to be read, replies\n"
        "that hold no IP address (dropped), and each address at which devices with\n"
        "different MACs answer (an IP conflict).\n",
        kDeviceEncodingHelp, kMaxListedDevices);
}

using Clock = std::chrono::steady_clock;
// While requests go out, the loop looks whether sending has ended at least this often.
constexpr std::chrono::milliseconds kSendingSlice{20};
// After the deadline, replies already queued are listed for at most this long, and what still
// waits in the sockets is counted for at most this long.
constexpr std::chrono::milliseconds kFinalTakeBudget{100};
constexpr std::chrono::milliseconds kUnreadCountBudget{50};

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
    void WaitUntil(std::chrono::steady_clock::time_point deadline) {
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

void ReportLosses(size_t lost_replies, const WaitingReplies& unread, const DeviceTable& table) {
    if (table.LeftOut() > 0)
        std::fprintf(
            stderr, "vorlisk-cli search: %s%zu devices left out: the list holds at most %zu\n",
            table.LeftOutSaturated() ? "more than " : "", table.LeftOut(), kMaxListedDevices);
    if (lost_replies + unread.count > 0)
        std::fprintf(stderr,
                     "vorlisk-cli search: %s%zu replies not read: they came faster than they "
                     "could be listed\n",
                     unread.all_counted ? "" : "more than ", lost_replies + unread.count);
    if (table.WithoutAddress() > 0)
        std::fprintf(stderr, "vorlisk-cli search: %zu replies dropped: they hold no IP address\n",
                     table.WithoutAddress());
}

std::string MacList(const ListedDevice& device) {
    std::string list = TerminalSafe(device.row.texts[kColumnMac]);
    for (const auto& mac : device.other_macs) list += ", " + TerminalSafe(mac);
    if (device.other_mac_count > device.other_macs.size())
        list += ", ...";
    return list;
}

void ReportConflicts(const DeviceTable& table) {
    for (const ListedDevice& device : table.Devices())
        if (device.other_mac_count > 0)
            std::fprintf(
                stderr, "vorlisk-cli search: warning: IP conflict: %zu devices answer at %s (%s)\n",
                device.other_mac_count + 1, TerminalSafe(device.row.texts[kColumnIp]).c_str(),
                MacList(device).c_str());
}

}  // namespace

int RunSearch(CommandArgs args) {
    int exit_code = kExitOk;
    auto parsed = ParseCommandLine("search", args, kOptions, PrintHelp, exit_code);
    if (!parsed)
        return exit_code;
    const ParsedOptions& options = *parsed;
    if (!options.positionals.empty())
        return UsageError("search", "unexpected argument '" + options.positionals[0] + "'");
    auto wait_ms = ParseNumber(options.Value("wait-ms").value_or("2000"), 0, 3600000);
    if (!wait_ms)
        return UsageError("search", "--wait-ms needs a number of milliseconds");
    auto format = ParseListingFormat(options.Value("format").value_or("table"));
    if (!format)
        return UsageError("search", "--format must be table, json or csv");

    auto receive_buffer =
        ParseNumber(options.Value("receive-buffer")
                        .value_or(std::to_string(InterfaceSocketSet::kPreferredReceiveBuffer)),
                    0, 1 << 30);
    if (!receive_buffer)
        return UsageError("search", "--receive-buffer needs a number of bytes");
    if (std::string error = DeviceEncodingError(options); !error.empty())
        return UsageError("search", error);

    InterfaceSocketSet sockets(&LocalIpv4Addresses, static_cast<int>(*receive_buffer));
    ReplyQueue queue;
    ReplySignal signal;
    ReplyReceiver receiver(sockets, queue, [&](const DeviceReply*) { signal.Notify(); });
    ReplyCollector collector(queue, DeviceEncoding(options));
    receiver.Start();

    const double search_start = RealtimeNow();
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
    // Without a socket nothing can answer: say so now rather than after the wait.
    const bool searched = sockets.LiveCount() > 0;
    if (!searched)
        std::fprintf(stderr, "vorlisk-cli search: no usable IPv4 interface to search from\n");
    const auto deadline = Clock::now() + std::chrono::milliseconds(searched ? *wait_ms : 0);
    while (Clock::now() < deadline)
        if (collector.TakeUntil(deadline))
            signal.WaitUntil(deadline);
    receiver.Stop();
    collector.TakeUntil(Clock::now() + kFinalTakeBudget);
    const WaitingReplies unread = DiscardWaitingReplies(sockets, Clock::now() + kUnreadCountBudget);
    sockets.CloseInterfaceSockets();

    const DeviceTable& table = collector.Table();
    WriteDevices(table, *format, [](std::string_view piece) {
        std::fwrite(piece.data(), 1, piece.size(), stdout);
    });
    ReportLosses(collector.LostReplies(), unread, table);
    ReportConflicts(table);
    if (options.Has("timing"))
        std::fprintf(stderr, "timing: search_start=%.6f last_device=%.6f devices=%zu\n",
                     search_start, collector.LastListed(), table.Size());
    // Sockets and threads are closed by now. The rows' memory goes back with the process:
    // freeing 65,536 rows one by one would hold a flooded search up for tens of milliseconds.
    std::exit(kExitOk);
}

}  // namespace vorlisk::cli
