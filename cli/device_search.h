// SPDX-License-Identifier: MIT
#pragma once
// One search as vorlisk-cli's commands run it: the requests in rounds, the answers listed
// until the wait's deadline or, with an idle time, until the network has gone quiet. The
// options that set it are shared by every command that searches.
#include <atomic>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/options.h"
#include "core/discovery/device_table.h"
#include "core/discovery/interface_socket_set.h"
#include "core/discovery/search_rounds.h"

namespace vorlisk::cli {

struct SearchSettings {
    std::chrono::milliseconds wait{2000};                              // --wait-ms
    std::optional<std::chrono::milliseconds> until_idle;               // --until-idle
    int rounds = SearchRounds::kDefaultRounds;                         // --rounds
    int receive_buffer = InterfaceSocketSet::kPreferredReceiveBuffer;  // --receive-buffer
    std::string encoding;                                              // --device-encoding
};

// --wait-ms, --until-idle, --rounds and --receive-buffer after a command's own options.
std::vector<OptionSpec> WithSearchOptions(std::span<const OptionSpec> own);

// The help lines of those options, with the command's defaults.
std::string SearchOptionsHelp(const SearchSettings& defaults);

// The settings the options give over `defaults`, the encoding by DeviceEncoding; nullopt with
// the usage error in `error` when an option is malformed.
std::optional<SearchSettings> ReadSearchSettings(const ParsedOptions& options,
                                                 SearchSettings defaults, std::string& error);

struct SearchResult {
    DeviceTable table;
    bool searched = false;    // some interface had a socket to send from
    size_t lost_replies = 0;  // dropped by a full queue or still unread at the end
    int rounds_sent = 0;
    // Seconds since the epoch: when sending began, when the last new row was listed (0: none),
    // when the latest repeated round began (0: none).
    double started = 0;
    double last_listed = 0;
    double repeat_started = 0;
};

// Searches from every local IPv4 address and lists the answers until the search ends; ends
// early once `interrupted` (when given) is not 0, looked at least every 100 ms.
SearchResult SearchNetwork(const SearchSettings& settings,
                           const std::atomic<int>* interrupted = nullptr);

// Stderr lines for `command`: no interface to search from, devices left out, replies not read.
void ReportSearchLosses(const char* command, const SearchResult& result);
// Stderr lines for `command`: each address at which devices with different MACs answer.
void ReportConflicts(const char* command, const DeviceTable& table);

}  // namespace vorlisk::cli
