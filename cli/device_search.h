// SPDX-License-Identifier: MIT
#pragma once
// One search from every local IPv4 address with its replies listed until the wait ends, or
// sooner once no new device answered for a while: what search and inventory share.
#include <chrono>
#include <optional>
#include <string>

#include "cli/options.h"
#include "core/discovery/device_table.h"
#include "core/discovery/interface_socket_set.h"

namespace vorlisk::cli {

struct SearchSettings {
    std::chrono::milliseconds wait{2000};
    // Ends this long after the later of the last new device and the end of sending, never
    // after `wait`; without any device the search takes the whole wait.
    std::optional<std::chrono::milliseconds> until_idle;
    std::string encoding;
    int receive_buffer = InterfaceSocketSet::kPreferredReceiveBuffer;  // 0: the system's
};

constexpr const char* kSearchWaitHelp =
    "  --wait-ms N            how long to collect replies after sending (default 2000)\n";

// --wait-ms and --until-idle (`idle_default_ms` when not given; nullopt: none) and the device
// encoding; nullopt after printing the usage error for `command`.
std::optional<SearchSettings> ParseSearchSettings(const std::string& command,
                                                  const ParsedOptions& options,
                                                  std::optional<long long> idle_default_ms);

struct SearchOutcome {
    DeviceTable table;
    // Dropped by the full queue, still queued at the end, or left in the sockets; a lower bound
    // when counting what the sockets held ran out of time.
    size_t lost_replies = 0;
    bool lost_all_counted = true;
    bool searched = false;    // false: no usable interface to search from
    double search_start = 0;  // seconds since the epoch
    double last_listed = 0;   // when the last new row was listed; 0 when none was
};

SearchOutcome SearchForDevices(const SearchSettings& settings);

// The stderr lines every searching command prints for `command`: devices left out, replies
// not read, replies without an IP address, IP conflicts.
void ReportSearchProblems(const std::string& command, const SearchOutcome& outcome);

}  // namespace vorlisk::cli
