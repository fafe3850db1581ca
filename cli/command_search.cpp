// SPDX-License-Identifier: MIT
#include <cstdio>
#include <cstdlib>

#include "cli/commands.h"
#include "cli/device_search.h"
#include "cli/options.h"
#include "cli/settings.h"
#include "core/discovery/device_table.h"
#include "core/listing/device_listing.h"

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
        "%s"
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
        kSearchWaitHelp, kDeviceEncodingHelp, kMaxListedDevices);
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

    const SearchOutcome outcome = SearchForDevices(*settings);
    if (!outcome.searched)
        std::fprintf(stderr, "vorlisk-cli search: no usable IPv4 interface to search from\n");
    WriteDevices(outcome.table, *format, [](std::string_view piece) {
        std::fwrite(piece.data(), 1, piece.size(), stdout);
    });
    ReportSearchProblems("search", outcome);
    if (options.Has("timing"))
        std::fprintf(stderr, "timing: search_start=%.6f last_device=%.6f devices=%zu\n",
                     outcome.search_start, outcome.last_listed, outcome.table.Size());
    // Sockets and threads are closed by now. The rows' memory goes back with the process:
    // freeing 65,536 rows one by one would hold a flooded search up for tens of milliseconds.
    std::exit(kExitOk);
}

}  // namespace vorlisk::cli
