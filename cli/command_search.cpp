// SPDX-License-Identifier: MIT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/commands.h"
#include "cli/device_search.h"
#include "cli/options.h"
#include "cli/search_follow.h"
#include "cli/settings.h"
#include "core/discovery/device_table.h"
#include "core/listing/device_listing.h"

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    {"wait-ms", true}, {"until-idle", true},      {"rounds", true},
    {"format", true},  {"device-encoding", true}, {"receive-buffer", true},
    {"timing", false}, {"follow", false},         {"interval-ms", true}};
constexpr long long kDefaultIntervalMs = 3000;
constexpr long long kShortestIntervalMs = 100;

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli search [--wait-ms N] [--until-idle MS] [--rounds N]\n"
        "                          [--format table|json|csv]\n"
        "       vorlisk-cli search --follow [--interval-ms N] [--wait-ms N] [--until-idle MS]\n"
        "Sends a search from every local IPv4 address and lists the devices that answer.\n\n"
        "%s"
        "  --until-idle MS        end MS milliseconds after the later of the last new\n"
        "                         device and the last request sent, never after the wait;\n"
        "                         with no answer at all the wait runs out (default: off)\n"
        "  --rounds N             send the requests N times, each round 500 ms after the\n"
        "                         one before while the wait allows it (default 2; 1: once)\n"
        "  --format F             table (default), json or csv\n"
        "%s"
        "  --receive-buffer B     wanted receive buffer per socket in bytes (default 4194304,\n"
        "                         granted up to the system's limit; 0: system default)\n"
        "  --timing               print on stderr when the search started, when the last\n"
        "                         device was listed and when the requests went out again\n"
        "                         (seconds since the epoch)\n"
        "  --follow               search again and again until Ctrl-C (exit 0) and print one\n"
        "                         JSON object a line as devices change, tracked by MAC:\n"
        "                         \"event\": \"new\", \"changed\" (IP, name or ports; with\n"
        "                         \"previous_ip\") or \"gone\" (not seen in 3 searches), with\n"
        "                         the keys of --format json\n"
        "  --interval-ms N        with --follow: a search starts every N ms, at least 100\n"
        "                         (default %lld)\n\n"
        "The search ends at its deadline whatever arrives and lists at most %zu devices.\n"
        "Stderr names the devices left out, replies that came too fast to be read, replies\n"
        "that hold no IP address (dropped), and each address at which devices with\n"
        "different MACs answer (an IP conflict).\n",
        kSearchWaitHelp, kDeviceEncodingHelp, kDefaultIntervalMs, kMaxListedDevices);
}

// The times go to stderr, so a listing piped from stdout stays parseable when --timing is given.
void PrintTiming(const SearchOutcome& outcome) {
    std::fprintf(stderr,
                 "timing: search_start=%.6f last_device=%.6f devices=%zu rounds=%d "
                 "repeat_start=%.6f\n",
                 outcome.search_start, outcome.last_listed, outcome.table.Size(),
                 outcome.rounds_sent, outcome.repeat_start);
}

// Runs one search, writes the listing, then the problems, then the timing, and ends the process
// itself. The int return type only lets RunSearch return the call. std::exit flushes the C streams
// but does not destroy the locals of the calling functions, so cleanup that must happen cannot be
// left to a destructor here or in RunSearch.
int SearchOnce(const SearchSettings& settings, ListingFormat format, bool timing) {
    const SearchOutcome outcome = SearchForDevices(settings);
    // This message does not end the run: the table is still written in the chosen format and the
    // exit code stays kExitOk.
    if (!outcome.searched)
        std::fprintf(stderr, "vorlisk-cli search: no usable IPv4 interface to search from\n");
    // The listing arrives in pieces that need not end in a null character, so each is written by
    // its length.
    WriteDevices(outcome.table, format, [](std::string_view piece) {
        std::fwrite(piece.data(), 1, piece.size(), stdout);
    });
    ReportSearchProblems("search", outcome);
    if (timing)
        PrintTiming(outcome);
    // Sockets and threads are closed by now. The rows' memory goes back with the process:
    // freeing 65,536 rows one by one would hold a flooded search up for tens of milliseconds.
    std::exit(kExitOk);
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
    auto settings = ParseSearchSettings("search", options, std::nullopt);
    if (!settings)
        return kExitUsage;
    auto format = ParseListingFormat(options.Value("format").value_or("table"));
    if (!format)
        return UsageError("search", "--format must be table, json or csv");
    auto receive_buffer =
        ParseNumber(options.Value("receive-buffer")
                        .value_or(std::to_string(InterfaceSocketSet::kPreferredReceiveBuffer)),
                    0, 1 << 30);
    if (!receive_buffer)
        return UsageError("search", "--receive-buffer needs a number of bytes");
    settings->receive_buffer = static_cast<int>(*receive_buffer);

    const bool follow = options.Has("follow");
    // At least kShortestIntervalMs, so a search that ends at once (no interface) cannot spin.
    auto interval =
        ParseNumber(options.Value("interval-ms").value_or(std::to_string(kDefaultIntervalMs)),
                    kShortestIntervalMs, 86400000);
    if (!interval)
        return UsageError("search", "--interval-ms needs a number of milliseconds from " +
                                        std::to_string(kShortestIntervalMs) + " to 86400000");
    if (!follow && options.Has("interval-ms"))
        return UsageError("search", "--interval-ms goes with --follow");
    if (follow && *format != ListingFormat::kJson && options.Has("format"))
        return UsageError("search", "--follow prints JSON lines: --format does not apply");
    if (follow && options.Has("timing"))
        return UsageError("search", "--timing does not go with --follow");
    if (follow)
        return FollowSearches(*settings, std::chrono::milliseconds(*interval));
    return SearchOnce(*settings, *format, options.Has("timing"));
}

}  // namespace vorlisk::cli
