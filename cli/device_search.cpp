// SPDX-License-Identifier: MIT
#include "cli/device_search.h"

#include <cstdio>

#include "cli/settings.h"
#include "core/listing/safe_text.h"

namespace vorlisk::cli {
namespace {

using std::chrono::milliseconds;
// One hour, the upper bound for both the wait and the idle time.
constexpr long long kLongestWaitMs = 3600000;
constexpr long long kMostRounds = 10;

// Lists the row's own MAC first, then the others that were kept. The count can exceed the kept
// ones: with 5 others counted and 3 kept, the text shows 4 MACs and then "...".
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
    // The default goes through the same parser as a given value. Zero is accepted here, whereas
    // --until-idle starts at 1.
    auto wait_ms = ParseNumber(options.Value("wait-ms").value_or("2000"), 0, kLongestWaitMs);
    if (!wait_ms) {
        UsageError(command, "--wait-ms needs a number of milliseconds");
        return std::nullopt;
    }
    settings.wait = milliseconds(*wait_ms);
    // A given --until-idle wins over the default of the command. With neither, until_idle keeps
    // the value SearchSettings starts with, and the same goes for rounds below.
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
    if (auto rounds = options.Value("rounds")) {
        // The error text names the limit of 10 itself, so it has to follow kMostRounds.
        auto count = ParseNumber(*rounds, 1, kMostRounds);
        if (!count) {
            UsageError(command, "--rounds needs a number of rounds from 1 to 10");
            return std::nullopt;
        }
        settings.rounds = static_cast<int>(*count);
    }
    // The encoding option is checked before DeviceEncoding turns it into a setting, so a bad value
    // ends in a usage error and not in a search.
    if (std::string error = DeviceEncodingError(options); !error.empty()) {
        UsageError(command, error);
        return std::nullopt;
    }
    settings.encoding = DeviceEncoding(options);
    return settings;
}

// Prints a line only for a count above zero, so a search without losses adds nothing to stderr.
// "more than" appears where the count is just a lower bound: when the table's counter is
// saturated, or when not all lost replies could be counted.
void ReportSearchLosses(const std::string& command, const SearchOutcome& outcome) {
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
}

void ReportSearchProblems(const std::string& command, const SearchOutcome& outcome) {
    ReportSearchLosses(command, outcome);
    // other_mac_count leaves out the device in the row itself, hence the added 1 in the message:
    // with 2 other MACs it says that 3 devices answer. A row without other MACs is no conflict and
    // is skipped.
    for (const ListedDevice& device : outcome.table.Devices())
        if (device.other_mac_count > 0)
            std::fprintf(
                stderr, "vorlisk-cli %s: warning: IP conflict: %zu devices answer at %s (%s)\n",
                command.c_str(), device.other_mac_count + 1,
                TerminalSafe(device.row.texts[kColumnIp]).c_str(), MacList(device).c_str());
}

}  // namespace vorlisk::cli
