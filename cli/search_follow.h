// SPDX-License-Identifier: MIT
#pragma once
// search --follow: the search again and again, one JSON line per device that appears,
// changes or goes away, until Ctrl-C.
#include <chrono>

#include "cli/device_search.h"

namespace vorlisk::cli {

// A search starts every `interval` (at once when the last took longer). Returns kExitOk once
// Ctrl-C or a termination request came.
int FollowSearches(const SearchSettings& settings, std::chrono::milliseconds interval);

}  // namespace vorlisk::cli
