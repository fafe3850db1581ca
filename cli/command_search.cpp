// SPDX-License-Identifier: MIT
#include <cstdio>

#include "cli/commands.h"
#include "cli/device_search.h"
#include "cli/options.h"
#include "cli/settings.h"
#include "core/discovery/device_table.h"
#include "core/listing/device_listing.h"
#include "core/listing/safe_text.h"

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
        "Stderr names the devices left out, replies that came too fast to be read, and\n"
        "each address at which devices with different MACs answer (an IP conflict).\n",
        kDeviceEncodingHelp, kMaxListedDevices);
}

void ReportLosses(size_t lost_replies, const DeviceTable& table) {
    if (table.LeftOut() > 0)
        std::fprintf(
            stderr, "vorlisk-cli search: %s%zu devices left out: the list holds at most %zu\n",
            table.LeftOutSaturated() ? "more than " : "", table.LeftOut(), kMaxListedDevices);
    if (lost_replies > 0)
        std::fprintf(stderr,
                     "vorlisk-cli search: %zu replies not read: they came faster than they could "
                     "be listed\n",
                     lost_replies);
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

    SearchSettings request;
    request.wait = std::chrono::milliseconds(*wait_ms);
    request.encoding = DeviceEncoding(options);
    request.receive_buffer = static_cast<int>(*receive_buffer);
    const SearchResult outcome = SearchNetwork(request);
    if (!outcome.searched)
        std::fprintf(stderr, "vorlisk-cli search: no usable IPv4 interface to search from\n");

    const DeviceTable& table = outcome.table;
    WriteDevices(table, *format, [](std::string_view piece) {
        std::fwrite(piece.data(), 1, piece.size(), stdout);
    });
    ReportLosses(outcome.lost_replies, table);
    ReportConflicts(table);
    if (options.Has("timing"))
        std::fprintf(stderr, "timing: search_start=%.6f last_device=%.6f devices=%zu\n",
                     outcome.started, outcome.last_listed, table.Size());
    return kExitOk;
}

}  // namespace vorlisk::cli
