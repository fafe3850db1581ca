// SPDX-License-Identifier: MIT
#pragma once
// The options of a search that search, inventory and assign share, and what they report of it.
#include <optional>
#include <string>

#include "cli/options.h"
#include "core/discovery/timed_search.h"

namespace vorlisk::cli {

constexpr const char* kSearchWaitHelp =
    "  --wait-ms N            how long to collect replies after sending (default 2000)\n";

// --wait-ms, --until-idle (`idle_default_ms` when not given; nullopt: none), --rounds (for
// the commands that offer it) and the device encoding; nullopt after printing the usage error
// for `command`.
std::optional<SearchSettings> ParseSearchSettings(const std::string& command,
                                                  const ParsedOptions& options,
                                                  std::optional<long long> idle_default_ms);

// The stderr lines every searching command prints for `command`: devices left out, replies
// not read and without an IP address (ReportSearchLosses), IP conflicts.
void ReportSearchProblems(const std::string& command, const SearchOutcome& outcome);
void ReportSearchLosses(const std::string& command, const SearchOutcome& outcome);

}  // namespace vorlisk::cli
