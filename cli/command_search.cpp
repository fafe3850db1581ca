// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/device_search.h"
#include "cli/options.h"
#include "cli/search_follow.h"
#include "cli/settings.h"
#include "core/listing/device_listing.h"

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kOwnOptions[] = {{"format", true},
                                      {"device-encoding", true},
                                      {"timing", false},
                                      {"follow", false},
                                      {"interval-ms", true}};
constexpr long long kDefaultIntervalMs = 3000;

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli search [--wait-ms N] [--until-idle MS] [--rounds N]\n"
        "                          [--format table|json|csv]\n"
        "       vorlisk-cli search --follow [--interval-ms N] [--wait-ms N] [--until-idle MS]\n"
        "Sends a search from every local IPv4 address and lists the devices that answer.\n\n"
        "%s"
        "  --format F             table (default), json or csv\n"
        "%s"
        "  --timing               print on stderr when the search started, when the last\n"
        "                         device was listed and when the requests went out again\n"
        "                         (seconds since the epoch)\n"
        "  --follow               search again and again until Ctrl-C (exit 0) and print one\n"
        "                         JSON object a line as devices change, tracked by MAC:\n"
        "                         \"event\": \"new\", \"changed\" (IP, name or ports; with\n"
        "                         \"previous_ip\") or \"gone\" (not seen in 3 searches), with\n"
        "                         the keys of --format json\n"
        "  --interval-ms N        with --follow: a search starts every N ms (default %lld)\n\n"
        "The search ends at its deadline whatever arrives and lists at most %zu devices.\n"
        "Stderr names the devices left out, replies that came too fast to be read, and\n"
        "each address at which devices with different MACs answer (an IP conflict).\n",
        SearchOptionsHelp({}).c_str(), kDeviceEncodingHelp, kDefaultIntervalMs, kMaxListedDevices);
}

void PrintTiming(const SearchResult& result) {
    std::fprintf(stderr,
                 "timing: search_start=%.6f last_device=%.6f devices=%zu rounds=%d "
                 "repeat_start=%.6f\n",
                 result.started, result.last_listed, result.table.Size(), result.rounds_sent,
                 result.repeat_started);
}

int SearchOnce(const SearchSettings& settings, ListingFormat format, bool timing) {
    const SearchResult result = SearchNetwork(settings);
    WriteDevices(result.table, format, [](std::string_view piece) {
        std::fwrite(piece.data(), 1, piece.size(), stdout);
    });
    ReportSearchLosses("search", result);
    ReportConflicts("search", result.table);
    if (timing)
        PrintTiming(result);
    return kExitOk;
}

}  // namespace

int RunSearch(CommandArgs args) {
    int exit_code = kExitOk;
    const auto specs = WithSearchOptions(kOwnOptions);
    auto parsed = ParseCommandLine("search", args, specs, PrintHelp, exit_code);
    if (!parsed)
        return exit_code;
    const ParsedOptions& options = *parsed;
    if (!options.positionals.empty())
        return UsageError("search", "unexpected argument '" + options.positionals[0] + "'");
    auto format = ParseListingFormat(options.Value("format").value_or("table"));
    if (!format)
        return UsageError("search", "--format must be table, json or csv");
    std::string error;
    auto settings = ReadSearchSettings(options, {}, error);
    if (!settings)
        return UsageError("search", error);

    const bool follow = options.Has("follow");
    auto interval = ParseNumber(
        options.Value("interval-ms").value_or(std::to_string(kDefaultIntervalMs)), 0, 86400000);
    if (!interval)
        return UsageError("search", "--interval-ms needs a number of milliseconds");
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
