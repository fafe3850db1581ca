#include <time.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "cli/commands.h"
#include "cli/device_listing.h"
#include "cli/options.h"
#include "cli/settings.h"
#include "core/discovery/device_table.h"
#include "core/discovery/reply_receiver.h"
#include "core/discovery/search.h"
#include "core/platform/text_codec.h"

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    {"wait-ms", true}, {"format", true}, {"device-encoding", true}, {"timing", false}};

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli search [--wait-ms N] [--format table|json|csv]\n"
        "Sends one search from every local IPv4 address and lists the devices that answer.\n\n"
        "  --wait-ms N            how long to collect replies after sending (default 2000)\n"
        "  --format F             table (default), json or csv\n"
        "%s"
        "  --timing               print on stderr when the search started and when the last\n"
        "                         device was listed (seconds since the epoch)\n",
        kDeviceEncodingHelp);
}

double RealtimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// Wakes the collecting thread whenever the receiver queued something.
class ReplySignal {
public:
    void Notify() {
        {
            std::lock_guard lock(mutex_);
            pending_ = true;
        }
        cv_.notify_one();
    }
    void WaitUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        cv_.wait_until(lock, deadline, [&] { return pending_; });
        pending_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool pending_ = false;
};

}  // namespace

int RunSearch(CommandArgs args) {
    auto parsed = ParseOptions(args, kOptions);
    if (!parsed.options) return UsageError("search", parsed.error);
    const ParsedOptions& options = *parsed.options;
    if (options.Has("help")) {
        PrintHelp();
        return kExitOk;
    }
    if (!options.positionals.empty())
        return UsageError("search", "unexpected argument '" + options.positionals[0] + "'");
    auto wait_ms = ParseNumber(options.Value("wait-ms").value_or("2000"), 0, 3600000);
    if (!wait_ms) return UsageError("search", "--wait-ms needs a number of milliseconds");
    auto format = ParseListingFormat(options.Value("format").value_or("table"));
    if (!format) return UsageError("search", "--format must be table, json or csv");

    InterfaceSocketSet sockets;
    ReplyQueue queue;
    ReplySignal signal;
    ReplyReceiver receiver(sockets, queue, [&](const DeviceReply*) { signal.Notify(); });
    DeviceTable table(DeviceEncoding(options));
    receiver.Start();

    const double search_start = RealtimeNow();
    double last_listed = 0;
    auto take_replies = [&] {
        while (auto reply = queue.Pop())
            if (table.Add(*reply)) last_listed = RealtimeNow();
    };
    SearchDevices(sockets);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(*wait_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        take_replies();
        signal.WaitUntil(deadline);
    }
    receiver.Stop();
    take_replies();
    sockets.CloseInterfaceSockets();

    PrintDevices(stdout, table, *format);
    if (options.Has("timing"))
        std::fprintf(stderr, "timing: search_start=%.6f last_device=%.6f devices=%zu\n",
                     search_start, last_listed, table.Devices().size());
    return kExitOk;
}

}  // namespace vorlisk::cli
