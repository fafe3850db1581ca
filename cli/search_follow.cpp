// SPDX-License-Identifier: MIT
#include "cli/search_follow.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/discovery/device_tracker.h"
#include "core/listing/device_listing.h"
#include "core/platform/interrupts.h"

namespace vorlisk::cli {
namespace {

// The signal that asked to stop, 0 while none did.
std::atomic<int> g_interrupt{0};

// How long a wait between two searches goes before it looks at the interrupt again.
constexpr std::chrono::milliseconds kInterruptSlice{100};

// Widens char by char without decoding, so it is right for ASCII only; text with other characters
// needs a real conversion.
std::wstring WideAscii(const char* text) {
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Writes one event as one JSON object on its own line. The event's own members are handed over as
// leading ones, and `previous_ip` is present only for kChanged, so readers must not expect it in
// other events.
void PrintEvent(const DeviceEvent& event, const InterfaceNetworks& networks) {
    const std::wstring change = WideAscii(DeviceChangeName(event.change));
    std::vector<ListingMember> leading = {{"event", change}};
    if (event.change == DeviceChange::kChanged)
        leading.push_back({"previous_ip", event.previous_ip});
    std::string line = DeviceJsonObject(event.device, networks, leading);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Sleeps in slices, so a stop request is noticed after about 100 ms even when the interval is
// long: with 250 ms left it sleeps 100, 100 and then 50. A time already past returns at once.
void WaitUntilOrInterrupted(std::chrono::steady_clock::time_point until) {
    for (auto now = std::chrono::steady_clock::now(); now < until && g_interrupt.load() == 0;
         now = std::chrono::steady_clock::now())
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(until - now, kInterruptSlice));
}

}  // namespace

int FollowSearches(const SearchSettings& settings, std::chrono::milliseconds interval) {
    InterruptCatcher catcher(g_interrupt);
    // Lives outside the loop because events come from comparing a search with what earlier ones
    // found; a new tracker each round would forget the known devices.
    DeviceTracker tracker;
    while (g_interrupt.load() == 0) {
        const auto started = std::chrono::steady_clock::now();
        const SearchOutcome outcome =
            SearchForDevices(settings, [] { return g_interrupt.load() != 0; });
        if (g_interrupt.load() != 0)
            break;  // a search cut short would report devices as missing
        // Read again for each search, since interfaces can come and go while the command runs for
        // hours.
        const InterfaceNetworks networks = InterfaceNetworks::Current();
        for (const DeviceEvent& event : tracker.Update(outcome.table)) PrintEvent(event, networks);
        // Into a pipe or file, stdout is usually buffered in blocks; without the flush a reader
        // could wait many rounds for an event.
        std::fflush(stdout);
        // Not a reason to stop: the message goes to stderr, apart from the JSON lines, and the
        // next round tries again.
        if (!outcome.searched)
            std::fprintf(stderr, "vorlisk-cli search: no usable IPv4 interface to search from\n");
        ReportSearchLosses("search", outcome);
        // Counted from the start of the search, not its end: with an interval of 5 s, a search of
        // 2 s is followed by a wait of 3 s, and one of 7 s by no wait.
        WaitUntilOrInterrupted(started + interval);
    }
    return kExitOk;
}

}  // namespace vorlisk::cli
