// SPDX-License-Identifier: MIT
#include <cstdio>
#include <vector>

#include "cli/commands.h"
#include "cli/device_search.h"
#include "cli/options.h"
#include "cli/settings.h"
#include "cli/web_options.h"
#include "core/listing/device_listing.h"
#include "core/platform/text_codec.h"
#include "core/webapi/device_target.h"
#include "core/webapi/firmware_reader.h"

namespace vorlisk::cli {
namespace {

// Searches the network once, asks the devices found for their firmware versions in parallel, and
// lists both together. RunInventory validates all options and sets up the HTTP client before
// searching, so a usage error costs no waiting. The data then runs from the search's table through
// TargetsOf to ReadFirmwareVersions, and its results return as two extra columns beside the same
// table. Row position is what links them: target i, result i and device i must be the same device.
constexpr long long kDefaultUntilIdleMs = 300;
// The help text and the error message for --parallel spell this limit out as 64, so they have to
// change along with it.
constexpr long long kMostParallel = 64;

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli inventory [--parallel N] [--format table|json|csv] [--wait-ms N]\n"
        "                             [--until-idle MS] [--timeout-ms N] [HTTP OPTIONS]\n"
        "Searches once, then asks every device found for its firmware version, several at\n"
        "a time, and lists the devices with the columns of search plus firmware (the version,\n"
        "empty when none came) and firmware_outcome (\"ok\" or why no version came).\n\n"
        "  --parallel N           devices asked at once, 1 to 64 (default %lld)\n"
        "  --format F             table (default), json or csv\n"
        "%s"
        "  --until-idle MS        end the search MS ms after the last new device (default\n"
        "                         %lld), never after --wait-ms\n"
        "%s"
        "  --timeout-ms N         connect and idle time-out of each query (default 3000); each\n"
        "                         device's query ends within 5 x N\n"
        "%s\n"
        "Exit codes: 0 every device answered with its version, 1 any did not, 2 usage.\n",
        static_cast<long long>(kDefaultFirmwareConnections), kSearchWaitHelp, kDefaultUntilIdleMs,
        kHttpCredentialsHelp, kDeviceEncodingHelp);
}

// Gives one target per device in table order, leaving none out. Dropping a row here would shift
// the results and print versions beside the wrong devices.
std::vector<DeviceTarget> TargetsOf(const DeviceTable& table) {
    std::vector<DeviceTarget> targets;
    targets.reserve(table.Size());
    for (const ListedDevice& device : table.Devices())
        targets.push_back(
            TargetFromRow(device.row.texts[kColumnIp], device.row.texts[kColumnHttpPort]));
    return targets;
}

}  // namespace

int RunInventory(CommandArgs args) {
    const auto specs = WithHttpClientOptions(
        {{"parallel", true}, {"format", true}, {"wait-ms", true}, {"until-idle", true}});
    int exit_code = kExitOk;
    auto parsed = ParseCommandLine("inventory", args, specs, PrintHelp, exit_code);
    if (!parsed)
        return exit_code;
    const ParsedOptions& options = *parsed;
    if (!options.positionals.empty())
        return UsageError("inventory", "unexpected argument '" + options.positionals[0] + "'");
    // The default is turned into text so that it passes through the same range check as a number
    // typed by the user.
    const auto parallel =
        ParseNumber(options.Value("parallel").value_or(std::to_string(kDefaultFirmwareConnections)),
                    1, kMostParallel);
    if (!parallel)
        return UsageError("inventory", "--parallel needs a number from 1 to 64");
    auto format = ParseListingFormat(options.Value("format").value_or("table"));
    if (!format)
        return UsageError("inventory", "--format must be table, json or csv");
    // This parser is given the command name, and nothing more is printed here when it fails; the
    // ones above leave the message to this function.
    const auto settings = ParseSearchSettings("inventory", options, kDefaultUntilIdleMs);
    if (!settings)
        return kExitUsage;
    // The password is read before the search, so a prompt never waits behind it.
    HttpClientSetup http = SetUpHttpClient(options, nullptr, nullptr);
    if (!http.client)
        return UsageError("inventory", http.error);

    const SearchOutcome outcome = SearchForDevices(*settings);
    if (!outcome.searched)
        std::fprintf(stderr, "vorlisk-cli inventory: no usable IPv4 interface to search from\n");
    FirmwareReadControl control;
    control.parallel = static_cast<size_t>(*parallel);
    // The result for a device may be missing, so both the columns and the exit code below test it
    // before reading its status or version.
    const auto results =
        ReadFirmwareVersions(*http.client, TargetsOf(outcome.table), settings->encoding, control);

    // The functions take a row index and refer to `results` in place, so it must stay unchanged
    // until WriteDevices has finished.
    const ListingColumn firmware_columns[] = {
        {"firmware", "Firmware",
         [&](size_t i) { return results[i] ? results[i]->version : std::wstring(); }},
        {"firmware_outcome", "Firmware outcome",
         [&](size_t i) { return FromUtf8(DescribeFirmwareOutcome(results[i])); }},
    };
    WriteDevices(
        outcome.table, *format,
        [](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stdout); },
        firmware_columns);
    ReportSearchProblems("inventory", outcome);
    // A missing result counts as a failure just like a bad status. With three devices of which one
    // timed out, all three are listed and the exit code is 1; with no devices the loop finds
    // nothing to fail.
    for (const auto& result : results)
        if (!result || result->status != QueryStatus::kOk)
            return kExitFailure;
    return kExitOk;
}

}  // namespace vorlisk::cli
